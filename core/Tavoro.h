// Tavoro: the machine. Holds the console's timing, starts it afresh on a reset
// and runs it one frame at a time: 262 scanlines of 456 clock units in NTSC,
// 313 in PAL (one processor cycle is 4 units). On each line the processor
// runs until unit 28, MARIA does the line's display-list DMA, the processor
// runs to the end of the line, and the TIA (and POKEY, where the cartridge
// has one) make two samples.
// The machine's save states are in SaveState.h.
#pragma once
#include <cstdint>

#include "ConsoleInput.h"
#include "VideoStandard.h"

namespace Tavoro {

// Undefined opcodes take 0 cycles, so a program of nothing else would never use
// up a scanline's time. After this many zero-cycle instructions in a row within
// one phase of a line (before or after DMA) the phase ends as if the line's time
// had run out; no real program executes an undefined opcode at all.
constexpr uint32_t kZeroCycleCap = 1024;

// The console's timing, chosen by every reset from the cartridge record's TV
// standard (PAL for 1, NTSC otherwise), so that a database entry can correct
// a header. NTSC before the first reset.
const VideoStandard& Standard();

bool IsActive();
bool IsPaused();
void SetPaused(bool paused);
// Position within the current scanline in clock units; may exceed 456 at the
// end of a line (the excess carries into the next one).
uint32_t Cycles();
// The current scanline, 1..Standard().scanlines; the frame loop hands it to
// MARIA.
uint16_t Scanline();

// Starts the machine afresh; does nothing without a cartridge loaded.
void Reset();

// Runs one frame with the 17 ConsoleInput bytes.
void ExecuteFrame(const uint8_t input[ConsoleInput::Count]);

}  // namespace Tavoro
