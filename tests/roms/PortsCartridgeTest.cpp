// The ports cartridge (roms/ports.asm): a WSYNC raster, the RIOT timer's
// expiry line and INTIM, and every input bit, as its source lays them out.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Cartridge.h"
#include "CartridgeRun.h"
#include "GameDatabase.h"
#include "TestFiles.h"

namespace {

using CartridgeRun::Pixel;
using CI = ConsoleInput::Index;

constexpr uint8_t kOne = 0x0F, kZero = 0x04;  // block colours for bit 1 and bit 0
constexpr uint8_t kIntim = 99;                // 6396 cycles left / 64, one instruction after TIM64T
constexpr uint32_t kBlockRows[2] = {48, 55};

// The background of every row outside the blocks. The timer runs out on
// scanline 121 as MARIA's DMA takes its cycles from the processor, or on
// scanline 114 when a database entry gives the processor the whole line
// (below).
uint8_t Background(uint32_t y, uint32_t firstExpiredRow) {
  if (y < 32) return static_cast<uint8_t>(0x30 + y);  // raster entry per line
  return y < firstExpiredRow ? 0x00 : 0xC8;
}

void ExpectBackground(uint32_t firstExpiredRow) {
  for (uint32_t y = 0; y < CartridgeRun::kHeight; ++y) {
    const bool blockRow = y >= kBlockRows[0] && y <= kBlockRows[1];
    for (uint32_t x = 0; x < CartridgeRun::kWidth; ++x) {
      if (blockRow && x % 16 < 8) continue;  // the blocks
      ASSERT_EQ(Pixel(x, y), Background(y, firstExpiredRow)) << "row " << y << " column " << x;
    }
  }
}

class PortsCartridge : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CartridgeRun::Load(CartridgeRun::Project("ports"))); }

  // blocks: 19 characters '1' or '0', the bits of blocks 0-18.
  void ExpectBlocks(const std::string& blocks, const std::string& label) {
    for (uint32_t y = kBlockRows[0]; y <= kBlockRows[1]; ++y) {
      for (uint32_t i = 0; i < 19; ++i)
        for (uint32_t x = 16 * i; x < 16 * i + 8; ++x)
          ASSERT_EQ(Pixel(x, y), blocks[i] == '1' ? kOne : kZero)
              << label << ": block " << i << " row " << y << " column " << x;
      for (uint32_t x = 304; x < 312; ++x) ASSERT_EQ(Pixel(x, y), kIntim) << "timer block, column " << x;
    }
  }
};

// MARIA's DMA comes out of the processor's time: 12 + 9 clock units on lines
// with an empty list (12 + 23 on a zone's last line, which fetches the next
// DLL entry) and 12 + 20 x (8 + 3) + 9 = 241 on the lines of blocks
// (scanlines 73-79; 255 on 80, the zone's last), the list in RAM and the
// graphics in the cartridge. TIM64T is written at unit 28 + 21 of scanline
// 58 (after that line's DMA); its 6400 cycles, 25600 units of instructions,
// are 407 units on line 58, 13 x 435 + 421 on lines 59-72, 7 x 215 + 201 on
// 73-80, 2 x (15 x 435 + 421) on 81-112 and 8 x 435 on 113-120: 25561, so
// the last 39 fall on scanline 121 near unit 60, and row 96 (scanline 122)
// is the first in 0xC8.
TEST_F(PortsCartridge, RasterAndTimerSetTheBackgroundLineByLine) {
  CartridgeRun::Run(3);
  ExpectBackground(96);
}

// A database entry without flag 1 gives the processor every line whole: the
// timer runs out 25600 units after unit 28 of scanline 58, on scanline 114
// near unit 92, and row 89 is the first in 0xC8.
TEST_F(PortsCartridge, AnEntryWithoutCycleStealingKeepsTheWholeLine) {
  TestFiles::ScratchDir scratch;
  const std::string database = scratch.File("tavoro.dat");
  std::ofstream(database) << "[" << Cartridge::Info().digest << "]\n"
                          << "title=TAVORO PORTS\ntype=0\npokey=false\ncontroller1=1\n"
                          << "controller2=1\nregion=0\nflags=0\n";
  GameDatabase::SetFileName(database);
  const bool loaded = CartridgeRun::Load(CartridgeRun::Project("ports"));
  GameDatabase::SetFileName("./tavoro.dat");
  ASSERT_TRUE(loaded);
  ASSERT_EQ(Cartridge::Info().flags, 0u);
  CartridgeRun::Run(3);
  ExpectBackground(89);
}

TEST_F(PortsCartridge, EachInputDrivesItsBit) {
  struct Case {
    const char* label;
    std::initializer_list<CI> held;
    const char* blocks;  // SWCHA 7..0, SWCHB 7 6 3 1 0, INPT0-3, INPT4, INPT5
  } cases[] = {
      {"nothing held", {}, "11111111"
                           "11111"
                           "0000"
                           "11"},
      {"J1 UP and J2 DOWN", {CI::J1Up, CI::J2Down}, "11101101"
                                                    "11111"
                                                    "0000"
                                                    "11"},
      {"player 1 right, left, down", {CI::J1Right, CI::J1Left, CI::J1Down}, "00011111"
                                                                             "11111"
                                                                             "0000"
                                                                             "11"},
      {"player 2 right, left, up", {CI::J2Right, CI::J2Left, CI::J2Up}, "11110010"
                                                                         "11111"
                                                                         "0000"
                                                                         "11"},
      {"J1 FIRE1", {CI::J1Fire1}, "11111111"
                                  "11111"
                                  "1000"
                                  "01"},
      {"J1 FIRE2", {CI::J1Fire2}, "11111111"
                                  "11111"
                                  "0100"
                                  "01"},
      {"J2 FIRE1", {CI::J2Fire1}, "11111111"
                                  "11111"
                                  "0010"
                                  "10"},
      {"J2 FIRE2", {CI::J2Fire2}, "11111111"
                                  "11111"
                                  "0001"
                                  "10"},
      {"difficulty switches", {CI::RightDifficulty, CI::LeftDifficulty}, "11111111"
                                                                          "00111"
                                                                          "0000"
                                                                          "11"},
      {"pause, select, reset", {CI::Pause, CI::Select, CI::Reset}, "11111111"
                                                                    "11000"
                                                                    "0000"
                                                                    "11"},
  };
  for (const Case& c : cases) {
    uint8_t input[ConsoleInput::Count] = {};
    for (CI i : c.held) input[i] = 1;
    CartridgeRun::Run(2, input);
    ExpectBlocks(c.blocks, c.label);
  }
}

}  // namespace
