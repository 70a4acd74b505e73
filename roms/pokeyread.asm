; pokeyread: the POKEY at 0x4000 read back, as a program looking for the chip
; reads it (include/pokeyread.h): RANDOM 0xFF in reset and running once SKCTL
; is 3, the idle paddle, keyboard, interrupt and serial registers.
;
; Picture: rows 0-6 = 0xFF, 0xFF, 0xE4, 0xFF, 0xFF, 0xFF, 0xFF.
        processor 6502
        include "a78.h"
PKBASE   = POKEY4000
TITLE    SET "TAVORO POKEY READ"
TYPELOW  = A78_POKEY4000
        include "pokeyread.h"
