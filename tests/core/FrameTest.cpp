// The frame interface: the visible area of the frame buffer and the frame's
// sound mixed as the console is heard, checked with the tone cartridges
// (roms/tones.asm, roms/tones450.asm), whose levels follow from their sources.
#include "Frame.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Cartridge.h"
#include "Maria.h"
#include "Tavoro.h"

namespace {

bool LoadProject(const char* name) {
  if (!Cartridge::Load(std::string(TAVORO_ROMS_DIR) + "/" + name + ".a78")) return false;
  Tavoro::Reset();
  return true;
}

// Levels of frames 2 to 11 (frame 1 starts the chips).
std::set<uint8_t> Levels() {
  const uint8_t input[ConsoleInput::Count] = {};
  Frame::Run(input);
  std::set<uint8_t> levels;
  for (int f = 0; f < 10; ++f) {
    const Frame::Sound& sound = Frame::Run(input).sound;
    // Two samples a scanline, at the standard's frame rate.
    const Tavoro::VideoStandard& standard = Tavoro::Standard();
    EXPECT_EQ(sound.count, 2u * standard.scanlines);
    EXPECT_EQ(sound.rate, standard.frequency * 2u * standard.scanlines);
    levels.insert(sound.levels, sound.levels + sound.count);
  }
  return levels;
}

TEST(FrameTest, ThePictureIsTheVisibleAreaOfTheFrameBuffer) {
  // Scanlines 26 to 248 of a buffer whose row 0 is scanline 16; in PAL
  // scanlines 26 to 298.
  const struct {
    uint8_t tvStandard;
    uint32_t height;
  } cases[] = {{1, 273}, {0, 223}};
  for (const auto& c : cases) {
    if (!LoadProject("tones")) GTEST_SKIP() << "tones is not built";
    Cartridge::SetTvStandard(c.tvStandard);
    Tavoro::Reset();
    const Frame::Picture& picture = Frame::Last().picture;
    EXPECT_EQ(picture.pixels, Maria::FrameBuffer() + 10 * 320);
    EXPECT_EQ(picture.width, 320u);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_EQ(picture.pitch, 320u);
    EXPECT_LE(10 + picture.height, Maria::kFrameRows);
  }
}

TEST(FrameTest, SoundIsTheTiaAloneOrHalfTheSumWithAPokey) {
  struct Case {
    const char* cartridge;
    std::set<uint8_t> levels;
  } cases[] = {
      // TIA 0, 16, 32, 48 and POKEY 8, 16, 24, 32: every half sum occurs.
      {"tones", {4, 8, 12, 16, 20, 24, 28, 32, 36, 40}},
      // A silent TIA, the POKEY at 0x0450 between 8 and 40.
      {"tones450", {4, 20}},
  };
  for (const Case& c : cases) {
    if (!LoadProject(c.cartridge)) GTEST_SKIP() << c.cartridge << " is not built";
    EXPECT_EQ(Levels(), c.levels) << c.cartridge;
  }
  // The same tones without the POKEY: the TIA's own levels, not halved.
  ASSERT_TRUE(LoadProject("tones"));
  Cartridge::SetPokey(false);
  EXPECT_EQ(Levels(), (std::set<uint8_t>{0, 16, 32, 48}));
  // As a PAL cartridge: 626 samples a frame, 31300 a second, the same levels.
  ASSERT_TRUE(LoadProject("tones"));
  Cartridge::SetTvStandard(1);
  Tavoro::Reset();
  EXPECT_EQ(Levels(), (std::set<uint8_t>{4, 8, 12, 16, 20, 24, 28, 32, 36, 40}));
  Cartridge::SetTvStandard(0);
}

TEST(FrameTest, MixedLevelsStayBelow128) {
  const struct {
    uint8_t tia, pokey, level;
  } mixes[] = {{0, 8, 4}, {120, 8, 64}, {120, 128, 124}, {120, 135, 127}, {120, 248, 127}};
  for (const auto& m : mixes) EXPECT_EQ(Frame::MixLevels(m.tia, m.pokey), m.level) << int(m.tia) << "+" << int(m.pokey);
}

}  // namespace
