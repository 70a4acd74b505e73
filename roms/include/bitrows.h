; bitrows.h: a test cartridge's results on screen, one byte per row of eight
; blocks, bit 7 on the left.
;
; Row r covers picture rows 16r..16r+7 (scanlines 26 + 16r on), block i of it
; columns 16i..16i+7: colour 0x0F where the bit is 1, 0x04 where it is 0; the
; rest of the picture is background 0x00. The cartridge sets BITROWS (1 to
; 13) and keeps its bytes in BitRows (BITROWS bytes of RAM), and uses
;       BITROWS_DATA    the graphics and the display-list list, in ROM, at a
;                       page boundary (2.3 KB)
;       BITROWS_CODE    the routine BitRowsShow, in ROM
;       BITROWS_START   once at the start: palettes, lists, DMA on at the next
;                       vertical blank
; and calls BitRowsShow in every vertical blank (BITROWS_LOOP and
; BITROWS_PROBE_LOOP below are such main loops). Zero page 0xF0-0xF4 and RAM
; 0x1800 on (34 bytes per row) are its own.

BITDL    = $1800        ; RAM: per row 8 four-byte headers and the end
BR_PTR   = $F0          ; 2 bytes: the row's list
BR_ROW   = $F2
BR_BITS  = $F3
BR_X     = $F4
BR_ONE   = $3F          ; header byte 1: palette 1, width 1
BR_ZERO  = $5F          ; header byte 1: palette 2, width 1
BR_ROWSIZE = 34

; BITROWS_ZONES: the display-list list's entries down to the last row: lines
; 16-24 empty, then each row's 8 lines and 8 empty ones. A cartridge that
; needs its own list below the rows (an interrupt, say) starts it with this.
        MAC BITROWS_ZONES
        .byte 8, >BitRowsEmpty, <BitRowsEmpty            ; above the picture
.r      SET 0
        REPEAT BITROWS
        .byte 7, >(BITDL + BR_ROWSIZE * .r), <(BITDL + BR_ROWSIZE * .r)
        .byte 7, >BitRowsEmpty, <BitRowsEmpty
.r      SET .r + 1
        REPEND
        ENDM

        MAC BITROWS_DATA
        ALIGN 256
BitRowsGfx                      ; 0xFF at 0x00 of eight pages: one zone of 8 lines
        REPEAT 8
        .byte $FF
        ds 255, 0
        REPEND
BitRowsEmpty .byte 0, 0
BitRowsDll
        BITROWS_ZONES
        REPEAT 15 - BITROWS
        .byte 15, >BitRowsEmpty, <BitRowsEmpty
        REPEND
        ENDM

        MAC BITROWS_CODE
BitRowsShow
        lda #<BITDL
        sta BR_PTR
        lda #>BITDL
        sta BR_PTR + 1
        lda #0
        sta BR_ROW
.row    ldx BR_ROW
        lda BitRows,x
        sta BR_BITS
        lda #0
        sta BR_X
        tay
.block  lda #0                  ; graphics address, low byte
        sta (BR_PTR),y
        iny
        asl BR_BITS
        lda #BR_ZERO
        bcc .zero
        lda #BR_ONE
.zero   sta (BR_PTR),y
        iny
        lda #>BitRowsGfx
        sta (BR_PTR),y
        iny
        lda BR_X
        sta (BR_PTR),y
        iny
        clc
        adc #8
        sta BR_X
        cpy #32
        bne .block
        lda #0                  ; end of the list
        sta (BR_PTR),y
        iny
        sta (BR_PTR),y
        lda BR_PTR
        clc
        adc #BR_ROWSIZE
        sta BR_PTR
        bcc .next
        inc BR_PTR + 1
.next   inc BR_ROW
        lda BR_ROW
        cmp #BITROWS
        bne .row
        rts
        ENDM

        MAC BITROWS_START
        lda #$0F
        sta P1C3
        lda #$04
        sta P2C3
        jsr BitRowsShow
        lda #>BitRowsDll
        sta DPPH
        lda #<BitRowsDll
        sta DPPL
.vblank bit MSTAT
        bpl .vblank
        lda #CTRL_DMA_ON
        sta CTRL
        ENDM

; BITROWS_LOOP: the main loop, Main: BitRowsShow once in every vertical
; blank. BITROWS_PROBE_LOOP: the same, calling the cartridge's Probe first.
        MAC BITROWS_LOOP
Main    bit MSTAT
        bpl Main
        jsr BitRowsShow
.wait   bit MSTAT
        bmi .wait
        jmp Main
        ENDM

        MAC BITROWS_PROBE_LOOP
Main    bit MSTAT
        bpl Main
        jsr Probe
        jsr BitRowsShow
.wait   bit MSTAT
        bmi .wait
        jmp Main
        ENDM

; BCDINC counter: the two-byte decimal counter (low byte first) plus one,
; for counts a cartridge shows in its rows.
        MAC BCDINC
        sed
        clc
        lda {1}
        adc #1
        sta {1}
        lda {1} + 1
        adc #0
        sta {1} + 1
        cld
        ENDM
