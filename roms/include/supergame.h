; supergame.h: the body of the SuperGame test cartridges. The includer sets
; BANKS (16 KB banks in the image), TITLE, TYPEHIGH and TYPELOW (header bytes
; 53 and 54) and includes this file after a78.h.
;
; Bank n's first byte is n. The last bank, fixed at 0xC000, holds the program:
; for every bank n it writes n to 0x8000 (the bank switch) and reads 0x8000
; back. Picture (bitrows.h):
;   row 0  banks 0-7, bit 7 = bank 0: 1 where 0x8000 read back the bank's number
;   row 1  banks 8-15 the same (0 for banks the image does not have)
;   row 2  0x4000 after the program wrote 0x5A there: 0x5A where the board has
;          RAM at 0x4000, else what the address space holds there
;   row 3  the first byte at 0xC000: the number of the last bank
        include "bitrows.h"

BITROWS  = 4
BitRows  = $2000
Bank     = $80

        ORG 0
        A78HEADER TITLE, BANKS * $4000, TYPEHIGH, TYPELOW
.n      SET 0
        REPEAT BANKS - 1
        ORG 128 + .n * $4000
        RORG $8000
        .byte .n
.n      SET .n + 1
        REPEND

        ORG 128 + (BANKS - 1) * $4000
        RORG $C000
        .byte BANKS - 1
Start   CONSOLESTART
        lda #0
        sta BitRows
        sta BitRows + 1
        sta Bank
.bank   lda Bank
        sta $8000               ; switch
        cmp $8000               ; and read the bank's first byte
        clc
        bne .flag
        sec
.flag   rol BitRows + 1         ; banks 0-15 end up in bits 15..0
        rol BitRows
        inc Bank
        lda Bank
        cmp #16
        bne .bank
        lda #$5A
        sta $4000
        lda $4000
        sta BitRows + 2
        lda $C000
        sta BitRows + 3
        BITROWS_START
        BITROWS_LOOP

Irq     rti
        BITROWS_CODE
        BITROWS_DATA

        ORG 128 + BANKS * $4000 - 6
        RORG $FFFA
        .word Irq, Start, Irq
