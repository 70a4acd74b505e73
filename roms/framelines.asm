; framelines: the console's frame measured by the program. A PAL cartridge
; (header byte 57 = 1); run as NTSC (a database entry can say so) it measures
; the NTSC frame.
;
; MSTAT bit 7 rises at the start of the vertical blank and falls at line 16.
; The program halts on WSYNC line after line and reads MSTAT at the start of
; each: it waits for the bit to fall and then to rise, and from that line R
; counts one per line in decimal until the next rise, which gives the lines of
; a frame, and separately the lines from the fall (16) to the rise, R - 16.
; Then, in the vertical blank, it shows both and starts over: a measurement
; every other frame.
;
; Picture (bitrows.h), four rows, each a BCD byte:
;   row 0-1: lines per frame, high and low byte: 0x03 0x13 in PAL, 0x02 0x62
;            in NTSC
;   row 2-3: the line MSTAT bit 7 rises on: 0x03 0x09 in PAL, 0x02 0x58 in
;            NTSC
; All four are 0x00 until the first measurement has been shown (frame 4).
        processor 6502
        include "a78.h"
        include "bitrows.h"

A78_TVSTANDARD = A78_PAL
CARTSIZE = $4000
BITROWS  = 4
BitRows  = $2000        ; lines per frame (high, low), rise line (high, low)
Lines    = $80          ; 2 bytes BCD, low byte first: lines since the rise
Shown    = $82          ; 2 bytes BCD: lines since the fall

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO FRAME LINES", CARTSIZE, 0, 0
        ORG $10000 - CARTSIZE

Start   CONSOLESTART
        BITROWS_START
Main
.fall   sta WSYNC               ; to the end of the vertical blank
        bit MSTAT
        bmi .fall
.rise   sta WSYNC               ; to its start: line R
        bit MSTAT
        bpl .rise
        lda #0
        sta Lines
        sta Lines + 1
        sta Shown
        sta Shown + 1
.blank  sta WSYNC               ; R + 1 on, to line 16
        BCDINC Lines
        bit MSTAT
        bmi .blank
.shown  sta WSYNC               ; 17 on, to the next R
        BCDINC Lines
        BCDINC Shown
        bit MSTAT
        bpl .shown
        lda Lines + 1
        sta BitRows
        lda Lines
        sta BitRows + 1
        sed                     ; R = lines since the fall + 16
        clc
        lda Shown
        adc #$16
        sta BitRows + 3
        lda Shown + 1
        adc #0
        sta BitRows + 2
        cld
        jsr BitRowsShow
        jmp Main

Irq     rti
        BITROWS_CODE
        BITROWS_DATA
        ; The list goes on over PAL's longer display area (to line 308).
        REPEAT 4
        .byte 15, >BitRowsEmpty, <BitRowsEmpty
        REPEND
        A78VECTORS Irq, Start, Irq
