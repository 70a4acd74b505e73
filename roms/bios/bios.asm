; bios: the project's own console BIOS, 4 KB at 0xF000-0xFFFF. It checks
; nothing and shows nothing: it hands over to the cartridge at once, by
; writing 0x06 to INPTCTRL (bit 2: the cartridge replaces the BIOS; bit 1:
; MARIA on) and jumping through the cartridge's reset vector.
;
; The write replaces this very ROM, so the two instructions that make the
; hand-over run from RAM, copied there first.
        processor 6502
        include "a78.h"

HANDOVER = $2700        ; RAM, unused until the cartridge runs

        ORG $F000
Start   sei
        cld
        ldx #$FF
        txs
        lda #CTRL_DMA_OFF
        sta CTRL
        ldx #HANDOVER_SIZE - 1
.copy   lda Handover,x
        sta HANDOVER,x
        dex
        bpl .copy
        jmp HANDOVER

Handover
        lda #$06
        sta INPTCTRL
        jmp ($FFFC)             ; now the cartridge's reset vector
HANDOVER_SIZE = . - Handover

Irq     rti

        ORG $FFFA
        .word Irq, Start, Irq
