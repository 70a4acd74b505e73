#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "MemoryMap.h"
#include "Pokey.h"

namespace {

using namespace Pokey;

constexpr uint32_t kBufferSize = 524;  // an NTSC frame's samples: the buffer wraps there
constexpr uint32_t kNoiseSize = 131071;
// Samples come every 14554/256 machine clocks, the first at clock 0 after a
// reset. Channel events at the same clock as a sample come before it.
uint32_t SampleClock(uint32_t k) { return uint32_t(uint64_t(k) * 14554 / 256); }
uint8_t Level(uint32_t volumes) { return uint8_t(volumes * 4 + 8); }

// The chip's counters from the cleared state of a reset, one bit per clock,
// each new bit the XNOR of the bit n clocks old and the bit n - k clocks old
// (x^n + x^k + 1). By hand for the 4-bit counter (n 4, k 3): s1 = XNOR(s-3,
// s0) = 1, s2 = XNOR(s-2, s1) = 0, s3 = 1, s4 = XNOR(s0, s3) = 0, s5 =
// XNOR(s1, s4) = 0, ...; the 5-bit (n 5, k 3): s1 = XNOR(s-4, s-1) = 1, s2 =
// XNOR(s-3, s0) = 1, s3 = XNOR(s-2, s1) = 0, ...
constexpr uint8_t kPoly4[15] = {0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 1, 1, 0, 0, 0};
constexpr uint8_t kPoly5[31] = {0, 1, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1,
                                0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0};

// The longer counters as a row of n cells, for the noise; `length` clocks of
// new bits from the cleared state.
std::vector<uint8_t> CounterBits(uint32_t n, uint32_t k, uint32_t length) {
  std::vector<uint8_t> bits(length, 0);
  std::vector<uint8_t> cells(n, 0);  // cells[0] newest
  for (uint32_t t = 1; t < length; ++t) {
    const uint8_t in = !(cells[n - 1] ^ cells[n - k - 1]);
    for (uint32_t i = n - 1; i > 0; --i) cells[i] = cells[i - 1];
    cells[0] = in;
    bits[t] = in;
  }
  return bits;
}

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
    MemoryMap::SetLineClock(nullptr);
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
  // POLY5 is 1.
  const std::vector<uint8_t> noise17 = CounterBits(17, 12, kNoiseSize);
  const std::vector<uint8_t> noise9 = CounterBits(9, 4, 511);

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
        else bit = c.noiseSize == kNoiseSize ? noise17[t % kNoiseSize] : noise9[t % 511];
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

// RANDOM shows the 17-bit counter's eight newest bits, inverted, the newest
// in bit 0: 0xFF while SKCTL holds the counter cleared, then one step per
// processor cycle from the SKCTL write that lets it run. By hand from the
// counter's bits (above: s1-s5 = 1, s6-s10 = 0, s11-s15 = 1, s16 s17 = 0,
// s18-s20 = 1): cycle 1 0xFE, 5 0xE0, 6 0xC1, 8 0x07, 10 0x1F, 11 0x3E, 20
// 0x18. The 9-bit counter (AUDCTL bit 7: s6-s9 = 0, s10 = 1, s11-s15 = 0,
// s16 = 1) parts from it at cycle 10: 0x1E, and at 16 reads 0xBE.
TEST_F(PokeyTest, RandomIsThePolynomialCounter) {
  for (uint32_t clock : {0u, 1u, 113u, 5000u}) EXPECT_EQ(Read(0x400A, clock), 0xFF) << clock;
  struct Case {
    uint8_t audctl;
    std::vector<std::pair<uint32_t, uint8_t>> reads;  // cycles after the write, value
  } cases[] = {
      {0x00, {{0, 0xFF}, {1, 0xFE}, {5, 0xE0}, {6, 0xC1}, {8, 0x07}, {10, 0x1F}, {11, 0x3E}, {20, 0x18}}},
      {0x80, {{0, 0xFF}, {1, 0xFE}, {5, 0xE0}, {10, 0x1E}, {16, 0xBE}}},
  };
  // The write at cycle 30 of a scanline; reads in the same line.
  uint32_t units = 4 * 30;
  MemoryMap::SetLineClock(&units);
  for (const Case& c : cases) {
    Reset();
    SetRegister(AUDCTL, c.audctl);
    SetRegister(SKCTL, 0x03);
    for (const auto& read : c.reads)
      EXPECT_EQ(Read(RANDOM, 30 + read.first), read.second) << "AUDCTL " << int(c.audctl) << " cycle " << read.first;
  }
  MemoryMap::SetLineClock(nullptr);
}

// The counter runs on from scanline to scanline (two samples, 114 cycles)
// and shifts up one bit per cycle; SKCTL 0 clears it again, and the next
// write that lets it run starts it from the cleared state.
TEST_F(PokeyTest, RandomRunsWithTheClockOnceSkctlLetsIt) {
  SetRegister(SKCTL, 0x03);
  std::vector<uint8_t> values;
  for (uint32_t clock = 0; clock < 200; ++clock) values.push_back(Read(RANDOM, clock));
  uint32_t changes = 0;
  for (size_t i = 1; i < values.size(); ++i) {
    ASSERT_EQ(values[i] & 0xFE, (values[i - 1] << 1) & 0xFE) << "clock " << i;
    changes += values[i] != values[i - 1];
  }
  EXPECT_GT(changes, 50u);
  Samples(2);
  EXPECT_EQ(Read(RANDOM, 0), values[114]);
  EXPECT_EQ(Read(RANDOM, 20), values[134]);
  // Writing SKCTL while it runs changes nothing.
  SetRegister(SKCTL, 0x03);
  EXPECT_EQ(Read(RANDOM, 20), values[134]);
  // Back in reset: 0xFF again; let go, it starts over. Any register offset
  // reads the same through the address's low four bits.
  SetRegister(SKCTL, 0x00);
  EXPECT_EQ(Read(RANDOM, 7), 0xFF);
  SetRegister(SKCTL, 0x02);
  EXPECT_EQ(Read(0x045A, 5), 0xE0);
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
