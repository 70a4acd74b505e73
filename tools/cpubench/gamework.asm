; A processor workload shaped like a game's frame, for the benchmark: no I/O,
; code and tables in ROM at 0xC000, variables in zero page (0x40-0xFF, the
; RAM the console mirrors at 0x2040) and buffers in RAM at 0x1800. Each pass
; moves sixteen objects with bounces at the screen's edges, tests them for
; overlap with the first, writes a display list of four-byte entries through
; a zero-page pointer, copies a sprite row with indexed loads and stores and
; adds to a decimal score, all in subroutines; then it starts over.
        processor 6502

NOBJ    = 16
XPOS    = $40           ; NOBJ bytes each
YPOS    = $50
XVEL    = $60
YVEL    = $70
PTR     = $80           ; display-list pointer
FRAME   = $82
HITS    = $83
SCORE   = $84           ; three BCD bytes, low first
DLIST   = $1800         ; 4 * NOBJ + 2 bytes
ROW     = $1900         ; 32 bytes
XLIMIT  = 152
YLIMIT  = 200

        org $C000
        subroutine
Start:  sei
        cld
        ldx #$FF
        txs
        ldx #NOBJ-1
.init:  lda InitX,x
        sta XPOS,x
        lda InitY,x
        sta YPOS,x
        lda InitV,x
        sta XVEL,x
        eor #$FF
        clc
        adc #1
        sta YVEL,x
        dex
        bpl .init
        lda #0
        sta HITS
        sta SCORE
        sta SCORE+1
        sta SCORE+2
Frame:  jsr Move
        jsr Collide
        jsr Build
        jsr Copy
        jsr Score
        inc FRAME
        jmp Frame

; Each object's position plus its speed; a result past the edge (or below 0,
; which wraps past it) turns the speed round and keeps the position.
        subroutine
Move:   ldx #NOBJ-1
.obj:   jsr MoveX
        jsr MoveY
        dex
        bpl .obj
        rts
        subroutine
MoveX:  lda XPOS,x
        clc
        adc XVEL,x
        cmp #XLIMIT
        bcc .keep
        lda #0
        sec
        sbc XVEL,x
        sta XVEL,x
        rts
.keep:  sta XPOS,x
        rts
        subroutine
MoveY:  lda YPOS,x
        clc
        adc YVEL,x
        cmp #YLIMIT
        bcc .keep
        lda #0
        sec
        sbc YVEL,x
        sta YVEL,x
        rts
.keep:  sta YPOS,x
        rts

; Objects 1 to 15 against object 0: within 8 on both axes counts a hit.
        subroutine
Collide: ldx #NOBJ-1
.obj:   lda XPOS,x
        sec
        sbc XPOS
        bcs .xabs
        eor #$FF
        adc #1
.xabs:  cmp #8
        bcs .next
        lda YPOS,x
        sec
        sbc YPOS
        bcs .yabs
        eor #$FF
        adc #1
.yabs:  cmp #8
        bcs .next
        inc HITS
.next:  dex
        bne .obj
        rts

; A display-list entry per object: graphics low byte (by frame), palette and
; width, graphics high byte (by line), horizontal position; two zeros end it.
        subroutine
Build:  lda #<DLIST
        sta PTR
        lda #>DLIST
        sta PTR+1
        ldx #NOBJ-1
.obj:   lda FRAME
        and #3
        tay
        lda Gfx,y
        ldy #0
        sta (PTR),y
        iny
        lda #$1E
        sta (PTR),y
        iny
        lda YPOS,x
        and #$0F
        ora #$C0
        sta (PTR),y
        iny
        lda XPOS,x
        sta (PTR),y
        lda PTR
        clc
        adc #4
        sta PTR
        bcc .same
        inc PTR+1
.same:  dex
        bpl .obj
        lda #0
        tay
        sta (PTR),y
        iny
        sta (PTR),y
        rts

; The sprite row, flipped by the frame's low bit.
        subroutine
Copy:   ldy #31
.byte:  lda Sprite,y
        eor FRAME
        and #$7F
        sta ROW,y
        dey
        bpl .byte
        rts

; SCORE += 25 + HITS' low digit, in decimal.
        subroutine
Score:  lda HITS
        and #$07
        tax
        sed
        clc
        lda SCORE
        adc Bonus,x
        sta SCORE
        lda SCORE+1
        adc #0
        sta SCORE+1
        lda SCORE+2
        adc #0
        sta SCORE+2
        cld
        rts

InitX:  .byte 10, 30, 50, 70, 90, 110, 130, 150, 20, 40, 60, 80, 100, 120, 140, 5
InitY:  .byte 12, 24, 36, 48, 60, 72, 84, 96, 108, 120, 132, 144, 156, 168, 180, 192
InitV:  .byte 1, 2, 3, $FF, $FE, $FD, 1, 2, 3, $FF, $FE, $FD, 1, 2, 3, $FF
Gfx:    .byte $00, $08, $10, $18
Bonus:  .byte $25, $26, $27, $28, $29, $30, $31, $32
Sprite: .byte $3C, $42, $81, $A5, $81, $99, $42, $3C, $18, $3C, $7E, $FF, $FF, $7E, $3C, $18
        .byte $00, $66, $FF, $FF, $7E, $3C, $18, $00, $81, $42, $24, $18, $18, $24, $42, $81

        org $FFFA
        .word Start, Start, Start
