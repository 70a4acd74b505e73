// The trace's disassembler: every addressing mode's text, branch targets
// across pages and the 16-bit wrap, and the length of every opcode against
// what the console's processor itself steps over.
#include "Disassembler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Cpu6502.h"

namespace {

TEST(Disassembler, EveryModeReadsAsWritten) {
  struct Case {
    uint8_t bytes[3];
    uint16_t pc;
    const char* text;
    uint8_t length;
  } const cases[] = {
      {{0xEA, 0, 0}, 0xF000, "NOP", 1},
      {{0x0A, 0, 0}, 0xF000, "ASL A", 1},
      {{0xA9, 0x5A, 0}, 0xF000, "LDA #$5A", 2},
      {{0x85, 0x24, 0}, 0xF000, "STA $24", 2},
      {{0xB5, 0x80, 0}, 0xF000, "LDA $80,X", 2},
      {{0xB6, 0x80, 0}, 0xF000, "LDX $80,Y", 2},
      {{0x8D, 0x00, 0x80}, 0xF000, "STA $8000", 3},
      {{0xBD, 0x34, 0x12}, 0xF000, "LDA $1234,X", 3},
      {{0x79, 0xFF, 0x00}, 0xF000, "ADC $00FF,Y", 3},
      {{0xA1, 0x10, 0}, 0xF000, "LDA ($10,X)", 2},
      {{0x91, 0xFE, 0}, 0xF000, "STA ($FE),Y", 2},
      {{0x6C, 0xFF, 0x12}, 0xF000, "JMP ($12FF)", 3},
      {{0x20, 0x00, 0xC0}, 0xF000, "JSR $C000", 3},
      // Branch targets count from the byte after the branch.
      {{0xD0, 0x10, 0}, 0x10FD, "BNE $110F", 2},
      {{0xF0, 0xFE, 0}, 0xF000, "BEQ $F000", 2},
      {{0x10, 0x80, 0}, 0x0010, "BPL $FF92", 2},
      {{0x30, 0x7F, 0}, 0xFFF0, "BMI $0071", 2},
      // The stable undocumented opcodes the processor runs, and one it does not.
      {{0xA7, 0x80, 0}, 0xF000, "LAX $80", 2},
      {{0xCB, 0x04, 0}, 0xF000, "SBX #$04", 2},
      {{0x0C, 0x00, 0x20}, 0xF000, "NOP $2000", 3},
      {{0x02, 0xA9, 0}, 0xF000, "???", 1},
      {{0x9E, 0x00, 0x20}, 0xF000, "???", 1},
  };
  for (const Case& c : cases) {
    const Disassembler::Instruction in = Disassembler::Decode(c.bytes, c.pc);
    EXPECT_EQ(in.text, c.text);
    EXPECT_EQ(in.length, c.length) << c.text;
  }
}

// Every opcode that does not change the flow of the program moves the
// processor's PC by exactly the length the disassembler shows, so that a
// trace's bytes and the next line's address agree.
TEST(Disassembler, LengthsAreWhatTheProcessorStepsOver) {
  const uint8_t flow[] = {0x00, 0x20, 0x40, 0x4C, 0x60, 0x6C, 0x10, 0x30, 0x50, 0x70, 0x90, 0xB0, 0xD0, 0xF0};
  std::vector<uint8_t> ram(65536, 0);
  for (int opcode = 0; opcode < 256; ++opcode) {
    if (std::find(std::begin(flow), std::end(flow), opcode) != std::end(flow)) continue;
    const uint16_t pc = 0x0400;
    ram[pc] = uint8_t(opcode);
    ram[pc + 1] = 0x10;
    ram[pc + 2] = 0x20;
    Cpu6502::Registers r = {0, 0, 0, 0x20, 0xFF, pc};
    Cpu6502::ExecuteInstruction(r, ram.data());
    const uint8_t bytes[3] = {uint8_t(opcode), 0x10, 0x20};
    EXPECT_EQ(r.pc - pc, Disassembler::Decode(bytes, pc).length) << "opcode " << opcode;
  }
}

}  // namespace
