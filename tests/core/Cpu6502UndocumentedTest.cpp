// The NMOS 6502's stable undocumented opcodes, on the plain RAM: results,
// flags, memory, cycles and lengths worked out by hand from the chip's
// behaviour. The JAMs and the unstable opcodes are in Cpu6502Test.cpp.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "Cpu6502.h"
#include "MemoryMap.h"

namespace {

using Cpu6502::FLAG_C;
using Cpu6502::FLAG_D;
using Cpu6502::FLAG_N;
using Cpu6502::FLAG_U;
using Cpu6502::FLAG_V;
using Cpu6502::FLAG_Z;

constexpr uint16_t kOrigin = 0x0200;
constexpr uint16_t kPointer = 0x0040;  // a (zp) pointer to kTarget
constexpr uint16_t kTarget = 0x12F0;   // + 0x20 crosses into page 0x13

class Cpu6502Undocumented : public ::testing::Test {
 protected:
  void Start(std::initializer_list<uint8_t> code, uint8_t a, uint8_t x, uint8_t y, uint8_t p) {
    std::fill(ram.begin(), ram.end(), 0);
    ram[kPointer] = uint8_t(kTarget), ram[kPointer + 1] = uint8_t(kTarget >> 8);
    uint16_t at = kOrigin;
    for (uint8_t b : code) ram[at++] = b;
    regs = {a, x, y, uint8_t(FLAG_U | p), 0xFD, kOrigin};
  }
  uint32_t Step() { return Cpu6502::ExecuteInstruction(regs, ram.data()); }

  std::vector<uint8_t> ram = std::vector<uint8_t>(65536);
  Cpu6502::Registers regs{};
};

TEST_F(Cpu6502Undocumented, Operations) {
  struct Case {
    const char* what;
    std::initializer_list<uint8_t> code;
    uint8_t a, x, y, p;
    uint16_t at;  // the byte the operand reaches (0 for immediate and implied)
    uint8_t m;
    uint8_t wantA, wantX, wantP, wantM;
    uint32_t cycles;
    uint16_t length;
  };
  const Case cases[] = {
      // Read-modify-write, then A with the written value; no page-crossing cycle.
      {"SLO zp: ASL, then ORA", {0x07, 0x80}, 0x01, 0, 0, 0, 0x0080, 0x81, 0x03, 0, FLAG_C, 0x02, 5, 2},
      {"SLO abs,X across a page", {0x1F, 0xF0, 0x12}, 0x80, 0x20, 0, 0, 0x1310, 0x40, 0x80, 0x20, FLAG_N, 0x80, 7, 3},
      {"SLO (zp),Y across a page", {0x13, 0x40}, 0x00, 0, 0x20, FLAG_C, 0x1310, 0x00, 0x00, 0, FLAG_Z, 0x00, 8, 2},
      {"RLA zp,X wraps in page 0", {0x37, 0xFF}, 0xFF, 0x81, 0, FLAG_C, 0x0080, 0x80, 0x01, 0x81, FLAG_C, 0x01, 6, 2},
      {"SRE abs: LSR, then EOR", {0x4F, 0x34, 0x12}, 0x01, 0, 0, 0, 0x1234, 0x03, 0x00, 0, FLAG_C | FLAG_Z, 0x01, 6, 3},
      {"RRA zp: ROR's carry goes into ADC", {0x67, 0x80}, 0x10, 0, 0, 0, 0x0080, 0x03, 0x12, 0, 0, 0x01, 5, 2},
      // ROR 0x13 with C is 0x89, C; decimal 19 + 89 + 1 = 109, N from the chip's adder.
      {"RRA zp decimal", {0x67, 0x80}, 0x19, 0, 0, FLAG_D | FLAG_C, 0x0080, 0x13, 0x09, 0, FLAG_D | FLAG_N | FLAG_C, 0x89, 5, 2},
      {"DCP abs,Y: DEC, then CMP equal", {0xDB, 0xF0, 0x12}, 0x42, 0, 0x20, 0, 0x1310, 0x43, 0x42, 0, FLAG_C | FLAG_Z, 0x42, 7, 3},
      {"DCP zp: 0x10 below 0xFF", {0xC7, 0x80}, 0x10, 0, 0, FLAG_N | FLAG_Z, 0x0080, 0x00, 0x10, 0, 0, 0xFF, 5, 2},
      {"ISC (zp,X): INC, then SBC", {0xE3, 0x3E}, 0x20, 0x02, 0, FLAG_C, 0x12F0, 0x0F, 0x10, 0x02, FLAG_C, 0x10, 8, 2},
      {"ISC abs,X: INC wraps, SBC borrows", {0xFF, 0x34, 0x12}, 0x00, 0, 0, 0, 0x1234, 0xFF, 0xFF, 0, FLAG_N, 0x00, 7, 3},
      {"ISC zp decimal: 20 - 09", {0xE7, 0x80}, 0x20, 0, 0, FLAG_D | FLAG_C, 0x0080, 0x08, 0x11, 0, FLAG_D | FLAG_C, 0x09, 5, 2},

      // SAX stores A AND X and leaves every flag as it was.
      {"SAX zp: zero stored, Z stays clear", {0x87, 0x80}, 0x0F, 0xF0, 0, 0, 0x0080, 0x77, 0x0F, 0xF0, 0, 0x00, 3, 2},
      {"SAX zp,Y: N Z C stay set", {0x97, 0x7F}, 0xF0, 0x3C, 0x01, FLAG_N | FLAG_Z | FLAG_C, 0x0080, 0x00, 0xF0, 0x3C, FLAG_N | FLAG_Z | FLAG_C, 0x30, 4, 2},
      {"SAX (zp,X)", {0x83, 0x3E}, 0xFF, 0x02, 0, 0, 0x12F0, 0x00, 0xFF, 0x02, 0, 0x02, 6, 2},
      {"SAX abs", {0x8F, 0x34, 0x12}, 0xC3, 0x81, 0, 0, 0x1234, 0x00, 0xC3, 0x81, 0, 0x81, 4, 3},

      // LAX loads A and X; a read, so it takes the page-crossing cycle.
      {"LAX abs,Y across a page", {0xBF, 0xF0, 0x12}, 0, 0, 0x20, FLAG_Z, 0x1310, 0x80, 0x80, 0x80, FLAG_N, 0x80, 5, 3},
      {"LAX abs,Y within the page", {0xBF, 0xF0, 0x12}, 0x55, 0x66, 0x0F, FLAG_N, 0x12FF, 0x00, 0x00, 0x00, FLAG_Z, 0x00, 4, 3},
      {"LAX (zp),Y across a page", {0xB3, 0x40}, 0, 0, 0x20, 0, 0x1310, 0x42, 0x42, 0x42, 0, 0x42, 6, 2},
      {"LAX zp,Y", {0xB7, 0x7F}, 0, 0, 0x01, 0, 0x0080, 0x01, 0x01, 0x01, 0, 0x01, 4, 2},
      {"LAX (zp,X)", {0xA3, 0x3E}, 0, 0x02, 0, 0, 0x12F0, 0x7F, 0x7F, 0x7F, 0, 0x7F, 6, 2},

      // Immediate operations.
      {"ANC #: C from bit 7", {0x0B, 0x80}, 0xFF, 0, 0, 0, 0, 0, 0x80, 0, FLAG_N | FLAG_C, 0, 2, 2},
      {"ANC # (0x2B) clears C", {0x2B, 0x07}, 0x8F, 0, 0, FLAG_C, 0, 0, 0x07, 0, 0, 0, 2, 2},
      {"ALR #: AND, then LSR", {0x4B, 0x03}, 0xFF, 0, 0, 0, 0, 0, 0x01, 0, FLAG_C, 0, 2, 2},
      {"ALR #: N always clear", {0x4B, 0xFE}, 0x81, 0, 0, FLAG_N | FLAG_C, 0, 0, 0x40, 0, 0, 0, 2, 2},
      // Binary ARR: C is bit 6 of the result, V bit 6 XOR bit 5.
      {"ARR # 0xFF with C", {0x6B, 0xFF}, 0xFF, 0, 0, FLAG_C, 0, 0, 0xFF, 0, FLAG_N | FLAG_C, 0, 2, 2},
      {"ARR # 0x40: V alone", {0x6B, 0x40}, 0xFF, 0, 0, 0, 0, 0, 0x20, 0, FLAG_V, 0, 2, 2},
      {"ARR # 0x80: C and V", {0x6B, 0x80}, 0xFF, 0, 0, 0, 0, 0, 0x40, 0, FLAG_C | FLAG_V, 0, 2, 2},
      {"ARR # 0x01: zero", {0x6B, 0x01}, 0xFF, 0, 0, FLAG_V, 0, 0, 0x00, 0, FLAG_Z, 0, 2, 2},
      // Decimal ARR: 0x05 rotates to 0x02, its low digit 5 + 1 > 5 adds 6.
      {"ARR # decimal, low digit", {0x6B, 0x05}, 0xFF, 0, 0, FLAG_D, 0, 0, 0x08, 0, FLAG_D, 0, 2, 2},
      // 0x50 rotates to 0xA8 with C in (N), bit 6 changed (V), high digit
      // 5 + 1 > 5 adds 0x60 and sets C.
      {"ARR # decimal, high digit", {0x6B, 0x50}, 0xFF, 0, 0, FLAG_D | FLAG_C, 0, 0, 0x08, 0, FLAG_D | FLAG_N | FLAG_V | FLAG_C, 0, 2, 2},
      {"ARR # decimal, digits of 4 stay", {0x6B, 0x44}, 0xFF, 0, 0, FLAG_D, 0, 0, 0x22, 0, FLAG_D | FLAG_V, 0, 2, 2},
      // SBX: X = (A AND X) - operand, C as CMP sets it; no borrow in, binary
      // in decimal mode, V untouched.
      {"SBX # below", {0xCB, 0x05}, 0xF3, 0x0F, 0, FLAG_D | FLAG_V | FLAG_C, 0, 0, 0xF3, 0xFE, FLAG_D | FLAG_V | FLAG_N, 0, 2, 2},
      {"SBX # above, C clear before", {0xCB, 0x02}, 0xFF, 0x06, 0, 0, 0, 0, 0xFF, 0x04, FLAG_C, 0, 2, 2},
      {"SBX # equal", {0xCB, 0x83}, 0x83, 0xFF, 0, FLAG_N, 0, 0, 0x83, 0x00, FLAG_Z | FLAG_C, 0, 2, 2},
      {"SBC # 0xEB", {0xEB, 0x01}, 0x00, 0, 0, FLAG_C, 0, 0, 0xFF, 0, FLAG_N, 0, 2, 2},

      // NOPs read what their mode reaches and change nothing.
      {"NOP 0x1A", {0x1A, 0x80}, 0x11, 0x22, 0x01, FLAG_N | FLAG_C, 0x0080, 0x55, 0x11, 0x22, FLAG_N | FLAG_C, 0x55, 2, 1},
      {"NOP # 0x80", {0x80, 0x80}, 0x11, 0x22, 0x01, FLAG_Z, 0x0080, 0x55, 0x11, 0x22, FLAG_Z, 0x55, 2, 2},
      {"NOP zp 0x04", {0x04, 0x80}, 0x11, 0x22, 0x01, 0, 0x0080, 0x55, 0x11, 0x22, 0, 0x55, 3, 2},
      {"NOP zp,X 0x14", {0x14, 0x7F}, 0x11, 0x01, 0x01, 0, 0x0080, 0x55, 0x11, 0x01, 0, 0x55, 4, 2},
      {"NOP abs 0x0C", {0x0C, 0x34, 0x12}, 0x11, 0x22, 0x01, 0, 0x1234, 0x55, 0x11, 0x22, 0, 0x55, 4, 3},
      {"NOP abs,X across a page", {0x1C, 0xF0, 0x12}, 0x11, 0x20, 0x01, 0, 0x1310, 0x55, 0x11, 0x20, 0, 0x55, 5, 3},
      {"NOP abs,X within the page", {0xFC, 0xF0, 0x12}, 0x11, 0x0F, 0x01, 0, 0x12FF, 0x55, 0x11, 0x0F, 0, 0x55, 4, 3},
  };
  for (const Case& c : cases) {
    Start(c.code, c.a, c.x, c.y, c.p);
    if (c.at) ram[c.at] = c.m;
    EXPECT_EQ(Step(), c.cycles) << c.what;
    EXPECT_EQ(regs.pc, kOrigin + c.length) << c.what;
    EXPECT_EQ(regs.a, c.wantA) << c.what;
    EXPECT_EQ(regs.x, c.wantX) << c.what;
    EXPECT_EQ(regs.y, c.y) << c.what;
    EXPECT_EQ(regs.s, 0xFD) << c.what;
    EXPECT_EQ(regs.p, FLAG_U | c.wantP) << c.what;
    if (c.at) {
      EXPECT_EQ(ram[c.at], c.wantM) << c.what;
    }
  }
}

// Every read-modify-write combination in each of its seven modes: the byte
// the mode reaches changes, the length and the cycles are the chip's, and no
// mode takes the page-crossing cycle (X = Y = 0x20 crosses from 0x12F0).
TEST_F(Cpu6502Undocumented, ReadModifyWriteModes) {
  struct Mode {
    const char* name;
    uint8_t column;
    std::initializer_list<uint8_t> operand;
    uint16_t at;
    uint32_t cycles;
  };
  const Mode modes[] = {
      {"(zp,X)", 0x03, {0x20}, kTarget, 8},        {"zp", 0x07, {0x80}, 0x0080, 5},
      {"abs", 0x0F, {0x34, 0x12}, 0x1234, 6},      {"(zp),Y", 0x13, {0x40}, 0x1310, 8},
      {"zp,X", 0x17, {0x70}, 0x0090, 6},           {"abs,Y", 0x1B, {0xF0, 0x12}, 0x1310, 7},
      {"abs,X", 0x1F, {0xF0, 0x12}, 0x1310, 7},
  };
  // SLO RLA SRE RRA DCP ISC, and what each makes of the byte 0x01 with C clear.
  const struct {
    uint8_t row;
    uint8_t result;
  } ops[] = {{0x00, 0x02}, {0x20, 0x02}, {0x40, 0x00}, {0x60, 0x00}, {0xC0, 0x00}, {0xE0, 0x02}};
  for (const auto& op : ops)
    for (const Mode& mode : modes) {
      const uint8_t opcode = uint8_t(op.row | mode.column);
      std::vector<uint8_t> code{opcode};
      code.insert(code.end(), mode.operand.begin(), mode.operand.end());
      Start({}, 0, 0x20, 0x20, 0);
      std::copy(code.begin(), code.end(), ram.begin() + kOrigin);
      ram[mode.at] = 0x01;
      EXPECT_EQ(Step(), mode.cycles) << std::hex << int(opcode) << " " << mode.name;
      EXPECT_EQ(regs.pc, kOrigin + code.size()) << std::hex << int(opcode) << " " << mode.name;
      EXPECT_EQ(ram[mode.at], op.result) << std::hex << int(opcode) << " " << mode.name;
    }
}

// The one-, two- and three-byte NOPs: each opcode's length and cycles, with
// X crossing a page where the mode has an index.
TEST_F(Cpu6502Undocumented, EveryNop) {
  const struct {
    std::initializer_list<uint8_t> opcodes;
    uint16_t length;
    uint32_t cycles;
  } groups[] = {
      {{0x1A, 0x3A, 0x5A, 0x7A, 0xDA, 0xFA}, 1, 2},
      {{0x80, 0x82, 0x89, 0xC2, 0xE2}, 2, 2},
      {{0x04, 0x44, 0x64}, 2, 3},
      {{0x14, 0x34, 0x54, 0x74, 0xD4, 0xF4}, 2, 4},
      {{0x0C}, 3, 4},
      {{0x1C, 0x3C, 0x5C, 0x7C, 0xDC, 0xFC}, 3, 5},
  };
  for (const auto& group : groups)
    for (uint8_t opcode : group.opcodes) {
      Start({opcode, 0xF0, 0x12}, 0x11, 0x20, 0x33, FLAG_C);
      const Cpu6502::Registers before = regs;
      EXPECT_EQ(Step(), group.cycles) << std::hex << int(opcode);
      EXPECT_EQ(regs.pc, kOrigin + group.length) << std::hex << int(opcode);
      EXPECT_EQ(regs.a, before.a);
      EXPECT_EQ(regs.x, before.x);
      EXPECT_EQ(regs.y, before.y);
      EXPECT_EQ(regs.p, before.p);
      EXPECT_EQ(regs.s, before.s);
    }
}

// LAS: A, X and S all take memory AND S; a read, with the page-crossing cycle.
TEST_F(Cpu6502Undocumented, Las) {
  Start({0xBB, 0xF0, 0x12}, 0x00, 0x00, 0x20, FLAG_Z);
  ram[0x1310] = 0xBF;  // AND 0xFD is 0xBD
  EXPECT_EQ(Step(), 5u);
  EXPECT_EQ(regs.pc, kOrigin + 3);
  EXPECT_EQ(regs.a, 0xBD);
  EXPECT_EQ(regs.x, 0xBD);
  EXPECT_EQ(regs.s, 0xBD);
  EXPECT_EQ(regs.p, FLAG_U | FLAG_N);

  Start({0xBB, 0xF0, 0x12}, 0xFF, 0xFF, 0x0F, FLAG_N);
  ram[0x12FF] = 0x02;  // AND 0xFD is 0
  EXPECT_EQ(Step(), 4u);
  EXPECT_EQ(regs.a, 0x00);
  EXPECT_EQ(regs.s, 0x00);
  EXPECT_EQ(regs.p, FLAG_U | FLAG_Z);
}

// On the console's bus a NOP with an operand reads it like a load does: a
// read of the timer's interrupt flag clears it.
TEST(Cpu6502UndocumentedConsole, NopReadsThroughTheBus) {
  MemoryMap::Reset();
  uint8_t* ram = MemoryMap::Ram();
  ram[0x1800] = 0x0C, ram[0x1801] = uint8_t(MemoryMap::TIMINT), ram[0x1802] = MemoryMap::TIMINT >> 8;
  ram[MemoryMap::TIMINT] = 0x80;
  Cpu6502::SetRegisters({0, 0, 0, FLAG_U, 0xFF, 0x1800});
  EXPECT_EQ(Cpu6502::ExecuteInstruction(), 4u);
  EXPECT_EQ(Cpu6502::GetRegisters().pc, 0x1803);
  EXPECT_EQ(ram[MemoryMap::TIMINT], 0x00);
}

// The console counts every undefined opcode it runs and keeps the last one's
// place; a documented one, and the plain RAM's processor, leave the count.
TEST(Cpu6502UndocumentedConsole, UndefinedOpcodesAreCountedWithTheirPlace) {
  MemoryMap::Reset();
  uint8_t* ram = MemoryMap::Ram();
  ram[0x1800] = 0x02, ram[0x1801] = 0x9C, ram[0x1802] = 0xEA;  // JAM, SHY, NOP
  Cpu6502::SetRegisters({0, 0, 0, FLAG_U, 0xFF, 0x1800});
  const uint32_t before = Cpu6502::Undefined().count;
  EXPECT_EQ(Cpu6502::ExecuteInstruction(), 0u);
  EXPECT_EQ(Cpu6502::Undefined().count, before + 1);
  EXPECT_EQ(Cpu6502::Undefined().pc, 0x1800);
  EXPECT_EQ(Cpu6502::Undefined().opcode, 0x02);
  EXPECT_EQ(Cpu6502::ExecuteInstruction(), 0u);
  EXPECT_EQ(Cpu6502::ExecuteInstruction(), 2u);
  EXPECT_EQ(Cpu6502::Undefined().count, before + 2);
  EXPECT_EQ(Cpu6502::Undefined().pc, 0x1801);
  EXPECT_EQ(Cpu6502::Undefined().opcode, 0x9C);

  std::vector<uint8_t> plain(65536, 0x02);
  Cpu6502::Registers regs{0, 0, 0, FLAG_U, 0xFF, 0x1800};
  EXPECT_EQ(Cpu6502::ExecuteInstruction(regs, plain.data()), 0u);
  EXPECT_EQ(Cpu6502::Undefined().count, before + 2);
}

}  // namespace
