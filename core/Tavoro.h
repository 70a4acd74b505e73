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
#include "Maria.h"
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
// Called by Reset before it changes anything (the player's recorder ends a
// recording there, with the picture the game showed last); null for none.
void SetResetHook(void (*hook)());

// Runs one frame with the 17 ConsoleInput bytes.
void ExecuteFrame(const uint8_t input[ConsoleInput::Count]);

// What the frame loop does, told as it happens, for the tools that show it
// (instruction traces, DMA statistics). `cycles` is the line's position in
// clock units. A hook left null is not called.
struct Watcher {
  void* context;
  // Before every instruction.
  void (*instruction)(void* context, uint16_t scanline, uint32_t cycles);
  // After MARIA's DMA of each line: what it did, and the clock units the
  // processor lost to it (none where a WSYNC halt held it already, unless the
  // DMA runs past the line's end).
  void (*dma)(void* context, uint16_t scanline, const Maria::Line& line, uint32_t charged);
  // The display-list interrupt is about to enter the processor.
  void (*interrupt)(void* context, uint16_t scanline, uint32_t cycles);
  // An instruction wrote WSYNC: the processor halts to the end of the line.
  void (*wsync)(void* context, uint16_t scanline, uint32_t cycles);
};
// The same frame as ExecuteFrame, with the watcher told of every event. The
// frame loop is one template for both, so a watched frame runs exactly the
// same instructions and the plain one pays nothing for the watcher.
void ExecuteWatchedFrame(const uint8_t input[ConsoleInput::Count], const Watcher& watcher);

}  // namespace Tavoro
