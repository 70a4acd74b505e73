; dmatime: MARIA's DMA time on screen. The processor is halted while MARIA
; reads its lists and graphics, and the walk of a line's list has 417 of the
; line's 456 clock units: every byte read takes 3 from the cartridge and 2 from
; the console's RAM (header bytes, graphics bytes, character pointers alike);
; the walk starts 12 units after the DMA point and ends in 9, or 23 on a
; zone's last line (which fetches the next DLL entry); line 16 adds 14 for
; the first entry. What does not fit in the 417 is not drawn.
;
; A head is a five-byte header in RAM (write mode 160B, indirect) naming two
; two-byte characters whose pointers lie in RAM and whose graphics in the
; cartridge: 10 + 2 x (2 + 3 + 3) = 26 units, 8 positions (16 columns) of
; colour P3C3 (0x3A). A label is a five-byte header in RAM (160A, direct,
; palette 1) of w bytes 0xAA from the cartridge at position 144: 10 + 3w,
; colour P1C2 (0x86). Head k sits at position 9k, columns 18k..18k+15.
;
; Picture, rows 0-23: bit rows (include/bitrows.h) of the processor's count:
;   row 0, 1: the passes of a 14-cycle loop (18 when its low byte wraps) that
;   the processor made from the end of the vertical blank (line 16) to its
;   start (line 258) in the frame before, high byte and low byte.
; Rows 32-39 (lines 57-64): a label of 4 bytes, columns 288-319, and 15 heads:
;   22 + 15 x 26 = 412 units, all 15 drawn.
; Rows 48-55 (lines 73-80): a label of 6 bytes (two of them past the right
;   edge, read all the same) and 15 heads: 28 + 14 x 26 = 392, the 15th head's
;   header 402, its first character 410, its third byte 415; its last byte
;   would end at 418, so head 14 shows 6 positions, columns 252-263.
; Rows 64-127 (lines 89-152, four 16-line zones): 20 heads: 16 x 26 = 416,
;   and the 17th header no longer fits: heads 0-15, the last four dropped.
; Row 128 (line 153): a transparent 160A object that sets the write mode back
;   for the bit rows. Everything else is background (0x00).
;
; The count. MARIA takes, per line of lines 16-257: 35 on line 16 and 21 on
; lines 17-23 and 35 on 24 (empty list), 12 + 8 x (8 + 3) + 9 = 109 on the
; bit rows' lines (123 on a zone's last), 21 or 35 on empty zones, 433 and 447
; on the 15 heads, 436 and 450 on the cut line, 437 and 451 on the heavy
; zones, 12 + 18 + 23 = 53 on line 153: 40042 of 242 x 456 = 110352, which
; leaves the processor 70310 units. With 4 wraps of 4 cycles more, the loop
; makes (70310 - 64) / 56 = 1254 passes (0x04E6), give or take one for where
; the lines fall. A database entry without flag 1 gives the processor every
; line whole: (110352 - 7 x 16) / 56 = 1968 passes (0x07B0), as good as one.
        processor 6502
        include "a78.h"
        include "bitrows.h"

CARTSIZE = $4000
BITROWS  = 2
BitRows  = $2000        ; the count, high and low byte
CountLo  = $80
CountHi  = $81

HeadsA   = $1900        ; RAM: the lists (headers in RAM cost 2 a byte)
HeadsB   = $1A00
HeadsC   = $1B00
Codes    = $1C00        ; RAM: the two character pointers of every head

HEAD1    = DL5_MARK | DL5_WM1 | DL5_INDIRECT
LABEL1   = DL5_MARK
LABELX   = 144

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO DMA TIME", CARTSIZE, 0, 0
        ORG $10000 - CARTSIZE

; ---- Graphics: 16 pages, one per line of a zone ------------------------------
; Bytes 0-3: the heads' two two-byte characters (codes 0 and 2); 0x10-0x15:
; the label; 0x20: a transparent byte.
HeadGfx
        REPEAT 16
        .byte $FF, $FF, $FF, $FF
        ds 12, 0
        .byte $AA, $AA, $AA, $AA, $AA, $AA
        ds 256 - 22, 0
        REPEND

; ---- Program -------------------------------------------------------------------
Start   CONSOLESTART
        ldx #LIST_A_SIZE - 1
.copyA  lda ListA,x
        sta HeadsA,x
        dex
        bpl .copyA
        ldx #LIST_B_SIZE - 1
.copyB  lda ListB,x
        sta HeadsB,x
        dex
        bpl .copyB
        ldx #LIST_C_SIZE - 1
.copyC  lda ListC,x
        sta HeadsC,x
        dex
        bpl .copyC
        lda #0
        sta Codes
        sta CountLo
        sta CountHi
        sta BitRows
        sta BitRows + 1
        lda #2
        sta Codes + 1
        lda #$86
        sta P1C2
        lda #$3A
        sta P3C3
        lda #>HeadGfx
        sta CHARBASE
        BITROWS_START
        lda #>Dll
        sta DPPH
        lda #<Dll
        sta DPPL
        lda #CTRL_DMA_ON | CTRL_CHAR2
        sta CTRL
        jmp Main

Irq     rti
        BITROWS_CODE

; The loop on a page of its own, so that no branch crosses a page.
        ALIGN 256
Main
.fall   bit MSTAT               ; to the end of the vertical blank, line 16
        bmi .fall
.loop   inc CountLo             ; 5
        bne .same               ; 3 (2 when the low byte wraps)
        inc CountHi             ; (5)
.same   bit MSTAT               ; 3
        bpl .loop               ; 3
        lda CountHi             ; the vertical blank: show the count
        sta BitRows
        lda CountLo
        sta BitRows + 1
        lda #0
        sta CountLo
        sta CountHi
        jsr BitRowsShow
        jmp Main

; ---- Lists, copied into RAM -------------------------------------------------
; LABEL width: the label's five-byte header, palette 1, at LABELX.
        MAC LABEL
        .byte $10, LABEL1, >HeadGfx, $20 | (32 - {1}), LABELX
        ENDM
; HEADS count: that many heads at 0, 9, 18, ...
        MAC HEADS
.k      SET 0
        REPEAT {1}
        .byte <Codes, HEAD1, >Codes, 32 - 2, 9 * .k
.k      SET .k + 1
        REPEND
        ENDM

ListA   LABEL 4
        HEADS 15
        .byte 0, 0
LIST_A_SIZE = . - ListA
ListB   LABEL 6
        HEADS 15
        .byte 0, 0
LIST_B_SIZE = . - ListB
ListC   HEADS 20
        .byte 0, 0
LIST_C_SIZE = . - ListC

; In the cartridge: a transparent 160A object, so that the next frame's bit
; rows (four-byte headers) are drawn in write mode 0 again.
WmReset .byte $20, LABEL1, >HeadGfx, 32 - 1, 0
        .byte 0, 0

Dll     BITROWS_ZONES                              ; lines 16-56
        .byte 7, >HeadsA, <HeadsA                  ; 57-64
        .byte 7, >BitRowsEmpty, <BitRowsEmpty      ; 65-72
        .byte 7, >HeadsB, <HeadsB                  ; 73-80
        .byte 7, >BitRowsEmpty, <BitRowsEmpty      ; 81-88
        REPEAT 4
        .byte 15, >HeadsC, <HeadsC                 ; 89-152
        REPEND
        .byte 0, >WmReset, <WmReset                ; 153
        REPEAT 7
        .byte 15, >BitRowsEmpty, <BitRowsEmpty     ; 154-265
        REPEND

        BITROWS_DATA
        A78VECTORS Irq, Start, Irq
