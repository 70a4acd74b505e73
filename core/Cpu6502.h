// Cpu6502: the console's processor, an NMOS 6502 with decimal mode, with its
// stable undocumented opcodes; the JAMs and the unstable ones (0x8B, 0xAB,
// 0x93, 0x9B, 0x9C, 0x9E, 0x9F) are undefined. Executes one instruction per
// call, or a run of them, and returns the processor cycles. Data accesses and pushes have the
// effects of MemoryMap::Read and MemoryMap::Write (made straight on the memory
// array where MemoryMap says an access is a plain one), fetches, pulls and
// zero-page reads those of MemoryMap::Fetch; the vectors are read straight
// from the memory array. MARIA raises the display-list interrupt through
// ExecuteNmi.
#pragma once
#include <cstdint>

namespace Cpu6502 {

struct Registers {
  uint8_t a, x, y, p, s;
  uint16_t pc;
};

// Status flags.
constexpr uint8_t FLAG_C = 0x01;
constexpr uint8_t FLAG_Z = 0x02;
constexpr uint8_t FLAG_I = 0x04;
constexpr uint8_t FLAG_D = 0x08;
constexpr uint8_t FLAG_B = 0x10;
constexpr uint8_t FLAG_U = 0x20;
constexpr uint8_t FLAG_V = 0x40;
constexpr uint8_t FLAG_N = 0x80;

// One instruction on the console's bus; 0 cycles for an undefined opcode, whose
// only effect is that PC has moved past it.
uint32_t ExecuteInstruction();
// Instructions on the console's bus, one after another while fewer than
// `budget` cycles have run, up to the first that needs more than plain
// memory (a chip's register, ROM, a marked page, a push outside the stack's
// RAM, BRK, an undocumented or undefined opcode), which is left for
// ExecuteInstruction. Returns the cycles run, 0 when that first instruction
// is the next one. Nothing but the registers and plain RAM changes, so the
// caller may take the run's cycles as one step.
uint32_t ExecuteInstructions(uint32_t budget);
// Display-list interrupt: pushes PC and P, jumps through 0xFFFA. Returns 7.
uint32_t ExecuteNmi();
// P = 0x26, PC from 0xFFFC. Returns 6.
uint32_t ExecuteReset();

Registers GetRegisters();
void SetRegisters(const Registers& registers);

// The undefined opcodes the console's processor has run since the program
// started: how many, and the address and value of the last one. No real
// program runs one; the cartridge tests watch for them.
struct UndefinedRun {
  uint32_t count;
  uint16_t pc;
  uint8_t opcode;
};
const UndefinedRun& Undefined();

// The same processor on a plain RAM of 65536 bytes with no side effects on any
// address, the vectors included, and on the caller's register set: for the
// conformance suites and benchmarks. The console's registers are untouched.
uint32_t ExecuteInstruction(Registers& registers, uint8_t* ram);
// Instructions while fewer than `budget` cycles have run, up to an undefined
// opcode, which is left for ExecuteInstruction. Returns the cycles run.
uint32_t ExecuteInstructions(Registers& registers, uint8_t* ram, uint32_t budget);
uint32_t ExecuteNmi(Registers& registers, uint8_t* ram);
uint32_t ExecuteReset(Registers& registers, uint8_t* ram);

}  // namespace Cpu6502
