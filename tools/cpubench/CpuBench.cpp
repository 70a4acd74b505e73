// tavoro-cpubench: runs a 6502 image for a number of processor cycles and
// prints the emulated cycles per second.
//
//   tavoro-cpubench IMAGE [--cycles N] [--ram [--load ADDRESS]] [--start ADDRESS]
//
// By default the image is the console's cartridge (with or without its A78
// header): the console is reset as for play, so the image lies in ROM where
// its type puts it, the chips' registers and the RAM mirrors are where they
// are, and the processor runs over the console's bus. --ram runs it instead on
// the plain 64 KB RAM of the conformance suites, loaded at ADDRESS (by default
// so that it ends at 0xFFFF): for images such as the functional test that
// need RAM where the console has registers. The run starts at the reset
// vector's address unless --start names one.
//
// Output: one line "cycles N seconds S cycles/s R pc P", with P the program
// counter at the end (for a workload that ends in a loop on itself, such as
// the functional test, the address shows whether it ran as it should).
// Exit status 1 on an undefined opcode or a bad argument.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Cartridge.h"
#include "Cpu6502.h"
#include "MemoryMap.h"
#include "Tavoro.h"

namespace {

constexpr uint32_t kRamSize = 65536;
// The frame loop runs the processor at most a scanline at a time; the
// benchmark gives it no longer runs.
constexpr uint32_t kLineCycles = 114;

struct Options {
  std::string image;
  uint64_t cycles = 300000000;
  bool ram = false;
  long load = -1;   // --ram only; -1: the image ends at 0xFFFF
  long start = -1;  // -1: the reset vector
};

int Usage() {
  std::fprintf(stderr,
               "usage: tavoro-cpubench IMAGE [--cycles N] [--ram [--load ADDRESS]] [--start ADDRESS]\n");
  return 1;
}

// Decimal, or hexadecimal after 0x or $.
bool ParseNumber(const char* text, uint64_t limit, uint64_t& value) {
  int base = 10;
  if (text[0] == '$') ++text, base = 16;
  if (*text == '\0' || *text == '-') return false;
  char* end = nullptr;
  value = std::strtoull(text, &end, base == 16 ? 16 : 0);
  return *end == '\0' && value <= limit;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    uint64_t value = 0;
    auto next = [&](uint64_t limit) { return i + 1 < argc && ParseNumber(argv[++i], limit, value); };
    if (arg == "--cycles") {
      if (!next(UINT64_MAX / 2) || value == 0) return false;
      o.cycles = value;
    } else if (arg == "--load") {
      if (!next(0xFFFF)) return false;
      o.load = long(value);
    } else if (arg == "--start") {
      if (!next(0xFFFF)) return false;
      o.start = long(value);
    } else if (arg == "--ram") {
      o.ram = true;
    } else if (!arg.empty() && arg[0] != '-' && o.image.empty()) {
      o.image = arg;
    } else {
      return false;
    }
  }
  return !o.image.empty() && (o.ram || o.load < 0);
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

struct Result {
  uint64_t cycles;
  double seconds;
  uint16_t pc;
  bool undefined;
};

// The instruction loop is timed alone, the setup not. step(budget) runs one
// instruction or more, up to about budget cycles, and returns their cycles.
// The cycles are counted in 32 bits within slices of a billion, so that the
// loop costs the processor no more on a 32-bit machine than the frame loop.
template <class Step>
Result Run(uint64_t target, Step step) {
  constexpr uint32_t kSlice = 1000000000;
  uint64_t cycles = 0;
  bool undefined = false;
  const auto begin = std::chrono::steady_clock::now();
  while (cycles < target && !undefined) {
    const uint32_t slice = uint32_t(target - cycles < kSlice ? target - cycles : kSlice);
    uint32_t done = 0;
    while (done < slice) {
      const uint32_t n = step(slice - done < kLineCycles ? slice - done : kLineCycles);
      if (n == 0) {
        undefined = true;
        break;
      }
      done += n;
    }
    cycles += done;
  }
  const auto end = std::chrono::steady_clock::now();
  return {cycles, std::chrono::duration<double>(end - begin).count(), 0, undefined};
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) return Usage();
  std::vector<uint8_t> image;
  if (!ReadFile(o.image, image) || image.empty()) {
    std::fprintf(stderr, "tavoro-cpubench: cannot read %s\n", o.image.c_str());
    return 1;
  }

  Result result;
  if (o.ram) {
    const long load = o.load >= 0 ? o.load : long(kRamSize) - long(image.size());
    if (load < 0 || size_t(load) + image.size() > kRamSize) {
      std::fprintf(stderr, "tavoro-cpubench: %s does not fit in 64 KB at that address\n", o.image.c_str());
      return 1;
    }
    std::vector<uint8_t> ram(kRamSize);
    std::memcpy(ram.data() + load, image.data(), image.size());
    Cpu6502::Registers regs{0, 0, 0, Cpu6502::FLAG_U | Cpu6502::FLAG_I, 0xFF, 0};
    Cpu6502::ExecuteReset(regs, ram.data());
    if (o.start >= 0) regs.pc = uint16_t(o.start);
    result = Run(o.cycles, [&](uint32_t budget) {
      const uint32_t cycles = Cpu6502::ExecuteInstructions(regs, ram.data(), budget);
      return cycles != 0 ? cycles : Cpu6502::ExecuteInstruction(regs, ram.data());
    });
    result.pc = regs.pc;
  } else {
    if (!Cartridge::Parse(image.data(), uint32_t(image.size()))) {
      std::fprintf(stderr, "tavoro-cpubench: %s is not a cartridge image\n", o.image.c_str());
      return 1;
    }
    Tavoro::Reset();
    if (o.start >= 0) {
      Cpu6502::Registers regs = Cpu6502::GetRegisters();
      regs.pc = uint16_t(o.start);
      Cpu6502::SetRegisters(regs);
    }
    // As the frame loop runs it: the instructions on plain memory many to a
    // call, the others one by one on the bus with every check.
    result = Run(o.cycles, [](uint32_t budget) {
      const uint32_t cycles = Cpu6502::ExecuteInstructions(budget);
      return cycles != 0 ? cycles : Cpu6502::ExecuteInstruction();
    });
    result.pc = Cpu6502::GetRegisters().pc;
  }

  if (result.undefined) {
    std::fprintf(stderr, "tavoro-cpubench: undefined opcode at 0x%04X after %" PRIu64 " cycles\n",
                 uint16_t(result.pc - 1), result.cycles);
    return 1;
  }
  std::printf("cycles %" PRIu64 " seconds %.6f cycles/s %.0f pc 0x%04X\n", result.cycles, result.seconds,
              result.seconds > 0 ? double(result.cycles) / result.seconds : 0.0, result.pc);
  return 0;
}
