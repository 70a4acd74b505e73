; pokeyread.h: the body of the POKEY read-register cartridges. The includer
; sets PKBASE (the chip's address), TITLE and TYPELOW (header byte 54) and
; includes this file after a78.h.
;
; Every frame, in the vertical blank, the program holds the chip in reset
; (SKCTL = 0) and reads RANDOM sixteen times, then lets it run (SKCTL = 3) and
; reads RANDOM sixteen times again, 11 cycles apart, as programs that look for
; the chip do. Picture (bitrows.h):
;   row 0  RANDOM in reset, the AND of the sixteen reads: 0xFF
;   row 1  0xFF when a running RANDOM read differed from the one before, else
;          0x00: 0xFF
;   row 2  POT0: 0xE4 (228, no paddle)
;   row 3  ALLPOT: 0xFF
;   row 4  KBCODE: 0xFF
;   row 5  IRQST: 0xFF (no interrupt pending)
;   row 6  SKSTAT: 0xFF (no key, no serial traffic, no error)
        include "bitrows.h"

BITROWS  = 7
BitRows  = $2000
Last     = $80

CARTSIZE = $4000

        ORG $10000 - CARTSIZE - 128
        A78HEADER TITLE, CARTSIZE, 0, TYPELOW
        ORG $10000 - CARTSIZE
Start   CONSOLESTART
        jsr Probe
        BITROWS_START
        BITROWS_PROBE_LOOP

Probe   lda #0
        sta PKBASE + $0F        ; SKCTL: reset
        lda #$FF
        ldx #16
.reset  and PKBASE + $0A        ; RANDOM
        dex
        bne .reset
        sta BitRows
        lda #3
        sta PKBASE + $0F        ; SKCTL: running
        lda #0
        sta BitRows + 1
        lda PKBASE + $0A
        sta Last
        ldx #16
.run    lda PKBASE + $0A        ; 4 cycles
        cmp Last                ; 3
        beq .same               ; 2
        ldy #$FF
        sty BitRows + 1
.same   sta Last                ; 3
        dex                     ; 2
        bne .run                ; 3
        lda PKBASE + $00
        sta BitRows + 2
        lda PKBASE + $08
        sta BitRows + 3
        lda PKBASE + $09
        sta BitRows + 4
        lda PKBASE + $0E
        sta BitRows + 5
        lda PKBASE + $0F
        sta BitRows + 6
        rts

Irq     rti
        BITROWS_CODE
        BITROWS_DATA
        A78VECTORS Irq, Start, Irq
