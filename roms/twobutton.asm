; twobutton: the joysticks' one- and two-button modes. After a reset SWCHB
; bits 2 and 4 are inputs: both joysticks are in one-button mode, where either
; button pulls the player's fire line (INPT4, INPT5: bit 7 = 0 while pressed).
; A program puts player 1's (bit 2) or player 2's (bit 4) joystick into
; two-button mode by making the bit an output driven low (CTLSWB, SWCHB);
; the buttons are then read alone on INPT0/INPT1 and INPT2/INPT3 (bit 7 = 1
; while pressed) and leave the fire line high.
;
; Every frame, in the vertical blank, the program reads bit 7 of INPT0-INPT5
; into one byte (INPT0 in bit 7 down to INPT5 in bit 2, bits 1-0 0) in four
; settings:
;   row 0  CTLSWB = 0x00 (inputs): one-button mode
;   row 1  SWCHB = 0x00, CTLSWB = 0x04: player 1 in two-button mode
;   row 2  CTLSWB = 0x14: both players in two-button mode
;   row 3  SWCHB = 0x14: the outputs driven high, one-button mode again
; and sets CTLSWB and SWCHB back to 0.
; Picture (bitrows.h), with nothing held 0x0C in every row; with J1 FIRE1
; held 0x84, 0x8C, 0x8C, 0x84; with J1 FIRE2 and J2 FIRE1 0x60, 0x68, 0x6C,
; 0x60; with J2 FIRE2 0x18, 0x18, 0x1C, 0x18.
        processor 6502
        include "a78.h"
        include "bitrows.h"

CARTSIZE = $4000
BITROWS  = 4
BitRows  = $2000
Packed   = $80

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO TWO BUTTONS", CARTSIZE, 0, 0
        ORG $10000 - CARTSIZE
Start   CONSOLESTART
        jsr Probe
        BITROWS_START
        BITROWS_PROBE_LOOP

Probe   lda #$00
        sta CTLSWB
        ldx #0
        jsr Pack
        lda #$00
        sta SWCHB
        lda #$04
        sta CTLSWB
        ldx #1
        jsr Pack
        lda #$14
        sta CTLSWB
        ldx #2
        jsr Pack
        lda #$14
        sta SWCHB
        ldx #3
        jsr Pack
        lda #$00
        sta CTLSWB
        sta SWCHB
        rts

; Bit 7 of INPT0-INPT5 into BitRows + X, INPT0 in bit 7.
Pack    lda #0
        sta Packed
        ldy #0
.latch  lda INPT0,y
        asl
        rol Packed
        iny
        cpy #6
        bne .latch
        lda Packed
        asl
        asl
        sta BitRows,x
        rts

Irq     rti
        BITROWS_CODE
        BITROWS_DATA
        A78VECTORS Irq, Start, Irq
