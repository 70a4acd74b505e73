/*
 * Turns the bytes of one 6502 instruction into its length and its text. Decode uses the first byte
 * as an index into a table of names and addressing modes; the mode then decides both how the
 * operand is written and how many bytes the instruction takes. Nothing is kept between calls, so a
 * caller walks through code by adding the returned length to its address.
 */
#include "Disassembler.h"

#include <cstdio>

namespace Disassembler {
namespace {

// The order is tied to kOperandBytes, which is indexed by these values: a mode added or moved here
// needs the same change there, and a case in Decode. Bad marks opcodes without a name in the
// table.
enum Mode : uint8_t { Imp, Acc, Imm, Zp, Zpx, Zpy, Abs, Abx, Aby, Izx, Izy, Ind, Rel, Bad };

struct Opcode {
  // Three letters and the terminating zero, which Decode needs to build a string from it.
  char name[4];
  Mode mode;
};

// The processor's opcode matrix, row by row (high nibble), column by column.
// clang-format off
constexpr Opcode kOpcodes[256] = {
  {"BRK",Imp},{"ORA",Izx},{"???",Bad},{"SLO",Izx},{"NOP",Zp },{"ORA",Zp },{"ASL",Zp },{"SLO",Zp },{"PHP",Imp},{"ORA",Imm},{"ASL",Acc},{"ANC",Imm},{"NOP",Abs},{"ORA",Abs},{"ASL",Abs},{"SLO",Abs},
  {"BPL",Rel},{"ORA",Izy},{"???",Bad},{"SLO",Izy},{"NOP",Zpx},{"ORA",Zpx},{"ASL",Zpx},{"SLO",Zpx},{"CLC",Imp},{"ORA",Aby},{"NOP",Imp},{"SLO",Aby},{"NOP",Abx},{"ORA",Abx},{"ASL",Abx},{"SLO",Abx},
  {"JSR",Abs},{"AND",Izx},{"???",Bad},{"RLA",Izx},{"BIT",Zp },{"AND",Zp },{"ROL",Zp },{"RLA",Zp },{"PLP",Imp},{"AND",Imm},{"ROL",Acc},{"ANC",Imm},{"BIT",Abs},{"AND",Abs},{"ROL",Abs},{"RLA",Abs},
  {"BMI",Rel},{"AND",Izy},{"???",Bad},{"RLA",Izy},{"NOP",Zpx},{"AND",Zpx},{"ROL",Zpx},{"RLA",Zpx},{"SEC",Imp},{"AND",Aby},{"NOP",Imp},{"RLA",Aby},{"NOP",Abx},{"AND",Abx},{"ROL",Abx},{"RLA",Abx},
  {"RTI",Imp},{"EOR",Izx},{"???",Bad},{"SRE",Izx},{"NOP",Zp },{"EOR",Zp },{"LSR",Zp },{"SRE",Zp },{"PHA",Imp},{"EOR",Imm},{"LSR",Acc},{"ALR",Imm},{"JMP",Abs},{"EOR",Abs},{"LSR",Abs},{"SRE",Abs},
  {"BVC",Rel},{"EOR",Izy},{"???",Bad},{"SRE",Izy},{"NOP",Zpx},{"EOR",Zpx},{"LSR",Zpx},{"SRE",Zpx},{"CLI",Imp},{"EOR",Aby},{"NOP",Imp},{"SRE",Aby},{"NOP",Abx},{"EOR",Abx},{"LSR",Abx},{"SRE",Abx},
  {"RTS",Imp},{"ADC",Izx},{"???",Bad},{"RRA",Izx},{"NOP",Zp },{"ADC",Zp },{"ROR",Zp },{"RRA",Zp },{"PLA",Imp},{"ADC",Imm},{"ROR",Acc},{"ARR",Imm},{"JMP",Ind},{"ADC",Abs},{"ROR",Abs},{"RRA",Abs},
  {"BVS",Rel},{"ADC",Izy},{"???",Bad},{"RRA",Izy},{"NOP",Zpx},{"ADC",Zpx},{"ROR",Zpx},{"RRA",Zpx},{"SEI",Imp},{"ADC",Aby},{"NOP",Imp},{"RRA",Aby},{"NOP",Abx},{"ADC",Abx},{"ROR",Abx},{"RRA",Abx},
  {"NOP",Imm},{"STA",Izx},{"NOP",Imm},{"SAX",Izx},{"STY",Zp },{"STA",Zp },{"STX",Zp },{"SAX",Zp },{"DEY",Imp},{"NOP",Imm},{"TXA",Imp},{"???",Bad},{"STY",Abs},{"STA",Abs},{"STX",Abs},{"SAX",Abs},
  {"BCC",Rel},{"STA",Izy},{"???",Bad},{"???",Bad},{"STY",Zpx},{"STA",Zpx},{"STX",Zpy},{"SAX",Zpy},{"TYA",Imp},{"STA",Aby},{"TXS",Imp},{"???",Bad},{"???",Bad},{"STA",Abx},{"???",Bad},{"???",Bad},
  {"LDY",Imm},{"LDA",Izx},{"LDX",Imm},{"LAX",Izx},{"LDY",Zp },{"LDA",Zp },{"LDX",Zp },{"LAX",Zp },{"TAY",Imp},{"LDA",Imm},{"TAX",Imp},{"???",Bad},{"LDY",Abs},{"LDA",Abs},{"LDX",Abs},{"LAX",Abs},
  {"BCS",Rel},{"LDA",Izy},{"???",Bad},{"LAX",Izy},{"LDY",Zpx},{"LDA",Zpx},{"LDX",Zpy},{"LAX",Zpy},{"CLV",Imp},{"LDA",Aby},{"TSX",Imp},{"LAS",Aby},{"LDY",Abx},{"LDA",Abx},{"LDX",Aby},{"LAX",Aby},
  {"CPY",Imm},{"CMP",Izx},{"NOP",Imm},{"DCP",Izx},{"CPY",Zp },{"CMP",Zp },{"DEC",Zp },{"DCP",Zp },{"INY",Imp},{"CMP",Imm},{"DEX",Imp},{"SBX",Imm},{"CPY",Abs},{"CMP",Abs},{"DEC",Abs},{"DCP",Abs},
  {"BNE",Rel},{"CMP",Izy},{"???",Bad},{"DCP",Izy},{"NOP",Zpx},{"CMP",Zpx},{"DEC",Zpx},{"DCP",Zpx},{"CLD",Imp},{"CMP",Aby},{"NOP",Imp},{"DCP",Aby},{"NOP",Abx},{"CMP",Abx},{"DEC",Abx},{"DCP",Abx},
  {"CPX",Imm},{"SBC",Izx},{"NOP",Imm},{"ISC",Izx},{"CPX",Zp },{"SBC",Zp },{"INC",Zp },{"ISC",Zp },{"INX",Imp},{"SBC",Imm},{"NOP",Imp},{"SBC",Imm},{"CPX",Abs},{"SBC",Abs},{"INC",Abs},{"ISC",Abs},
  {"BEQ",Rel},{"SBC",Izy},{"???",Bad},{"ISC",Izy},{"NOP",Zpx},{"SBC",Zpx},{"INC",Zpx},{"ISC",Zpx},{"SED",Imp},{"SBC",Aby},{"NOP",Imp},{"ISC",Aby},{"NOP",Abx},{"SBC",Abx},{"INC",Abx},{"ISC",Abx},
};
// clang-format on

// Operand bytes of each mode.
constexpr uint8_t kOperandBytes[] = {0, 0, 1, 1, 1, 1, 2, 2, 2, 1, 1, 2, 1, 0};

}  // namespace

// All three bytes must be readable even for a one-byte instruction, because they are fetched
// before the mode is looked at. The address pc matters for branches alone. For example, 4C 00 80
// gives length 3 and "JMP $8000".
Instruction Decode(const uint8_t bytes[3], uint16_t pc) {
  // The table has 256 entries, so no opcode byte can fall outside it.
  const Opcode& op = kOpcodes[bytes[0]];
  const uint8_t zp = bytes[1];
  // The low byte comes first in memory: 34 12 makes 0x1234. For modes with a shorter operand this
  // value goes unused.
  const unsigned word = bytes[1] | bytes[2] << 8;
  // Starts empty, so modes that write nothing leave the bare name. The other forms begin with a
  // space, which separates them from the name, and the longest, such as " $1234,X", takes 8
  // characters.
  char operand[16] = "";
  switch (op.mode) {
    case Imp: case Bad: break;
    case Acc: std::snprintf(operand, sizeof operand, " A"); break;
    case Imm: std::snprintf(operand, sizeof operand, " #$%02X", zp); break;
    case Zp: std::snprintf(operand, sizeof operand, " $%02X", zp); break;
    case Zpx: std::snprintf(operand, sizeof operand, " $%02X,X", zp); break;
    case Zpy: std::snprintf(operand, sizeof operand, " $%02X,Y", zp); break;
    case Abs: std::snprintf(operand, sizeof operand, " $%04X", word); break;
    case Abx: std::snprintf(operand, sizeof operand, " $%04X,X", word); break;
    case Aby: std::snprintf(operand, sizeof operand, " $%04X,Y", word); break;
    case Izx: std::snprintf(operand, sizeof operand, " ($%02X,X)", zp); break;
    case Izy: std::snprintf(operand, sizeof operand, " ($%02X),Y", zp); break;
    case Ind: std::snprintf(operand, sizeof operand, " ($%04X)", word); break;
    // The operand byte is signed: at pc 0x8000 the offset 0xFE is -2, and 0x8000 + 2 - 2 is the
    // branch itself. The cast to 16 bits wraps at the end of memory, so pc 0xFFF0 with offset 0x7F
    // gives 0x0071.
    case Rel: {
      // The offset counts from the byte after the branch.
      const uint16_t target = static_cast<uint16_t>(pc + 2 + static_cast<int8_t>(zp));
      std::snprintf(operand, sizeof operand, " $%04X", target);
      break;
    }
  }
  // The opcode byte counts as one and the mode adds its operand bytes, so the length is between 1
  // and 3 and a walk through memory moves forward.
  return {static_cast<uint8_t>(1 + kOperandBytes[op.mode]), std::string(op.name) + operand};
}

}  // namespace Disassembler
