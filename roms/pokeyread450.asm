; pokeyread450: the POKEY at 0x0450 read back (include/pokeyread.h).
;
; Picture: rows 0-6 = 0xFF, 0xFF, 0xE4, 0xFF, 0xFF, 0xFF, 0xFF.
        processor 6502
        include "a78.h"
PKBASE   = POKEY0450
TITLE    SET "TAVORO POKEY READ 0450"
TYPELOW  = A78_POKEY0450
        include "pokeyread.h"
