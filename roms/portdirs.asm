; portdirs: the RIOT ports' direction registers. A bit of SWCHA or SWCHB is
; an input unless its bit in CTLSWA or CTLSWB is 1: an input reads the
; controls whatever the program wrote, an output reads back what it wrote.
;
; Every frame, in the vertical blank, the program
;   writes 0x00 to SWCHA with CTLSWA = 0 and reads SWCHA         -> row 0
;   sets CTLSWA = 0x0F (port 2 driven, as for a memory device) and writes
;   SWCHA = 0x05, reads SWCHA                                    -> row 1
;   reads CTLSWA                                                 -> row 2
;   sets CTLSWB = 0x01 and writes SWCHB = 0x00, reads SWCHB      -> row 3
;   sets CTLSWA = 0 again and reads SWCHA                        -> row 4
;   and sets CTLSWB = 0.
; Picture (bitrows.h), J = SWCHA from the joysticks (0xFF with nothing held),
; S = SWCHB from the switches (0xCB with nothing held):
;   row 0 = J, row 1 = J's bits 7-4 and 0101, row 2 = 0x0F,
;   row 3 = S with bit 0 (RESET) 0, row 4 = J.
        processor 6502
        include "a78.h"
        include "bitrows.h"

CARTSIZE = $4000
BITROWS  = 5
BitRows  = $2000

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO PORT DIRECTIONS", CARTSIZE, 0, 0
        ORG $10000 - CARTSIZE
Start   CONSOLESTART
        jsr Probe
        BITROWS_START
        BITROWS_PROBE_LOOP

Probe   lda #0
        sta CTLSWA
        sta SWCHA
        lda SWCHA
        sta BitRows
        lda #$0F
        sta CTLSWA
        lda #$05
        sta SWCHA
        lda SWCHA
        sta BitRows + 1
        lda CTLSWA
        sta BitRows + 2
        lda #$01
        sta CTLSWB
        lda #$00
        sta SWCHB
        lda SWCHB
        sta BitRows + 3
        lda #0
        sta CTLSWA
        lda SWCHA
        sta BitRows + 4
        lda #0
        sta CTLSWB
        rts

Irq     rti
        BITROWS_CODE
        BITROWS_DATA
        A78VECTORS Irq, Start, Irq
