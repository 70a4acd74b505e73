// Pokey: the sound chip some cartridges carry. Four channels, each a divider
// of a base clock (64 kHz, 15 kHz or the 1.79 MHz machine clock), joinable in
// pairs for 16-bit dividers, with outputs shaped by a toggle, the 4-bit or
// 5-bit pattern or 17-bit (or 9-bit) noise. The cartridge hook forwards writes
// to 0x4000-0x4008, and the bus those to 0x0450-0x045F on cartridges that carry
// the chip there; the frame loop asks for two samples per scanline while the
// cartridge has one. A sample is (sum of the four channel volumes) x 4 + 8,
// 8 to 248; silence is 8, not 0.
#pragma once
#include <cstdint>

namespace Pokey {

// Write registers, as the cartridge sees them at 0x4000.
constexpr uint16_t AUDF1 = 0x4000;   // channel 1 frequency divider
constexpr uint16_t AUDC1 = 0x4001;   // channel 1 control: pattern bits 7-5, volume only bit 4, volume 3-0
constexpr uint16_t AUDF2 = 0x4002;   // channel 2 frequency divider
constexpr uint16_t AUDC2 = 0x4003;   // channel 2 control
constexpr uint16_t AUDF3 = 0x4004;   // channel 3 frequency divider
constexpr uint16_t AUDC3 = 0x4005;   // channel 3 control
constexpr uint16_t AUDF4 = 0x4006;   // channel 4 frequency divider
constexpr uint16_t AUDC4 = 0x4007;   // channel 4 control
constexpr uint16_t AUDCTL = 0x4008;  // base clock, joins, fast clocks, 9-bit noise

// The buffer holds the longest frame: PAL's 313 scanlines of two samples.
constexpr uint32_t kBufferCapacity = 626;
// Sample values: all channels silent, and all four at volume 15.
constexpr uint8_t kSilence = 8;
constexpr uint8_t kMaxSample = 248;

// address AUDF1..AUDCTL (0x4000..0x4008); others ignored.
void SetRegister(uint16_t address, uint8_t data);
// Appends length samples to the buffer, wrapping at frameSamples (the
// standard's samples per frame; the capacity when 0 or larger).
void Process(uint32_t length, uint32_t frameSamples);
// Registers, channels and pattern positions to their start; the noise table
// refilled from rand(). The buffer and its position are left alone.
void Reset();
// Buffer zeroed only.
void Clear();

// Positions from 0 on hold the last frame's samples.
const uint8_t* Buffer();

}  // namespace Pokey
