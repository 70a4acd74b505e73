#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "Pokey.h"

namespace {

using namespace Pokey;

constexpr uint32_t kBufferSize = 524;  // an NTSC frame's samples: the buffer wraps there
constexpr unsigned kSeed = 7800;
constexpr uint32_t kNoiseSize = 131071;
// Samples come every 14554/256 machine clocks, the first at clock 0 after a
// reset. Channel events at the same clock as a sample come before it.
uint32_t SampleClock(uint32_t k) { return uint32_t(uint64_t(k) * 14554 / 256); }
uint8_t Level(uint32_t volumes) { return uint8_t(volumes * 4 + 8); }

constexpr uint8_t kPoly4[15] = {1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0};
constexpr uint8_t kPoly5[31] = {0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 0, 1,
                                0, 1, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1};

using Writes = std::vector<std::pair<uint16_t, uint8_t>>;

class PokeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A reset keeps the buffer position; bring it back to 0 (every sample is
    // at least 8, so the one just written shows where it stands).
    Clear();
    Process(1, kBufferSize);
    uint32_t at = 0;
    while (Buffer()[at] == 0) ++at;
    Process((2 * kBufferSize - at - 1) % kBufferSize, kBufferSize);
    Clear();
    std::srand(kSeed);
    Reset();
    position = 0;
  }
  static void Apply(const Writes& writes) {
    for (const auto& w : writes) SetRegister(w.first, w.second);
  }
  std::vector<uint8_t> Samples(uint32_t n) {
    std::vector<uint8_t> samples;
    while (n) {
      uint32_t chunk = n < 2 ? n : 2;  // as the frame loop asks
      Process(chunk, kBufferSize);
      for (n -= chunk; chunk; --chunk, position = (position + 1) % kBufferSize)
        samples.push_back(Buffer()[position]);
    }
    return samples;
  }
  uint32_t position = 0;
};

TEST_F(PokeyTest, SilenceIsEight) {
  for (uint8_t s : Samples(2 * kBufferSize)) ASSERT_EQ(s, kSilence);
  SetRegister(AUDC1, 0xA0);  // volume 0
  SetRegister(AUDF1, 9);
  for (uint8_t s : Samples(100)) ASSERT_EQ(s, kSilence);
}

TEST_F(PokeyTest, ParkedChannelsHoldTheirVolume) {
  struct Case { const char* name; Writes writes; uint8_t level; } cases[] = {
      // Divider 28 clocks, faster than a sample.
      {"pure tone at 64 kHz, AUDF 0", {{AUDF1, 0}, {AUDC1, 0xAF}}, Level(15)},
      // 51 + 4 = 55 clocks, one below a sample.
      {"machine clock, AUDF 51", {{AUDCTL, 0x40}, {AUDF1, 51}, {AUDC1, 0xAF}}, Level(15)},
      {"volume only", {{AUDF1, 9}, {AUDC1, 0x13}}, Level(3)},
      {"volume only, channel 4", {{AUDF4, 200}, {AUDC4, 0x3C}}, Level(12)},
      {"all four volume only",
       {{AUDC1, 0x1F}, {AUDC2, 0x1F}, {AUDC3, 0x1F}, {AUDC4, 0x1F}}, kMaxSample},
  };
  for (const Case& c : cases) {
    SetUp();
    Apply(c.writes);
    for (uint8_t s : Samples(kBufferSize)) ASSERT_EQ(s, c.level) << c.name;
  }
}

TEST_F(PokeyTest, PureTonesOfKnownPeriods) {
  // A pure tone toggles every `period` clocks. Channel 1 takes a new divider
  // at once (its first toggle at clock 0); channels 2-4 start one period on.
  struct Case { const char* name; Writes writes; uint32_t period; uint8_t volume; bool atZero; } cases[] = {
      {"ch1 64 kHz", {{AUDF1, 9}, {AUDC1, 0xA8}}, 10 * 28, 8, true},
      {"ch1 15 kHz", {{AUDCTL, 0x01}, {AUDF1, 1}, {AUDC1, 0xAF}}, 2 * 114, 15, true},
      {"ch1 machine clock, one sample", {{AUDCTL, 0x40}, {AUDF1, 52}, {AUDC1, 0xA4}}, 56, 4, true},
      {"ch2 64 kHz", {{AUDF2, 19}, {AUDC2, 0xA6}}, 20 * 28, 6, false},
      {"ch3 machine clock", {{AUDCTL, 0x20}, {AUDF3, 200}, {AUDC3, 0xA5}}, 204, 5, false},
      {"ch4 64 kHz", {{AUDF4, 4}, {AUDC4, 0xA7}}, 5 * 28, 7, false},
      {"ch1+2 joined, machine clock",
       {{AUDCTL, 0x50}, {AUDF1, 0x34}, {AUDF2, 0x12}, {AUDC2, 0xAF}}, 0x34 + 0x1200 + 7, 15, false},
      {"ch3+4 joined, 64 kHz",
       {{AUDCTL, 0x08}, {AUDF3, 0x10}, {AUDF4, 0x01}, {AUDC4, 0xA9}}, (0x10 + 0x100 + 1) * 28, 9, false},
      {"ch3+4 joined, machine clock over 15 kHz",
       {{AUDCTL, 0x29}, {AUDF3, 0x00}, {AUDF4, 0x02}, {AUDC4, 0xA3}}, 0x200 + 7, 3, false},
  };
  for (const Case& c : cases) {
    SetUp();
    Apply(c.writes);
    std::vector<uint8_t> s = Samples(3 * kBufferSize);
    for (uint32_t k = 0; k < s.size(); ++k) {
      uint32_t toggles = SampleClock(k) / c.period + (c.atZero ? 1 : 0);
      ASSERT_EQ(s[k], Level(toggles % 2 ? c.volume : 0)) << c.name << " sample " << k;
    }
  }
  // By hand for the first: 5 samples at 40, 5 at 8, then 40 again.
  SetUp();
  Apply(cases[0].writes);
  EXPECT_EQ(Samples(11), (std::vector<uint8_t>{40, 40, 40, 40, 40, 8, 8, 8, 8, 8, 40}));
}

TEST_F(PokeyTest, LoweringADividerCutsTheRunningCount) {
  // Divider 2800 clocks, lowered to 280 after ten samples (the last at clock
  // 511). Channel 1 fires at once (off at 511, on at 791); channel 2 waits
  // one new period (on at 791). Samples 10-14 are at clocks 568-795.
  SetRegister(AUDF1, 99);
  SetRegister(AUDC1, 0xAF);
  for (uint8_t s : Samples(10)) ASSERT_EQ(s, Level(15));
  SetRegister(AUDF1, 9);
  EXPECT_EQ(Samples(5), (std::vector<uint8_t>{8, 8, 8, 8, 68}));

  SetUp();
  SetRegister(AUDF2, 99);
  SetRegister(AUDC2, 0xAF);
  for (uint8_t s : Samples(10)) ASSERT_EQ(s, kSilence);
  SetRegister(AUDF2, 9);
  EXPECT_EQ(Samples(5), (std::vector<uint8_t>{8, 8, 8, 8, 68}));

  // A higher divider leaves the running count alone: the toggle at 2800
  // (sample 50) still comes, the next one 5600 clocks later (sample 148).
  SetUp();
  SetRegister(AUDF1, 99);
  SetRegister(AUDC1, 0xAF);
  Samples(10);
  SetRegister(AUDF1, 199);
  std::vector<uint8_t> s = Samples(140);
  EXPECT_EQ(s[49 - 10], Level(15));
  EXPECT_EQ(s[50 - 10], kSilence);
  EXPECT_EQ(s[148 - 11], kSilence);
  EXPECT_EQ(s[148 - 10], Level(15));
}

TEST_F(PokeyTest, PatternsAndNoiseFollowTheClock) {
  // At a channel event at clock t the patterns stand at t modulo their
  // lengths: POLY4 at t mod 15, POLY5 at t mod 31, the noise at t mod 131071
  // (511 with AUDCTL bit 7). Without AUDC bit 7 the output changes only where
  // POLY5 is 1. Noise entries are the low bits of rand() after the reset's seed.
  std::srand(kSeed);
  std::vector<uint8_t> noise(kNoiseSize);
  for (uint8_t& bit : noise) bit = uint8_t(std::rand() & 1);

  const uint32_t period = 4 * 28;  // AUDF 3: 112 clocks, coprime to 15 and 31
  struct Case { uint8_t audctl, audc; uint32_t noiseSize; } cases[] = {
      {0x00, 0xC8, kNoiseSize},  // POLY4
      {0x00, 0x48, kNoiseSize},  // POLY4, gated by POLY5
      {0x00, 0x28, kNoiseSize},  // toggle, gated by POLY5
      {0x00, 0x88, kNoiseSize},  // 17-bit noise
      {0x80, 0x88, 511},         // 9-bit noise
      {0x00, 0x08, kNoiseSize},  // 17-bit noise, gated by POLY5
  };
  for (const Case& c : cases) {
    SetUp();
    SetRegister(AUDCTL, c.audctl);
    SetRegister(AUDF1, 3);
    SetRegister(AUDC1, c.audc);
    std::vector<uint8_t> s = Samples(2 * kBufferSize);
    uint8_t bit = 0;
    uint32_t event = 0;  // events at 0, 112, 224, ...
    for (uint32_t k = 0; k < s.size(); ++k) {
      for (; event * period <= SampleClock(k); ++event) {
        const uint32_t t = event * period;
        if (!(c.audc & 0x80) && !kPoly5[t % 31]) continue;
        if (c.audc & 0x20) bit ^= 1;
        else if (c.audc & 0x40) bit = kPoly4[t % 15];
        else bit = noise[t % c.noiseSize];
      }
      ASSERT_EQ(s[k], Level(bit ? 8 : 0)) << "AUDC " << std::hex << int(c.audc) << " sample " << std::dec << k;
    }
  }
}

TEST_F(PokeyTest, ChannelsAddUpAndBufferWraps) {
  SetRegister(AUDC1, 0x11);
  SetRegister(AUDC2, 0x12);
  SetRegister(AUDC3, 0x13);
  SetRegister(AUDC4, 0x14);
  Process(kBufferSize, kBufferSize);
  EXPECT_EQ(Buffer()[0], Level(10));
  EXPECT_EQ(Buffer()[kBufferSize - 1], Level(10));
  SetRegister(AUDC4, 0x10);
  Process(2, kBufferSize);
  EXPECT_EQ(Buffer()[0], Level(6));
  EXPECT_EQ(Buffer()[1], Level(6));
  EXPECT_EQ(Buffer()[2], Level(10));
  // Registers beyond AUDCTL do nothing.
  for (uint16_t a = AUDCTL + 1; a <= 0x400F; ++a) SetRegister(a, 0xFF);
  SetRegister(0x3FFF, 0xFF);
  Process(1, kBufferSize);
  EXPECT_EQ(Buffer()[2], Level(6));
}

TEST_F(PokeyTest, ParkedChannelStaysSteadyForLongerThanTwentyMinutes) {
  // A parked channel's count runs down by one 2^31-clock wrap every twenty
  // minutes; its level must not change when it comes round.
  SetRegister(AUDC1, 0x1F);
  const uint32_t frames = 72200;  // 72200 x 524 x 56.85 clocks > 2^31
  uint32_t wrong = 0;
  for (uint32_t f = 0; f < frames; ++f) {
    Process(kBufferSize, kBufferSize);
    for (uint32_t i = 0; i < kBufferSize; ++i) wrong += Buffer()[i] != Level(15);
  }
  EXPECT_EQ(wrong, 0u);
}

}  // namespace

namespace {

// RANDOM shows the polynomial counter, which steps once per machine clock:
// held in reset (0xFF) until SKCTL's low bits are set, then a shift register
// whose value one clock later is the old one moved up a bit.
TEST_F(PokeyTest, RandomRunsWithTheClockOnceSkctlLetsIt) {
  for (uint32_t clock : {0u, 1u, 113u, 5000u}) EXPECT_EQ(Read(0x400A, clock), 0xFF) << clock;
  SetRegister(SKCTL, 0x03);
  std::vector<uint8_t> values;
  for (uint32_t clock = 0; clock < 200; ++clock) values.push_back(Read(RANDOM, clock));
  uint32_t changes = 0;
  for (size_t i = 1; i < values.size(); ++i) {
    ASSERT_EQ(values[i] & 0xFE, (values[i - 1] << 1) & 0xFE) << "clock " << i;
    changes += values[i] != values[i - 1];
  }
  EXPECT_GT(changes, 50u);
  // Two samples take the chip 56 clocks on: the counter is where clock 56 was.
  const uint8_t at56 = Read(RANDOM, 56);
  Samples(2);
  EXPECT_EQ(Read(RANDOM, 0), at56);
  // Back in reset: 0xFF again. Any register offset reads the same through
  // the address's low four bits.
  SetRegister(SKCTL, 0x00);
  EXPECT_EQ(Read(RANDOM, 7), 0xFF);
  SetRegister(SKCTL, 0x02);
  EXPECT_NE(Read(0x045A, 0) & Read(0x045A, 9) & Read(0x045A, 30), 0xFF);
}

// Nothing is wired to the paddle, keyboard and serial lines of a cartridge's
// chip: the paddle counts run to 228, and every status reads idle.
TEST_F(PokeyTest, OtherReadRegistersReadIdle) {
  SetRegister(SKCTL, 0x03);
  for (uint16_t reg = POT0; reg < POT0 + 8; ++reg) EXPECT_EQ(Read(0x4000 + reg, 0), 228) << reg;
  for (uint16_t reg : {ALLPOT, KBCODE, uint8_t(0x0B), uint8_t(0x0C), SERIN, IRQST, SKSTAT})
    EXPECT_EQ(Read(0x4000 + reg, 0), 0xFF) << reg;
}

}  // namespace
