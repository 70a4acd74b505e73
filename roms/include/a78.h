; a78.h: the console's hardware names and the A78 header, for dasm.
;
; A cartridge source starts with
;       processor 6502
;       include "a78.h"
;       ORG CARTSTART - 128
;       A78HEADER "TITLE", CARTSIZE, 0, 0
;       ORG CARTSTART
; Start  CONSOLESTART
; and ends with the vectors at 0xFFFA (A78VECTORS nmi, reset, irq). The image
; must end at 0xFFFF; the header's size counts the image only.

; ---- TIA: input latches and sound -------------------------------------------
INPTCTRL = $01  ; W: bit 2 set maps the cartridge over the BIOS (once)
INPT0    = $08  ; R: bit 7 player 1 fire 1 (1 = pressed)
INPT1    = $09  ; R: bit 7 player 1 fire 2 (1 = pressed)
INPT2    = $0A  ; R: bit 7 player 2 fire 1 (1 = pressed)
INPT3    = $0B  ; R: bit 7 player 2 fire 2 (1 = pressed)
INPT4    = $0C  ; R: bit 7 player 1 one-button fire (0 = pressed)
INPT5    = $0D  ; R: bit 7 player 2 one-button fire (0 = pressed)
AUDC0    = $15  ; W: channel 0 control (waveform)
AUDC1    = $16  ; W: channel 1 control
AUDF0    = $17  ; W: channel 0 frequency divider - 1
AUDF1    = $18  ; W: channel 1 frequency divider - 1
AUDV0    = $19  ; W: channel 0 volume
AUDV1    = $1A  ; W: channel 1 volume

; ---- MARIA ------------------------------------------------------------------
BACKGRND = $20  ; colour of pixel value 0
P0C1     = $21  ; palette 0, colours 1-3
P0C2     = $22
P0C3     = $23
WSYNC    = $24  ; W: halt the processor to the end of the scanline
P1C1     = $25
P1C2     = $26
P1C3     = $27
MSTAT    = $28  ; R: bit 7 set during vertical blank
P2C1     = $29
P2C2     = $2A
P2C3     = $2B
DPPH     = $2C  ; display-list list, high byte
P3C1     = $2D
P3C2     = $2E
P3C3     = $2F
DPPL     = $30  ; display-list list, low byte
P4C1     = $31
P4C2     = $32
P4C3     = $33
CHARBASE = $34  ; character graphics, high byte
P5C1     = $35
P5C2     = $36
P5C3     = $37
P6C1     = $39
P6C2     = $3A
P6C3     = $3B
CTRL     = $3C  ; DMA, character width, kangaroo mode, read mode
P7C1     = $3D
P7C2     = $3E
P7C3     = $3F

; CTRL values: DMA on (bits 6-5 = 10), off (11).
CTRL_DMA_ON   = $40
CTRL_DMA_OFF  = $60
CTRL_CHAR2    = $10  ; characters two bytes wide
CTRL_KANGAROO = $04  ; transparent pixels write 0
RM_160        = $00  ; read modes, bits 1-0
RM_320BD      = $02
RM_320AC      = $03

; DLL entry byte 0 flags; the zone is (offset + 1) lines high.
DLL_DLI     = $80
; Holey DMA: graphics at 0x8000-0xFFFF whose address has the bit set read as
; empty, so that an object can span two zones of 16 (A12) or 8 (A11) lines.
DLL_HOLES_A12 = $40
DLL_HOLES_A11 = $20

; Five-byte header byte 1: bit 6 marks it, bit 7 write mode, bit 5 indirect.
DL5_MARK     = $40
DL5_WM1      = $80
DL5_INDIRECT = $20

; ---- RIOT -------------------------------------------------------------------
SWCHA    = $280 ; R: joysticks, bit 7..4 player 1 R L D U, 3..0 player 2 (0 = held)
CTLSWA   = $281 ; R/W: SWCHA direction per bit, 1 = output (reads back what was written)
SWCHB    = $282 ; R: switches: bit 0 reset, 1 select, 3 pause (0 = pressed),
                ;    6 left difficulty, 7 right difficulty
CTLSWB   = $283 ; R/W: SWCHB direction per bit, 1 = output
INTIM    = $284 ; R: timer value
TIMINT   = $285 ; R: bit 7 set when the timer ran out
TIM1T    = $294 ; W: start the timer, 1 cycle per step
TIM8T    = $295 ; W: 8 cycles per step
TIM64T   = $296 ; W: 64 cycles per step
T1024T   = $297 ; W: 1024 cycles per step

; ---- POKEY, at 0x4000 (header byte 54 bit 0) or 0x0450 (bit 6) ---------------
POKEY4000 = $4000
POKEY0450 = $0450
PK_AUDF1  = 0   ; register offsets from the chip's base
PK_AUDC1  = 1
PK_AUDF2  = 2
PK_AUDC2  = 3
PK_AUDF3  = 4
PK_AUDC3  = 5
PK_AUDF4  = 6
PK_AUDC4  = 7
PK_AUDCTL = 8

; Header byte 54 (cartridge type, low byte).
A78_POKEY4000 = $01
A78_SUPERGAME = $02
A78_RAM4000   = $04
A78_POKEY0450 = $40
; Header byte 53 (high byte): besides the bank schemes 1 and 2, extra chips.
A78_POKEY0440 = $04
A78_YM2151    = $08
A78_POKEY0800 = $80

; ---- The 128-byte A78 header --------------------------------------------------
; A78HEADER title, image size, type byte 53, type byte 54
; Version 3; joysticks in both ports; NTSC, or PAL where the source sets
; A78_TVSTANDARD = A78_PAL before the header; a save device where it sets
; A78_DEVICES (A78_HSC, A78_SAVEKEY).
A78_NTSC = 0    ; header byte 57: the TV standard the cartridge is made for
A78_PAL  = 1
A78_HSC     = 1 ; header byte 58 (A78_DEVICES): the High Score Cartridge
A78_SAVEKEY = 2 ; the SaveKey (or AtariVox) on port 2
        MAC A78HEADER
.a78start
        .byte 3                         ; 0: header version
        .byte "ATARI7800"               ; 1-9: the mark
        ds 7, 0                         ; 10-16
.a78title
        .byte {1}                       ; 17-48: title, zero-padded
        ds 32 - (. - .a78title), 0
        .byte ({2} >> 24) & $FF, ({2} >> 16) & $FF, ({2} >> 8) & $FF, {2} & $FF
        .byte {3}, {4}                  ; 53-54: cartridge type
        .byte 1, 1                      ; 55-56: controllers: joystick, joystick
        IFCONST A78_TVSTANDARD
        .byte A78_TVSTANDARD            ; 57: TV standard
        ELSE
        .byte A78_NTSC                  ; 57: TV standard: NTSC
        ENDIF
        IFCONST A78_DEVICES
        .byte A78_DEVICES               ; 58: save devices
        ELSE
        .byte 0                         ; 58: no save device
        ENDIF
        ds 100 - (. - .a78start), 0     ; 59-99
        .byte "ACTUAL CART DATA STARTS HERE"
        IF (. - .a78start) != 128
          ECHO "A78HEADER: title longer than 32 characters"
          ERR
        ENDIF
        ENDM

; CONSOLESTART: the first instructions after a reset: interrupts masked,
; binary arithmetic, the stack at the top of page 1, MARIA's DMA off until
; the display lists are ready.
        MAC CONSOLESTART
        sei
        cld
        ldx #$FF
        txs
        lda #CTRL_DMA_OFF
        sta CTRL
        ENDM

; A78VECTORS nmi, reset, irq: the three vectors at 0xFFFA, the image's end.
        MAC A78VECTORS
        ORG $FFFA
        .word {1}, {2}, {3}
        ENDM
