// The display cartridges' pictures, worked out from their sources
// (roms/maria160.asm, roms/maria320.asm, roms/dmatime.asm, roms/banksets.asm):
// every pixel of every visible row.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "BitRows.h"
#include "Cartridge.h"
#include "CartridgeRun.h"
#include "GameDatabase.h"
#include "TestFiles.h"

namespace {

using CartridgeRun::kHeight;
using CartridgeRun::kWidth;

// Both cartridges colour palette p, colour c as (p + 1) x 16 + 4c + 2.
constexpr uint8_t C(int p, int c) { return static_cast<uint8_t>((p + 1) * 16 + 4 * c + 2); }

// The expected picture: rows of colour bytes, set by line-buffer position
// (two columns each, 160 modes) or by column (320 modes).
struct Picture {
  std::vector<std::vector<uint8_t>> rows;
  explicit Picture(uint8_t background) : rows(kHeight, std::vector<uint8_t>(kWidth, background)) {}
  void Fill(uint32_t first, uint32_t last, uint8_t background) {
    for (uint32_t y = first; y <= last; ++y) rows[y].assign(kWidth, background);
  }
  // Line-buffer positions x..x + count - 1 on rows first..last.
  void Wide(uint32_t first, uint32_t last, uint32_t x, uint32_t count, uint8_t colour) {
    for (uint32_t y = first; y <= last; ++y)
      for (uint32_t i = 2 * x; i < 2 * (x + count); ++i) rows[y][i] = colour;
  }
  // Columns from x on, one colour each.
  void Narrow(uint32_t first, uint32_t last, uint32_t x, std::initializer_list<uint8_t> colours) {
    for (uint32_t y = first; y <= last; ++y) {
      uint32_t i = x;
      for (uint8_t colour : colours) rows[y][i++] = colour;
    }
  }
};

// Compares the whole visible picture; reports each wrong row with its first
// wrong columns.
void ExpectPicture(const Picture& expected) {
  int wrongRows = 0;
  for (uint32_t y = 0; y < kHeight; ++y) {
    const std::vector<uint8_t> actual = CartridgeRun::Row(y);
    if (actual == expected.rows[y]) continue;
    std::ostringstream out;
    out << std::hex;
    int shown = 0;
    for (uint32_t x = 0; x < kWidth && shown < 6; ++x)
      if (actual[x] != expected.rows[y][x]) {
        out << " x" << std::dec << x << std::hex << ": 0x" << int(actual[x]) << " not 0x"
            << int(expected.rows[y][x]) << ";";
        ++shown;
      }
    ADD_FAILURE() << "row " << y << out.str();
    if (++wrongRows == 12) return;
  }
}

TEST(DisplayCartridges, Maria160DrawsEveryBandAsDesigned) {
  ASSERT_TRUE(CartridgeRun::Load(CartridgeRun::Project("maria160")));
  // Frame 1 turns DMA on at its vertical blank; frame 2 is the first picture,
  // and frame 3 shows that pictures repeat (the write mode and the
  // interrupt counter start each frame afresh).
  CartridgeRun::Run(3);

  Picture p(0x00);
  // B1: 4-byte headers, 160A. The object at 254 wraps to positions 0 and 1;
  // the one at 158 loses its last two pixels.
  p.Wide(0, 3, 0, 1, C(3, 2));
  p.Wide(0, 3, 1, 1, C(3, 3));
  p.Wide(0, 3, 9, 1, C(1, 1));
  p.Wide(0, 3, 10, 1, C(1, 2));
  p.Wide(0, 3, 11, 2, C(1, 3));
  p.Wide(0, 3, 13, 1, C(1, 2));
  p.Wide(0, 3, 14, 1, C(1, 1));
  p.Wide(0, 3, 158, 1, C(2, 3));
  p.Wide(0, 3, 159, 1, C(2, 2));
  for (uint32_t r = 0; r < 4; ++r) p.Wide(r, r, 40 + r, 1, C(4, 3));  // the top line has offset 3
  // B2: 160B. 1B gives the values 8 (shown as background) and 13, E4 7 and 2;
  // the 4-byte header after the 5-byte one draws in 160B too.
  p.Wide(6, 6, 1, 1, C(7, 1));
  p.Wide(6, 6, 2, 1, C(5, 3));
  p.Wide(6, 6, 3, 1, C(4, 2));
  p.Wide(6, 6, 4, 1, C(5, 3));
  p.Wide(6, 6, 5, 1, C(4, 2));
  p.Wide(6, 6, 16, 128, C(7, 1));  // width 32: 128 positions, 16-143
  // B3: one-byte characters; code 3's glyph is the line's offset, 7 down to 0.
  for (uint32_t k = 0; k < 8; ++k) {
    const uint32_t row = 9 + k, offset = 7 - k;
    p.Wide(row, row, 0, 4, C(1, 3));
    p.Wide(row, row, 4, 4, C(1, 2));
    p.Wide(row, row, 8, 4, C(1, 1));
    if ((offset >> 2) & 3) p.Wide(row, row, 14, 1, C(1, (offset >> 2) & 3));
    if (offset & 3) p.Wide(row, row, 15, 1, C(1, offset & 3));
  }
  // B4: two-byte characters: 1B E4, FF 00, 55 AA from x 40.
  p.Wide(19, 22, 41, 1, C(2, 1));
  p.Wide(19, 22, 42, 1, C(2, 2));
  p.Wide(19, 22, 43, 2, C(2, 3));
  p.Wide(19, 22, 45, 1, C(2, 2));
  p.Wide(19, 22, 46, 1, C(2, 1));
  p.Wide(19, 22, 48, 4, C(2, 3));
  p.Wide(19, 22, 56, 4, C(2, 1));
  p.Wide(19, 22, 60, 4, C(2, 2));
  // B5a: without kangaroo mode the first object shows through zero pixels.
  p.Wide(25, 26, 80, 8, C(3, 3));
  p.Wide(25, 26, 80, 1, C(4, 3));
  p.Wide(25, 26, 83, 1, C(4, 3));
  // The interrupt at the last line of S5 changes the background from row 28.
  p.Fill(28, kHeight - 1, 0x94);
  // B5b: kangaroo mode: zero pixels erase.
  p.Wide(29, 30, 80, 1, C(4, 3));
  p.Wide(29, 30, 83, 1, C(4, 3));
  // B6: A11 holes empty pages 0xA8-0xAF (top half), A12 holes pages 0x98-0x9F
  // (bottom half); no holes without the flags or below 0x8000.
  p.Wide(41, 48, 100, 4, C(5, 3));
  p.Wide(49, 56, 100, 4, C(6, 3));
  p.Wide(65, 80, 100, 4, C(5, 3));
  p.Wide(81, 88, 100, 4, C(7, 3));
  ExpectPicture(p);
}

TEST(DisplayCartridges, Maria320ReadsEachBandInItsMode) {
  ASSERT_TRUE(CartridgeRun::Load(CartridgeRun::Project("maria320")));
  CartridgeRun::Run(3);

  const uint8_t bg = 0x0E;
  Picture p(bg);
  // R1, 320A: A5 as bits in P0C2; FF from palette 3 as eight P3C2 pixels.
  const uint8_t a = C(0, 2);
  p.Narrow(0, 1, 0, {a, bg, a, bg, bg, a, bg, a});
  p.Narrow(0, 1, 8, {C(3, 2), C(3, 2), C(3, 2), C(3, 2), C(3, 2), C(3, 2), C(3, 2), C(3, 2)});
  // R2, 320C: C4 gives value 7 (two pixels of P1C2) and 0; 38 gives 8 (two
  // background pixels) and 3 (two of P0C2).
  p.Narrow(4, 5, 0, {C(1, 2), C(1, 2), bg, bg, bg, bg, C(0, 2), C(0, 2)});
  // R3, 320B: palette 2's 1B gives values 8 (transparent), 9, 0A, 0B;
  // palette 0's A5 its bits in P0C2.
  p.Narrow(8, 9, 0, {bg, bg, C(0, 1), C(0, 3), C(0, 3), C(0, 1), C(0, 3), C(0, 3)});
  p.Narrow(8, 9, 8, {a, bg, a, bg, bg, a, bg, a});
  // R4, 320D: 1B gives values 8 and 0D; with palette 4, 18 and 1D.
  p.Narrow(12, 13, 0, {C(0, 1), C(0, 1), C(0, 1), C(0, 3), C(4, 1), C(4, 1), C(4, 1), C(4, 3)});
  // Read mode 1 from the last row of S4 on: rows keep the cleared 0.
  p.Fill(15, kHeight - 1, 0x00);
  ExpectPicture(p);
}

// roms/dmatime.asm: a line's walk has 417 clock units, each byte read 3 from
// the cartridge and 2 from RAM; what does not fit is not drawn, and the DMA
// time comes out of the processor's, which the cartridge counts in bit rows
// 0 and 1. The picture is MARIA's alone; the count follows from the costs.
TEST(DisplayCartridges, DmaTimeDrawsWhatTheWalkHasTimeForAndTheProcessorLosesIt) {
  const uint8_t head = 0x3A, label = 0x86;
  Picture p(BitRows::kBackground);
  // 15 heads of 26 units after a label of 22: 412, all drawn.
  p.Wide(32, 39, 144, 16, label);
  for (uint32_t k = 0; k < 15; ++k) p.Wide(32, 39, 9 * k, 8, head);
  // After a label of 28, head 14's last byte would end at unit 418.
  p.Wide(48, 55, 144, 16, label);
  for (uint32_t k = 0; k < 14; ++k) p.Wide(48, 55, 9 * k, 8, head);
  p.Wide(48, 55, 9 * 14, 6, head);
  // 16 heads of 20 take 416; the 17th header does not fit.
  for (uint32_t k = 0; k < 16; ++k) p.Wide(64, 127, 9 * k, 8, head);

  TestFiles::ScratchDir scratch;
  const struct {
    const char* what;
    const char* entry;  // the database's flags line, or none
    double passes;
  } cases[] = {
      // 242 x 456 - 40042 units of the display's lines, 56 a pass, 4 wraps of 16 more.
      {"as the console", nullptr, (242 * 456 - 40042 - 4 * 16) / 56.0},
      // The whole 242 lines, 7 wraps.
      {"an entry without flag 1", "flags=0", (242 * 456 - 7 * 16) / 56.0},
  };
  for (const auto& c : cases) {
    const std::string database = scratch.File("tavoro.dat");
    std::ofstream(database) << "";
    GameDatabase::SetFileName(database);
    ASSERT_TRUE(CartridgeRun::Load(CartridgeRun::Project("dmatime"))) << c.what;
    if (c.entry) {
      std::ofstream(database) << "[" << Cartridge::Info().digest << "]\n"
                              << "title=TAVORO DMA TIME\ntype=0\npokey=false\ncontroller1=1\n"
                              << "controller2=1\nregion=0\n" << c.entry << "\n";
      ASSERT_TRUE(CartridgeRun::Load(CartridgeRun::Project("dmatime"))) << c.what;
    }
    GameDatabase::SetFileName("./tavoro.dat");
    CartridgeRun::Run(5);
    uint32_t count = 0;
    for (uint32_t r = 0; r < 2; ++r)
      for (uint32_t i = 0; i < 8; ++i) {
        const bool one = CartridgeRun::Pixel(16 * i + 4, 16 * r + 4) == BitRows::kOne;
        count = count << 1 | (one ? 1 : 0);
        p.Wide(16 * r, 16 * r + 7, 8 * i, 4, one ? BitRows::kOne : BitRows::kZero);
      }
    EXPECT_NEAR(count, c.passes, 1.0) << c.what;
    SCOPED_TRACE(c.what);
    ExpectPicture(p);
  }
}

// roms/banksets.asm: MARIA reads the image's second half, the processor its
// first, at the same addresses, and a bank switch changes both halves.
TEST(DisplayCartridges, BanksetsShowMariasHalfOfEveryBank) {
  ASSERT_TRUE(CartridgeRun::Load(CartridgeRun::Project("banksets")));
  ASSERT_TRUE(Cartridge::Info().banksets);
  CartridgeRun::Run(3);
  Picture p(0x00);
  p.Wide(0, 7, 0, 16, 0x96);  // the colour the processor read from its half
  for (uint32_t bank = 0; bank < 8; ++bank)
    for (uint32_t i = 0; i < 8; ++i)
      p.Wide(16 * bank + 16, 16 * bank + 23, 4 * i, 4, (bank >> (7 - i)) & 1 ? 0x0F : 0x04);
  ExpectPicture(p);
}

}  // namespace
