; savekeyrestart: what the SaveKey kept from the run before.
;
; With the device on port 2 (header byte 58 asks for it), at the start the
; cartridge reads the same twelve bytes as `savekey` shows (eight from
; 0x7E3C, four from 0x7E00) and shows them. When they are not the pattern
; that `savekey` writes, it writes the pattern now (one page write of eight
; bytes from 0x7E3C, wrapping to 0x7E00 at the page end) and waits for the
; write cycle, so that the next start finds it.
;
; Picture (include/bitrows.h), 13 rows:
;   row 0      bit 7 the device answered the read, bit 6 the bytes read were
;              the pattern, bit 5 the pattern was written now (every byte
;              answered, the write cycle seen to end); bits 4-0 are 0
;   rows 1-12  the bytes read
; On a new chip: rows 1-12 0xFF, row 0 0xA0. After a restart with the same
; memory: rows 1-12 81 42 24 18 FF FF FF FF C3 A5 5A 3C (as `savekey`),
; row 0 0xC0.
        processor 6502
        include "a78.h"
        include "bitrows.h"
        include "savekey.h"

CARTSIZE    = $4000
BITROWS     = 13
BitRows     = $2000
A78_DEVICES = A78_SAVEKEY
PatternAt   = $7E3C
WrapAt      = $7E00

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO SAVEKEY RESTART", CARTSIZE, 0, 0
        ORG $10000 - CARTSIZE
Start   CONSOLESTART
        lda #0
        sta SWCHA               ; the lines' output value: low
        sta CTLSWA              ; both released
        sta BitRows

        SKSET BitRows + 1, PatternAt, 8
        jsr SkRead
        bcs .check
        lda #$80
        sta BitRows
.check  SKSET BitRows + 9, WrapAt, 4
        jsr SkRead

        ; The first four and the wrapped four bytes of the pattern?
        ldx #3
.same   lda BitRows + 1,x
        cmp Pattern,x
        bne .write
        lda BitRows + 9,x
        cmp Pattern + 4,x
        bne .write
        dex
        bpl .same
        lda BitRows
        ora #$40
        sta BitRows
        jmp .show

.write  SKSET Pattern, PatternAt, 8
        jsr SkWrite
        bcs .show
        jsr SkPoll
        bcs .show
        lda BitRows
        ora #$20
        sta BitRows

.show   BITROWS_START
        BITROWS_LOOP

Pattern .byte $81, $42, $24, $18, $C3, $A5, $5A, $3C

Irq     rti
        SAVEKEY_CODE
        BITROWS_CODE
        BITROWS_DATA
        A78VECTORS Irq, Start, Irq
