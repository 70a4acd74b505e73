; ports: a WSYNC-timed raster, the RIOT timer and the input ports on screen.
;
; Picture row y is scanline 26 + y. Every frame, from the end of the vertical
; blank (scanline 16):
;
; 1. Raster: one WSYNC per line; each line starts with BACKGRND = the next
;    entry of Raster, written before MARIA's DMA point, so that scanline 17 + k
;    shows entry k. Entries 0-8 fall above the picture; rows 0-31 show
;    0x30 + y.
; 2. Scanline 58 (row 32): BACKGRND = 0x00, then TIM64T = 100 at clock unit
;    28; INTIM, read by the next instruction, is 99 (6396 / 64) and becomes
;    colour P3C3, the timer block. The timer runs out 6400 cycles (25600 clock
;    units of the processor's own time) after the write began. The program
;    polls TIMINT and writes BACKGRND = 0xC8 in the same line, after its DMA.
;    As on the console, MARIA's DMA takes its time from the processor (21
;    clock units on a line of an empty list, 35 on a zone's last, 241 and 255
;    on the block lines): the timer runs out on scanline 121, so rows 32-95
;    are 0x00 and rows 96-222 are 0xC8. Where a database entry gives the
;    processor every line whole (no flag 1), it runs out on scanline 114
;    near unit 92: rows 32-88 0x00, rows 89-222 0xC8.
; 3. Meanwhile the inputs (set at the frame's start) are copied into a display
;    list in RAM: rows 48-55 show 20 blocks, block i at columns 16i..16i+7:
;    SWCHA bits 7..0 (blocks 0-7), SWCHB bits 7 6 3 1 0 (8-12), bit 7 of
;    INPT0-INPT3 (13-16), INPT4 and INPT5 (17, 18): colour 0x0F where the bit
;    is 1, 0x04 where it is 0; block 19 is the timer block.
        processor 6502
        include "a78.h"

CARTSIZE = $8000

PortsDl  = $1800        ; RAM: 20 four-byte headers and the end
ONE      = $3F          ; header byte 1: palette 1, width 1
ZERO     = $5F          ; header byte 1: palette 2, width 1

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO PORTS", CARTSIZE, 0, 0

; ---- Graphics: 0xFF at 0x00 of pages 0xA0-0xA7 ------------------------------
        ORG $A000
        REPEAT 8
        .byte $FF
        ds 255, 0
        REPEND

; ---- Display lists -----------------------------------------------------------
        ORG $E000
Empty   .byte 0, 0

Dll     .byte 8, >Empty, <Empty                    ; lines 0-8
        .byte 15, >Empty, <Empty                   ; rows 0-15
        .byte 15, >Empty, <Empty                   ; rows 16-31
        .byte 15, >Empty, <Empty                   ; rows 32-47
        .byte 7, >PortsDl, <PortsDl                ; rows 48-55
        REPEAT 12
        .byte 15, >Empty, <Empty
        REPEND

; The RAM list's template: block i at x 8i, the timer block in palette 3.
Template
I       SET 0
        REPEAT 19
        .byte $00, ONE, $A0, 8 * I
I       SET I + 1
        REPEND
        .byte $00, $7F, $A0, 8 * 19
        .byte 0, 0
TEMPLATE_SIZE = . - Template

Raster  ds 9, $00
Y       SET 0
        REPEAT 32
        .byte $30 + Y
Y       SET Y + 1
        REPEND
RASTER_LINES = . - Raster

; INDICATOR port, mask, block: header byte 1 of the block from the port bit.
        MAC INDICATOR
        lda {1}
        and #{2}
        beq .zero
        lda #ONE
        bne .set
.zero   lda #ZERO
.set    sta PortsDl + 4 * {3} + 1
        ENDM

; ---- Program -----------------------------------------------------------------
        ORG $F000
Start   CONSOLESTART
        ldx #TEMPLATE_SIZE - 1
.copy   lda Template,x
        sta PortsDl,x
        dex
        bpl .copy
        lda #$0F
        sta P1C3
        lda #$04
        sta P2C3
        lda #>Dll
        sta DPPH
        lda #<Dll
        sta DPPL
.vblank bit MSTAT
        bpl .vblank
        lda #CTRL_DMA_ON
        sta CTRL

Main    bit MSTAT               ; wait for the vertical blank
        bpl Main
.wait   bit MSTAT               ; and for its end: scanline 16
        bmi .wait

        ldx #0
.raster sta WSYNC
        lda Raster,x            ; 4 cycles
        sta BACKGRND            ; 3: done at clock unit 28, before the DMA
        inx
        cpx #RASTER_LINES
        bne .raster

        sta WSYNC               ; scanline 58
        lda #$00
        sta BACKGRND
        lda #100
        sta TIM64T
        lda INTIM
        sta P3C3

        INDICATOR SWCHA, $80, 0
        INDICATOR SWCHA, $40, 1
        INDICATOR SWCHA, $20, 2
        INDICATOR SWCHA, $10, 3
        INDICATOR SWCHA, $08, 4
        INDICATOR SWCHA, $04, 5
        INDICATOR SWCHA, $02, 6
        INDICATOR SWCHA, $01, 7
        INDICATOR SWCHB, $80, 8
        INDICATOR SWCHB, $40, 9
        INDICATOR SWCHB, $08, 10
        INDICATOR SWCHB, $02, 11
        INDICATOR SWCHB, $01, 12
        INDICATOR INPT0, $80, 13
        INDICATOR INPT1, $80, 14
        INDICATOR INPT2, $80, 15
        INDICATOR INPT3, $80, 16
        INDICATOR INPT4, $80, 17
        INDICATOR INPT5, $80, 18

.poll   bit TIMINT
        bpl .poll
        lda #$C8
        sta BACKGRND
        jmp Main

Irq     rti

        A78VECTORS Irq, Start, Irq
