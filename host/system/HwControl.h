// HwControl: the handheld's processor clock and output volume. The clock is
// set by programming the system-on-chip's clock generator (divider, control
// word, PLL) and the memory controller's refresh timer; the volume, 0..100 in
// steps of 2, goes to the OSS mixer and scales the software mix.
//
// Only the handheld build (TAVORO_HANDHELD) maps the register blocks from
// "/dev/mem", and only under a MIPS kernel (its /proc/cpuinfo has a "cpu
// model" line): a handheld binary run under qemu-user on another machine sees
// that machine's /proc/cpuinfo, and would otherwise write into its physical
// memory. Every other build,
// and every test, programs two plain memory blocks of the same layout
// instead, which the tests read back.
#pragma once
#include <cstdint>
#include <string>

namespace HwControl {

constexpr uint32_t kClockBase = 0x10000000;   // physical address of the clock block
constexpr uint32_t kClockSize = 128;
constexpr uint32_t kMemoryBase = 0x13010000;  // physical address of the memory controller
constexpr uint32_t kMemorySize = 144;

// Registers (offsets into their block, little-endian).
constexpr uint32_t CPU_DIVIDER = 0x6C;   // clock: hz / 96 MHz - 1
constexpr uint32_t CLOCK_CONTROL = 0x00; // clock: control word
constexpr uint32_t PLL_CONTROL = 0x10;   // clock: multiplier from bit 23, 0x120 below
constexpr uint32_t REFRESH_A = 0x8C;     // memory controller: refresh count (16 bits)
constexpr uint32_t REFRESH_B = 0x88;     // memory controller: the same value

constexpr uint32_t kClockControlWord = 0x40022220;
constexpr uint32_t kPllLowBits = 0x120;
constexpr int32_t kDefaultClock = 336;
constexpr int32_t kMinClock = 224, kMaxClock = 432;

// Maps the blocks (or takes the plain ones); true when they can be written.
bool Map();
// Takes the plain blocks in any build (tests).
void MapPlainBlocks();
void Unmap();
bool IsMapped();

void SetClock(int32_t mhz);
void RestoreClock();
int32_t Clock();

void VolumeUp();
void VolumeDown();
// A kept volume given back: brought into 0..100 and to its step of 2, and
// written to the mixer.
void SetVolume(int32_t volume);
int32_t Volume();

// Test access: the plain blocks, the mixer device path and the last value
// written to the mixer (-1 when none was sent).
const uint8_t* ClockBlock();
const uint8_t* MemoryBlock();
void SetMixerPath(const std::string& path);
int32_t LastMixerValue();
// Clock 336, volume 50, blocks zeroed (tests).
void Reset();

}  // namespace HwControl
