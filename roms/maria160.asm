; maria160: MARIA's display lists in the 160 read mode, one feature per band.
;
; Colours: palette p colour c is (p + 1) x 16 + 4c + 2, so every pixel names
; the palette and colour it came from; BACKGRND is 0x00, and 0x94 from the
; display-list interrupt before band B5b on. Line L of the display-list list
; is built on scanline 16 + L and shown on picture row L - 9 (row 0 is the
; first of the 223 visible rows); line-buffer position x is picture columns
; 2x and 2x + 1. The first zone (lines 0-8) is empty and lies above the
; visible picture.
;
; rows    zone  what it holds
;  0-3    B1    4 lines, 4-byte headers, write mode 0 (160A):
;                 palette 1 bytes 1B E4 at x 8; palette 2 byte E4 at x 158
;                 (its last two pixels fall off at 160); palette 3 byte 1B at
;                 x 254 (the first two pixels fall off, the last two wrap to
;                 x 0 and 1); palette 4 one byte at x 40 that differs per line
;                 (C0, 30, 0C, 03 from the top: a diagonal shows the zone's
;                 lines are read from the highest offset down)
;  4-5    S1    empty
;  6      B2    1 line: 5-byte header, write mode 1 (160B), palette 5, bytes
;                 1B E4 at x 0; a 4-byte header after it (palette 6, E4, x 4)
;                 keeps write mode 1; a 5-byte header of width 32 (byte 3 low
;                 bits 0), write mode 0, palette 7, bytes 55, at x 16-143
;  7-8    S2    empty
;  9-16   B3    8 lines, indirect, one-byte characters, CHARBASE 0xB0,
;                 palette 1, codes 0 1 2 3 at x 0: glyphs FF, AA, 55 and, for
;                 code 3, the line's offset (7 at the top down to 0)
; 17-18   S3    empty
; 19-22   B4    4 lines, indirect, two-byte characters (CTRL bit 4 set by
;                 the DLI), palette 2, codes 10 12 20 at x 40: bytes
;                 1B E4, FF 00, 55 AA
; 23-24   S4    empty (CTRL back to one-byte characters)
; 25-26   B5a   2 lines: palette 3 bytes FF FF at x 80, then palette 4 bytes
;                 C3 00 over them, CTRL bit 2 clear: zero pixels let the first
;                 object show
; 27-28   S5    empty; the DLI at its last line sets BACKGRND 0x94 and CTRL
;                 bit 2, so row 28 is the first in the new background colour
; 29-30   B5b   as B5a with CTRL bit 2 set: zero pixels erase to background
; 31-32   S6    empty (CTRL bit 2 clear again)
; 33-48   B6a   16 lines, A11 holes (DLL bit 5): palette 5 byte FF at x 100
;                 from page 0xA0 + offset: the top 8 lines (pages 0xA8-0xAF)
;                 are holes
; 49-64   B6b   16 lines, A12 holes (DLL bit 6): palette 6 byte FF at x 100
;                 from 0x98 + offset: the bottom 8 lines (pages 0x98-0x9F) are
;                 holes
; 65-80   B6c   16 lines as B6a without holes: all 16 lines drawn
; 81-88   B6d   8 lines, both hole bits, palette 7 byte FF at x 100 read
;                 from RAM at 0x1800 + offset: never a hole below 0x8000
; 89-222        empty
        processor 6502
        include "a78.h"

CARTSIZE = $8000

DliIndex = $40          ; zero page: the next display-list interrupt's number
RamGfx   = $1800        ; band B6d's graphics, pages 0x18-0x1F, written at start

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO MARIA 160", CARTSIZE, 0, 0

; ---- Graphics pages 0x98-0xB7 ------------------------------------------------
        ORG $9800
PAGE    SET $98
        REPEAT 32
.base   SET .
        IF PAGE >= $A0 && PAGE <= $A7
          .byte $1B, $E4, $E4, $1B       ; B1: objects at x 8 and 158, 254
        ELSE
          IF PAGE >= $B0
            .byte $FF, $AA, $55, PAGE - $B0  ; B3: glyphs of codes 0-3
          ELSE
            .byte 0, 0, 0, 0
          ENDIF
        ENDIF
        IF PAGE >= $A0 && PAGE <= $A3
          .byte 3 << (2 * (PAGE - $A0))  ; B1: the diagonal, offset 3 at the top
        ELSE
          .byte 0
        ENDIF
        ds $10 - (. - .base), 0
        IF PAGE >= $A0 && PAGE <= $AF
          .byte $FF                      ; 0x10: B6a, B6c
        ELSE
          IF PAGE >= $B0
            .byte $1B                    ; 0x10: B4, code 10
          ELSE
            .byte 0
          ENDIF
        ENDIF
        IF PAGE >= $98 && PAGE <= $A7
          .byte $FF                      ; 0x11: B6b
        ELSE
          IF PAGE >= $B0
            .byte $E4                    ; 0x11: B4, code 10 second byte
          ELSE
            .byte 0
          ENDIF
        ENDIF
        IF PAGE >= $B0
          .byte $FF, $00                 ; 0x12: B4, code 12
        ELSE
          .byte 0, 0
        ENDIF
        ds $20 - (. - .base), 0
        IF PAGE >= $A0 && PAGE <= $A1
          .byte $FF, $FF, $C3, $00       ; 0x20: B5, the two objects
        ELSE
          IF PAGE >= $B0
            .byte $55, $AA, 0, 0         ; 0x20: B4, code 20
          ELSE
            .byte 0, 0, 0, 0
          ENDIF
        ENDIF
        IF PAGE == $B7
          ds $40 - (. - .base), 0        ; 0x40-0x5F on page 0xB7: B2's width-32 object
          ds 32, $55
        ENDIF
        ds 256 - (. - .base), 0
PAGE    SET PAGE + 1
        REPEND

; ---- Display lists -----------------------------------------------------------
        ORG $E000
Empty   .byte 0, 0

DlB1    .byte $00, $3E, $A0, 8           ; palette 1, width 2, bytes 1B E4
        .byte $02, $5F, $A0, 158         ; palette 2, width 1, byte E4
        .byte $03, $7F, $A0, 254         ; palette 3, width 1, byte 1B
        .byte $04, $9F, $A0, 40          ; palette 4, width 1, the diagonal
        .byte 0, 0

DlB2    .byte $00, DL5_MARK | DL5_WM1, $A0, $A0 | 30, 0   ; palette 5, width 2
        .byte $01, $DF, $A0, 4                            ; palette 6, width 1
        .byte $40, DL5_MARK, $B7, $E0 | 0, 16             ; palette 7, width 32
        .byte 0, 0

DlB3    .byte <Codes1, DL5_MARK | DL5_INDIRECT, >Codes1, $20 | 28, 0
        .byte 0, 0

DlB4    .byte <Codes2, DL5_MARK | DL5_INDIRECT, >Codes2, $40 | 29, 40
        .byte 0, 0

DlB5    .byte $20, $7E, $A0, 80          ; palette 3, width 2, FF FF
        .byte $22, $9E, $A0, 80          ; palette 4, width 2, C3 00
        .byte 0, 0

DlB6a   .byte $10, $BF, $A0, 100         ; palette 5, width 1
        .byte 0, 0
DlB6b   .byte $11, $DF, $98, 100         ; palette 6, width 1
        .byte 0, 0
DlB6d   .byte $12, $FF, >RamGfx, 100     ; palette 7, width 1
        .byte 0, 0

Codes1  .byte $00, $01, $02, $03
Codes2  .byte $10, $12, $20

; Display-list list: flags | (lines - 1), list high, list low.
Dll     .byte DLL_DLI | 8, >Empty, <Empty          ; lines 0-8, DLI 0
        .byte 3, >DlB1, <DlB1                      ; B1
        .byte 1, >Empty, <Empty                    ; S1
        .byte 0, >DlB2, <DlB2                      ; B2
        .byte 1, >Empty, <Empty                    ; S2
        .byte 7, >DlB3, <DlB3                      ; B3
        .byte 1, >Empty, <Empty                    ; S3
        .byte DLL_DLI | 3, >DlB4, <DlB4            ; B4, DLI 1
        .byte DLL_DLI | 1, >Empty, <Empty          ; S4, DLI 2
        .byte 1, >DlB5, <DlB5                      ; B5a
        .byte 1, >Empty, <Empty                    ; S5
        .byte DLL_DLI | 1, >DlB5, <DlB5            ; B5b, DLI 3
        .byte DLL_DLI | 1, >Empty, <Empty          ; S6, DLI 4
        .byte DLL_HOLES_A11 | 15, >DlB6a, <DlB6a     ; B6a
        .byte DLL_HOLES_A12 | 15, >DlB6b, <DlB6b      ; B6b
        .byte 15, >DlB6a, <DlB6a                   ; B6c
        .byte DLL_HOLES_A12 | DLL_HOLES_A11 | 7, >DlB6d, <DlB6d ; B6d
        REPEAT 10
        .byte 15, >Empty, <Empty
        REPEND

; What each display-list interrupt writes, by its number.
DliCtrl .byte CTRL_DMA_ON, CTRL_DMA_ON | CTRL_CHAR2, CTRL_DMA_ON
        .byte CTRL_DMA_ON | CTRL_KANGAROO, CTRL_DMA_ON
DliBack .byte $00, $00, $00, $94, $94

; ---- Program -----------------------------------------------------------------
        ORG $F000
Start   CONSOLESTART
        ; palette p colour c = (p + 1) * 16 + 4c + 2
        ldx #0
.colour txa
        and #3
        beq .next               ; 0x20, 0x24, ... are no palette colours
        txa
        asl
        asl
        and #$0C                ; 4c
        sta $00
        txa
        asl
        asl
        and #$70                ; 16p
        clc
        adc #$12                ; + 16 + 2
        adc $00
        sta BACKGRND,x
.next   inx
        cpx #$20
        bne .colour
        lda #0
        sta BACKGRND
        lda #>Dll
        sta DPPH
        lda #<Dll
        sta DPPL
        lda #$B0
        sta CHARBASE
        ; B6d's graphics in RAM: 0xFF at 0x12 of pages 0x18-0x1F
        lda #$FF
RPAGE   SET 0
        REPEAT 8
        sta RamGfx + RPAGE * 256 + $12
RPAGE   SET RPAGE + 1
        REPEND
        lda #0
        sta DliIndex
        ; DMA on from the next vertical blank, so the first frame that shows
        ; anything starts the display-list list at its top
.vblank bit MSTAT
        bpl .vblank
        lda #CTRL_DMA_ON
        sta CTRL

Main    bit MSTAT               ; wait for the vertical blank
        bpl Main
        lda #0
        sta DliIndex
.wait   bit MSTAT               ; and for its end
        bmi .wait
        jmp Main

Dli     pha
        txa
        pha
        ldx DliIndex
        lda DliCtrl,x
        sta CTRL
        lda DliBack,x
        sta BACKGRND
        inc DliIndex
        pla
        tax
        pla
        rti

Irq     rti

        A78VECTORS Dli, Start, Irq
