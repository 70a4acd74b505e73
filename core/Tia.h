// Tia: the console's two sound channels. Each channel divides the sample clock
// by AUDF + 1 (three times that for AUDC 12-15) and at every step shapes its
// output with short bit patterns chosen by AUDC: a toggle, the 4-bit, 5-bit or
// 9-bit polynomial sequences, or a divide-by-31 pattern. The bus forwards the
// six audio registers; the frame loop asks for two samples at the end of every
// scanline, so a frame yields 524 unsigned 8-bit samples in NTSC (nominally
// 60 x 524 = 31440 per second) and 626 in PAL (50 x 626 = 31300). A sample
// is the sum of the two channel levels, 0 to 120; silence is 0.
#pragma once
#include <cstdint>

namespace Tia {

// The buffer holds the longest frame: PAL's 313 scanlines of two samples.
constexpr uint32_t kBufferCapacity = 626;
// Highest sample value: both channels at volume 15.
constexpr uint8_t kMaxSample = 120;

// address 0x15..0x1A (AUDC0, AUDC1, AUDF0, AUDF1, AUDV0, AUDV1); others ignored.
void SetRegister(uint16_t address, uint8_t data);
// Appends length samples to the buffer, wrapping at frameSamples (the
// standard's samples per frame; the capacity when 0 or larger), so that every
// frame fills positions 0..frameSamples - 1.
void Process(uint32_t length, uint32_t frameSamples);
// Channel state, pattern positions and buffer position cleared, buffer zeroed.
void Reset();
// Buffer zeroed only.
void Clear();

// Positions from 0 on hold the last frame's samples.
const uint8_t* Buffer();

// The channels' registers and counters, for a save state; taken between
// frames, when the buffer position is 0. SetState takes any values, masked
// to the registers' widths and the patterns' lengths.
struct ChannelState {
  uint8_t audc, audf, audv;  // as written, 4, 5 and 4 bits
  uint8_t divideCount;       // samples left until the next step
  bool on;                   // the output at its volume
  uint16_t poly4Index, poly5Index, poly9Index;
};
struct State {
  ChannelState channel[2];
};
State GetState();
void SetState(const State& state);

}  // namespace Tia
