; maria320: MARIA's 320 read modes with both write modes, and read mode 1.
;
; Colours: palette p colour c is (p + 1) x 16 + 4c + 2; BACKGRND is 0x0E.
; Line L of the display-list list is shown on picture row L - 9; line-buffer
; position x is picture columns 2x and 2x + 1. Display-list interrupts at the
; last line of an empty spacer set the read mode, so every band is read in its
; own mode (an empty line looks the same in all of them).
;
; rows    band  mode             objects
;  0-1    R1    3 (320A), wm 0   palette 0 byte A5 at x 0: bits as pixels in
;                                P0C2; palette 3 byte FF at x 4: 8 x P3C2
;  2-3    S1    empty
;  4-5    R2    3 (320C), wm 1   palette 0 bytes C4 38 at x 0
;  6-7    S2    empty (its last line already read in mode 2)
;  8-9    R3    2 (320B), wm 0   palette 2 byte 1B at x 0; palette 0 byte A5
;                                at x 4
; 10-11   S3    empty
; 12-13   R4    2 (320D), wm 1   palette 0 byte 1B at x 0; palette 4 byte 1B
;                                at x 2
; 14-15   S4    empty; from its last row on read mode 1 writes no rows, so
;                 they keep the 0 the frame buffer was cleared to
; 16-222  R5    1                the objects of R1, never shown
        processor 6502
        include "a78.h"

CARTSIZE = $8000

DliIndex = $40

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO MARIA 320", CARTSIZE, 0, 0

; ---- Graphics: the same bytes on pages 0xA0-0xAF -----------------------------
        ORG $A000
        REPEAT 16
        .byte $A5, $FF, $C4, $38, $1B
        ds 256 - 5, 0
        REPEND

; ---- Display lists -----------------------------------------------------------
        ORG $E000
Empty   .byte 0, 0

DlR1    .byte $00, DL5_MARK, $A0, $00 | 31, 0          ; palette 0, width 1, A5
        .byte $01, $7F, $A0, 4                         ; palette 3, width 1, FF
        .byte 0, 0
DlR2    .byte $02, DL5_MARK | DL5_WM1, $A0, $00 | 30, 0 ; palette 0, width 2, C4 38
        .byte 0, 0
DlR3    .byte $04, DL5_MARK, $A0, $40 | 31, 0          ; palette 2, width 1, 1B
        .byte $00, $1F, $A0, 4                         ; palette 0, width 1, A5
        .byte 0, 0
DlR4    .byte $04, DL5_MARK | DL5_WM1, $A0, $00 | 31, 0 ; palette 0, width 1, 1B
        .byte $04, $9F, $A0, 2                         ; palette 4, width 1, 1B
        .byte 0, 0

Dll     .byte DLL_DLI | 8, >Empty, <Empty          ; lines 0-8, DLI 0
        .byte 1, >DlR1, <DlR1
        .byte 1, >Empty, <Empty
        .byte 1, >DlR2, <DlR2
        .byte 1, >Empty, <Empty
        .byte DLL_DLI | 1, >DlR3, <DlR3            ; DLI 1
        .byte 1, >Empty, <Empty
        .byte 1, >DlR4, <DlR4
        .byte 1, >Empty, <Empty
        .byte DLL_DLI | 15, >DlR1, <DlR1           ; R5, DLI 2
        REPEAT 14
        .byte 15, >DlR1, <DlR1
        REPEND

DliCtrl .byte CTRL_DMA_ON | RM_320AC, CTRL_DMA_ON | RM_320BD, CTRL_DMA_ON | 1

; ---- Program -----------------------------------------------------------------
        ORG $F000
Start   CONSOLESTART
        ldx #0                  ; palette p colour c = (p + 1) * 16 + 4c + 2
.colour txa
        and #3
        beq .next
        txa
        asl
        asl
        and #$0C
        sta $00
        txa
        asl
        asl
        and #$70
        clc
        adc #$12
        adc $00
        sta BACKGRND,x
.next   inx
        cpx #$20
        bne .colour
        lda #$0E
        sta BACKGRND
        lda #>Dll
        sta DPPH
        lda #<Dll
        sta DPPL
        lda #0
        sta DliIndex
.vblank bit MSTAT
        bpl .vblank
        lda #CTRL_DMA_ON | RM_320AC
        sta CTRL

Main    bit MSTAT
        bpl Main
        lda #0
        sta DliIndex
.wait   bit MSTAT
        bmi .wait
        jmp Main

Dli     pha
        txa
        pha
        ldx DliIndex
        lda DliCtrl,x
        sta CTRL
        inc DliIndex
        pla
        tax
        pla
        rti

Irq     rti

        A78VECTORS Dli, Start, Irq
