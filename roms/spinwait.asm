; spinwait: a cartridge whose processor spends most of the frame in wait
; loops, as most games do, to measure the emulator's cost on something fixed.
; Nothing here is checked against a picture of its own.
;
; The main loop waits on a RAM byte (LDA / BEQ) that the display-list
; interrupt on line 240 sets, does a few lines of work, then waits for the
; vertical blank and for its end on MSTAT bit 7 (BIT / BPL, BIT / BMI).
; A second interrupt on line 128 changes the background mid-picture, so the
; waits are interrupted and resumed. The RIOT timer runs the whole time (the
; first handler restarts it each frame) and its value, read once a frame,
; colours the moving objects; a TIA tone plays.
;
; Picture: 15 zones of 16 lines, each with four objects of 8 bytes (160A)
; moving right by a pixel a frame, their graphics 8 bytes apart.
        processor 6502
        include "a78.h"

CARTSIZE = $4000
SPINDL   = $1800        ; RAM: the display list the zones share
OBJECTS  = 4
GFX      = $E0          ; pages $E0-$EF: the zones' graphics, line offsets 15-0
Flag     = $80          ; set by the interrupt on line 240
Frame    = $81
Handler  = $82          ; 0: the mid-picture interrupt is next, 1: line 240's

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO SPIN WAIT", CARTSIZE, 0, 0
        ORG $10000 - CARTSIZE

Start   CONSOLESTART
        ldx #OBJECTS * 4 + 1
CopyDl  lda DlRom,x
        sta SPINDL,x
        dex
        bpl CopyDl
        lda #$94
        sta BACKGRND
        lda #$1C
        sta P0C1
        lda #$46
        sta P0C2
        lda #$0F
        sta P0C3
        lda #4
        sta AUDC0
        lda #11
        sta AUDF0
        lda #5
        sta AUDV0
        lda #>Dll
        sta DPPH
        lda #<Dll
        sta DPPL
        lda #CTRL_DMA_ON | RM_160
        sta CTRL

Main    lda Flag                ; the interrupt on line 240
        beq Main
        lda #0
        sta Flag
        inc Frame
        ldx #0
Move    inc SPINDL + 3,x
        inx
        inx
        inx
        inx
        cpx #OBJECTS * 4
        bne Move
        lda INTIM               ; where the timer is, to the objects' colour
        sta P0C1
WaitVb  bit MSTAT               ; the vertical blank
        bpl WaitVb
WaitEnd bit MSTAT               ; and its end
        bmi WaitEnd
        jmp Main

Nmi     pha
        lda Handler
        eor #1
        sta Handler
        beq .last
        lda Frame               ; mid-picture: the background steps
        sta BACKGRND
        pla
        rti
.last   lda #1
        sta Flag
        lda #200                ; 200 x 1024 cycles: longer than a frame
        sta T1024T
        lda #$94
        sta BACKGRND
        pla
Irq     rti

DlRom
Ctr     SET 0
        REPEAT OBJECTS
        .byte Ctr * 8, 24, GFX, Ctr * 37
Ctr     SET Ctr + 1
        REPEND
        .byte 0, 0

; Line 16 starts the first zone; zones of 16 lines. The interrupts come with
; the entries fetched on lines 128 and 240.
Dll
        REPEAT 7
        .byte 15, >SPINDL, <SPINDL
        REPEND
        .byte DLL_DLI | 15, >SPINDL, <SPINDL
        REPEAT 6
        .byte 15, >SPINDL, <SPINDL
        REPEND
        .byte DLL_DLI | 15, >SPINDL, <SPINDL
        REPEAT 2
        .byte 15, >SPINDL, <SPINDL
        REPEND

        ORG GFX << 8
Ctr     SET 0
        REPEAT 4096
        .byte ((Ctr * 29) ^ (Ctr >> 4)) & $FF
Ctr     SET Ctr + 1
        REPEND

        A78VECTORS Nmi, Start, Irq
