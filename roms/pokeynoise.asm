; pokeynoise: the POKEY's polynomial counters at 0x4000. RANDOM shows the
; 17-bit counter (AUDCTL bit 7 clear) or the 9-bit one (set): its eight
; newest bits, inverted, the newest in bit 0; it steps once per processor
; cycle from the SKCTL write that takes the chip out of reset, starting from
; the cleared register (which reads 0xFF). Each new bit is the XNOR of the
; bit 17 (or 9) cycles old and the bit 5 cycles old (x^17 + x^12 + 1,
; x^9 + x^4 + 1), so from the reset on the 17-bit counter takes in
; s1-s5 = 1, s6-s10 = 0, s11-s15 = 1, s16 s17 = 0, s18-s20 = 1, and the
; 9-bit one s1-s5 = 1, s6-s9 = 0, s10 = 1, s11-s15 = 0, s16-s18 = 1, s19 = 0,
; s20 = 1.
;
; Once at the start, with DMA off, the program holds the chip in reset
; (SKCTL = 0), lets it run (SKCTL = 3) and reads RANDOM 4, 12 and 20 cycles
; later (each STA and LDA takes 4), first with AUDCTL = 0, then with
; AUDCTL = 0x80. Picture (bitrows.h):
;   row 0  0xF0  (17-bit, cycle 4: s4-s1 = 1 in bits 3-0, inverted)
;   row 1  0x7C  (cycle 12: s12 s11 = 1, s10-s6 = 0, s5 = 1)
;   row 2  0x18  (cycle 20: s20-s18 = 1, s17 s16 = 0, s15-s13 = 1)
;   row 3  0xF0  (9-bit, cycle 4)
;   row 4  0x7B  (cycle 12: s12 s11 = 0, s10 = 1, s9-s6 = 0, s5 = 1)
;   row 5  0xE2  (cycle 20: s20 = 1, s19 = 0, s18-s16 = 1, s15-s13 = 0)
; Then channel 1 plays the 17-bit noise: AUDCTL 0, AUDF1 9 (a new bit every
; 280 cycles), AUDC1 0x8F (no 5-bit gate, noise, volume 15): POKEY samples of
; 8 and 68, the same in every run and after every reset.
        processor 6502
        include "a78.h"
        include "bitrows.h"

CARTSIZE = $4000
BITROWS  = 6
BitRows  = $2000
SKCTL    = POKEY4000 + $0F
RANDOM   = POKEY4000 + $0A

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO POKEY NOISE", CARTSIZE, 0, A78_POKEY4000
        ORG $10000 - CARTSIZE
; READS row: RANDOM 4, 12 and 20 cycles after SKCTL lets the chip run, into
; BitRows + row on; at the start of a scanline, so that nothing else runs
; between.
        MAC READS
        sta WSYNC
        lda #0
        sta SKCTL
        lda #3
        sta SKCTL               ; cycle 0
        lda RANDOM              ; 4
        sta BitRows + {1}
        lda RANDOM              ; 12
        sta BitRows + {1} + 1
        lda RANDOM              ; 20
        sta BitRows + {1} + 2
        ENDM

Start   CONSOLESTART
        lda #0
        sta POKEY4000 + PK_AUDCTL
        READS 0
        lda #$80
        sta POKEY4000 + PK_AUDCTL
        READS 3
        lda #0
        sta POKEY4000 + PK_AUDCTL
        lda #9
        sta POKEY4000 + PK_AUDF1
        lda #$8F
        sta POKEY4000 + PK_AUDC1
        BITROWS_START
        BITROWS_LOOP

Irq     rti
        BITROWS_CODE
        BITROWS_DATA
        A78VECTORS Irq, Start, Irq
