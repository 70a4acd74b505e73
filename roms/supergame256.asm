; supergame256: a 256 KB SuperGame board with RAM at 0x4000 (header byte 54 =
; 6) whose header also names a YM2151 (byte 53 bit 3). The chip bit takes no
; part in the type; all sixteen banks switch through 0x8000, the last one fixed
; at 0xC000. The YM2151 is not emulated; the program does not use it.
;
; Picture (include/supergame.h): row 0 = 0xFF, row 1 = 0xFF (banks 0-15
; answer), row 2 = 0x5A (RAM at 0x4000), row 3 = 0x0F.
        processor 6502
        include "a78.h"
BANKS    = 16
TITLE    SET "TAVORO SUPERGAME 256"
TYPEHIGH = A78_YM2151
TYPELOW  = $06
        include "supergame.h"
