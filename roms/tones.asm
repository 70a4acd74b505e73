; tones: TIA and POKEY (at 0x4000) tones of known periods, no picture.
;
; TIA channel 0: AUDC0 4 (pure tone), AUDF0 3, AUDV0 8: the level steps every
;   4 samples between 0 and 32, a square wave of 8 samples (3930 Hz).
; TIA channel 1: AUDC1 12 (pure tone, clock divided by 3), AUDF1 4, AUDV1 4:
;   steps every (4 + 1) x 3 = 15 samples between 0 and 16, 30 samples a period.
; POKEY channel 1: AUDF1 9, AUDC1 0xA4 (pure tone, volume 4), 64 kHz base:
;   toggles every (9 + 1) x 28 = 280 machine clocks between 0 and 4.
; POKEY channel 2: AUDF2 99, AUDC2 0xA2 (pure tone, volume 2): toggles every
;   (99 + 1) x 28 = 2800 clocks between 0 and 2.
; A POKEY sample is 8 + 4 x the sum of the levels, one per 56 218/256 clocks.
; Every level is a different power of two, so each channel can be read back
; from the samples alone. MARIA's DMA stays off.
        processor 6502
        include "a78.h"

CARTSIZE = $4000

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO TONES", CARTSIZE, 0, A78_POKEY4000

        ORG $10000 - CARTSIZE
Start   CONSOLESTART

        lda #4
        sta AUDC0
        lda #3
        sta AUDF0
        lda #8
        sta AUDV0
        lda #12
        sta AUDC1
        lda #4
        sta AUDF1
        lda #4
        sta AUDV1

        lda #0
        sta POKEY4000 + PK_AUDCTL
        lda #9
        sta POKEY4000 + PK_AUDF1
        lda #$A4
        sta POKEY4000 + PK_AUDC1
        lda #99
        sta POKEY4000 + PK_AUDF2
        lda #$A2
        sta POKEY4000 + PK_AUDC2

Forever jmp Forever

Interrupt
        rti

        A78VECTORS Interrupt, Start, Interrupt
