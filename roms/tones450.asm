; tones450: a POKEY tone through the chip at 0x0450 (header byte 54 bit 6);
; the TIA stays silent and MARIA's DMA off.
;
; POKEY channel 1: AUDF1 19, AUDC1 0xA8 (pure tone, volume 8), 64 kHz base:
;   toggles every (19 + 1) x 28 = 560 machine clocks, so the samples go
;   between 8 and 8 + 4 x 8 = 40 in runs of 9 or 10 (56 218/256 clocks each).
; Channels 2-4 stay silent. Writes to 0x4000 would reach no chip here.
        processor 6502
        include "a78.h"

CARTSIZE = $4000

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO TONES 0450", CARTSIZE, 0, A78_POKEY0450

        ORG $10000 - CARTSIZE
Start   CONSOLESTART

        lda #0
        sta POKEY0450 + PK_AUDCTL
        lda #19
        sta POKEY0450 + PK_AUDF1
        lda #$A8
        sta POKEY0450 + PK_AUDC1

Forever jmp Forever

Interrupt
        rti

        A78VECTORS Interrupt, Start, Interrupt
