/*
 * Checks the table of 256 colours, three bytes each, against known values, then replaces it from
 * memory and from files and compares the result byte by byte. The table is state shared by these
 * tests, so those that load a file put the built-in colours back as their last step. A failing
 * ASSERT returns before that step.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Cartridge.h"
#include "ErrorLog.h"
#include "Palette.h"
#include "Tavoro.h"
#include "TestFiles.h"

namespace {

// Packs three bytes as 0xRRGGBB: entry 33 comes from bytes 99 to 101. The index is not checked
// against the table's size.
uint32_t Entry(const uint8_t* table, uint32_t index) {
  return uint32_t(table[3 * index]) << 16 | uint32_t(table[3 * index + 1]) << 8 |
         table[3 * index + 2];
}


TEST(PaletteTest, BuiltInTableIsTheNtscPalette) {
  // Colour byte = hue * 16 + luminance; values from the console's NTSC table.
  struct Case { uint32_t index, rgb; } cases[] = {
      {0x00, 0x000000}, {0x01, 0x252525}, {0x0F, 0xFFFFFF}, {0x10, 0x4C3200}, {0x1F, 0xFFFF50},
      {0x24, 0xDD4802}, {0x5A, 0xFB7EDA}, {0x80, 0x000D7F}, {0xA3, 0x508E79}, {0xB6, 0x07BD07},
      {0xC7, 0x1FDD00}, {0xE0, 0x5A2400}, {0xF0, 0x5C2700}, {0xFE, 0xFFE679}, {0xFF, 0xFFEA98}};
  for (const Case& c : cases) EXPECT_EQ(Entry(Palette::BuiltIn(), c.index), c.rgb) << c.index;

  // Every machine reset installs it.
  const std::vector<uint8_t> cart(16384, 0xEA);
  ASSERT_TRUE(Cartridge::LoadBuffer(cart.data(), uint32_t(cart.size())));
  // Zeros differ from the built-in table from entry 1 on, so the comparison passes only if the
  // reset replaced them.
  std::vector<uint8_t> zeros(Palette::kSize, 0);
  Palette::LoadBuffer(zeros.data());
  Tavoro::Reset();
  EXPECT_EQ(0, std::memcmp(Palette::Table(), Palette::BuiltIn(), Palette::kSize));
}

TEST(PaletteTest, LoadReadsAFileOf768Bytes) {
  TestFiles::ScratchDir scratch;
  std::vector<uint8_t> bytes(Palette::kSize);
  // The values wrap at 256 and repeat only every 256 bytes, so most misplaced reads would show.
  for (uint32_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
  ASSERT_TRUE(Palette::Load(scratch.Write("palette-full.pal", bytes)));
  EXPECT_EQ(0, std::memcmp(Palette::Table(), bytes.data(), Palette::kSize));
  Palette::LoadBuffer(Palette::BuiltIn());
}

TEST(PaletteTest, ShortFileFailsWithWhatArrivedInTheTable) {
  TestFiles::ScratchDir scratch;
  Palette::LoadBuffer(Palette::BuiltIn());
  // 100 = 33 * 3 + 1, so the file ends just after entry 33's red byte.
  std::vector<uint8_t> bytes(100, 0xAB);
  EXPECT_FALSE(Palette::Load(scratch.Write("palette-short.pal", bytes)));
  EXPECT_EQ(ErrorLog::LastMessage(), "Failed to read the palette data.");
  EXPECT_EQ(ErrorLog::LastSource(), "Palette");
  // Bytes 0-99 from the file; entry 33 (AA2500) keeps its green and blue.
  EXPECT_EQ(Entry(Palette::Table(), 32), 0xABABABu);
  EXPECT_EQ(Entry(Palette::Table(), 33), 0xAB2500u);
  EXPECT_EQ(Entry(Palette::Table(), 34), 0xB42500u);
  Palette::LoadBuffer(Palette::BuiltIn());
}

TEST(PaletteTest, BadNames) {
  EXPECT_FALSE(Palette::Load(""));
  // Checked before the next failing load replaces the message.
  EXPECT_EQ(ErrorLog::LastMessage(), "Palette filename is invalid.");
  TestFiles::ScratchDir scratch;
  const std::string missing = scratch.File("no-such-palette.pal");
  EXPECT_FALSE(Palette::Load(missing));
  EXPECT_EQ(ErrorLog::LastMessage(), "Failed to open the palette file " + missing + " for reading.");
}

}  // namespace
