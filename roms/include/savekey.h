; savekey.h: the SaveKey's two-wire bus on joystick port 2, driven as the
; scene's drivers do: SWCHA's bits 3 (SCL) and 2 (SDA) hold 0, and a line is
; pulled low by making its bit an output in CTLSWA and released (pulled up)
; by making it an input again. SDA is read back in SWCHA bit 2.
;
;       SAVEKEY_CODE    the routines below, in ROM
; I2cStart, I2cStop     the start and stop conditions (SCL low afterwards /
;                       both lines released)
; I2cSend               A sent; carry clear when the chip acknowledged it
; I2cReceive            a byte into A, acknowledged unless SK_LAST is not 0
; SkWrite               SK_COUNT bytes from (SK_PTR) to address SK_ADDR as one
;                       page write; carry clear when every byte was answered
; SkPoll                the device byte again until the chip answers (its
;                       write cycle is over): A = the polls it left unanswered,
;                       carry set when it never answered in 255
; SkRead                SK_COUNT bytes from SK_ADDR into (SK_PTR), a random
;                       read and a sequential one; carry clear when answered
; Zero page 0xE0-0xE7 is theirs.

SK_BYTE  = $E0
SK_COUNT = $E1
SK_LAST  = $E2
SK_POLLS = $E3
SK_PTR   = $E4          ; 2 bytes
SK_ADDR  = $E6          ; 2 bytes, low byte first

; CTLSWA values: which lines are pulled low.
SK_FREE  = $00          ; SDA high, SCL high
SK_SDA0  = $04          ; SDA low, SCL high
SK_SCL0  = $08          ; SDA high, SCL low
SK_BOTH0 = $0C          ; both low

        MAC SAVEKEY_CODE
I2cStart
        lda #SK_SCL0
        sta CTLSWA
        lda #SK_FREE
        sta CTLSWA
        lda #SK_SDA0            ; SDA falls while SCL is high
        sta CTLSWA
        lda #SK_BOTH0
        sta CTLSWA
        rts

I2cStop
        lda #SK_BOTH0
        sta CTLSWA
        lda #SK_SDA0
        sta CTLSWA
        lda #SK_FREE            ; SDA rises while SCL is high
        sta CTLSWA
        rts

I2cSend
        sta SK_BYTE
        ldx #8
.sbit   lda #SK_BOTH0
        asl SK_BYTE
        bcc .slow
        lda #SK_SCL0
.slow   sta CTLSWA              ; the bit while SCL is low
        and #SK_SDA0            ; SCL high, SDA kept
        sta CTLSWA
        ora #SK_SCL0            ; SCL low again
        sta CTLSWA
        dex
        bne .sbit
        lda #SK_SCL0            ; SDA released for the acknowledge
        sta CTLSWA
        lda #SK_FREE
        sta CTLSWA
        lda SWCHA
        and #$04
        cmp #$04                ; carry set: SDA high, no acknowledge
        lda #SK_SCL0
        sta CTLSWA
        rts

I2cReceive
        lda #0
        sta SK_BYTE
        ldx #8
.rbit   lda #SK_SCL0
        sta CTLSWA
        lda #SK_FREE
        sta CTLSWA
        lda SWCHA
        lsr
        lsr
        lsr                     ; bit 2 into carry
        rol SK_BYTE
        dex
        bne .rbit
        lda #SK_SCL0
        sta CTLSWA
        lda SK_LAST
        bne .nack
        lda #SK_BOTH0           ; acknowledge: SDA low for one clock
        sta CTLSWA
        lda #SK_SDA0
        sta CTLSWA
        lda #SK_BOTH0
        sta CTLSWA
        jmp .rdone
.nack   lda #SK_FREE            ; no acknowledge: SDA left high
        sta CTLSWA
.rdone  lda #SK_SCL0
        sta CTLSWA
        lda SK_BYTE
        rts

SkAddress
        jsr I2cStart
        lda #$A0
        jsr I2cSend
        bcs .adone
        lda SK_ADDR + 1
        jsr I2cSend
        bcs .adone
        lda SK_ADDR
        jsr I2cSend
.adone  rts

SkWrite
        jsr SkAddress
        bcs .wstop
        ldy #0
.wbyte  lda (SK_PTR),y
        jsr I2cSend
        bcs .wstop
        iny
        cpy SK_COUNT
        bne .wbyte
        clc
.wstop  php
        jsr I2cStop
        plp
        rts

SkPoll
        lda #0
        sta SK_POLLS
.poll   jsr I2cStart
        lda #$A0
        jsr I2cSend
        php
        jsr I2cStop
        plp
        bcc .ready
        inc SK_POLLS
        bne .poll
        dec SK_POLLS            ; 255 unanswered: given up
        sec
        lda SK_POLLS
        rts
.ready  lda SK_POLLS
        clc
        rts

SkRead
        jsr SkAddress
        bcs .rstop
        jsr I2cStart            ; repeated start
        lda #$A1
        jsr I2cSend
        bcs .rstop
        ldy #0
.rnext  iny
        lda #0
        cpy SK_COUNT
        bne .more
        lda #1                  ; the last byte: no acknowledge
.more   sta SK_LAST
        dey
        jsr I2cReceive
        sta (SK_PTR),y
        iny
        cpy SK_COUNT
        bne .rnext
        clc
.rstop  php
        jsr I2cStop
        plp
        rts
        ENDM

; SKSET pointer, address, count: SK_PTR, SK_ADDR and SK_COUNT for the next
; SkWrite or SkRead.
        MAC SKSET
        lda #<[{1}]
        sta SK_PTR
        lda #>[{1}]
        sta SK_PTR + 1
        lda #<[{2}]
        sta SK_ADDR
        lda #>[{2}]
        sta SK_ADDR + 1
        lda #{3}
        sta SK_COUNT
        ENDM
