; savekey: the SaveKey's memory written and read back through port 2.
;
; With the device on port 2 (header byte 58 asks for it), at the start:
; 1. Detection, as the scene's SaveKey utility does it: the test byte 0x3C
;    written to 0x7E80, the write cycle waited for, the byte read back.
; 2. Eight pattern bytes 0x81 0x42 0x24 0x18 0xC3 0xA5 0x5A 0x3C written from
;    0x7E3C in one page write: the page ends at 0x7E3F, so the chip puts the
;    first four at 0x7E3C-0x7E3F and the last four, wrapping within the
;    page, at 0x7E00-0x7E03.
; 3. The write cycle polled for: the first poll right after the stop goes
;    unanswered (the chip is busy), a later one is answered.
; 4. Twelve bytes read back sequentially: eight from 0x7E3C (the first four
;    pattern bytes, then 0x7E40-0x7E43 of the next page, 0xFF on a new chip)
;    and four from 0x7E00 (the last four pattern bytes).
;
; Picture (include/bitrows.h), 13 rows:
;   row 0      the checks: bit 7 the device byte of the first write was
;              acknowledged, bit 6 every byte of the pattern's page write
;              was, bit 5 the first poll went unanswered, bit 4 a poll was
;              answered within 255, bit 3 the detection's test byte read back
;              equal; bits 2-0 are 0: 0xF8 with the device, 0x00 without
;   rows 1-8   the bytes read from 0x7E3C on: 81 42 24 18 FF FF FF FF
;   rows 9-12  the bytes read from 0x7E00 on: C3 A5 5A 3C
; Without the device every read is 0xFF (the line stays high): rows 1-12
; all ones and row 0 0x00.
        processor 6502
        include "a78.h"
        include "bitrows.h"
        include "savekey.h"

CARTSIZE    = $4000
BITROWS     = 13
BitRows     = $2000
A78_DEVICES = A78_SAVEKEY
TestByte    = $2010
PatternAt   = $7E3C
WrapAt      = $7E00
DetectAt    = $7E80

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO SAVEKEY", CARTSIZE, 0, 0
        ORG $10000 - CARTSIZE
Start   CONSOLESTART
        lda #0
        sta SWCHA               ; the lines' output value: low
        sta CTLSWA              ; both released
        ldx #BITROWS - 1
.clear  lda #$FF
        sta BitRows,x
        dex
        bpl .clear
        lda #0
        sta BitRows

        ; 1. Detection: the test byte written, waited for, read back.
        lda #$3C
        sta TestByte
        SKSET TestByte, DetectAt, 1
        jsr SkWrite
        jsr SkPoll
        lda #0
        sta TestByte
        SKSET TestByte, DetectAt, 1
        jsr SkRead
        lda TestByte
        cmp #$3C
        bne .write
        lda #$08
        sta BitRows

        ; 2. The pattern's page write, across the page end.
.write  SKSET Pattern, PatternAt, 8
        jsr SkAddress
        bcs .poll
        lda BitRows
        ora #$80
        sta BitRows
        ldy #0
.byte   lda Pattern,y
        jsr I2cSend
        bcs .stop
        iny
        cpy #8
        bne .byte
        lda BitRows
        ora #$40
        sta BitRows
.stop   jsr I2cStop

        ; 3. The write cycle: unanswered at first, then answered.
.poll   jsr SkPoll
        bcs .read
        tax
        lda BitRows
        ora #$10
        cpx #0
        beq .answer
        ora #$20
.answer sta BitRows

        ; 4. Read back sequentially.
.read   SKSET BitRows + 1, PatternAt, 8
        jsr SkRead
        SKSET BitRows + 9, WrapAt, 4
        jsr SkRead

        BITROWS_START
        BITROWS_LOOP

Pattern .byte $81, $42, $24, $18, $C3, $A5, $5A, $3C

Irq     rti
        SAVEKEY_CODE
        BITROWS_CODE
        BITROWS_DATA
        A78VECTORS Irq, Start, Irq
