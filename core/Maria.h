// Maria: the console's graphics chip. Once per scanline, at the frame loop's
// DMA point, it turns the line buffer built on the previous line into a row of
// the frame buffer, walks the display list for the next line, and steps the
// display-list list, raising the display-list interrupt on the processor.
// It reads its registers and graphics straight from the memory array.
#pragma once
#include <cstdint>

namespace Maria {

constexpr uint32_t kFrameWidth = 320;  // bytes per frame-buffer row
constexpr uint32_t kFrameRows = 242;   // row r is scanline 16 + r
constexpr uint32_t kFrameSize = kFrameWidth * kFrameRows;

// The line's DMA; returns its cost in clock units.
int32_t RenderScanline();
// Scanline 1 and the frame buffer cleared.
void Reset();
// The frame buffer cleared.
void Clear();

// 242 rows of 320 console colour bytes.
const uint8_t* FrameBuffer();

}  // namespace Maria
