; dmabudget: MARIA's DMA time line by line, for the runner's DMA figures and
; its instruction trace. Every display list and every graphics byte lies in
; the cartridge (0xC000-0xFFFF), so each line's cost follows from its list.
;
; zone  lines    display list
;  Z0   16-23    empty (8 lines); its last line fetches Z1's entry, which
;                asks for the display-list interrupt
;  Z1   24-31    three objects of 4 bytes, 4-byte headers (8 lines)
;  Z2   32       twenty objects of 8 bytes, 4-byte headers: more than a line
;                has time for, so the last ones are dropped
;  Z3+  33-258   empty, zones of 16 lines
;
; MARIA's DMA is turned on in the first vertical blank, so frames from 2 on
; are all alike. The processor then does nothing but write WSYNC, once a
; line; the interrupt handler only returns. The picture: palette 1 colour 1
; (0x1A) stripes on the objects' lines.
        processor 6502
        include "a78.h"

CARTSIZE = $4000
GFX      = $E0          ; pages 0xE0-0xE7: graphics, 0x55 (colour 1) throughout

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO DMA BUDGET", CARTSIZE, 0, 0

        ORG $C000
Start   CONSOLESTART
        lda #$00
        sta BACKGRND
        lda #$1A
        sta P1C1
        lda #>Dll
        sta DPPH
        lda #<Dll
        sta DPPL
.vblank bit MSTAT
        bpl .vblank
        lda #CTRL_DMA_ON | RM_160
        sta CTRL
Main    sta WSYNC
        jmp Main

Nmi     rti
Irq     rti

; ---- Display-list list --------------------------------------------------------
        ORG $D000
Dll     .byte 7, >Empty, <Empty                 ; Z0: 8 lines
        .byte DLL_DLI | 7, >Three, <Three       ; Z1: 8 lines
        .byte 0, >Twenty, <Twenty               ; Z2: 1 line
        REPEAT 15
        .byte 15, >Empty, <Empty                ; Z3 on: 16 lines each
        REPEND

; ---- Display lists --------------------------------------------------------------
        ORG $D100
Empty   .byte 0, 0
Three   .byte $00, $20 | (32 - 4), GFX, 0       ; palette 1, width 4, x 0
        .byte $00, $20 | (32 - 4), GFX, 40      ; x 40
        .byte $00, $20 | (32 - 4), GFX, 80      ; x 80
        .byte 0, 0
Twenty  REPEAT 20
        .byte $00, $20 | (32 - 8), GFX, 0       ; palette 1, width 8, x 0
        REPEND
        .byte 0, 0

; ---- Graphics ------------------------------------------------------------------
        ORG GFX * 256
        ds 8 * 256, $55

        A78VECTORS Nmi, Start, Irq
