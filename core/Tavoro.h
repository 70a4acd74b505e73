// Tavoro: the machine. Holds the console's NTSC timing, starts it afresh on a
// reset and runs it one frame at a time: 262 scanlines of 456 clock units (one
// processor cycle is 4 units). On each line the processor runs until unit 28,
// MARIA does the line's display-list DMA, the processor runs to the end of the
// line, and the TIA (and POKEY, where the cartridge has one) make two samples.
// The save-state operations of the machine live here too.
#pragma once
#include <cstdint>
#include <string>

#include "ConsoleInput.h"

namespace Tavoro {

// Inclusive rectangle of scanlines (top..bottom) and columns (left..right).
struct DisplayRect {
  uint32_t left, top, right, bottom;
};

struct VideoStandard {
  DisplayRect displayArea;  // MARIA's DMA lines; frame-buffer row 0 is displayArea.top
  DisplayRect visibleArea;  // lines and columns written into the frame buffer
  uint16_t frequency;       // frames per second
  uint16_t scanlines;       // scanlines per frame, numbered 1..scanlines
  uint32_t tiaSamples;      // TIA samples per frame
  uint32_t pokeySamples;    // POKEY samples per frame
};

constexpr uint32_t kClocksPerCycle = 4;
constexpr uint32_t kClocksPerLine = 456;
constexpr uint32_t kDmaStartClock = 28;

// Undefined opcodes take 0 cycles, so a program of nothing else would never use
// up a scanline's time. After this many zero-cycle instructions in a row within
// one phase of a line (before or after DMA) the phase ends as if the line's time
// had run out; no real program executes an undefined opcode at all.
constexpr uint32_t kZeroCycleCap = 1024;

// The console's timing: NTSC, the one standard the machine runs.
const VideoStandard& Standard();

bool IsActive();
bool IsPaused();
void SetPaused(bool paused);
// Position within the current scanline in clock units; may exceed 456 at the
// end of a line (the excess carries into the next one).
uint32_t Cycles();
// The current scanline, 1..262; MARIA reads it.
uint16_t Scanline();
void SetScanline(uint16_t scanline);

// Starts the machine afresh; does nothing without a cartridge loaded.
void Reset();

// Runs one frame with the 17 ConsoleInput bytes.
void ExecuteFrame(const uint8_t input[ConsoleInput::Count]);

// Save states: the processor's registers, the cartridge bank and RAM
// 0x0000-0x3FFF (and 0x4000-0x7FFF for cartridges with RAM there), keyed by the
// cartridge digest. compress writes a zip archive with the one entry "Save.sav".
// A save replaces the file only once the new state is complete; on failure the
// old file stays. A load checks size, header and digest against the loaded
// cartridge before it touches the machine; a state that loads resets it first.
bool SaveState(const std::string& fileName, bool compress);
bool LoadState(const std::string& fileName);

}  // namespace Tavoro
