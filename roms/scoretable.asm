; scoretable: a small game of ours that keeps its high-score table in the
; SaveKey, so that the table is there again after the console (or the
; player) is switched off and on.
;
; Holding the fire button counts the score up by one every frame (decimal,
; four digits); letting go ends the round: a score higher than one of the
; five in the table takes its place (the lower ones move down), and the
; table is written to the SaveKey at 0x7D00 as one page write of 12 bytes:
; "HS" and the five scores, high byte first, each two decimal digits per
; byte. At the start the table is read from there; a memory without the
; "HS" mark (a new chip holds 0xFF) gives a table of zeros.
;
; The screen, in 320A text from the 8 by 8 font: "SCORE nnnn" in yellow,
; "HIGH SCORES", the five places "1  nnnn" to "5  nnnn", "HOLD FIRE TO
; SCORE", and "SAVEKEY OK" or "NO SAVEKEY" (the device did not answer the
; last read or write).
        processor 6502
        include "a78.h"
        include "savekey.h"

CARTSIZE    = $4000
A78_DEVICES = A78_SAVEKEY
FONTRAM     = $1800     ; 8 pages: character row r of code c at page $1F - r
RowDL       = $2200     ; the rows' display lists, ROWSIZE bytes each
ROWSIZE     = 80
ROWS        = 9
TableAt     = $7D00     ; the table in the SaveKey
TABLESIZE   = 12
START_X     = 24        ; the first character's position (160 units)

DlPtr    = $80          ; 2 bytes
DlX      = $82
ScoreHi  = $83
ScoreLo  = $84
Playing  = $85
Device   = $86          ; 0 when the SaveKey answered the last transfer
Pal      = $87          ; header byte 1: palette and width 1
Tmp      = $88
Ptr      = $8A          ; 2 bytes
TextAt   = $8C          ; PutText's place in its text
SaveY    = $8D          ; PutChar keeps Y here
Table    = $90          ; "HS", then five scores (high, low)

WHITE    = $3F          ; palette 1, width 1
YELLOW   = $5F          ; palette 2
BLUE     = $7F          ; palette 3

; SETPTR text: Ptr to the text.
        MAC SETPTR
        lda #<{1}
        sta Ptr
        lda #>{1}
        sta Ptr + 1
        ENDM

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO SCORE TABLE", CARTSIZE, 0, 0
        ORG $10000 - CARTSIZE

Font8Data
        include "font8.h"

Empty   .byte 0, 0

        SUBROUTINE
Dll     .byte 15, >Empty, <Empty
        .byte 15, >Empty, <Empty
.r      SET 0
        REPEAT ROWS
        .byte 7, >[RowDL + ROWSIZE * .r], <[RowDL + ROWSIZE * .r]
        .byte 7, >Empty, <Empty
.r      SET .r + 1
        REPEND
        REPEAT 5
        .byte 15, >Empty, <Empty
        REPEND

        SUBROUTINE
RowLow
.r      SET 0
        REPEAT ROWS
        .byte <[RowDL + ROWSIZE * .r]
.r      SET .r + 1
        REPEND
        SUBROUTINE
RowHigh
.r      SET 0
        REPEAT ROWS
        .byte >[RowDL + ROWSIZE * .r]
.r      SET .r + 1
        REPEND

TextScore  .byte "SCORE ", 0
TextHigh   .byte "HIGH SCORES", 0
TextHold   .byte "HOLD FIRE TO SCORE", 0
TextOk     .byte "SAVEKEY OK", 0
TextNone   .byte "NO SAVEKEY", 0
Mark       .byte "HS"

        SUBROUTINE
Start   CONSOLESTART
        lda #0
        sta SWCHA               ; the SaveKey's lines: output value low
        sta CTLSWA              ; both released
        sta Playing
        sta ScoreHi
        sta ScoreLo
        jsr CopyFont
        lda #$0F
        sta P1C1
        sta P1C2
        sta P1C3
        lda #$1C
        sta P2C1
        sta P2C2
        sta P2C3
        lda #$96
        sta P3C1
        sta P3C2
        sta P3C3
        lda #0
        sta BACKGRND
        jsr LoadTable
        jsr Build
        lda #>Dll
        sta DPPH
        lda #<Dll
        sta DPPL
.vb     bit MSTAT
        bpl .vb
        lda #CTRL_DMA_ON | RM_320AC
        sta CTRL

Main    bit MSTAT               ; the vertical blank
        bpl Main
        jsr Play
        jsr Build
.wait   bit MSTAT
        bmi .wait
        jmp Main

; ---- The game -------------------------------------------------------------------
        SUBROUTINE
Play    lda INPT4               ; bit 7 low: fire held
        bmi .off
        lda Playing
        bne .count
        lda #1                  ; a new round
        sta Playing
        lda #0
        sta ScoreHi
        sta ScoreLo
.count  lda ScoreHi
        and ScoreLo
        cmp #$99
        beq .done               ; 9999 is the most
        sed
        clc
        lda ScoreLo
        adc #1
        sta ScoreLo
        lda ScoreHi
        adc #0
        sta ScoreHi
        cld
.done   rts
.off    lda Playing
        beq .done
        lda #0
        sta Playing
        jsr Insert
        bcc .done
        jmp SaveTable

; Insert: the score into the table in its place; carry set when it went in.
        SUBROUTINE
Insert  ldx #0
.find   lda ScoreHi
        cmp Table + 2,x
        bcc .next
        bne .place
        lda ScoreLo
        cmp Table + 3,x
        beq .next
        bcs .place
.next   inx
        inx
        cpx #10
        bne .find
        clc
        rts
.place  stx Tmp
        ldy #8
.shift  cpy Tmp
        beq .put
        lda Table,y
        sta Table + 2,y
        lda Table + 1,y
        sta Table + 3,y
        dey
        dey
        jmp .shift
.put    ldx Tmp
        lda ScoreHi
        sta Table + 2,x
        lda ScoreLo
        sta Table + 3,x
        sec
        rts

; ---- The table in the SaveKey -----------------------------------------------
        SUBROUTINE
LoadTable
        SKSET Table, TableAt, TABLESIZE
        jsr SkRead
        lda #0
        rol
        sta Device
        lda Table
        cmp Mark
        bne .blank
        lda Table + 1
        cmp Mark + 1
        beq .loaded
.blank  ldx #TABLESIZE - 1
        lda #0
.zero   sta Table,x
        dex
        bpl .zero
.loaded rts

        SUBROUTINE
SaveTable
        lda Mark
        sta Table
        lda Mark + 1
        sta Table + 1
        SKSET Table, TableAt, TABLESIZE
        jsr SkWrite
        bcs .saved
        jsr SkPoll
.saved  lda #0
        rol
        sta Device
        rts

; ---- The screen -----------------------------------------------------------------
        SUBROUTINE
Build   ldx #0
        lda #YELLOW
        jsr BeginRow
        SETPTR TextScore
        jsr PutText
        lda ScoreHi
        jsr PutBcd
        lda ScoreLo
        jsr PutBcd
        jsr EndRow

        ldx #1
        lda #WHITE
        jsr BeginRow
        SETPTR TextHigh
        jsr PutText
        jsr EndRow

        ldx #2
.place  lda #WHITE
        jsr BeginRow
        txa                     ; the place, 1 to 5
        sec
        sbc #1
        jsr PutDigit
        lda #32                  ; a space
        jsr PutChar
        lda #32                  ; a space
        jsr PutChar
        txa
        asl
        tay                     ; 2 * row: the score at Table + 2 * place
        lda Table - 2,y
        jsr PutBcd
        lda Table - 1,y
        jsr PutBcd
        jsr EndRow
        inx
        cpx #7
        bne .place

        ldx #7
        lda #BLUE
        jsr BeginRow
        SETPTR TextHold
        jsr PutText
        jsr EndRow

        ldx #8
        lda #BLUE
        jsr BeginRow
        SETPTR TextOk
        lda Device
        beq .ok
        SETPTR TextNone
.ok     jsr PutText
        jmp EndRow

; BeginRow: row X's list from its start, palette A. X is kept.
        SUBROUTINE
BeginRow
        sta Pal
        lda RowLow,x
        sta DlPtr
        lda RowHigh,x
        sta DlPtr + 1
        lda #START_X
        sta DlX
        rts

        SUBROUTINE
EndRow  lda #0
        tay
        sta (DlPtr),y
        iny
        sta (DlPtr),y
        rts

; PutText: the text at (Ptr) up to its zero. X is kept.
        SUBROUTINE
PutText stx Tmp
        lda #0
        sta TextAt
.char   ldy TextAt
        lda (Ptr),y
        beq .end
        jsr PutChar
        inc TextAt
        jmp .char
.end    ldx Tmp
        rts

; PutBcd: the two decimal digits of A. X and Y are kept.
        SUBROUTINE
PutBcd  pha
        lsr
        lsr
        lsr
        lsr
        jsr PutDigit
        pla
        and #$0F
PutDigit
        ora #48                  ; "0"
; PutChar: one character (codes 32-95) as an object of one byte, 8 pixels
; of 320A. X and Y are kept.
PutChar sty SaveY
        ldy #0
        sta (DlPtr),y           ; graphics low byte: the code
        iny
        lda Pal
        sta (DlPtr),y
        iny
        lda #>FONTRAM
        sta (DlPtr),y
        iny
        lda DlX
        sta (DlPtr),y
        clc
        adc #4
        sta DlX
        lda DlPtr
        clc
        adc #4
        sta DlPtr
        bcc .same
        inc DlPtr + 1
.same   ldy SaveY
        rts

; CopyFont: row r of code c to FONTRAM + (7 - r) * 256 + c, for MARIA's
; zones of 8 lines, whose top line reads the highest page.
        SUBROUTINE
CopyFont
        lda #<Font8Data
        sta Ptr
        lda #>Font8Data
        sta Ptr + 1
        ldx #32
.copy
.r      SET 0
        REPEAT 8
        ldy #.r
        lda (Ptr),y
        sta FONTRAM + [7 - .r] * 256,x
.r      SET .r + 1
        REPEND
        lda Ptr
        clc
        adc #8
        sta Ptr
        bcc .next
        inc Ptr + 1
.next   inx
        cpx #96
        bne .copy
        rts

Irq     rti
        SAVEKEY_CODE
        A78VECTORS Irq, Start, Irq
