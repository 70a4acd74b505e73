; default: the cartridge the emulator starts with. A small game to enjoy for
; a minute: a rainbow title in 320A, a ship the joystick flies over a star
; field and two ground strips that scroll at their own speeds (160A); flying
; into a star catches it (a chime, one more on the counter), fire shoots a
; laser, a tune plays on the TIA, and the console switches are at work:
;   PAUSE       freezes the picture and the sound
;   RESET       starts the demo over
;   SELECT      steps through four colour themes of the sky
;   left diff.  A: the ship flies fast, B: slowly
;   right diff. A: the tune plays, B: it is silent
;
; The screen is a display-list list of zones; display-list interrupts at
; the zone boundaries switch between 320A and 160A, paint the sky one zone
; at a time, and colour the title line by line (WSYNC in the handler).
; Everything the program changes per frame happens in vertical blank.
        processor 6502
        include "a78.h"

CARTSIZE = $8000

; ---- Zero page ---------------------------------------------------------------
FrameCount = $40        ; frames since the last reset
DliCount   = $41        ; display-list interrupts taken this frame
DliVector  = $42        ; 2 bytes: the handler of the current interrupt
ShipX      = $44        ; 0..152, line-buffer position
ShipY      = $45        ; 0..136, lines below the top of the play field
Paused     = $46        ; non-zero while paused
Theme      = $47        ; 0..3, the sky's colour theme
PrevSwitch = $48        ; SWCHB of the last frame, for edge detection
PrevFire   = $49        ; INPT4 of the last frame
Scroll0    = $4A        ; ground strip 0, pixels scrolled
Scroll1    = $4B        ; ground strip 1
NoteTimer  = $4C        ; frames left in the current note
NoteIndex  = $4D        ; position in the tune
MusicVol   = $4E        ; channel 0 volume envelope
SfxTimer   = $4F        ; frames left of the channel 1 effect
SfxPitch   = $50
SfxKind    = $51        ; 0 laser, 1 blip, 2 noise
Message    = $52        ; frames left to show "RESET!"
Score      = $5A        ; 2 bytes, BCD: stars caught since the last reset
Pointer    = $54        ; 2 bytes, scratch
Temp       = $56
ShipZone   = $57        ; first play-field zone the ship is in
ShipZone2  = $58        ; the zone below it
StarX      = $60        ; 18 bytes: each play-field zone's star position
SkyColour  = $80        ; 18 bytes: each play-field zone's sky colour

; ---- RAM ---------------------------------------------------------------------
FONTRAM    = $1800      ; 8 pages: character row r of code c at page $1F - r
FONTPAGE   = >FONTRAM
PLAYDL     = $2200      ; 18 play-field display lists of 10 bytes
GROUNDDL   = $2300      ; 2 ground display lists of 14 bytes
STATUSTEXT = $2340      ; 29 characters of the status line
HELP1TEXT  = $2360      ; the first help line, with the star count

PLAYZONES  = 18         ; zones of 8 lines between the subtitle and the ground
PLAYDLSIZE = 10
STARSLOT   = 0          ; offsets in a play-field display list
SHIPSLOT   = 4
GROUNDDLSIZE = 14
STATUSLEN  = 29
HIDDEN     = 200        ; a horizontal position past the line's 160 pixels
SHIPMAXX   = 152
SHIPMAXY   = PLAYZONES * 8 - 8

; ---- ROM graphics ------------------------------------------------------------
; Sprite block: 23 pages from SPRITES. For a zone of 8 lines MARIA reads line
; i (0 at the top) from page high + 7 - i, so a ship at play-field line y
; takes high = SPRITES + 8 + (y AND 7) in its first zone and SPRITES + (y AND
; 7) in the next: pages SPRITES + 8 .. + 15 hold the ship's rows 7 .. 0 and
; all other pages read 0 there. Column 5 of the middle page holds the star.
SPRITES    = $80
SHIPA      = 0          ; columns of the two ship frames (flame long, short)
SHIPB      = 2
STARCOLUMN = 5
STARPAGE   = SPRITES + 11
GROUND0    = $98        ; 8 pages: strip 0, row r at page GROUND0 + 7 - r
GROUND1    = $A0        ; 8 pages: strip 1

        ORG $10000 - CARTSIZE - 128
        A78HEADER "TAVORO DEMO", CARTSIZE, 0, 0

        ORG $8000
; Ship, 8 by 8 pixels of 160A: rows 0 (top) .. 7, two bytes each, pixel values
; 1 hull, 2 cockpit, 3 flame. Row r lives at page SPRITES + 15 - r.
        MAC SHIPROW     ; page, frame A bytes, frame B bytes
        ORG ({1} << 8), 0
        .byte {2}, {3}, {4}, {5}
        ENDM
        SHIPROW SPRITES+8,  %00000101, %00000000, %00000101, %00000000
        SHIPROW SPRITES+9,  %00010110, %10000000, %00010110, %10000000
        SHIPROW SPRITES+10, %11010101, %01010100, %00010101, %01010100
        SHIPROW SPRITES+11, %11110101, %01010101, %11010101, %01010101
        ORG (STARPAGE << 8) + STARCOLUMN, 0
        .byte %01000000
        SHIPROW SPRITES+12, %11110101, %01010101, %11010101, %01010101
        SHIPROW SPRITES+13, %11010101, %01010100, %00010101, %01010100
        SHIPROW SPRITES+14, %00010110, %10000000, %00010110, %10000000
        SHIPROW SPRITES+15, %00000101, %00000000, %00000101, %00000000

; Ground strips: a pattern of 16 pixels repeated to 64 (16 bytes); each row of
; the strip shifts it, so the strips read as slanted furrows as they scroll.
        MAC GROUNDROW   ; page, four bytes of the 16-pixel pattern
        ORG ({1} << 8), 0
        REPEAT 4
        .byte {2}, {3}, {4}, {5}
        REPEND
        ENDM
        GROUNDROW GROUND0+0, %10101010, %10010101, %01010101, %01101010
        GROUNDROW GROUND0+1, %10101010, %10100101, %01010101, %01011010
        GROUNDROW GROUND0+2, %10101010, %10101001, %01010101, %01010110
        GROUNDROW GROUND0+3, %10101010, %10101010, %01010101, %01010101
        GROUNDROW GROUND0+4, %01101010, %10101010, %10010101, %01010101
        GROUNDROW GROUND0+5, %01011010, %10101010, %10100101, %01010101
        GROUNDROW GROUND0+6, %01010110, %10101010, %10101001, %01010101
        GROUNDROW GROUND0+7, %01010101, %10101010, %10101010, %01010101
        GROUNDROW GROUND1+0, %01010101, %11111111, %01010101, %11111111
        GROUNDROW GROUND1+1, %01010101, %11111111, %01010101, %11111111
        GROUNDROW GROUND1+2, %01010101, %01111111, %01010101, %01111111
        GROUNDROW GROUND1+3, %11010101, %01011111, %11010101, %01011111
        GROUNDROW GROUND1+4, %11110101, %01010111, %11110101, %01010111
        GROUNDROW GROUND1+5, %11111101, %01010101, %11111101, %01010101
        GROUNDROW GROUND1+6, %11111111, %01010101, %11111111, %01010101
        GROUNDROW GROUND1+7, %11111111, %01010101, %11111111, %01010101

        ORG $A800, 0
        include "font8.h"

; ---- Texts (ASCII: the font's codes are the characters themselves) -----------
TitleText    .byte "T A V O R O   7 8 0 0"
TITLELEN     = . - TitleText
SubtitleText .byte "ATARI 7800 DEMO CARTRIDGE"
SUBTITLELEN  = . - SubtitleText
Help1Text    .byte "CATCH STARS: 000   FIRE: LASER"
HELP1LEN     = . - Help1Text
SCOREDIGITS  = 13       ; position of the count's first digit
Help2Text    .byte "SELECT: COLOURS  PAUSE  RESET"
HELP2LEN     = . - Help2Text
StatusPlay   .byte "THEME 1   SPEED A   MUSIC ON "
StatusPause  .byte "          - PAUSED -         "
StatusReset  .byte "            RESET!           "
THEMEDIGIT   = 6        ; positions patched in StatusPlay's copy
SPEEDLETTER  = 16
MUSICWORD    = 26

; ---- Display lists in ROM ------------------------------------------------------
; A five-byte header in character mode: text address, palette, width, position.
        MAC TEXTDL      ; text, length, palette
        .byte <{1}, DL5_MARK | DL5_INDIRECT, >{1}
        .byte ({3} << 5) | ((32 - {2}) & $1F), (160 - 4 * {2}) / 2
        .byte 0, 0
        ENDM
EmptyDL     .byte 0, 0
TitleDL     TEXTDL TitleText, TITLELEN, 0
SubtitleDL  TEXTDL SubtitleText, SUBTITLELEN, 3
StatusDL    TEXTDL STATUSTEXT, STATUSLEN, 6
Help1DL     TEXTDL HELP1TEXT, HELP1LEN, 3
Help2DL     TEXTDL Help2Text, HELP2LEN, 3

; The display-list list, from scanline 16. Each entry: DLI flag and lines - 1,
; the display list. A DLI flag makes MARIA interrupt on the last line of the
; zone before.
        MAC ZONE        ; flags, lines, display list
        .byte {1} | ({2} - 1), >({3}), <({3})
        ENDM
DisplayListList
        ZONE DLL_DLI, 9, EmptyDL        ; 16-24, interrupt 0: top of frame
        ZONE 0, 4, EmptyDL
        ZONE DLL_DLI, 8, TitleDL        ; interrupt 1: rainbow
        ZONE 0, 4, EmptyDL
        ZONE 0, 8, SubtitleDL
        ZONE 0, 3, EmptyDL
ZONENUM SET 0
        REPEAT PLAYZONES                ; interrupts 2..19: 160A, sky
        ZONE DLL_DLI, 8, PLAYDL+ZONENUM*PLAYDLSIZE
ZONENUM SET ZONENUM + 1
        REPEND
        ZONE DLL_DLI, 8, GROUNDDL       ; interrupt 20: ground colour
        ZONE 0, 8, GROUNDDL+GROUNDDLSIZE
        ZONE DLL_DLI, 2, EmptyDL        ; interrupt 21: black
        ZONE DLL_DLI, 2, EmptyDL        ; interrupt 22: back to 320A
        ZONE 0, 8, StatusDL
        ZONE 0, 4, EmptyDL
        ZONE 0, 8, Help1DL
        ZONE 0, 2, EmptyDL
        ZONE 0, 8, Help2DL
        ZONE 0, 16, EmptyDL
        ZONE 0, 16, EmptyDL

; ---- Colours -----------------------------------------------------------------
; A colour byte is hue (high nibble) and luminance (low nibble).
ThemeHue    .byte $90, $50, $20, $C0    ; blue, purple, orange, green skies
SkyLum      .byte 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 8, 9, 10
Rainbow     .byte $1F, $2E, $3D, $4C, $5B, $6A, $7B, $8C, $9D

; ---- The tune: channel 0 in pure tone divided by 6, 5240 / (AUDF + 1) Hz ------
NA3 = 23
NC4 = 19
ND4 = 17
NE4 = 15
NF4 = 14
NG4 = 12
NA4 = 11
NC5 = 9
ND5 = 8
NE5 = 7
REST = $FF
NOTEFRAMES = 8
Tune    .byte NA4, NC5, NE5, NC5, ND5, NC5, NA4, NE4
        .byte NF4, NA4, NC5, NA4, NG4, NA4, NE4, REST
        .byte NA4, NC5, NE5, NC5, ND5, NE5, ND5, NC5
        .byte NA4, NE4, NF4, NE4, ND4, NE4, NA3, REST
TUNELEN = . - Tune

StarSpeed   .byte 1, 2, 1, 3, 1, 2, 1, 1, 3, 2, 1, 2, 1, 3, 1, 2, 1, 1
StarStart   .byte 12, 97, 140, 33, 71, 150, 5, 120, 60, 88, 25, 133, 47, 110, 2, 79, 155, 40

; ---- Start ---------------------------------------------------------------------
Start   CONSOLESTART
        lda #0                  ; clear zero page from $40 and RAM
        ldx #$40
ClearZp sta $00,x
        inx
        bne ClearZp
        lda #$18
        sta Pointer+1
        lda #0
        sta Pointer
        tay
ClearRam
        sta (Pointer),y
        iny
        bne ClearRam
        inc Pointer+1
        ldx Pointer+1
        cpx #$20                ; skip $2000-$21FF, the mirrors of pages 0 and 1
        bne ClearNext
        ldx #$22
        stx Pointer+1
ClearNext
        cpx #$28
        bne ClearRam

        jsr CopyFont
        jsr BuildDisplayLists
        ldx #HELP1LEN - 1
CopyHelp
        lda Help1Text,x
        sta HELP1TEXT,x
        dex
        bpl CopyHelp
        lda #FONTPAGE
        sta CHARBASE
        lda #>DisplayListList
        sta DPPH
        lda #<DisplayListList
        sta DPPL
        lda SWCHB
        sta PrevSwitch
        lda #$80
        sta PrevFire
        jsr ResetDemo
        jsr WaitVblank
        lda #CTRL_DMA_ON | RM_320AC
        sta CTRL

MainLoop
        jsr WaitVblank
        lda #0
        sta DliCount
        jsr Switches
        lda Paused
        bne Frozen
        inc FrameCount
        jsr MoveShip
        jsr Catch
        jsr Scroll
        jsr Music
        jsr Effects
Frozen  jsr PlaceShip
        jsr Colours
        jsr Status
        jsr ShowScore
        jmp MainLoop

; Waits for the start of vertical blank (MSTAT bit 7 going to 1).
WaitVblank
        bit MSTAT
        bmi WaitVblank
WaitVb1 bit MSTAT
        bpl WaitVb1
        rts

; ---- Font and display lists ----------------------------------------------------
; Font8 holds 8 bytes per character from code 32; row r of code c goes to
; FONTRAM + (7 - r) * 256 + c.
CopyFont
        lda #<Font8
        sta Pointer
        lda #>Font8
        sta Pointer+1
        ldx #32
CopyChar
        ldy #0
        lda (Pointer),y
        sta FONTRAM + $700,x
        iny
        lda (Pointer),y
        sta FONTRAM + $600,x
        iny
        lda (Pointer),y
        sta FONTRAM + $500,x
        iny
        lda (Pointer),y
        sta FONTRAM + $400,x
        iny
        lda (Pointer),y
        sta FONTRAM + $300,x
        iny
        lda (Pointer),y
        sta FONTRAM + $200,x
        iny
        lda (Pointer),y
        sta FONTRAM + $100,x
        iny
        lda (Pointer),y
        sta FONTRAM,x
        clc
        lda Pointer
        adc #8
        sta Pointer
        bcc CopyNext
        inc Pointer+1
CopyNext
        inx
        cpx #96
        bne CopyChar
        rts

; Play-field zone z: star (palette 1, one byte) at a row of its own, ship
; (palette 4, two bytes), end. Ground zones: three 16-byte objects of palette
; 5, end.
BuildDisplayLists
        ldx #0                  ; zone
        ldy #0                  ; offset in PLAYDL
BuildZone
        lda #STARCOLUMN
        sta PLAYDL + STARSLOT + 0,y
        lda #(1 << 5) | 31
        sta PLAYDL + STARSLOT + 1,y
        txa                     ; the star's row in the zone: z * 5 AND 7
        sta Temp
        asl
        asl
        clc
        adc Temp
        and #7
        clc
        adc #STARPAGE - 7
        sta PLAYDL + STARSLOT + 2,y
        lda StarStart,x
        sta StarX,x
        sta PLAYDL + STARSLOT + 3,y
        lda #SHIPA
        sta PLAYDL + SHIPSLOT + 0,y
        lda #(4 << 5) | 30
        sta PLAYDL + SHIPSLOT + 1,y
        lda #SPRITES
        sta PLAYDL + SHIPSLOT + 2,y
        lda #HIDDEN
        sta PLAYDL + SHIPSLOT + 3,y
        lda #0
        sta PLAYDL + 8,y
        sta PLAYDL + 9,y
        tya
        clc
        adc #PLAYDLSIZE
        tay
        inx
        cpx #PLAYZONES
        bne BuildZone

        ldx #0
BuildGround
        lda #0
        sta GROUNDDL,x
        sta GROUNDDL + 4,x
        sta GROUNDDL + 8,x
        sta GROUNDDL + 12,x
        sta GROUNDDL + 13,x
        lda #(5 << 5) | 16
        sta GROUNDDL + 1,x
        sta GROUNDDL + 5,x
        sta GROUNDDL + 9,x
        lda #GROUND0
        cpx #0
        beq BuildGround1
        lda #GROUND1
BuildGround1
        sta GROUNDDL + 2,x
        sta GROUNDDL + 6,x
        sta GROUNDDL + 10,x
        txa
        clc
        adc #GROUNDDLSIZE
        tax
        cpx #2 * GROUNDDLSIZE
        bne BuildGround
        rts

; ---- Demo state ----------------------------------------------------------------
ResetDemo
        lda #20
        sta ShipX
        lda #64
        sta ShipY
        lda #0
        sta Scroll0
        sta Scroll1
        sta SfxTimer
        sta Paused
        sta FrameCount
        sta Score
        sta Score+1
        sta AUDV0
        sta AUDV1
        lda #$FF                ; the first note is index 0
        sta NoteIndex
        lda #1
        sta NoteTimer
        rts

; Console switches, on the edge of a press (bit going from 1 to 0).
Switches
        lda SWCHB
        tax
        eor #$FF
        and PrevSwitch          ; bits pressed since the last frame
        stx PrevSwitch
        sta Temp
        lsr                     ; bit 0: reset
        bcc NoReset
        jsr ResetDemo
        lda #90
        sta Message
        lda #2
        jsr StartEffect
        rts
NoReset lsr                     ; bit 1: select
        bcc NoSelect
        lda Paused
        bne NoSelect
        inc Theme
        lda Theme
        and #3
        sta Theme
        lda #1
        jsr StartEffect
NoSelect
        lda Temp
        and #$08                ; bit 3: pause
        beq NoPause
        lda Paused
        eor #1
        sta Paused
        lda #0
        sta AUDV0
        sta AUDV1
NoPause rts

; Joystick 1: SWCHA bits 7..4 right, left, down, up, 0 when held. The left
; difficulty switch sets the speed: A (bit 6 = 1) two pixels a frame, B one.
MoveShip
        lda #1
        bit SWCHB
        bvc SlowShip
        lda #2
SlowShip
        sta Temp
        lda SWCHA
        asl                     ; right
        bcs NotRight
        pha
        lda ShipX
        clc
        adc Temp
        cmp #SHIPMAXX + 1
        bcc RightOk
        lda #SHIPMAXX
RightOk sta ShipX
        pla
NotRight
        asl                     ; left
        bcs NotLeft
        pha
        lda ShipX
        sec
        sbc Temp
        bcs LeftOk
        lda #0
LeftOk  sta ShipX
        pla
NotLeft asl                     ; down
        bcs NotDown
        pha
        lda ShipY
        clc
        adc Temp
        cmp #SHIPMAXY + 1
        bcc DownOk
        lda #SHIPMAXY
DownOk  sta ShipY
        pla
NotDown asl                     ; up
        bcs NotUp
        lda ShipY
        sec
        sbc Temp
        bcs UpOk
        lda #0
UpOk    sta ShipY
NotUp
        lda INPT4               ; fire: bit 7 = 0 while pressed
        tax
        eor #$FF
        and PrevFire
        stx PrevFire
        bpl NoFire
        lda #0
        jsr StartEffect
NoFire  rts

; A star is caught when its pixel lies inside the ship's 8 by 8 box: it
; comes back half the screen away, the count goes up by one (in decimal)
; and the chime plays.
Catch   ldx #PLAYZONES - 1
CatchZone
        lda StarLine,x
        sec
        sbc ShipY
        cmp #8
        bcs CatchNext
        lda StarX,x
        sec
        sbc ShipX
        cmp #8
        bcs CatchNext
        lda ShipX               ; back on the far side of the ship
        clc
        adc #80
        cmp #160
        bcc Respawn
        sbc #160
Respawn sta StarX,x
        sed
        lda Score
        clc
        adc #1
        sta Score
        lda Score+1
        adc #0
        and #$0F                ; three digits: 999 goes round to 000
        sta Score+1
        cld
        lda #3
        jsr StartEffect
CatchNext
        dex
        bpl CatchZone
        rts

; The play-field line of each zone's star: 8 lines a zone, the star on row
; (zone x 5) AND 7 of its zone, as BuildDisplayLists places it.
StarLine
ZONENUM SET 0
        REPEAT PLAYZONES
        .byte ZONENUM * 8 + ((ZONENUM * 5) & 7)
ZONENUM SET ZONENUM + 1
        REPEND

; The star count into the first help line.
ShowScore
        lda Score+1
        ora #'0
        sta HELP1TEXT + SCOREDIGITS
        lda Score
        lsr
        lsr
        lsr
        lsr
        ora #'0
        sta HELP1TEXT + SCOREDIGITS + 1
        lda Score
        and #$0F
        ora #'0
        sta HELP1TEXT + SCOREDIGITS + 2
        rts

; Stars drift left at their zone's speed; the ground strips scroll at one
; and two pixels a frame.
Scroll  ldx #PLAYZONES - 1
ScrollStar
        lda StarX,x
        sec
        sbc StarSpeed,x
        bcs StarOk
        adc #160
StarOk  sta StarX,x
        dex
        bpl ScrollStar
        inc Scroll0
        inc Scroll1
        inc Scroll1
        rts

; Writes the ship, stars and ground positions into the display lists.
PlaceShip
        lda ShipY
        lsr
        lsr
        lsr
        sta ShipZone
        sta ShipZone2
        inc ShipZone2
        lda FrameCount          ; the flame flickers every 4 frames
        and #4
        beq FlameLong
        lda #SHIPB
FlameLong
        sta Temp
        ldx #0
        ldy #0
PlaceZone
        lda StarX,x
        sta PLAYDL + STARSLOT + 3,y
        lda Temp
        sta PLAYDL + SHIPSLOT + 0,y
        lda #HIDDEN
        cpx ShipZone
        beq ShipFirst
        cpx ShipZone2
        beq ShipSecond
        sta PLAYDL + SHIPSLOT + 3,y
        jmp PlaceNext
ShipFirst
        lda ShipY
        and #7
        clc
        adc #SPRITES + 8
        sta PLAYDL + SHIPSLOT + 2,y
        lda ShipX
        sta PLAYDL + SHIPSLOT + 3,y
        jmp PlaceNext
ShipSecond
        lda ShipY
        and #7
        clc
        adc #SPRITES
        sta PLAYDL + SHIPSLOT + 2,y
        lda ShipX
        sta PLAYDL + SHIPSLOT + 3,y
PlaceNext
        tya
        clc
        adc #PLAYDLSIZE
        tay
        inx
        cpx #PLAYZONES
        bne PlaceZone

        lda Scroll0             ; ground: 16-pixel pattern, objects 64 apart
        and #15
        eor #$FF
        clc
        adc #1                  ; -(scroll AND 15)
        sta GROUNDDL + 3
        clc
        adc #64
        sta GROUNDDL + 7
        clc
        adc #64
        sta GROUNDDL + 11
        lda Scroll1
        and #15
        eor #$FF
        clc
        adc #1
        sta GROUNDDL + GROUNDDLSIZE + 3
        clc
        adc #64
        sta GROUNDDL + GROUNDDLSIZE + 7
        clc
        adc #64
        sta GROUNDDL + GROUNDDLSIZE + 11
        rts

; Sky: the theme's hue, darker at the top; stars twinkle; ship and ground.
Colours ldx Theme
        lda ThemeHue,x
        sta Temp
        ldx #PLAYZONES - 1
SkyZone lda SkyLum,x
        ora Temp
        sta SkyColour,x
        dex
        bpl SkyZone
        lda FrameCount
        lsr
        lsr
        and #$07
        ora #$08
        sta P1C1                ; stars
        lda #$0F
        sta P3C2                ; subtitle and help
        lda #$1C
        sta P6C2                ; status line
        lda #$08
        sta P4C1                ; hull
        lda #$87
        sta P4C2                ; cockpit
        lda FrameCount
        and #2
        asl
        asl
        ora #$36
        sta P4C3                ; flame
        lda #$D4
        sta P5C1                ; ground
        lda #$E6
        sta P5C2
        lda #$C8
        sta P5C3
        rts

; Status line: theme, speed and music, or PAUSED, or RESET! for a while.
Status  lda Paused
        beq StatusNotPaused
        lda #<StatusPause
        ldx #>StatusPause
        jmp CopyStatus
StatusNotPaused
        lda Message
        beq StatusNormal
        dec Message
        lda #<StatusReset
        ldx #>StatusReset
        jmp CopyStatus
StatusNormal
        lda #<StatusPlay
        ldx #>StatusPlay
        jsr CopyStatus
        lda Theme
        clc
        adc #'1
        sta STATUSTEXT + THEMEDIGIT
        lda #'A
        bit SWCHB
        bvs SpeedA
        lda #'B
SpeedA  sta STATUSTEXT + SPEEDLETTER
        bit SWCHB
        bmi MusicOn
        lda #'F
        sta STATUSTEXT + MUSICWORD + 1
        sta STATUSTEXT + MUSICWORD + 2
MusicOn rts

CopyStatus
        sta Pointer
        stx Pointer+1
        ldy #STATUSLEN - 1
CopyStatusChar
        lda (Pointer),y
        sta STATUSTEXT,y
        dey
        bpl CopyStatusChar
        rts

; ---- Sound ---------------------------------------------------------------------
; The tune on channel 0 while the right difficulty switch is at A.
Music   bit SWCHB
        bmi MusicPlays
        lda #0
        sta AUDV0
        rts
MusicPlays
        dec NoteTimer
        bne MusicDecay
        lda #NOTEFRAMES
        sta NoteTimer
        ldx NoteIndex
        inx
        cpx #TUNELEN
        bcc TuneOk
        ldx #0
TuneOk  stx NoteIndex
        lda Tune,x
        cmp #REST
        beq MusicRest
        sta AUDF0
        lda #12
        sta AUDC0
        lda #10
        sta MusicVol
        jmp MusicOut
MusicRest
        lda #0
        sta MusicVol
        jmp MusicOut
MusicDecay
        lda NoteTimer           ; one step quieter every other frame, down to 3
        and #1
        bne MusicOut
        lda MusicVol
        cmp #4
        bcc MusicOut
        dec MusicVol
MusicOut
        lda MusicVol
        sta AUDV0
        rts

; A = 0 laser, 1 blip, 2 noise burst, 3 chime, on channel 1.
StartEffect
        sta SfxKind
        tay
        lda #12
        sta SfxTimer
        lda EffectStart,y
        sta SfxPitch
        rts

Effects lda SfxTimer
        bne EffectOn
        sta AUDV1
        rts
EffectOn
        dec SfxTimer
        ldx SfxKind
        lda EffectControl,x
        sta AUDC1
        lda SfxPitch
        clc
        adc EffectSweep,x
        sta SfxPitch
        sta AUDF1
        lda SfxTimer
        sta AUDV1
        rts
EffectControl .byte 4, 12, 8, 4
EffectStart   .byte 1, 1, 1, 4
EffectSweep   .byte 2, 0, 1, $FF      ; the chime climbs: AUDF 4 down to 0

; ---- Display-list interrupts ---------------------------------------------------
Nmi     pha
        txa
        pha
        tya
        pha
        ldx DliCount
        inc DliCount
        cpx #DLICOUNT
        bcs NmiDone
        lda DliLow,x
        sta DliVector
        lda DliHigh,x
        sta DliVector+1
        jmp (DliVector)
NmiDone pla
        tay
        pla
        tax
        pla
Irq     rti

DliTop  lda #CTRL_DMA_ON | RM_320AC
        sta CTRL
        lda #0
        sta BACKGRND
        jmp NmiDone

; Colours the title's eight lines one by one: each value is in place before
; MARIA reads the line out at the start of the next scanline.
DliRainbow
        ldx #0
RainbowLine
        lda Rainbow,x
        sta WSYNC
        sta P0C2
        inx
        cpx #9
        bne RainbowLine
        jmp NmiDone

DliPlay lda #CTRL_DMA_ON | RM_160
        sta CTRL
        ; falls through to the first sky zone
DliSky  lda SkyColour - 2,x     ; x is the interrupt's number, 2 for zone 0
        sta BACKGRND
        jmp NmiDone

DliGround
        lda #$C2
        sta BACKGRND
        jmp NmiDone

DliBlack
        lda #0
        sta BACKGRND
        jmp NmiDone

DliText lda #CTRL_DMA_ON | RM_320AC
        sta CTRL
        jmp NmiDone

        MAC DLITABLE    ; byte operator < or >
        .byte {1}DliTop, {1}DliRainbow, {1}DliPlay
        REPEAT PLAYZONES - 1
        .byte {1}DliSky
        REPEND
        .byte {1}DliGround, {1}DliBlack, {1}DliText
        ENDM
DliLow  DLITABLE <
DliHigh DLITABLE >
DLICOUNT = DliHigh - DliLow

        A78VECTORS Nmi, Start, Irq
