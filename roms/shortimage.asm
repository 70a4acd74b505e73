; shortimage: a 16 KB image whose header claims 48 KB, as music demos are
; published. The console never sees the header: the 16 KB are the image, they
; end at 0xFFFF and the cartridge starts.
;
; Picture (bitrows.h): row 0 = 0xA5, a constant the program writes; row 1 =
; the first byte of the image, 0xC3, read at 0xC000 where the image begins;
; row 2 = the byte at 0x8000, 0x00, where nothing was stored.
        processor 6502
        include "a78.h"
        include "bitrows.h"

CARTSIZE = $4000
BITROWS  = 3
BitRows  = $2000

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO SHORT IMAGE", $C000, 0, 0   ; the size field says 48 KB
        ORG $10000 - CARTSIZE
        .byte $C3                       ; the image's first byte
Start   CONSOLESTART
        lda #$A5
        sta BitRows
        lda $C000
        sta BitRows + 1
        lda $8000
        sta BitRows + 2
        BITROWS_START
        BITROWS_LOOP

Irq     rti
        BITROWS_CODE
        BITROWS_DATA
        A78VECTORS Irq, Start, Irq
