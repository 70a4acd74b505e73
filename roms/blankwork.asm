; blankwork: a PAL cartridge (header byte 57 = 1) whose vertical-blank work
; starts early and lasts 25 lines, as in games that do it in a display-list
; interrupt near the bottom of the picture. Its main loop waits for MSTAT
; bit 7 (BIT MSTAT / BPL) and only then reads the joystick.
;
; The last DLL entry before the interrupt ends its zone on line 255, so the
; interrupt enters on line 255 of every frame. Its handler counts the frame,
; shows the counts, and waits on the RIOT timer until 45 x 64 = 2880 cycles
; (25.3 lines) have passed since it started, then halts to the end of that
; line: it returns at the start of line 281.
;   PAL, vertical blank from line 309: the main loop sees bit 7 every frame.
;   NTSC, vertical blank from line 258 to line 15: the handler holds the
;   processor from line 255 to line 19 of the next frame, over the whole
;   blank, and the main loop never sees bit 7 again after the first frame.
;
; In the vertical blank the main loop counts the read in decimal, and counts
; the frames in which the joystick 1 is held right (binary).
;
; Picture (bitrows.h): the counts the handler of the frame before showed (the
; rows are drawn before the frame's own interrupt):
;   row 0-1: interrupts taken, BCD high and low byte
;   row 2-3: joystick reads, BCD high and low byte
;   row 4:   reads that found the joystick held right
; DMA starts at the first vertical blank and the first interrupt comes in
; frame 2; the main loop reads once in frame 1's blank. After frame N
; (N >= 3):
;   PAL:  interrupts N - 2, reads N - 2, row 4 the frames 1 to N - 2 that
;         held right
;   NTSC: interrupts N - 2, reads 1, row 4 1 if frame 1 held right, else 0
        processor 6502
        include "a78.h"
        include "bitrows.h"

A78_TVSTANDARD = A78_PAL
CARTSIZE = $4000
BITROWS  = 5
BitRows  = $2000        ; interrupts (high, low), reads (high, low), right
Frames   = $80          ; 2 bytes BCD, low byte first
Reads    = $82          ; 2 bytes BCD
Right    = $84
WORKTIME = 45           ; the handler's length in 64-cycle timer steps

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO BLANK WORK", CARTSIZE, 0, 0
        ORG $10000 - CARTSIZE

Start   CONSOLESTART
        BITROWS_START
        lda #>Dll               ; the bit rows' zones with the interrupt
        sta DPPH
        lda #<Dll
        sta DPPL
Main    bit MSTAT               ; wait for the vertical blank
        bpl Main
        BCDINC Reads
        lda SWCHA
        bmi .wait               ; bit 7 clear: joystick 1 right
        inc Right
.wait   bit MSTAT               ; and for its end
        bmi .wait
        jmp Main

Nmi     pha
        txa
        pha
        tya
        pha
        lda #WORKTIME
        sta TIM64T
        BCDINC Frames
        lda Frames + 1
        sta BitRows
        lda Frames
        sta BitRows + 1
        lda Reads + 1
        sta BitRows + 2
        lda Reads
        sta BitRows + 3
        lda Right
        sta BitRows + 4
        jsr BitRowsShow
.timer  bit TIMINT
        bpl .timer
        sta WSYNC
        pla
        tay
        pla
        tax
        pla
Irq     rti

        BITROWS_CODE
        BITROWS_DATA

; The bit rows' zones (lines 16-24, then 16 lines a row), down to line 248;
; a zone of 7 lines to line 255, and the interrupt on the entry after it.
Dll     BITROWS_ZONES
        REPEAT 14 - BITROWS
        .byte 15, >BitRowsEmpty, <BitRowsEmpty
        REPEND
        .byte 6, >BitRowsEmpty, <BitRowsEmpty          ; lines 249-255
        .byte DLL_DLI | 15, >BitRowsEmpty, <BitRowsEmpty
        REPEAT 4                                        ; on to line 308
        .byte 15, >BitRowsEmpty, <BitRowsEmpty
        REPEND

        A78VECTORS Nmi, Start, Irq
