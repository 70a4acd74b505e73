// Disassembler: one 6502 instruction as text, for the runner's instruction
// trace. It knows the opcodes the console's processor executes (the
// documented ones and the stable undocumented ones); the others, which the
// processor takes as one-byte instructions of no effect, read "???".
#pragma once
#include <cstdint>
#include <string>

namespace Disassembler {

struct Instruction {
  uint8_t length;    // bytes, 1 to 3
  std::string text;  // "LDA ($80),Y", "BNE $F00C", "???"
};

// The instruction whose bytes are bytes[0..2] (the opcode first), at pc:
// branch targets are shown as the address they lead to.
Instruction Decode(const uint8_t bytes[3], uint16_t pc);

}  // namespace Disassembler
