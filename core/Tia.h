// Tia: the console's two sound channels. Each channel divides the sample clock
// by AUDF + 1 (three times that for AUDC 12-15) and at every step shapes its
// output with short bit patterns chosen by AUDC: a toggle, the 4-bit, 5-bit or
// 9-bit polynomial sequences, or a divide-by-31 pattern. The bus forwards the
// six audio registers; the frame loop asks for two samples at the end of every
// scanline, so a frame yields 524 unsigned 8-bit samples (nominally 60 x 524 =
// 31440 per second). A sample is the sum of the two channel levels, 0 to 120;
// silence is 0.
#pragma once
#include <cstdint>

namespace Tia {

// Samples per frame: the buffer wraps here, so every frame fills 0..523.
constexpr uint32_t kBufferSize = 524;
// The buffer holds room for 312 scanlines of two samples.
constexpr uint32_t kBufferCapacity = 624;
// Highest sample value: both channels at volume 15.
constexpr uint8_t kMaxSample = 120;

// address 0x15..0x1A (AUDC0, AUDC1, AUDF0, AUDF1, AUDV0, AUDV1); others ignored.
void SetRegister(uint16_t address, uint8_t data);
// Appends length samples to the buffer (wrapping at 524).
void Process(uint32_t length);
// Channel state, pattern positions and buffer position cleared, buffer zeroed.
void Reset();
// Buffer zeroed only.
void Clear();

// Positions 0..523 hold the last frame's samples.
const uint8_t* Buffer();

}  // namespace Tia
