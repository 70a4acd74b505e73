// VideoStandard: the console's timing record and the rectangles of the picture,
// shared by the frame loop, MARIA and everything that reads the frame. The
// frame loop hands the record to MARIA on every line, so a second standard is
// only a second record.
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
};

// Clock units: one processor cycle is 4, a scanline 456 under every standard.
constexpr uint32_t kClocksPerCycle = 4;
constexpr uint32_t kClocksPerLine = 456;
constexpr uint32_t kDmaStartClock = 28;  // MARIA's DMA point within the line

// NTSC: 262 lines at 60 frames per second.
const VideoStandard& Ntsc();

}  // namespace Tavoro
