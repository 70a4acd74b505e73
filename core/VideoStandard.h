// VideoStandard: the console's timing record and the rectangles of the picture,
// shared by the frame loop, MARIA and everything that reads the frame. The
// frame loop hands the record to MARIA on every line, so the two standards are
// two records: NTSC (262 lines, 60 frames per second) and PAL (313 lines, 50).
// A reset picks one from the cartridge record's TV standard.
#pragma once
#include <cstdint>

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
  // MSTAT's vertical-blank bit is set from this line to the end of the frame
  // and cleared again at displayArea.top.
  uint16_t blankStart;
  const char* name;         // "NTSC" or "PAL"
};

// Clock units: one processor cycle is 4, a scanline 456 under every standard.
constexpr uint32_t kClocksPerCycle = 4;
constexpr uint32_t kClocksPerLine = 456;
constexpr uint32_t kDmaStartClock = 28;  // MARIA's DMA point within the line

// The most lines a frame of either standard has (PAL): what every buffer
// sized for a frame holds.
constexpr uint32_t kMaxScanlines = 313;

// The cartridge's TV standard byte (header byte 57, or the game database's
// entry) that selects PAL; every other value is NTSC.
constexpr uint8_t kTvStandardPal = 1;

// NTSC: 262 lines at 60 frames per second, the vertical blank from line 258.
const VideoStandard& Ntsc();
// PAL: 313 lines at 50 frames per second, the vertical blank from line 309.
const VideoStandard& Pal();
// The standard a cartridge's TV standard byte asks for.
const VideoStandard& ForTvStandard(uint8_t tvStandard);

}  // namespace Tavoro
