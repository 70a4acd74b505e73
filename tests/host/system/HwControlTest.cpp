// HwControl: the register values of the clock table, restoring 336 MHz at
// exit, and the mixer requests. Outside the handheld build the registers are
// plain memory blocks, read back here.
#include "HwControl.h"

#include <cstring>

#include "HostFixture.h"
#include "Shutdown.h"

using namespace HostTest;

namespace {

class HwControlTest : public HostFixture {};

uint32_t Reg32(const uint8_t* block, uint32_t offset) {
  uint32_t v;
  std::memcpy(&v, block + offset, 4);
  return v;
}
uint16_t Reg16(const uint8_t* block, uint32_t offset) {
  uint16_t v;
  std::memcpy(&v, block + offset, 2);
  return v;
}

TEST_F(HwControlTest, EachClockProgramsDividerControlPllAndRefresh) {
  const struct {
    int32_t mhz;
    uint32_t divider, pll;
    uint16_t refresh;
  } clocks[] = {
      {224, 1, (35u << 23) | 0x120, 62},   // 224 / 96 - 1; 224 / 6 - 2; 15625 / 4 / 64 + 1
      {250, 1, (39u << 23) | 0x120, 62},
      {251, 1, (39u << 23) | 0x120, 82},   // 3 ns a period from here
      {300, 2, (48u << 23) | 0x120, 82},
      {333, 2, (53u << 23) | 0x120, 82},
      {334, 2, (53u << 23) | 0x120, 123},  // 2 ns
      {336, 2, 0x1B000120, 123},
      {432, 3, (70u << 23) | 0x120, 123},
  };
  for (const auto& c : clocks) {
    HwControl::SetClock(c.mhz == 336 ? 300 : 336);  // from another clock
    HwControl::SetClock(c.mhz);
    EXPECT_EQ(HwControl::Clock(), c.mhz);
    const uint8_t* clock = HwControl::ClockBlock();
    const uint8_t* memory = HwControl::MemoryBlock();
    EXPECT_EQ(Reg32(clock, HwControl::CPU_DIVIDER), c.divider) << c.mhz;
    EXPECT_EQ(Reg32(clock, HwControl::CLOCK_CONTROL), 0x40022220u) << c.mhz;
    EXPECT_EQ(Reg32(clock, HwControl::PLL_CONTROL), c.pll) << c.mhz;
    EXPECT_EQ(Reg16(memory, HwControl::REFRESH_A), c.refresh) << c.mhz;
    EXPECT_EQ(Reg16(memory, HwControl::REFRESH_B), c.refresh) << c.mhz;
  }
}

TEST_F(HwControlTest, TheStartingClockAndOutOfRangeValuesTouchNothing) {
  HwControl::SetClock(336);
  for (int32_t mhz : {433, 200, 0, -336}) HwControl::SetClock(mhz);
  EXPECT_EQ(HwControl::Clock(), 336);
  const uint8_t* clock = HwControl::ClockBlock();
  for (uint32_t i = 0; i < HwControl::kClockSize; ++i) ASSERT_EQ(clock[i], 0) << i;
  const uint8_t* memory = HwControl::MemoryBlock();
  for (uint32_t i = 0; i < HwControl::kMemorySize; ++i) ASSERT_EQ(memory[i], 0) << i;
}

TEST_F(HwControlTest, LeavingPutsTheClockBackAtThreeThirtySixAndReleasesTheBlocks) {
  HwControl::SetClock(400);
  const uint8_t* clock = HwControl::ClockBlock();
  Shutdown::ReleaseHardware();
  EXPECT_EQ(HwControl::Clock(), 336);
  EXPECT_EQ(Reg32(clock, HwControl::PLL_CONTROL), 0x1B000120u);
  EXPECT_EQ(Reg32(clock, HwControl::CPU_DIVIDER), 2u);
  EXPECT_FALSE(HwControl::IsMapped());
  HwControl::SetClock(300);  // unmapped: no register is touched
  EXPECT_EQ(Reg32(clock, HwControl::PLL_CONTROL), 0x1B000120u);
}

TEST_F(HwControlTest, VolumeStepsByTwoWithinZeroToHundredAndAlwaysWritesTheMixer) {
  // The mixer path points at a plain file: the open works, the request is sent.
  WriteFile("mixer", "");
  EXPECT_EQ(HwControl::Volume(), 50);
  EXPECT_EQ(HwControl::LastMixerValue(), -1);  // nothing written at start
  HwControl::VolumeUp();
  EXPECT_EQ(HwControl::Volume(), 52);
  EXPECT_EQ(HwControl::LastMixerValue(), 52 | (52 << 8));
  for (int i = 0; i < 30; ++i) HwControl::VolumeUp();
  EXPECT_EQ(HwControl::Volume(), 100);
  EXPECT_EQ(HwControl::LastMixerValue(), 0x6464);
  for (int i = 0; i < 60; ++i) HwControl::VolumeDown();
  EXPECT_EQ(HwControl::Volume(), 0);
  EXPECT_EQ(HwControl::LastMixerValue(), 0);
  // No mixer device: skipped silently, the volume still follows.
  HwControl::SetMixerPath("no/such/mixer");
  HwControl::VolumeUp();
  EXPECT_EQ(HwControl::Volume(), 2);
  EXPECT_EQ(HwControl::LastMixerValue(), 0);
}

}  // namespace
