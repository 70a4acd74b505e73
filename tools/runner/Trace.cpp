/*
 * Turns a running machine's callbacks into text lines in the log's file. WatcherFor hands over
 * four callbacks with the Log as their context, and each one stamps its line through Prefix. Bank
 * and mapping changes have no callback of their own: NoteSwitches finds them by comparing the
 * machine with what the Log last saw. Start must come first to seed that memory, log.frame must be
 * set before a frame runs, and FinishFrame closes the frame.
 */
#include "Trace.h"

#include "Cartridge.h"
#include "Cpu6502.h"
#include "Disassembler.h"
#include "MemoryMap.h"

namespace Trace {
namespace {

void Prefix(const Log& log, uint16_t scanline, uint32_t cycles) {
  std::fprintf(log.file, "%6u %4u %5u  ", log.frame, scanline, cycles / Tavoro::kClocksPerCycle);
}

// A bank store or the BIOS's switch since the last look, told on its own line.
void NoteSwitches(Log& log, uint16_t scanline, uint32_t cycles) {
  const bool mapped = MemoryMap::IsCartridgeMapped();
  if (mapped != log.mapped) {
    Prefix(log, scanline, cycles);
    std::fputs(mapped ? "BIOS: cartridge mapped in\n" : "BIOS: cartridge mapped out\n", log.file);
    log.mapped = mapped;
  }
  const uint8_t bank = Cartridge::Info().bank;
  if (bank != log.bank) {
    Prefix(log, scanline, cycles);
    std::fprintf(log.file, "bank %u switched in (was %u)\n", bank, log.bank);
    log.bank = bank;
  }
}

void OnInstruction(void* context, uint16_t scanline, uint32_t cycles) {
  Log& log = *static_cast<Log*>(context);
  // Told before the instruction, so a new bank stands above the code that runs in it. The stamp is
  // the time of this look, not of the store that switched.
  NoteSwitches(log, scanline, cycles);
  const Cpu6502::Registers r = Cpu6502::GetRegisters();
  // The casts wrap the address at 16 bits: an opcode at FFFF takes its operands from 0000 and
  // 0001.
  const uint8_t bytes[3] = {MemoryMap::Fetch(r.pc), MemoryMap::Fetch(uint16_t(r.pc + 1)),
                            MemoryMap::Fetch(uint16_t(r.pc + 2))};
  const Disassembler::Instruction in = Disassembler::Decode(bytes, r.pc);
  char hex[9];
  if (in.length == 1) std::snprintf(hex, sizeof hex, "%02X", bytes[0]);
  if (in.length == 2) std::snprintf(hex, sizeof hex, "%02X %02X", bytes[0], bytes[1]);
  if (in.length == 3) std::snprintf(hex, sizeof hex, "%02X %02X %02X", bytes[0], bytes[1], bytes[2]);
  Prefix(log, scanline, cycles);
  std::fprintf(log.file, "%04X %-8s  %-17s  A=%02X X=%02X Y=%02X P=%s S=%02X\n", r.pc, hex, in.text.c_str(), r.a,
               r.x, r.y, Flags(r.p).c_str(), r.s);
}

void OnDma(void* context, uint16_t scanline, const Maria::Line& line, uint32_t charged) {
  Log& log = *static_cast<Log*>(context);
  if (line.dmaCycles <= 0) return;
  NoteSwitches(log, scanline, Tavoro::kDmaStartClock);
  Prefix(log, scanline, Tavoro::kDmaStartClock);
  std::fprintf(log.file, "MARIA: DMA of %d clocks, zone %u, %u objects", line.dmaCycles, line.zone, line.objects);
  if (line.dropped) std::fprintf(log.file, ", %u dropped", line.dropped);
  if (charged)
    std::fprintf(log.file, "; the processor halts for %u clocks\n", charged);
  else if (Cartridge::Info().flags & Cartridge::FlagCycleStealing)
    std::fputs("; the processor is halted already\n", log.file);
  else
    std::fputs("; not charged to the processor\n", log.file);
}

void OnInterrupt(void* context, uint16_t scanline, uint32_t cycles) {
  Log& log = *static_cast<Log*>(context);
  const uint8_t* memory = MemoryMap::Ram();
  Prefix(log, scanline, cycles);
  // The vector has its low byte first: 00 at FFFA and F0 at FFFB print F000.
  std::fprintf(log.file, "NMI: display-list interrupt, to %04X\n", memory[0xFFFA] | memory[0xFFFB] << 8);
}

void OnWsync(void* context, uint16_t scanline, uint32_t cycles) {
  Log& log = *static_cast<Log*>(context);
  Prefix(log, scanline, cycles);
  std::fputs("WSYNC: the processor halts to the end of the line\n", log.file);
}

}  // namespace

bool ParseFrames(const std::string& text, Frames& frames) {
  const size_t dash = text.find('-');
  const std::string first = text.substr(0, dash);
  const std::string last = dash == std::string::npos ? first : text.substr(dash + 1);
  auto number = [](const std::string& digits, uint32_t& value) {
    // Nine digits reach at most 999999999, which fits 32 bits, so the sum cannot overflow. The
    // empty half of "3-" fails here, and the second dash of "1-2-3" fails the digit test.
    if (digits.empty() || digits.size() > 9) return false;
    value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + uint32_t(c - '0');
    }
    return value > 0;
  };
  return number(first, frames.first) && number(last, frames.last) && frames.first <= frames.last;
}

void Start(Log& log, std::FILE* file) {
  log.file = file;
  log.bank = Cartridge::Info().bank;
  log.mapped = MemoryMap::IsCartridgeMapped();
  std::fputs("# frame line cycle  PC   bytes     instruction        registers\n", file);
}

Tavoro::Watcher WatcherFor(Log& log) { return {&log, OnInstruction, OnDma, OnInterrupt, OnWsync}; }

// A switch is otherwise noticed at a later callback, which would stamp it with the next frame's
// number, so call this before log.frame changes.
void FinishFrame(Log& log) { NoteSwitches(log, Tavoro::Standard().scanlines, Tavoro::Cycles()); }

std::string Flags(uint8_t p) {
  static const char kNames[] = "NVUBDIZC";
  std::string flags(8, ' ');
  for (int i = 0; i < 8; ++i) {
    // Bit 7 comes first: 34 hex sets bits 5, 4 and 2 and gives "nvUBdIzc".
    const bool set = p & (0x80 >> i);
    flags[i] = set ? kNames[i] : static_cast<char>(kNames[i] - 'A' + 'a');
  }
  return flags;
}

}  // namespace Trace
