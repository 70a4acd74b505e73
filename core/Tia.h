// Tia: the console's two sound channels. The bus forwards the six audio
// registers; the frame loop asks for two samples at the end of every scanline,
// so a frame yields 524 unsigned 8-bit samples.
#pragma once
#include <cstdint>

namespace Tia {

constexpr uint32_t kBufferSize = 524;

// address 0x15..0x1A (AUDC0, AUDC1, AUDF0, AUDF1, AUDV0, AUDV1); others ignored.
void SetRegister(uint16_t address, uint8_t data);
// Appends length samples to the buffer (wrapping at 524).
void Process(uint32_t length);
// Channel state and buffer cleared.
void Reset();
// Buffer cleared only.
void Clear();

// Positions 0..523 hold the last frame's samples.
const uint8_t* Buffer();

}  // namespace Tia
