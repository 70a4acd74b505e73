// Placeholder until the processor is built: every opcode is undefined.
#include "Cpu6502.h"

#include "MemoryMap.h"

namespace Cpu6502 {
namespace {
Registers regs;
}
uint32_t ExecuteInstruction() { MemoryMap::Read(regs.pc++); return 0; }
uint32_t ExecuteNmi() { return 7; }
uint32_t ExecuteReset() {
  const uint8_t* m = MemoryMap::Ram();
  regs.p = 0x26;
  regs.pc = uint16_t(m[MemoryMap::RESET_VECTOR] | m[MemoryMap::RESET_VECTOR + 1] << 8);
  return 6;
}
Registers GetRegisters() { return regs; }
void SetRegisters(const Registers& r) { regs = r; }
}  // namespace Cpu6502
