; supergame128: a 128 KB SuperGame board, eight banks switched through 0x8000
; and the last fixed at 0xC000 (header byte 54 = 2). Without its header it is
; still that board: a headerless 128 KB image is typed by its size.
;
; Picture (include/supergame.h): row 0 = 0xFF (banks 0-7 answer), row 1 =
; 0x00 (no banks 8-15), row 2 = 0x00 (no RAM at 0x4000), row 3 = 0x07.
        processor 6502
        include "a78.h"
BANKS    = 8
TITLE    SET "TAVORO SUPERGAME 128"
TYPEHIGH = 0
TYPELOW  = $02
        include "supergame.h"
