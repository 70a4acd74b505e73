// Emulated processor cycles per second over a fixed 6502 workload: a loop of
// loads, stores, logic, arithmetic, shifts, branches, stack and JSR/RTS in
// RAM at 0x1800, run one frame's worth of cycles per iteration, once on the
// console's bus (MemoryMap with no cartridge) and once on a plain 64 KB RAM.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Cpu6502.h"
#include "MemoryMap.h"

namespace {

constexpr uint16_t kProgram = 0x1800;
constexpr uint16_t kPointer = 0x0080;              // (zp),Y pointer to kBuffer
constexpr uint16_t kBuffer = 0x1A00;
constexpr uint32_t kCyclesPerFrame = 114 * 262;  // what one frame gives the processor

// clang-format off
const uint8_t kWorkload[] = {
  // 0x1800
  0xA2, 0x00,        //       LDX #$00
  0xBD, 0x00, 0x19,  // loop: LDA $1900,X
  0x18,              //       CLC
  0x69, 0x03,        //       ADC #$03
  0x95, 0x40,        //       STA $40,X
  0x45, 0x41,        //       EOR $41
  0x29, 0x7F,        //       AND #$7F
  0x05, 0x42,        //       ORA $42
  0x20, 0x20, 0x18,  //       JSR sub
  0x9D, 0x00, 0x19,  //       STA $1900,X
  0xE8,              //       INX
  0xD0, 0xE9,        //       BNE loop
  0x4C, 0x00, 0x18,  //       JMP $1800
  0x00, 0x00, 0x00, 0x00,
  // 0x1820
  0x48,              // sub:  PHA
  0xA0, 0x03,        //       LDY #$03
  0x4A,              // bits: LSR A
  0x26, 0x43,        //       ROL $43
  0x91, 0x80,        //       STA ($80),Y
  0x88,              //       DEY
  0x10, 0xF8,        //       BPL bits
  0xE6, 0x44,        //       INC $44
  0xA5, 0x44,        //       LDA $44
  0xC9, 0x10,        //       CMP #$10
  0xB0, 0x02,        //       BCS done
  0x85, 0x45,        //       STA $45
  0x68,              // done: PLA
  0x60,              //       RTS
};
// clang-format on

void LoadWorkload(uint8_t* ram) {
  std::memcpy(ram + kProgram, kWorkload, sizeof kWorkload);
  ram[kPointer] = uint8_t(kBuffer);
  ram[kPointer + 1] = uint8_t(kBuffer >> 8);
}

constexpr Cpu6502::Registers kStart{0, 0, 0, Cpu6502::FLAG_U | Cpu6502::FLAG_I, 0xFF, kProgram};

void ConsoleBus(benchmark::State& state) {
  MemoryMap::Reset();
  LoadWorkload(MemoryMap::Ram());
  Cpu6502::SetRegisters(kStart);
  uint64_t total = 0;
  for (auto _ : state) {
    uint32_t cycles = 0;
    while (cycles < kCyclesPerFrame) cycles += Cpu6502::ExecuteInstruction();
    total += cycles;
  }
  state.counters["cycles/s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
}
BENCHMARK(ConsoleBus);

void PlainRam(benchmark::State& state) {
  std::vector<uint8_t> ram(65536);
  LoadWorkload(ram.data());
  Cpu6502::Registers regs = kStart;
  uint64_t total = 0;
  for (auto _ : state) {
    uint32_t cycles = 0;
    while (cycles < kCyclesPerFrame) cycles += Cpu6502::ExecuteInstruction(regs, ram.data());
    total += cycles;
  }
  state.counters["cycles/s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
}
BENCHMARK(PlainRam);

}  // namespace

BENCHMARK_MAIN();
