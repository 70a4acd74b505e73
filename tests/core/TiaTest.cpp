#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemoryMap.h"
#include "Tia.h"

namespace {

using namespace MemoryMap;

constexpr uint32_t kFrame = 524;  // an NTSC frame's samples: the buffer wraps there

class TiaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryMap::Reset();
    Tia::Clear();
    Tia::Reset();
    position = 0;
  }
  // Register writes go through the bus, as the processor's do.
  static void Poke(uint16_t address, uint8_t data) { MemoryMap::Write(address, data); }
  // The next n samples, read from where the buffer stood.
  std::vector<uint8_t> Samples(uint32_t n) {
    Tia::Process(n, kFrame);
    std::vector<uint8_t> samples;
    for (; n; --n, position = (position + 1) % kFrame) samples.push_back(Tia::Buffer()[position]);
    return samples;
  }
  uint32_t position = 0;
  // A pattern of '0' and '1' as channel levels of volume 15.
  static std::vector<uint8_t> Levels(const std::string& bits) {
    std::vector<uint8_t> levels;
    for (char c : bits) levels.push_back(c == '1' ? 60 : 0);
    return levels;
  }
};

TEST_F(TiaTest, SilentAfterReset) {
  for (uint8_t s : Samples(kFrame)) ASSERT_EQ(s, 0);
}

TEST_F(TiaTest, RegistersAreNeverStored) {
  for (uint16_t a = AUDC0; a <= AUDV1; ++a) {
    Poke(a, 0xFF);
    EXPECT_EQ(MemoryMap::Ram()[a], 0) << a;
  }
}

TEST_F(TiaTest, ControlZeroHoldsTheVolume) {
  Poke(AUDF0, 7);  // no effect while AUDC0 is 0
  Poke(AUDV0, 15);
  for (uint8_t s : Samples(100)) ASSERT_EQ(s, 60);
  // The held level follows AUDV at once: how programs play sampled sound.
  Poke(AUDV0, 3);
  EXPECT_EQ(Samples(1)[0], 12);
  Poke(AUDV1, 0xFF);  // high bits are masked off: 15
  EXPECT_EQ(Samples(1)[0], 12 + 60);
}

TEST_F(TiaTest, PureToneHalfPeriodIsAudfPlusOne) {
  // AUDV and AUDF written while AUDC is 0 hold the output at 60; AUDC 4 then
  // starts a count of AUDF + 1, so the first step (to 0) comes at sample
  // AUDF + 1 and every later one AUDF + 1 samples after it.
  for (uint8_t audf : {0, 1, 5, 31}) {
    SetUp();
    Poke(AUDV0, 15);
    Poke(AUDF0, 0xE0 | audf);  // high bits masked off
    Poke(AUDC0, 0xF4);         // 4
    const uint32_t n = audf + 1u;
    std::vector<uint8_t> s = Samples(kFrame);
    for (uint32_t i = 0; i < kFrame; ++i) {
      uint8_t expected = (i < audf) ? 60 : (((i - audf) / n) % 2 ? 60 : 0);
      ASSERT_EQ(s[i], expected) << "AUDF " << int(audf) << " sample " << i;
    }
  }
}

TEST_F(TiaTest, NewFrequencyWaitsForTheRunningCount) {
  // AUDC 4 first: AUDF is 0, so the count is 1 and stays 1 when AUDF 3 is
  // written; the first step comes at once (0 -> 60), then every 4 samples.
  Poke(AUDC0, 4);
  Poke(AUDF0, 3);
  Poke(AUDV0, 15);
  EXPECT_EQ(Samples(13), Levels("1111000011110"));
  // AUDV 8 with AUDC 4 and AUDF 0: a two-sample square wave of 32.
  SetUp();
  Poke(AUDC0, 4);
  Poke(AUDV0, 8);
  EXPECT_EQ(Samples(6), (std::vector<uint8_t>{32, 0, 32, 0, 32, 0}));
  SetUp();
  Poke(AUDV0, 8);  // held at 32 first: the first step turns it off
  Poke(AUDC0, 4);
  EXPECT_EQ(Samples(6), (std::vector<uint8_t>{0, 32, 0, 32, 0, 32}));
}

TEST_F(TiaTest, ControlBackToZeroStopsTheChannel) {
  Poke(AUDC0, 4);
  Poke(AUDF0, 2);
  Poke(AUDV0, 15);
  Samples(5);
  Poke(AUDC0, 0);
  for (uint8_t s : Samples(50)) ASSERT_EQ(s, 60);
}

TEST_F(TiaTest, PatternsOfEachControlValue) {
  // AUDF 0, AUDC written before AUDV so the output starts at 0. Step k (k = 1,
  // 2, ...) comes at sample k - 1 (sample 3k - 1 for AUDC 12-15); the 5-bit
  // position is k mod 31. Expected levels read off the pattern tables:
  // POLY4 110111000010100, POLY5 0010110011111000110111010100001,
  // DIV31 ones at 0 and 18, POLY9 from 0x28 0x80 0xB9 (001010001000000010111001).
  struct Case { uint8_t audc; const char* bits; } cases[] = {
      // POLY4 from entry 1 on, wrapping after 15.
      {1, "10111000010100110111"},
      // DIV31 gate, POLY4 output: steps at k = 18 (entry 1) and 31 (entry 2).
      {2, "0000000000000000011111111111110000000000000000001"},
      // POLY5 gate (steps at k = 2, 4, 5, 8-12, 16, 17), POLY4 output.
      {3, "01101111100000001"},
      // Toggle.
      {5, "101010"},
      // DIV31 gate, toggle: on at k = 18, off at 31, on at 49.
      {6, "0000000000000000011111111111110000000000000000001"},
      // POLY5 gate, toggle: toggles at k = 2, 4, 5, 8-12, 16, 17.
      {7, "01101110101000010"},
      // POLY9 from entry 1 on.
      {8, "01010001000000010111001"},
      // POLY5 output from entry 1 on, wrapping after 31.
      {9, "010110011111000110111010100001001"},
      // POLY5 gate, POLY5 output: gate and output read the same entry, so
      // the first step that goes on sets the output for good.
      {11, "011111111111111111111111111111111"},
      // Divider 3: toggles at samples 2, 5, 8.
      {12, "001110001110"},
  };
  for (const Case& c : cases) {
    SetUp();
    Poke(AUDC0, c.audc);
    Poke(AUDV0, 15);
    const std::string bits(c.bits);
    EXPECT_EQ(Samples(uint32_t(bits.size())), Levels(bits)) << "AUDC " << int(c.audc);
  }
}

TEST_F(TiaTest, DividerTimesThreeAboveControlEleven) {
  // AUDC 12, AUDF 1: a step every 6 samples.
  Poke(AUDV0, 15);
  Poke(AUDF0, 1);
  Poke(AUDC0, 12);
  EXPECT_EQ(Samples(24), Levels("111110000001111110000001"));
}

TEST_F(TiaTest, ChannelsAddUp) {
  Poke(AUDV0, 15);
  Poke(AUDV1, 15);
  EXPECT_EQ(Samples(1)[0], Tia::kMaxSample);
  // Channel 1 runs its own tone beside channel 0's held level.
  SetUp();
  Poke(AUDV0, 5);
  Poke(AUDC1, 4);
  Poke(AUDV1, 10);
  EXPECT_EQ(Samples(4), (std::vector<uint8_t>{60, 20, 60, 20}));
}

TEST_F(TiaTest, BufferWrapsEveryFrame) {
  // At the frame's sample count: 524 in NTSC, 626 in PAL, which the buffer
  // holds whole.
  for (uint32_t frame : {524u, 626u}) {
    SetUp();
    Poke(AUDV0, 1);
    Tia::Process(frame, frame);
    Poke(AUDV0, 2);
    Tia::Process(2, frame);
    EXPECT_EQ(Tia::Buffer()[0], 8) << frame;
    EXPECT_EQ(Tia::Buffer()[1], 8) << frame;
    EXPECT_EQ(Tia::Buffer()[2], 4) << frame;
    EXPECT_EQ(Tia::Buffer()[frame - 1], 4) << frame;
  }
  EXPECT_GE(Tia::kBufferCapacity, 626u);
  // Clear zeroes the samples but keeps the channels.
  Tia::Clear();
  EXPECT_EQ(Tia::Buffer()[0], 0);
  Tia::Process(1, kFrame);
  EXPECT_EQ(Tia::Buffer()[2], 8);
}

}  // namespace
