// Maria: the console's graphics chip. Once per scanline, at the frame loop's
// DMA point, it turns the line buffer built on the previous line into a row of
// the frame buffer, walks the display list for the next line, and steps the
// display-list list, telling the frame loop when the display-list interrupt
// fires. It reads its registers and graphics straight from the memory array.
#pragma once
#include <cstdint>

#include "VideoStandard.h"

namespace Maria {

constexpr uint32_t kFrameWidth = 320;  // bytes per frame-buffer row
// Row r is scanline 16 + r (the display area's top), up to the last line of
// the longer PAL display area (308): NTSC writes rows 10..232, PAL 10..282.
constexpr uint32_t kFrameRows = 292;
constexpr uint32_t kFrameSize = kFrameWidth * kFrameRows;

// What one line's DMA did.
struct Line {
  int32_t dmaCycles;  // clock units the processor is halted for: start, walk, end
  uint16_t objects;   // display-list headers drawn (the last one perhaps cut short)
  uint16_t dropped;   // headers after them that the line had no time left for
  bool overrun;       // the walk ran out of time: an object cut short or dropped
  bool interrupt;     // a DLL entry fetched on this line asks for the interrupt
  uint16_t zone;      // the DLL entry drawn from, counted from the frame's first (0)
};

// The DMA of scanline (1..standard.scanlines) under the standard's areas.
Line RenderScanline(uint16_t scanline, const Tavoro::VideoStandard& standard);
// The chip's state and the frame buffer cleared.
void Reset();
// The frame buffer cleared.
void Clear();

// kFrameRows rows of 320 console colour bytes.
const uint8_t* FrameBuffer();

}  // namespace Maria
