// Pokey: the sound chip some cartridges carry. Four channels, each a divider
// of a base clock (64 kHz, 15 kHz or the 1.79 MHz machine clock), joinable in
// pairs for 16-bit dividers, with outputs shaped by a toggle, the 4-bit or
// 5-bit pattern or 17-bit (or 9-bit) noise. The cartridge hook forwards writes
// to 0x4000-0x400F, and the bus those to 0x0440, 0x0450 or 0x0800 (16
// addresses each) on cartridges that carry the chip there; the frame loop
// asks for two samples per scanline while the cartridge has one. A sample is (sum of the four channel volumes) x 4 + 8,
// 8 to 248; silence is 8, not 0.
//
// Reads of the chip's 16 addresses give its read registers: RANDOM, the
// 17-bit (or 9-bit) polynomial counter, which steps once per processor cycle
// from the moment SKCTL lets it run (0xFF while SKCTL holds the chip in
// reset), and the idle values of the paddle, keyboard, serial and interrupt
// registers, since nothing is wired to them on a cartridge. The noise, like
// RANDOM, comes from the chip's own counters: the same on every machine and
// after every reset.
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
constexpr uint16_t SKCTL = 0x400F;   // serial and keyboard control; bits 1-0 = 0 hold the chip in reset

// Read registers, as offsets from the chip's base.
constexpr uint8_t POT0 = 0x00;    // POT0-POT7 at 0x00-0x07: paddle counts
constexpr uint8_t ALLPOT = 0x08;  // paddle scan still running, one bit per paddle
constexpr uint8_t KBCODE = 0x09;  // last key code
constexpr uint8_t RANDOM = 0x0A;  // the polynomial counter's top bits
constexpr uint8_t SERIN = 0x0D;   // serial input byte
constexpr uint8_t IRQST = 0x0E;   // interrupt status, 0 = pending
constexpr uint8_t SKSTAT = 0x0F;  // serial and keyboard status, active low
constexpr uint8_t kRegisterMask = 0x0F;

// Idle read values: no paddle (the count runs to its end, 228), no key, no
// serial traffic, no interrupt.
constexpr uint8_t kPotIdle = 228;
constexpr uint8_t kIdle = 0xFF;

// The buffer holds the longest frame: PAL's 313 scanlines of two samples.
constexpr uint32_t kBufferCapacity = 626;
// Sample values: all channels silent, and all four at volume 15.
constexpr uint8_t kSilence = 8;
constexpr uint8_t kMaxSample = 248;

// address AUDF1..SKCTL (0x4000..0x400F); those without effect here ignored.
void SetRegister(uint16_t address, uint8_t data);
// The read register at offset (address AND 0x0F). lineClocks: processor
// cycles since the start of the scanline, so that RANDOM runs on within it.
uint8_t Read(uint16_t address, uint32_t lineClocks);
// Appends length samples to the buffer, wrapping at frameSamples (the
// standard's samples per frame; the capacity when 0 or larger). Two samples
// are one scanline: RANDOM's clock moves on 114 cycles.
void Process(uint32_t length, uint32_t frameSamples);
// Registers, channels, counters and pattern positions to their start. The
// buffer and its position are left alone.
void Reset();
// Buffer zeroed only.
void Clear();

// Positions from 0 on hold the last frame's samples.
const uint8_t* Buffer();

}  // namespace Pokey
