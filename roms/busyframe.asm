; busyframe: the heaviest frame a cartridge can ask for, to measure the
; emulator's cost on something fixed. Nothing here is checked against a
; picture of its own; what it shows is a moving jumble.
;
; - MARIA: every zone is 2 lines and every zone's display list holds more
;   objects than MARIA can fetch in a line (4 character objects of 8
;   one-byte characters with 5-byte headers, one of them in write mode 160B,
;   each followed by 4 direct objects of 8 bytes in 160A; 2 more direct
;   ones), so every line's DMA runs to the limit.
; - Every DLL entry asks for the display-list interrupt: one per zone, 122 a
;   frame. The handler steps the background and palette 0's first colour.
; - The program never halts the processor (no WSYNC): only MARIA's DMA does,
;   as on the console. The main loop moves every object by a pixel on each
;   pass and steps a POKEY frequency, without end.
; - All four POKEY channels (at 0x4000) and both TIA channels play.
        processor 6502
        include "a78.h"

CARTSIZE = $4000
BUSYDL   = $1800        ; RAM: the display list every zone shows
DIRECTS  = 18           ; direct objects, 4-byte headers
CHARS    = 4            ; character objects, 5-byte headers
DLSIZE   = DIRECTS * 4 + CHARS * 5 + 2
GFX      = $E0          ; pages $E0-$E1: direct graphics (zone offsets 1, 0)
CHARGFX  = $E2          ; pages $E2-$E3: character graphics
Step     = $80          ; the handler's colour step
Tune     = $81          ; the main loop's POKEY step

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO BUSY FRAME", CARTSIZE, 0, A78_POKEY4000
        ORG $10000 - CARTSIZE

Start   CONSOLESTART
        ldx #DLSIZE - 1         ; the display list into RAM, where it moves
CopyDl  lda DlRom,x
        sta BUSYDL,x
        dex
        bpl CopyDl
        ldx #31                 ; palettes: 0x20-0x3F, registers left alone
Colours lda ColourRom,x
        cpx #4                  ; WSYNC
        beq .skip
        cpx #8                  ; MSTAT
        beq .skip
        cpx #12                 ; DPPH
        beq .skip
        cpx #16                 ; DPPL
        beq .skip
        cpx #20                 ; CHARBASE
        beq .skip
        cpx #24                 ; 0x38
        beq .skip
        cpx #28                 ; CTRL
        beq .skip
        sta BACKGRND,x
.skip   dex
        bpl Colours

        lda #0                  ; POKEY: four pure and noise tones
        sta POKEY4000 + PK_AUDCTL
        ldx #7
Pokeys  lda PokeyRom,x
        sta POKEY4000,x
        dex
        bpl Pokeys
        lda #4                  ; TIA: two tones
        sta AUDC0
        lda #8
        sta AUDC1
        lda #5
        sta AUDF0
        lda #13
        sta AUDF1
        lda #6
        sta AUDV0
        lda #3
        sta AUDV1

        lda #CHARGFX
        sta CHARBASE
        lda #>Dll
        sta DPPH
        lda #<Dll
        sta DPPL
        lda #CTRL_DMA_ON | RM_160
        sta CTRL
        cli

; Every object a pixel on, walking the list as MARIA does: the position is
; byte 3 of a 4-byte header, byte 4 of a 5-byte one. POKEY channel 4's
; frequency follows the pass count.
Main    ldx #0
Move    lda BUSYDL + 1,x
        and #$1F
        beq .long
        inc BUSYDL + 3,x
        txa
        clc
        adc #4
        jmp .next
.long   inc BUSYDL + 4,x
        txa
        clc
        adc #5
.next   tax
        cpx #DLSIZE - 2
        bne Move
        inc Tune
        lda Tune
        lsr
        lsr
        sta POKEY4000 + PK_AUDF4
        jmp Main

Nmi     pha
        inc Step
        lda Step
        sta BACKGRND
        eor #$5A
        sta P0C1
        pla
Irq     rti

ColourRom
        .byte $00, $1A, $2C, $3E, 0, $48, $5A, $6C, 0, $7E, $84, $96
        .byte 0, $A8, $BA, $CC, 0, $DE, $E4, $F6, 0, $18, $2A, $3C, 0, $4E, $54, $66
        .byte 0, $78, $8A, $9C
PokeyRom                        ; AUDF1, AUDC1 .. AUDF4, AUDC4
        .byte 9, $A4, 41, $A3, 120, $85, 200, $A2

; The display list: four groups of a character object (codes from
; CharCodes, 8 one-byte characters) and four direct objects 8 bytes wide
; (header byte 1: palette in bits 7-5, 32 - 8 in bits 4-0), then two more
; direct ones; spread over and past the line. The last character object is
; in write mode 160B.
        MAC DIRECT      ; object number
        .byte ({1} * 8) & $FF, (({1} & 7) << 5) | 24, GFX, ({1} * 23) & $FF
        ENDM
DlRom
Ctr     SET 0
Chr     SET 0
        REPEAT CHARS
        .byte <(CharCodes + Chr * 8)
        IF Chr == CHARS - 1
        .byte DL5_MARK | DL5_INDIRECT | DL5_WM1
        ELSE
        .byte DL5_MARK | DL5_INDIRECT
        ENDIF
        .byte >CharCodes, (((Chr + 3) & 7) << 5) | 24, (Chr * 61 + 7) & $FF
Chr     SET Chr + 1
        REPEAT 4
        DIRECT Ctr
Ctr     SET Ctr + 1
        REPEND
        REPEND
        REPEAT DIRECTS - 4 * CHARS
        DIRECT Ctr
Ctr     SET Ctr + 1
        REPEND
        .byte 0, 0

CharCodes
Ctr     SET 0
        REPEAT CHARS * 8
        .byte (Ctr * 7 + 3) & $FF
Ctr     SET Ctr + 1
        REPEND

; 243 lines from line 16 in zones of 2 lines, each entry with the interrupt.
Dll
        REPEAT 124
        .byte DLL_DLI | 1, >BUSYDL, <BUSYDL
        REPEND

; Graphics: four pages of bytes that differ from each other and have all
; four pixel values in them.
        ORG GFX << 8
Ctr     SET 0
        REPEAT 1024
        .byte ((Ctr * 37) ^ (Ctr >> 3) ^ $5A) & $FF
Ctr     SET Ctr + 1
        REPEND

        A78VECTORS Nmi, Start, Irq
