// The frame loop's timing, checked with small programs whose counts follow
// from 262 scanlines (313 in PAL) of 456 clock units and 4 clock units per
// cycle.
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
  void Load(const std::vector<uint8_t>& program, uint32_t flags = 0, uint8_t fill = 0xEA,
            uint8_t tvStandard = 0) {
    std::vector<uint8_t> cart = FlatCartridge(program, fill);
    ASSERT_TRUE(Cartridge::LoadBuffer(cart.data(), uint32_t(cart.size())));
    Cartridge::SetFlags(flags);
    Cartridge::SetTvStandard(tvStandard);
    Tavoro::Reset();
    ASSERT_TRUE(Tavoro::IsActive());
  }
  void Frame() { Tavoro::ExecuteFrame(input); }
  // Passes of a loop counting in X (low) and Y (high), in one whole frame, the third.
  uint32_t PassesInAFrame() {
    Frame();
    Frame();
    const Cpu6502::Registers before = Cpu6502::GetRegisters();
    Frame();
    const Cpu6502::Registers after = Cpu6502::GetRegisters();
    return uint32_t((after.y << 8 | after.x) - (before.y << 8 | before.x)) & 0xFFFF;
  }
  // The machine as a frame leaves it: RAM, registers, clock.
  struct Machine {
    std::vector<uint8_t> ram;
    Cpu6502::Registers registers;
    uint32_t cycles;
  };
  Machine Now() const { return {std::vector<uint8_t>(ram, ram + 0x4000), Cpu6502::GetRegisters(), Tavoro::Cycles()}; }
  static void ExpectSame(const Machine& a, const Machine& b) {
    EXPECT_EQ(a.ram, b.ram);
    EXPECT_EQ(a.registers.pc, b.registers.pc);
    EXPECT_EQ(a.registers.a, b.registers.a);
    EXPECT_EQ(a.registers.x, b.registers.x);
    EXPECT_EQ(a.registers.y, b.registers.y);
    EXPECT_EQ(a.registers.p, b.registers.p);
    EXPECT_EQ(a.registers.s, b.registers.s);
    EXPECT_EQ(a.cycles, b.cycles);
  }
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

TEST_F(TavoroTest, EveryResetChoosesTheStandardFromTheCartridgeRecord) {
  // Header byte 57 is 1 for PAL; the game database's value replaces the
  // header's before the reset, and any value but 1 is NTSC.
  std::vector<uint8_t> pal = FlatCartridge(kWsyncLoop);
  pal[57] = 1;
  ASSERT_TRUE(Cartridge::LoadBuffer(pal.data(), uint32_t(pal.size())));
  Tavoro::Reset();
  const Tavoro::VideoStandard& s = Tavoro::Standard();
  EXPECT_STREQ(s.name, "PAL");
  EXPECT_EQ(s.scanlines, 313);
  EXPECT_EQ(s.frequency, 50);
  EXPECT_EQ(s.displayArea.top, 16u);
  EXPECT_EQ(s.displayArea.bottom, 308u);
  EXPECT_EQ(s.blankStart, 309);
  EXPECT_EQ(s.tiaSamples, 626u);
  EXPECT_EQ(s.pokeySamples, 626u);
  EXPECT_EQ(s.frequency * s.tiaSamples, 31300u);
  EXPECT_EQ(s.visibleArea.right + 1 - s.visibleArea.left, 320u);
  EXPECT_GT(s.visibleArea.bottom + 1 - s.visibleArea.top, 240u);  // taller than the screen
  EXPECT_LT(s.visibleArea.bottom, s.displayArea.bottom);
  for (uint8_t tv : {0, 2, 0xFF}) {
    Cartridge::SetTvStandard(tv);
    Tavoro::Reset();
    EXPECT_EQ(&Tavoro::Standard(), &Tavoro::Ntsc()) << int(tv);
  }
  Cartridge::SetTvStandard(1);
  Tavoro::Reset();
  EXPECT_EQ(&Tavoro::Standard(), &Tavoro::Pal());
  Cartridge::SetTvStandard(0);
  Tavoro::Reset();
}

TEST_F(TavoroTest, MstatAndTheLineCountFollowTheStandard) {
  // STA WSYNC; loop: LDA MSTAT; STA (ptr),Y; ptr += 1; STA WSYNC; JMP loop.
  // Entry k is scanline 2 + k of frame 1, and of frame 2 from entry
  // scanlines - 1 on.
  const std::vector<uint8_t> program = {
      0xA9, 0x00, 0x85, 0x80,  // C000 LDA #0;   STA $80
      0xA9, 0x19, 0x85, 0x81,  // C004 LDA #$19; STA $81: the table at 0x1900
      0xA0, 0x00,              // C008 LDY #0
      0x85, 0x24,              // C00A STA WSYNC
      0xA5, 0x28,              // C00C LDA MSTAT
      0x91, 0x80,              // C00E STA ($80),Y
      0xE6, 0x80,              // C010 INC $80
      0xD0, 0x02,              // C012 BNE $C016
      0xE6, 0x81,              // C014 INC $81
      0x85, 0x24,              // C016 STA WSYNC
      0x4C, 0x0C, 0xC0,        // C018 JMP $C00C
  };
  const struct {
    uint8_t tvStandard;
    uint32_t scanlines, blankStart;
  } cases[] = {{0, 262, 258}, {1, 313, 309}};
  for (const auto& c : cases) {
    Load(program, 0, 0xEA, c.tvStandard);
    Frame();
    auto pointer = [&] { return uint32_t(ram[0x81] << 8 | ram[0x80]) - kTable; };
    EXPECT_EQ(pointer(), c.scanlines - 1) << c.scanlines;  // lines 2..scanlines
    Frame();
    EXPECT_EQ(pointer(), 2 * c.scanlines - 1) << c.scanlines;
    auto mstat = [&](uint32_t frame, uint32_t line) {
      return ram[kTable + (frame - 1) * c.scanlines + line - 2];
    };
    // Lines 1..15 of the first frame read 0: memory was cleared.
    for (uint32_t line = 2; line <= c.scanlines; ++line)
      ASSERT_EQ(mstat(1, line), line >= c.blankStart ? 0x80 : 0x00) << c.scanlines << " line " << line;
    for (uint32_t line = 1; line <= c.scanlines; ++line)
      ASSERT_EQ(mstat(2, line), line < 16 || line >= c.blankStart ? 0x80 : 0x00)
          << c.scanlines << " line " << line;
  }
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

// Waits on a RAM cell the display-list interrupt counts up and on MSTAT, with
// the RIOT timer running through them and running out inside the last, then
// counts in a loop: where each wait ends shows in the count to the cycle.
// `indexed` reads through abs,X with X = 0, which takes the same 4 cycles as
// abs and the same value, so the two programs run alike on the console.
std::vector<uint8_t> WaitingProgram(bool indexed) {
  const uint8_t load = indexed ? 0xBD : 0xAD;  // LDA abs,X : LDA abs
  std::vector<uint8_t> program = {
      0xA9, 0x8F, 0x8D, 0x00, 0x1A,  // C000 DLL entry: interrupt, 16 lines,
      0xA9, 0x1A, 0x8D, 0x01, 0x1A,  //      an empty list at 0x1A10
      0xA9, 0x10, 0x8D, 0x02, 0x1A,
      0xA9, 0x1A, 0x85, 0x2C,        // C00F DPPH
      0xA9, 0x00, 0x85, 0x30,        // C013 DPPL
      0xA9, 0x40, 0x85, 0x3C,        // C017 CTRL: DMA on
      0xA2, 0x00,                    // C01B LDX #0
      0xA9, 0x64, 0x8D, 0x97, 0x02,  // C01D T1024T 100: beyond the waits
      load, 0x80, 0x00,              // C022 LDA $0080: the interrupts so far
      0xC9, 0x03, 0xD0, 0xF9,        // C025 CMP #3; BNE C022
      0xAD, 0x84, 0x02,              // C029 LDA INTIM
      0x8D, 0x00, 0x18,              // C02C STA $1800
      load, 0x28, 0x00,              // C02F LDA MSTAT
      0x10, 0xFB,                    // C032 BPL C02F: to the vertical blank
      0xAD, 0x84, 0x02,              // C034 LDA INTIM
      0x8D, 0x01, 0x18,              // C037 STA $1801
      0xA9, 0x0A, 0x8D, 0x95, 0x02,  // C03A TIM8T 10: runs out in the next wait
      load, 0x80, 0x00,              // C03F LDA $0080
      0xC9, 0x04, 0xD0, 0xF9,        // C042 CMP #4; BNE C03F
      0xAD, 0x85, 0x02,              // C046 LDA TIMINT
      0x8D, 0x02, 0x18,              // C049 STA $1802
      0xEE, 0x03, 0x18,              // C04C INC $1803
      0x4C, 0x4C, 0xC0,              // C04F JMP C04C
  };
  program.resize(0x100, 0xEA);
  program.insert(program.end(), {0xE6, 0x80, 0x40});  // C100 INC $80; RTI
  program.resize(0x3FFA, 0xEA);
  program.insert(program.end(), {0x00, 0xC1});  // NMI vector 0xC100
  return program;
}

TEST_F(TavoroTest, WaitLoopsKeepTheirTimingToTheCycle) {
  // The plain reads make wait loops the frame loop counts passes of instead
  // of running them; the indexed ones are run instruction by instruction.
  // Both must leave the machine alike after every frame.
  std::vector<std::vector<uint32_t>> seen[2];
  for (const bool indexed : {false, true}) {
    Load(WaitingProgram(indexed));
    for (int f = 0; f < 6; ++f) {
      Frame();
      const Cpu6502::Registers r = Cpu6502::GetRegisters();
      seen[indexed].push_back({ram[0x1800], ram[0x1801], ram[0x1802], ram[0x1803],
                               ram[MemoryMap::INTIM], ram[MemoryMap::TIMINT], ram[0x80], r.a,
                               r.x, r.y, r.p, r.s, r.pc, Tavoro::Cycles()});
    }
  }
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_NE(seen[0].back()[3], 0u);  // the count ran
  EXPECT_NE(seen[0].back()[2], 0u);  // the last wait saw the timer run out
}

// A program that turns DMA on over a DLL at 0xD000 of sixteen 16-line zones,
// each with the list at 0xD100: two four-byte headers of width 31, all read
// from the cartridge: 2 x (4 x 3 + 31 x 3) = 210 clock units of walk a line.
// The loop follows at 0xC00C; X and Y count its passes.
std::vector<uint8_t> DmaProgram(const std::vector<uint8_t>& loop) {
  std::vector<uint8_t> program = {
      0xA9, 0xD0, 0x85, 0x2C,  // C000 LDA #$D0; STA DPPH
      0xA9, 0x00, 0x85, 0x30,  // C004 LDA #$00; STA DPPL
      0xA9, 0x40, 0x85, 0x3C,  // C008 LDA #$40; STA CTRL: DMA on
  };
  program.insert(program.end(), {0xA2, 0x00, 0xA0, 0x00});  // C00C LDX #0; LDY #0
  program.insert(program.end(), loop.begin(), loop.end());
  program.resize(0x1000, 0xEA);
  for (int zone = 0; zone < 16; ++zone) program.insert(program.end(), {0x0F, 0xD1, 0x00});
  program.resize(0x1100, 0xEA);
  program.insert(program.end(), {0x00, 0x01, 0xE0, 0x00, 0x00, 0x01, 0xE0, 0x00, 0x00, 0x00});
  return program;
}

TEST_F(TavoroTest, MariasDmaTimeComesOutOfTheProcessorsLine) {
  // loop: INX; BNE loop; INY; JMP loop: 256 passes take 255 x 5 + 9 cycles,
  // 5136 clock units. Per frame the DMA takes 12 + 14 + 210 + 9 on line 16,
  // 12 + 210 + 23 on the 15 zone ends (31, 47, ..., 255), 12 + 210 + 9 on
  // the other 226 lines to 257, and 12 + 9 on line 258: 56147 of the
  // frame's 262 x 456 = 119472 units.
  const std::vector<uint8_t> loop = {0xE8, 0xD0, 0xFD, 0xC8, 0x4C, 0x10, 0xC0};
  const struct {
    uint32_t flags;
    double passes;
  } cases[] = {{Cartridge::FlagCycleStealing, (119472 - 56147) * 256 / 5136.0},
               {0, 119472 * 256 / 5136.0}};
  for (const auto& c : cases) {
    Load(DmaProgram(loop), c.flags);
    EXPECT_NEAR(PassesInAFrame(), c.passes, 1.0) << c.flags;
  }
}

TEST_F(TavoroTest, AWsyncHaltBeforeTheDmaPointHidesTheDma) {
  // loop: STA WSYNC; INX; BNE loop; INY; JMP loop. After each halt INX and
  // BNE end at unit 20 and the next STA WSYNC halts again before the DMA
  // point; the line's DMA (at most 259 units) ends within the halt, so the
  // next line starts at 0 again: one pass per line, 262 a frame.
  const std::vector<uint8_t> loop = {0x85, 0x24, 0xE8, 0xD0, 0xFB, 0xC8, 0x4C, 0x10, 0xC0};
  for (uint32_t flags : {uint32_t(Cartridge::FlagCycleStealing), 0u}) {
    Load(DmaProgram(loop), flags);
    EXPECT_EQ(PassesInAFrame(), 262u) << flags;
  }
}

// The timer steps after every instruction, also where the frame loop runs
// many plain instructions to a call. TIM1T = 10 and its own STA's 4 cycles
// leave 6; the third INX reaches 0 and expires it (INTIM 0, then one count a
// cycle: -1, -3); LDA TIMINT and STA take it to -11, which LDA INTIM reads as
// 0xF5. Had the five INX been counted as one step of 10, the expiry would
// have come with -4 and INTIM would read 0xF9.
// The plain frame runs plain instructions many to a call and steps through
// stretches of register accesses; a watched frame runs every instruction on
// its own. A program that mixes the two, polls the timer and restarts it
// with a new count each pass leaves the same machine either way.
TEST_F(TavoroTest, RunsOfPlainInstructionsLeaveWhatSteppingLeaves) {
  const std::vector<uint8_t> program = {
      0xA2, 0x00,        // C000 LDX #0
      0x8E, 0x95, 0x02,  // C002 STX TIM8T
      0xEE, 0x00, 0x18,  // C005 INC $1800
      0xAD, 0x00, 0x18,  // C008 LDA $1800
      0x69, 0x03,        // C00B ADC #3
      0x2C, 0x85, 0x02,  // C00D BIT TIMINT
      0x10, 0xFB,        // C010 BPL C00D
      0xAD, 0x84, 0x02,  // C012 LDA INTIM
      0x9D, 0x00, 0x19,  // C015 STA $1900,X
      0xE8,              // C018 INX
      0x4C, 0x02, 0xC0,  // C019 JMP C002
  };
  const Tavoro::Watcher none = {};
  Load(program);
  Frame();
  Frame();
  const Machine plain = Now();
  Load(program);
  Tavoro::ExecuteWatchedFrame(input, none);
  Tavoro::ExecuteWatchedFrame(input, none);
  ExpectSame(Now(), plain);
  EXPECT_GT(plain.registers.x, 20);  // many passes, many timer counts
}

TEST_F(TavoroTest, TheTimerRunsOutWithinARunOfPlainInstructions) {
  Load({0xA9, 0x0A,              // LDA #10
        0x8D, 0x94, 0x02,        // STA TIM1T
        0xE8, 0xE8, 0xE8, 0xE8, 0xE8,  // INX x 5
        0xAD, 0x85, 0x02,        // LDA TIMINT
        0x8D, 0x01, 0x18,        // STA $1801
        0xAD, 0x84, 0x02,        // LDA INTIM
        0x8D, 0x00, 0x18,        // STA $1800
        0x4C, 0x16, 0xC0});      // JMP *
  Frame();
  EXPECT_EQ(ram[kCounter], 0xF5);
  EXPECT_EQ(ram[kCounter + 1] & 0x80, 0x80);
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

namespace {

// What a watcher heard in one frame.
struct Heard {
  uint32_t instructions = 0, lines = 0, interrupts = 0, wsyncs = 0, charged = 0;
  uint16_t firstLine = 0;
  uint32_t firstCycles = 0;
};
Tavoro::Watcher Listener(Heard& heard) {
  return {&heard,
          [](void* c, uint16_t line, uint32_t cycles) {
            Heard& h = *static_cast<Heard*>(c);
            if (h.instructions++ == 0) {
              h.firstLine = line;
              h.firstCycles = cycles;
            }
          },
          [](void* c, uint16_t, const Maria::Line&, uint32_t charged) {
            static_cast<Heard*>(c)->lines++;
            static_cast<Heard*>(c)->charged += charged;
          },
          [](void* c, uint16_t, uint32_t) { static_cast<Heard*>(c)->interrupts++; },
          [](void* c, uint16_t, uint32_t) { static_cast<Heard*>(c)->wsyncs++; }};
}

// A watched frame is the plain frame told as it runs: the same machine
// afterwards, every instruction and every line heard.
TEST_F(TavoroTest, AWatchedFrameRunsExactlyThePlainOne) {
  Load(kWsyncLoop);
  Frame();
  Frame();
  const Machine plain = Now();

  Load(kWsyncLoop);
  Heard first, second;
  Tavoro::ExecuteWatchedFrame(input, Listener(first));
  Tavoro::ExecuteWatchedFrame(input, Listener(second));
  ExpectSame(Now(), plain);
  // The reset leaves the processor at clock unit 6 of line 1. LDX and STX
  // WSYNC end line 1; line 2 runs INX, STX, STA WSYNC, and every later line
  // the JMP before them too: one halt a line.
  EXPECT_EQ(first.firstLine, 1);
  EXPECT_EQ(first.firstCycles, 6u);
  EXPECT_EQ(first.instructions, 2u + 3u + 260u * 4u);
  EXPECT_EQ(first.wsyncs, 262u);
  EXPECT_EQ(second.instructions, 262u * 4u);
  EXPECT_EQ(first.lines, 262u);
  EXPECT_EQ(first.interrupts, 0u);
  EXPECT_EQ(first.charged, 0u);  // DMA stays off
}

}  // namespace
