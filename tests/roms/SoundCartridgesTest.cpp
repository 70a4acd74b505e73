// The tone cartridges (roms/tones.asm, roms/tones450.asm): each channel's
// levels and period, read back from the samples, as their sources set them.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "BitRows.h"
#include "CartridgeRun.h"

namespace {

constexpr uint32_t kFrames = 10;
constexpr double kClocksPerPokeySample = 14554 / 256.0;

// Samples of kFrames frames after the first, in order.
struct Sound {
  std::vector<uint8_t> tia, pokey;
};

Sound Record(const char* cartridge) {
  Sound sound;
  EXPECT_TRUE(CartridgeRun::Load(CartridgeRun::Project(cartridge)));
  CartridgeRun::Run(1);
  for (uint32_t f = 0; f < kFrames; ++f) {
    CartridgeRun::Run(1);
    for (uint8_t s : CartridgeRun::TiaSamples()) sound.tia.push_back(s);
    for (uint8_t s : CartridgeRun::PokeySamples()) sound.pokey.push_back(s);
  }
  return sound;
}

// One channel as 0/1 from the samples (the bit its level owns), and the
// lengths of its runs between changes, the first (partial) run left out.
std::vector<uint32_t> Runs(const std::vector<uint8_t>& samples, uint8_t offset, uint8_t bit) {
  std::vector<uint32_t> runs;
  uint32_t length = 0;
  bool first = true;
  for (size_t i = 0; i < samples.size(); ++i) {
    ++length;
    const bool level = (samples[i] - offset) & bit;
    if (i + 1 < samples.size() && (((samples[i + 1] - offset) & bit) != 0) != level) {
      if (!first) runs.push_back(length);
      first = false;
      length = 0;
    }
  }
  return runs;
}

std::set<uint8_t> Levels(const std::vector<uint8_t>& samples) { return {samples.begin(), samples.end()}; }

TEST(SoundCartridges, TiaChannelsToggleAtTheirDividers) {
  const Sound sound = Record("tones");
  // Channel 0 at level 32, channel 1 at 16: every sum occurs.
  EXPECT_EQ(Levels(sound.tia), (std::set<uint8_t>{0, 16, 32, 48}));
  // AUDF0 3: a step every 4 samples; AUDC1 12 with AUDF1 4: every 15.
  for (uint32_t run : Runs(sound.tia, 0, 32)) ASSERT_EQ(run, 4u);
  for (uint32_t run : Runs(sound.tia, 0, 16)) ASSERT_EQ(run, 15u);
  EXPECT_GE(Runs(sound.tia, 0, 16).size(), kFrames * 524 / 15 - 2);
}

// A POKEY channel toggling every `clocks` machine clocks: runs of the two
// sample counts around clocks / 56.85, and as many toggles as fit.
void ExpectPokeyTone(const std::vector<uint8_t>& samples, uint8_t bit, uint32_t clocks) {
  const std::vector<uint32_t> runs = Runs(samples, 8, bit);
  const double perRun = clocks / kClocksPerPokeySample;
  for (uint32_t run : runs) {
    ASSERT_GE(run, static_cast<uint32_t>(perRun)) << "channel bit " << int(bit);
    ASSERT_LE(run, static_cast<uint32_t>(perRun) + 1) << "channel bit " << int(bit);
  }
  const double toggles = samples.size() / perRun;
  EXPECT_NEAR(static_cast<double>(runs.size()), toggles, 2.0) << "channel bit " << int(bit);
}

TEST(SoundCartridges, PokeyAt4000PlaysBesideTheTia) {
  const Sound sound = Record("tones");
  // Channel 1 at volume 4 (16 in the sample), channel 2 at 2 (8), on the 8 of silence.
  EXPECT_EQ(Levels(sound.pokey), (std::set<uint8_t>{8, 16, 24, 32}));
  ExpectPokeyTone(sound.pokey, 16, 280);   // AUDF1 9: (9 + 1) x 28
  ExpectPokeyTone(sound.pokey, 8, 2800);   // AUDF2 99
}

TEST(SoundCartridges, PokeyAt0450IsDrivenThroughItsOwnAddresses) {
  const Sound sound = Record("tones450");
  EXPECT_EQ(Levels(sound.tia), (std::set<uint8_t>{0}));
  EXPECT_EQ(Levels(sound.pokey), (std::set<uint8_t>{8, 40}));  // volume 8
  ExpectPokeyTone(sound.pokey, 32, 560);                       // AUDF1 19: (19 + 1) x 28
}

// RANDOM 4, 12 and 20 cycles after SKCTL lets the chip run, from the 17-bit
// and the 9-bit counter, worked out in the cartridge's source; then channel 1
// plays the 17-bit noise, which is the chip's own: the same after every load.
TEST(SoundCartridges, PokeyNoiseComesFromItsPolynomialCounters) {
  const Sound first = Record("pokeynoise");
  BitRows::Expect({0xF0, 0x7C, 0x18, 0xF0, 0x7B, 0xE2}, "pokeynoise");
  EXPECT_EQ(Levels(first.pokey), (std::set<uint8_t>{8, 68}));
  // A new bit every 280 cycles, about one in two a change: many runs.
  EXPECT_GT(Runs(first.pokey, 8, 0x3C).size(), kFrames * 524 * 56.85 / 280 / 4);
  const Sound second = Record("pokeynoise");
  EXPECT_EQ(second.pokey, first.pokey);
}

}  // namespace
