// The processor's edge cases: on the plain RAM where only the instruction set
// matters, on the console's bus where the bus does.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "Cpu6502.h"
#include "MemoryMap.h"

namespace {

using Cpu6502::FLAG_B;
using Cpu6502::FLAG_C;
using Cpu6502::FLAG_D;
using Cpu6502::FLAG_I;
using Cpu6502::FLAG_N;
using Cpu6502::FLAG_U;
using Cpu6502::FLAG_V;
using Cpu6502::FLAG_Z;

constexpr uint16_t kOrigin = 0x0200;

void Store(uint8_t* ram, uint16_t at, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) ram[at++] = b;
}

class Cpu6502Ram : public ::testing::Test {
 protected:
  void Load(std::initializer_list<uint8_t> bytes, uint16_t at = kOrigin) { Store(ram.data(), at, bytes); }
  uint32_t Step() { return Cpu6502::ExecuteInstruction(regs, ram.data()); }
  uint8_t Stack(int above) const { return ram[0x0100 + ((regs.s + above) & 0xFF)]; }

  std::vector<uint8_t> ram = std::vector<uint8_t>(65536);
  Cpu6502::Registers regs{0, 0, 0, FLAG_U, 0xFD, kOrigin};
};

// A run goes on to its budget, or up to an undefined opcode, left unrun.
TEST_F(Cpu6502Ram, ARunStopsAtItsBudgetOrBeforeAnUndefinedOpcode) {
  Load({0xE8, 0xE8, 0xE8, 0x02});  // INX x 3, JAM
  EXPECT_EQ(Cpu6502::ExecuteInstructions(regs, ram.data(), 3), 4u);
  EXPECT_EQ(regs.x, 2);
  EXPECT_EQ(Cpu6502::ExecuteInstructions(regs, ram.data(), 100), 2u);
  EXPECT_EQ(regs.x, 3);
  EXPECT_EQ(regs.pc, kOrigin + 3);
  EXPECT_EQ(Cpu6502::ExecuteInstructions(regs, ram.data(), 100), 0u);
  EXPECT_EQ(regs.pc, kOrigin + 3);
}

TEST_F(Cpu6502Ram, PointersAtTheEndOfAPageTakeTheNextAddress) {
  // Decoys where a pointer wrapping within its page would look.
  ram[0x00FF] = 0x34, ram[0x0100] = 0x12, ram[0x0000] = 0x56;
  ram[0x1234] = 0xAB, ram[0x1235] = 0xBC, ram[0x5634] = 0xEE, ram[0x5635] = 0xEE;

  Load({0xA1, 0xFF});  // LDA (0xFF,X), X = 0
  Step();
  EXPECT_EQ(regs.a, 0xAB);

  regs.pc = kOrigin, regs.y = 1;
  Load({0xB1, 0xFF});  // LDA (0xFF),Y
  Step();
  EXPECT_EQ(regs.a, 0xBC);

  // (zp,X) wraps the sum within page 0: 0xF0 + 0x20 is 0x10.
  ram[0x0010] = 0x35, ram[0x0011] = 0x12;
  regs.pc = kOrigin, regs.x = 0x20;
  Load({0xA1, 0xF0});
  Step();
  EXPECT_EQ(regs.a, 0xBC);

  ram[0x12FF] = 0x00, ram[0x1300] = 0x40, ram[0x1200] = 0x50;
  regs.pc = kOrigin;
  Load({0x6C, 0xFF, 0x12});  // JMP (0x12FF)
  EXPECT_EQ(Step(), 5u);
  EXPECT_EQ(regs.pc, 0x4000);
}

TEST_F(Cpu6502Ram, CyclesOfPageCrossingsAndBranches) {
  struct Case {
    const char* what;
    uint16_t at;
    std::initializer_list<uint8_t> code;
    uint8_t x, y, p;
    uint32_t cycles;
    uint16_t pc;
  };
  const Case cases[] = {
      {"LDA abs,X crossing", kOrigin, {0xBD, 0xF0, 0x12}, 0x20, 0, 0, 5, 0x0203},
      {"LDA abs,X within", kOrigin, {0xBD, 0xF0, 0x12}, 0x0F, 0, 0, 4, 0x0203},
      {"STA abs,X crossing", kOrigin, {0x9D, 0xF0, 0x12}, 0x20, 0, 0, 5, 0x0203},
      {"STA abs,X within", kOrigin, {0x9D, 0xF0, 0x12}, 0x0F, 0, 0, 5, 0x0203},
      {"LDX abs,Y crossing", kOrigin, {0xBE, 0xF0, 0x12}, 0, 0x10, 0, 5, 0x0203},
      {"LDY abs,X crossing", kOrigin, {0xBC, 0xFF, 0x12}, 1, 0, 0, 5, 0x0203},
      {"LDA (zp),Y crossing", kOrigin, {0xB1, 0x40}, 0, 0x20, 0, 6, 0x0202},
      {"LDA (zp),Y within", kOrigin, {0xB1, 0x40}, 0, 0x0F, 0, 5, 0x0202},
      {"STA (zp),Y within", kOrigin, {0x91, 0x40}, 0, 0x0F, 0, 6, 0x0202},
      {"ASL abs,X within", kOrigin, {0x1E, 0x00, 0x12}, 0, 0, 0, 7, 0x0203},
      {"BNE taken across a page", 0x10FD, {0xD0, 0x10}, 0, 0, 0, 4, 0x110F},
      {"BNE taken within the page", 0x1000, {0xD0, 0x10}, 0, 0, 0, 3, 0x1012},
      {"BNE not taken", 0x10FD, {0xD0, 0x10}, 0, 0, FLAG_Z, 2, 0x10FF},
      {"BMI taken backwards across a page", 0x1000, {0x30, 0xF0}, 0, 0, FLAG_N, 4, 0x0FF2},
  };
  ram[0x0040] = 0xF0, ram[0x0041] = 0x12;  // (zp) pointer 0x12F0
  for (const Case& c : cases) {
    Load(c.code, c.at);
    regs.pc = c.at, regs.x = c.x, regs.y = c.y, regs.p = FLAG_U | c.p;
    EXPECT_EQ(Step(), c.cycles) << c.what;
    EXPECT_EQ(regs.pc, c.pc) << c.what;
  }
}

TEST_F(Cpu6502Ram, DecimalArithmetic) {
  struct Case {
    const char* what;
    uint8_t opcode, a, m, p;
    uint8_t result, flags;  // flags compared under kChecked
  };
  constexpr uint8_t kChecked = FLAG_C | FLAG_Z;
  const Case cases[] = {
      {"ADC 58+46+1", 0x69, 0x58, 0x46, FLAG_C, 0x05, FLAG_C},
      {"ADC 09+01", 0x69, 0x09, 0x01, 0, 0x10, 0},
      {"ADC 99+01 carries", 0x69, 0x99, 0x01, 0, 0x00, FLAG_C},
      // Z follows the binary sum 0x100, as on the chip.
      {"ADC 80+80", 0x69, 0x80, 0x80, 0, 0x60, FLAG_C | FLAG_Z},
      {"SBC 12-21", 0xE9, 0x12, 0x21, FLAG_C, 0x91, 0},
      {"SBC 46-12", 0xE9, 0x46, 0x12, FLAG_C, 0x34, FLAG_C},
      {"SBC 40-13 with borrow", 0xE9, 0x40, 0x13, 0, 0x26, FLAG_C},
      // Not BCD: the low digit 0xA counts as past 9 and is adjusted.
      {"SBC 1A-00", 0xE9, 0x1A, 0x00, FLAG_C, 0x04, FLAG_C},
  };
  for (const Case& c : cases) {
    regs.pc = kOrigin, regs.a = c.a, regs.p = FLAG_U | FLAG_D | c.p;
    Load({c.opcode, c.m});
    Step();
    EXPECT_EQ(regs.a, c.result) << c.what;
    EXPECT_EQ(regs.p & kChecked, c.flags) << c.what;
  }
}

// The twelve JAMs and the seven unstable opcodes.
TEST_F(Cpu6502Ram, UndefinedOpcodesTakeNoTimeAndSkipOneByte) {
  ram[0x1234] = 0x77;
  for (uint8_t opcode : {0x02, 0x12, 0x22, 0x32, 0x42, 0x52, 0x62, 0x72, 0x92, 0xB2, 0xD2, 0xF2,
                         0x8B, 0xAB, 0x93, 0x9F, 0x9B, 0x9C, 0x9E}) {
    Load({opcode, 0x34, 0x12});
    const Cpu6502::Registers before{0x11, 0x22, 0x33, FLAG_U | FLAG_C, 0xFD, kOrigin};
    regs = before;
    EXPECT_EQ(Step(), 0u) << int(opcode);
    EXPECT_EQ(regs.pc, kOrigin + 1) << int(opcode);
    EXPECT_EQ(regs.a, before.a);
    EXPECT_EQ(regs.x, before.x);
    EXPECT_EQ(regs.y, before.y);
    EXPECT_EQ(regs.p, before.p);
    EXPECT_EQ(regs.s, before.s);
  }
  EXPECT_EQ(ram[0x1234], 0x77);
  EXPECT_EQ(ram[0x01FD], 0);
}

// PHP and BRK push bits 4 and 5 set, an NMI bit 5 only; PLP and RTI load all
// eight bits, and B stays set in P after BRK.
TEST_F(Cpu6502Ram, StatusOnTheStack) {
  Load({0xA9, 0x00, 0x48, 0x28, 0x08});  // LDA #0; PHA; PLP; PHP
  for (int i = 0; i < 4; ++i) Step();
  EXPECT_EQ(Stack(1), 0x30);
  EXPECT_EQ(regs.p, 0x00);  // PLP took bits 4 and 5 as pulled

  ram[0xFFFE] = 0x00, ram[0xFFFF] = 0x30;
  regs = {0, 0, 0, FLAG_U | FLAG_C, 0xFD, kOrigin};
  Load({0x00, 0xEA});  // BRK and the byte it skips
  EXPECT_EQ(Step(), 7u);
  EXPECT_EQ(regs.pc, 0x3000);
  EXPECT_EQ(regs.s, 0xFA);
  EXPECT_EQ(Stack(1), FLAG_B | FLAG_U | FLAG_C);
  EXPECT_EQ(Stack(2), 0x02);  // return address 0x0202
  EXPECT_EQ(Stack(3), 0x02);
  EXPECT_EQ(regs.p, FLAG_B | FLAG_U | FLAG_I | FLAG_C);
  Load({0x08}, 0x3000);  // PHP after BRK
  Step();
  EXPECT_EQ(Stack(1), FLAG_B | FLAG_U | FLAG_I | FLAG_C);

  ram[0xFFFA] = 0x00, ram[0xFFFB] = 0x40;
  regs = {0, 0, 0, FLAG_B | FLAG_U | FLAG_I | FLAG_V, 0xFD, 0x1234};
  EXPECT_EQ(Cpu6502::ExecuteNmi(regs, ram.data()), 7u);  // taken whatever I holds
  EXPECT_EQ(regs.pc, 0x4000);
  EXPECT_EQ(Stack(1), FLAG_U | FLAG_I | FLAG_V);
  EXPECT_EQ(Stack(2), 0x34);
  EXPECT_EQ(Stack(3), 0x12);
  EXPECT_EQ(regs.p, FLAG_U | FLAG_I | FLAG_V);

  ram[0x0100 + regs.s + 1] = 0x00;  // the status RTI pulls
  Load({0x40}, 0x4000);
  EXPECT_EQ(Step(), 6u);
  EXPECT_EQ(regs.p, 0x00);
  EXPECT_EQ(regs.pc, 0x1234);
  EXPECT_EQ(regs.s, 0xFD);
}

TEST_F(Cpu6502Ram, SubroutineCallAndReturn) {
  Load({0x20, 0x00, 0x30});  // JSR 0x3000
  Load({0x60}, 0x3000);      // RTS
  EXPECT_EQ(Step(), 6u);
  EXPECT_EQ(regs.pc, 0x3000);
  EXPECT_EQ(Stack(1), 0x02);  // the address of JSR's last byte, 0x0202
  EXPECT_EQ(Stack(2), 0x02);
  EXPECT_EQ(Step(), 6u);
  EXPECT_EQ(regs.pc, 0x0203);
  EXPECT_EQ(regs.s, 0xFD);
}

// ---- On the console's bus ----

// Every register as expected, P whole.
void ExpectRegisters(const Cpu6502::Registers& r, const Cpu6502::Registers& expected, const char* what) {
  EXPECT_EQ(r.a, expected.a) << what;
  EXPECT_EQ(r.x, expected.x) << what;
  EXPECT_EQ(r.y, expected.y) << what;
  EXPECT_EQ(r.p, expected.p) << what;
  EXPECT_EQ(r.s, expected.s) << what;
  EXPECT_EQ(r.pc, expected.pc) << what;
}

class Cpu6502Console : public ::testing::Test {
 protected:
  static constexpr uint16_t kProgram = 0x1800;
  void SetUp() override {
    MemoryMap::Reset();
    Cpu6502::SetRegisters({0, 0, 0, FLAG_U, 0xFF, kProgram});
  }
  void Load(std::initializer_list<uint8_t> bytes) { Store(ram, kProgram, bytes); }
  uint8_t* ram = MemoryMap::Ram();
};

TEST_F(Cpu6502Console, StackAccessesGoThroughTheBus) {
  // The stack at 0x01FF lies in a mirrored window: pushes land at 0x21FF too.
  Load({0x20, 0x00, 0x19});  // JSR 0x1900
  EXPECT_EQ(Cpu6502::ExecuteInstruction(), 6u);
  EXPECT_EQ(ram[0x01FF], 0x18);
  EXPECT_EQ(ram[0x21FF], 0x18);
  EXPECT_EQ(ram[0x01FE], 0x02);
  EXPECT_EQ(ram[0x21FE], 0x02);

  Cpu6502::SetRegisters({0, 0, 0, FLAG_U, 0x50, 0x1234});
  Cpu6502::ExecuteNmi();
  EXPECT_EQ(ram[0x2150], 0x12);
  EXPECT_EQ(ram[0x214F], 0x34);
  EXPECT_EQ(ram[0x214E], FLAG_U);
}

TEST_F(Cpu6502Console, DataAccessesGoThroughTheBus) {
  ram[MemoryMap::TIMINT] = 0x80;
  Load({0xAD, 0x85, 0x02,    // LDA TIMINT: the flag as it was, then cleared
        0x8D, 0x24, 0x00,    // STA WSYNC: halts, whatever A holds
        0x8D, 0x00, 0x80});  // STA 0x8000: ROM, not stored
  Cpu6502::ExecuteInstruction();
  EXPECT_EQ(Cpu6502::GetRegisters().a, 0x80);
  EXPECT_EQ(ram[MemoryMap::TIMINT], 0x00);
  Cpu6502::ExecuteInstruction();
  EXPECT_EQ(ram[MemoryMap::WSYNC], 1);
  Cpu6502::ExecuteInstruction();
  EXPECT_EQ(ram[0x8000], 0x00);
}

// Instructions whose accesses reach registers, ROM, RAM beside a register
// window or the stack below its mirror: each runs once, with its own cycles,
// and leaves the registers and memory as the console does.
TEST_F(Cpu6502Console, AccessesThatNeedTheBusChecksTakeEffectOnce) {
  struct Cell { uint16_t address; uint8_t before, after; };
  struct Case {
    const char* what;
    std::initializer_list<uint8_t> program;
    Cpu6502::Registers before;
    std::initializer_list<Cell> cells;
    uint32_t cycles;
    Cpu6502::Registers after;
  };
  const Case cases[] = {
      {"JSR with S at 0x40: the second push lands below the mirror", {0x20, 0x00, 0x19},
       {0, 0, 0, FLAG_U, 0x40, kProgram},
       {{0x0140, 0, 0x18}, {0x2140, 0, 0x18}, {0x013F, 0, 0x02}, {0x213F, 0, 0x00}}, 6,
       {0, 0, 0, FLAG_U, 0x3E, 0x1900}},
      {"PHA at S 0x3F, below the mirror", {0x48}, {0x5A, 0, 0, FLAG_U, 0x3F, kProgram},
       {{0x013F, 0, 0x5A}, {0x213F, 0, 0x00}}, 3, {0x5A, 0, 0, FLAG_U, 0x3E, kProgram + 1}},
      {"STA WSYNC in zero page: the halt, not A", {0x85, 0x24}, {0x5A, 0, 0, FLAG_U, 0xFF, kProgram},
       {{MemoryMap::WSYNC, 0, 1}}, 3, {0x5A, 0, 0, FLAG_U, 0xFF, kProgram + 2}},
      {"ROL of a MARIA cell: carry in and out once", {0x26, 0x20}, {0, 0, 0, FLAG_U | FLAG_C, 0xFF, kProgram},
       {{MemoryMap::BACKGRND, 0x80, 0x01}, {0x2020, 0, 0}}, 5, {0, 0, 0, FLAG_U | FLAG_C, 0xFF, kProgram + 2}},
      {"INC of ROM: flags from the value, nothing stored", {0xEE, 0x00, 0x80},
       {0, 0, 0, FLAG_U | FLAG_Z, 0xFF, kProgram}, {{0x8000, 0x7F, 0x7F}}, 6,
       {0, 0, 0, FLAG_U | FLAG_N, 0xFF, kProgram + 3}},
      {"LDA of the timer flag across a page: read once, the extra cycle", {0xBD, 0xFF, 0x01},
       {0, 0x86, 0, FLAG_U, 0xFF, kProgram}, {{MemoryMap::TIMINT, 0x80, 0x00}}, 5,
       {0x80, 0x86, 0, FLAG_U | FLAG_N, 0xFF, kProgram + 3}},
      {"BRK: three pushes and the vector", {0x00, 0xEA}, {0, 0, 0, FLAG_U, 0xFF, kProgram},
       {{0x01FF, 0, 0x18}, {0x01FE, 0, 0x02}, {0x01FD, 0, FLAG_U | FLAG_B}}, 7,
       {0, 0, 0, FLAG_U | FLAG_B | FLAG_I, 0xFC, 0x9000}},
  };
  for (const Case& c : cases) {
    SetUp();
    const uint8_t rom[4] = {0x7F, 0, 0, 0};
    MemoryMap::WriteRom(0x8000, sizeof rom, rom);
    const uint8_t vectors[4] = {0, 0, 0x00, 0x90};  // reset, IRQ/BRK at 0x9000
    MemoryMap::WriteRom(MemoryMap::RESET_VECTOR, sizeof vectors, vectors);
    Load(c.program);
    for (const Cell& cell : c.cells) ram[cell.address] = cell.before;
    Cpu6502::SetRegisters(c.before);
    EXPECT_EQ(Cpu6502::ExecuteInstruction(), c.cycles) << c.what;
    ExpectRegisters(Cpu6502::GetRegisters(), c.after, c.what);
    for (const Cell& cell : c.cells)
      EXPECT_EQ(ram[cell.address], cell.after) << c.what << " at " << std::hex << cell.address;
  }
  // RAM where the cartridge cleared ROM at 0x4000, a page whose reads are
  // checked for the POKEY: INC reads and writes it once.
  SetUp();
  MemoryMap::ClearRom(0x4000, 0x4000);
  ram[0x4005] = 0x41;
  Load({0xEE, 0x05, 0x40, 0xEE, 0x05, 0x40});
  EXPECT_EQ(Cpu6502::ExecuteInstruction(), 6u);
  EXPECT_EQ(ram[0x4005], 0x42);
  EXPECT_EQ(Cpu6502::ExecuteInstruction(), 6u);
  EXPECT_EQ(ram[0x4005], 0x43);
}

// A run of instructions on plain memory: it goes on while fewer cycles than
// the budget have run, stops before the first instruction that needs the
// bus's checks without touching it, and hands the registers back whole.
TEST_F(Cpu6502Console, ARunStopsAtItsBudgetOrBeforeAnAccessThatNeedsTheBus) {
  struct Case {
    const char* what;
    std::initializer_list<uint8_t> program;
    uint32_t budget, cycles;
    Cpu6502::Registers after;
  };
  const Case cases[] = {
      {"NOPs: the one that reaches the budget is the last", {0xEA, 0xEA, 0xEA, 0xEA}, 5, 6,
       {0, 0, 0, FLAG_U, 0xFF, kProgram + 3}},
      {"LDA #$80, INX, then STA WSYNC is left", {0xA9, 0x80, 0xE8, 0x85, 0x24}, 100, 4,
       {0x80, 1, 0, FLAG_U, 0xFF, kProgram + 3}},
      {"LDA TIMINT first: nothing runs", {0xAD, 0x85, 0x02}, 100, 0, {0, 0, 0, FLAG_U, 0xFF, kProgram}},
      // JSR 0x1810, there PHA, LDA #0, PLA, RTS; back: BRK is left.
      {"a subroutine with plain pushes and pulls", {0x20, 0x10, 0x18, 0x00}, 100, 6 + 3 + 2 + 4 + 6,
       {0, 0, 0, FLAG_U | FLAG_Z, 0xFF, kProgram + 3}},
  };
  for (const Case& c : cases) {
    SetUp();
    ram[MemoryMap::TIMINT] = 0x80;
    Load(c.program);
    Store(ram, kProgram + 0x10, {0x48, 0xA9, 0x00, 0x68, 0x60});
    EXPECT_EQ(Cpu6502::ExecuteInstructions(c.budget), c.cycles) << c.what;
    ExpectRegisters(Cpu6502::GetRegisters(), c.after, c.what);
    EXPECT_EQ(ram[MemoryMap::TIMINT], 0x80) << c.what;
    EXPECT_EQ(ram[MemoryMap::WSYNC], 0) << c.what;
  }
  // The return address went to the stack's RAM and its mirror.
  EXPECT_EQ(ram[0x01FF], 0x18);
  EXPECT_EQ(ram[0x21FE], 0x02);
}

TEST_F(Cpu6502Console, ResetLoadsStatusAndVectorOnly) {
  const uint8_t vectors[4] = {0x34, 0xF2, 0x00, 0x00};  // reset at 0xF234, then IRQ
  MemoryMap::WriteRom(MemoryMap::RESET_VECTOR, sizeof vectors, vectors);
  Cpu6502::SetRegisters({0x11, 0x22, 0x33, 0xFF, 0x44, 0x0000});
  EXPECT_EQ(Cpu6502::ExecuteReset(), 6u);
  const Cpu6502::Registers r = Cpu6502::GetRegisters();
  EXPECT_EQ(r.p, 0x26);
  EXPECT_EQ(r.pc, 0xF234);
  EXPECT_EQ(r.s, 0x44);
  EXPECT_EQ(r.a, 0x11);
  EXPECT_EQ(r.x, 0x22);
  EXPECT_EQ(r.y, 0x33);
}

}  // namespace
