; bios: the project's own console BIOS, 4 KB at 0xF000-0xFFFF. It does what
; a console BIOS does with INPTCTRL, whose bit 2 selects the cartridge (1)
; or the BIOS (0) at the top of the address space for every write until one
; sets the lock bit (bit 0); bit 1 keeps MARIA on:
;   1. it switches the cartridge in (0x06), reads the high byte of the
;      cartridge's reset vector and switches itself back (0x02), from RAM,
;      since each switch replaces the ROM the code would run from;
;   2. it shows its own picture for 30 frames (SPLASH_FRAMES), as bit
;      blocks (include/bitrows.h):
;        row 0  0x78, the BIOS's mark
;        row 1  the cartridge's reset vector, high byte (0xC0 for a 16 KB
;               cartridge starting at its first byte)
;        row 2  the reset vector's high byte once the BIOS is back: its own,
;               0xF0
;   3. it shows one frame of background (frame 32), so that none of its
;      picture stays in rows a cartridge leaves unwritten; at the next
;      vertical blank it turns DMA off, clears the RAM and the MARIA
;      registers it used, and hands over from RAM: INPTCTRL 0x07
;      (cartridge, MARIA on, locked) and a jump through the cartridge's
;      reset vector. The cartridge starts early in frame 33, DMA off.
; It checks no signature.
        processor 6502
        include "a78.h"
        include "bitrows.h"

BITROWS  = 3
BitRows  = $2200        ; RAM, cleared again before the hand-over
CHECKRAM = $2280        ; RAM for the check, cleared with the rows
HANDOVER = $2700        ; RAM for the hand-over
SPLASH_FRAMES = 30
Frames   = $80

        ORG $F000
Start   sei
        cld
        ldx #$FF
        txs
        lda #CTRL_DMA_OFF
        sta CTRL
        ldx #CHECK_SIZE - 1
.copy   lda Check,x
        sta CHECKRAM,x
        dex
        bpl .copy
        jsr CHECKRAM
        lda #$78
        sta BitRows
        lda $FFFD               ; the BIOS again
        sta BitRows + 2
        BITROWS_START
        lda #SPLASH_FRAMES
        sta Frames
.frame  bit MSTAT               ; a frame: its vertical blank ends
        bpl .frame
.shown  bit MSTAT
        bmi .shown
        dec Frames
        bne .frame
.blank  bit MSTAT               ; one frame of background, so that no
        bpl .blank              ; row of the picture is left behind
        lda #>BlankDll
        sta DPPH
        lda #<BlankDll
        sta DPPL
.shown2 bit MSTAT
        bmi .shown2
.blank2 bit MSTAT
        bpl .blank2

        lda #CTRL_DMA_OFF
        sta CTRL
        lda #0
        sta P1C3
        sta P2C3
        sta DPPH
        sta DPPL
        tax
.clear  sta BITDL,x             ; the display lists, the rows, page 1
        sta BitRows,x
        sta $0100,x
        inx
        bne .clear
        ldx #$40
.zero   sta $00,x               ; zero page RAM 0x40-0xFF (and 0x2040 on)
        inx
        bne .zero
        ldx #HANDOVER_SIZE - 1
.copy2  lda Handover,x
        sta HANDOVER,x
        dex
        bpl .copy2
        jmp HANDOVER

; Copied to CHECKRAM and called: the cartridge in, its vector read, the BIOS
; back.
Check   lda #$06
        sta INPTCTRL
        lda $FFFD
        sta BitRows + 1
        lda #$02
        sta INPTCTRL
        rts
CHECK_SIZE = . - Check

; Copied to HANDOVER and jumped to: the cartridge in for good.
Handover
        lda #$07
        sta INPTCTRL
        jmp ($FFFC)
HANDOVER_SIZE = . - Handover

Irq     rti
        BITROWS_CODE
        BITROWS_DATA
BlankDll                        ; 16 zones of 16 empty lines
        REPEAT 16
        .byte 15, >BitRowsEmpty, <BitRowsEmpty
        REPEND

        ORG $FFFA
        .word Irq, Start, Irq
