; banksets: the banksets layout (header byte 53 bit 5) of two SuperGame halves
; of 128 KB (byte 54 = 2). The processor sees the file's first half, MARIA the
; second, at the same addresses; each half has eight 16 KB banks, the last one
; fixed at 0xC000, and a write of n to 0x8000 puts bank n of both halves at
; 0x8000. The processor's vectors end its half; MARIA's half holds zeros there.
;
; At 0x8000-0x87FF the processor's banks hold 0xAA (pixels of P0C2, red) and
; MARIA's bank n holds n as eight bytes, 0xFF for a 1 bit (P0C3, white) and
; 0x55 for a 0 bit (P0C1, grey); at 0xE000 the processor's half holds a list
; of red bands, MARIA's half the one below. Red anywhere means MARIA read the
; processor's half.
;
; Picture (row y is line 25 + y):
;   rows 0-7      columns 0-31 in the colour the processor read from 0xFFF0 of
;                 its own half (0x96; MARIA's half has 0x00 there)
;   rows 16k+16 to 16k+23, k = 0..7: bank k's number as eight blocks, block
;                 i (columns 8i..8i+7) white for bit 7 - i, grey for a 0
; Everything else is background (0x00). A display-list interrupt on each
; bank's zone switches to the bank at the end of the line before it.
        processor 6502
        include "a78.h"

HALF     = $20000
CARTSIZE = 2 * HALF
NextBank = $80
CPUCOLOUR = $96

; AT half, address: the file position and address of a place in the fixed
; bank 7 (0xC000-0xFFFF) of the half that starts at file offset half.
        MAC AT
        ORG 128 + {1} + 7 * $4000 + {2} - $C000
        RORG {2}
        ENDM

        ORG 0
        A78HEADER "TAVORO BANKSETS", CARTSIZE, $20, A78_SUPERGAME

; ---- The processor's half --------------------------------------------------------
BANK    SET 0
        REPEAT 7
        ORG 128 + BANK * $4000
        RORG $8000
        REPEAT 8
        .byte $AA, $AA, $AA, $AA, $AA, $AA, $AA, $AA
        ds 248, 0
        REPEND
BANK    SET BANK + 1
        REPEND

        ORG 128 + 7 * $4000
        RORG $C000
        REPEAT 8
        .byte $AA, $AA, $AA, $AA, $AA, $AA, $AA, $AA
        ds 248, 0
        REPEND

        AT 0, $D000
Start   CONSOLESTART
        lda #0
        sta NextBank
        sta BACKGRND
        lda #$04
        sta P0C1
        lda #$44
        sta P0C2
        lda #$0F
        sta P0C3
        lda CpuColour           ; from the processor's own half
        sta P1C3
        lda #>Dll
        sta DPPH
        lda #<Dll
        sta DPPL
.vblank bit MSTAT
        bpl .vblank
        lda #CTRL_DMA_ON
        sta CTRL
Main    bit MSTAT               ; the vertical blank: bank 0 comes first
        bpl Main
        lda #0
        sta NextBank
.wait   bit MSTAT
        bmi .wait
        jmp Main

; The display-list interrupt before each bank's zone: the next bank.
Nmi     pha
        lda NextBank
        sta $8000
        inc NextBank
        pla
        rti

Irq     rti

; What MARIA would draw from the processor's half: red bands.
        AT 0, $E000
Dll
        REPEAT 16
        .byte 15, >WrongList, <WrongList
        REPEND
WrongList
        .byte $00, $01, $C0, 0          ; 31 bytes of 0xAA from 0xC000 on
        .byte 0, 0

        AT 0, $FFF0
CpuColour .byte CPUCOLOUR
        AT 0, $FFFA
        .word Nmi, Start, Irq

; ---- MARIA's half ---------------------------------------------------------------
; BANKBITS n: pages 0-7 of a bank, each starting with n as eight bytes (one
; line of the zone per page).
        MAC BANKBITS
        REPEAT 8
.i      SET 7
        REPEAT 8
        IF ({1} >> .i) & 1
        .byte $FF
        ELSE
        .byte $55
        ENDIF
.i      SET .i - 1
        REPEND
        ds 248, 0
        REPEND
        ENDM

BANK    SET 0
        REPEAT 7
        ORG 128 + HALF + BANK * $4000
        RORG $8000
        BANKBITS BANK
BANK    SET BANK + 1
        REPEND

        ORG 128 + HALF + 7 * $4000
        RORG $C000
        BANKBITS 7

        AT HALF, $E000
MariaDll
        .byte 8, >Empty, <Empty                     ; lines 16-24
        .byte 7, >HalfList, <HalfList               ; 25-32: rows 0-7
        .byte 7, >Empty, <Empty                     ; 33-40
        REPEAT 8
        .byte DLL_DLI | 7, >BankList, <BankList     ; a bank: rows 16k + 16 on
        .byte 7, >Empty, <Empty
        REPEND
        REPEAT 7
        .byte 15, >Empty, <Empty                    ; 169-280
        REPEND
Empty   .byte 0, 0
HalfList
        .byte $00, $20 | (32 - 4), >HalfGfx, 0     ; palette 1, four bytes
        .byte 0, 0
BankList
        .byte $00, 32 - 8, $80, 0                   ; eight bytes from the bank at 0x8000
        .byte 0, 0

        AT HALF, $E200
HalfGfx                                             ; 0xFF in eight pages
        REPEAT 8
        .byte $FF, $FF, $FF, $FF
        ds 252, 0
        REPEND

        ORG 128 + CARTSIZE - 1
        .byte 0
        IF MariaDll != Dll
          ECHO "banksets: the two lists must lie at the same address"
          ERR
        ENDIF
