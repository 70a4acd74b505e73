// The frame loop's timing, checked with small programs whose counts follow
// from 262 scanlines of 456 clock units and 4 clock units per cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Cartridge.h"
#include "ConsoleInput.h"
#include "Cpu6502.h"
#include "MemoryMap.h"
#include "Tavoro.h"
#include "TestCartridge.h"

namespace {

constexpr uint16_t kCounter = 0x1800;
constexpr uint16_t kTable = 0x1900;

// A 16 KB flat cartridge with a header (type 0, no POKEY), the program at
// 0xC000 and the reset vector pointing at it.
std::vector<uint8_t> FlatCartridge(const std::vector<uint8_t>& program, uint8_t fill = 0xEA) {
  std::vector<uint8_t> image(0x4000, fill);
  std::copy(program.begin(), program.end(), image.begin());
  image[0x3FFC] = 0x00;  // reset vector 0xC000
  image[0x3FFD] = 0xC0;
  return TestCartridge::WithHeader(image);
}

class TavoroTest : public ::testing::Test {
 protected:
  void Load(const std::vector<uint8_t>& program, uint32_t flags = 0, uint8_t fill = 0xEA) {
    std::vector<uint8_t> cart = FlatCartridge(program, fill);
    ASSERT_TRUE(Cartridge::LoadBuffer(cart.data(), uint32_t(cart.size())));
    Cartridge::SetFlags(flags);
    Tavoro::Reset();
    ASSERT_TRUE(Tavoro::IsActive());
  }
  void Frame() { Tavoro::ExecuteFrame(input); }
  uint8_t* ram = MemoryMap::Ram();
  uint8_t input[ConsoleInput::Count] = {};
};

// LDX #0; STX WSYNC; loop: INX; STX counter; STA WSYNC; JMP loop.
// The first halt ends scanline 1; every later line runs one pass of the loop.
const std::vector<uint8_t> kWsyncLoop = {
    0xA2, 0x00,        // C000 LDX #0
    0x86, 0x24,        // C002 STX WSYNC
    0xE8,              // C004 INX
    0x8E, 0x00, 0x18,  // C005 STX $1800
    0x85, 0x24,        // C008 STA WSYNC
    0x4C, 0x04, 0xC0,  // C00A JMP $C004
};

TEST_F(TavoroTest, ResetStartsAtTheVectorWithSixClockUnits) {
  Load(kWsyncLoop);
  EXPECT_EQ(Tavoro::Cycles(), 6u);
  EXPECT_EQ(Cpu6502::GetRegisters().pc, 0xC000);
  EXPECT_EQ(Cpu6502::GetRegisters().p, 0x26);
  EXPECT_FALSE(Tavoro::IsPaused());
  const Tavoro::VideoStandard& s = Tavoro::Standard();
  EXPECT_EQ(s.scanlines, 262);
  EXPECT_EQ(s.displayArea.top, 16u);
  EXPECT_EQ(s.displayArea.bottom, 258u);
  EXPECT_EQ(s.visibleArea.top, 26u);
  EXPECT_EQ(s.visibleArea.bottom, 248u);
  EXPECT_EQ(s.frequency * s.tiaSamples, 31440u);
}

TEST_F(TavoroTest, WsyncEndsTheScanline) {
  Load(kWsyncLoop);
  Frame();
  EXPECT_EQ(ram[kCounter], 261 % 256);  // scanlines 2..262
  EXPECT_EQ(ram[MemoryMap::WSYNC], 0);
  Frame();
  EXPECT_EQ(ram[kCounter], (261 + 262) % 256);
}

TEST_F(TavoroTest, WsyncKeepsLineFlagRunsTheFullLine) {
  // Without the halt the loop is INX 2 + STX 4 + STA 3 + JMP 3 = 12 cycles, 48
  // clock units, starting at unit 26; the frame runs instructions that begin
  // before 262 x 456 = 119472: (119472 - 26) / 48 -> 2489 passes.
  Load(kWsyncLoop, Cartridge::FlagWsyncKeepsLine);
  Frame();
  EXPECT_EQ(ram[kCounter], 2489 % 256);
  EXPECT_EQ(ram[MemoryMap::WSYNC], 1);  // never consumed
}

TEST_F(TavoroTest, WsyncIgnoredFlagNeverSetsTheCell) {
  Load(kWsyncLoop, Cartridge::FlagWsyncIgnored);
  Frame();
  EXPECT_EQ(ram[kCounter], 2489 % 256);
  EXPECT_EQ(ram[MemoryMap::WSYNC], 0);
}

TEST_F(TavoroTest, CyclesCarryIntoTheNextLine) {
  // NOP (2 cycles) forever from unit 6: 8-unit steps never land on 456
  // exactly, so the excess carries; over a frame the stream is continuous:
  // (119472 - 6) / 8 rounded up -> 14934 NOPs, ending at 6 + 8 x 14934.
  Load({0xEA});
  Frame();
  EXPECT_EQ(Tavoro::Cycles(), (6 + 8 * 14934) - 261 * 456);
}

TEST_F(TavoroTest, MstatShowsVerticalBlankFromLine258ToLine15) {
  // LDX #0; STA WSYNC; loop: LDA MSTAT; STA table,X; INX; STA WSYNC; JMP loop.
  // Table entry k of frame 1 is scanline 2 + k (mod 256).
  Load({0xA2, 0x00, 0x85, 0x24,
        0xA5, 0x28,        // C004 LDA MSTAT
        0x9D, 0x00, 0x19,  // C006 STA $1900,X
        0xE8,              // C009 INX
        0x85, 0x24,        // C00A STA WSYNC
        0x4C, 0x04, 0xC0});
  Frame();
  // Lines 258..262 wrap onto entries 0..4; lines 7..257 are 0 (memory was
  // cleared, so lines 1..15 of the first frame read 0 too).
  for (int k = 0; k < 5; ++k) EXPECT_EQ(ram[kTable + k], 0x80) << k;
  for (int k = 5; k < 256; ++k) EXPECT_EQ(ram[kTable + k], 0x00) << k;
  Frame();
  // X was 261 % 256 = 5: frame 2's line n lands at entry (n + 4) % 256.
  EXPECT_EQ(ram[kTable + 5], 0x00);   // line 257
  EXPECT_EQ(ram[kTable + 6], 0x80);   // line 258, first instruction
  EXPECT_EQ(ram[kTable + 19], 0x80);  // line 15
  EXPECT_EQ(ram[kTable + 20], 0x00);  // line 16
}

TEST_F(TavoroTest, TheFrameLoopRaisesTheDisplayListInterrupt) {
  // A DLL at 0x1A00 whose first entry (16 lines) asks for the interrupt and
  // whose later entries (zeros) do not: one interrupt per frame, on line 16.
  std::vector<uint8_t> program = {
      0xA9, 0x8F, 0x8D, 0x00, 0x1A,  // LDA #$8F; STA $1A00
      0xA9, 0x1A, 0x8D, 0x01, 0x1A,  // LDA #$1A; STA $1A01
      0xA9, 0x10, 0x8D, 0x02, 0x1A,  // LDA #$10; STA $1A02: list at 0x1A10, empty
      0xA9, 0x1A, 0x85, 0x2C,        // LDA #$1A; STA DPPH
      0xA9, 0x00, 0x85, 0x30,        // LDA #$00; STA DPPL
      0xA9, 0x40, 0x85, 0x3C,        // LDA #$40; STA CTRL: DMA on
      0x4C, 0x1B, 0xC0,              // C01B JMP $C01B
  };
  program.resize(0x100, 0xEA);
  program.insert(program.end(), {0xEE, 0x00, 0x18, 0x40});  // C100 INC $1800; RTI
  program.resize(0x3FFA, 0xEA);
  program.insert(program.end(), {0x00, 0xC1});  // NMI vector 0xC100
  Load(program);
  const uint8_t stack = Cpu6502::GetRegisters().s;
  for (int f = 0; f < 3; ++f) Frame();
  EXPECT_EQ(ram[kCounter], 3);
  EXPECT_EQ(Cpu6502::GetRegisters().s, stack);  // every interrupt returned
}

TEST_F(TavoroTest, UndefinedOpcodesCannotFreezeTheFrame) {
  Load({}, 0, 0x02);  // every byte an undefined opcode: 0 cycles each
  const uint16_t before = Cpu6502::GetRegisters().pc;
  Frame();
  Frame();
  EXPECT_NE(Cpu6502::GetRegisters().pc, before);
}

TEST_F(TavoroTest, ResetWithoutCartridgeChangesNothing) {
  Load(kWsyncLoop);
  Frame();
  Cartridge::Release();
  Tavoro::SetPaused(true);
  Tavoro::Reset();
  EXPECT_TRUE(Tavoro::IsActive());
  EXPECT_TRUE(Tavoro::IsPaused());
  EXPECT_EQ(ram[kCounter], 261 % 256);
  Tavoro::SetPaused(false);
}

TEST_F(TavoroTest, CartridgeThatStoresNothingStartsAtZero) {
  std::vector<uint8_t> cart = FlatCartridge(kWsyncLoop);
  ASSERT_TRUE(Cartridge::LoadBuffer(cart.data(), uint32_t(cart.size())));
  Cartridge::SetType(7);
  Tavoro::Reset();
  EXPECT_EQ(Cpu6502::GetRegisters().pc, 0x0000);
  Frame();  // runs whatever RAM holds (BRK at 0) without hanging
  Cartridge::SetType(Cartridge::Flat);
}

}  // namespace
