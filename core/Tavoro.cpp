#include "Tavoro.h"

#include "Bios.h"
#include "Cartridge.h"
#include "Cpu6502.h"
#include "HighScoreCart.h"
#include "Maria.h"
#include "MemoryMap.h"
#include "Palette.h"
#include "Pokey.h"
#include "Riot.h"
#include "SaveKey.h"
#include "Tia.h"

namespace Tavoro {
namespace {

// Every buffer sized for a frame holds the longest one, PAL's.
static_assert(Tia::kBufferCapacity >= 2 * kMaxScanlines && Pokey::kBufferCapacity >= 2 * kMaxScanlines,
              "two samples for every line of a PAL frame");
// PAL's display area is lines 16 to 308; row r is line 16 + r.
static_assert(Maria::kFrameRows >= 308 - 16, "a row for every line of the PAL display area");

struct Machine {
  bool active;
  bool paused;
  uint32_t cycles;
  uint16_t scanline;
  const VideoStandard* standard;
};
Machine machine = {false, false, 0, 1, &Ntsc()};
void (*resetHook)() = nullptr;

// What the plain frame loop tells nobody: every call inlines to nothing, so
// the loop a player runs has no check of its own for a watcher.
struct Unwatched {
  void Instruction(uint16_t, uint32_t) {}
  void Dma(uint16_t, const Maria::Line&, uint32_t) {}
  void Interrupt(uint16_t, uint32_t) {}
  void Wsync(uint16_t, uint32_t) {}
};

// Hands each event to the watcher's hook, where it has one.
struct Watched {
  const Watcher& w;
  void Instruction(uint16_t line, uint32_t cycles) {
    if (w.instruction) w.instruction(w.context, line, cycles);
  }
  void Dma(uint16_t line, const Maria::Line& dma, uint32_t charged) {
    if (w.dma) w.dma(w.context, line, dma, charged);
  }
  void Interrupt(uint16_t line, uint32_t cycles) {
    if (w.interrupt) w.interrupt(w.context, line, cycles);
  }
  void Wsync(uint16_t line, uint32_t cycles) {
    if (w.wsync) w.wsync(w.context, line, cycles);
  }
};

// Runs instructions until the line reaches clock unit `end`, or until a WSYNC
// halt takes the line to its end (456).
template <class Watch>
inline void RunPhase(uint32_t end, uint32_t flags, uint8_t* memory, Watch& watch) {
  uint32_t zeroCycleRun = 0;
  while (machine.cycles < end) {
    watch.Instruction(machine.scanline, machine.cycles);
    uint32_t n = Cpu6502::ExecuteInstruction();
    machine.cycles += kClocksPerCycle * n;
    if (Riot::IsTimerRunning()) Riot::UpdateTimer(static_cast<uint8_t>(n));
    if (memory[MemoryMap::WSYNC] && !(flags & Cartridge::FlagWsyncKeepsLine)) {
      watch.Wsync(machine.scanline, machine.cycles);
      machine.cycles = kClocksPerLine;
      memory[MemoryMap::WSYNC] = 0;
      return;
    }
    if (n == 0 && ++zeroCycleRun >= kZeroCycleCap) {
      machine.cycles = end;
      return;
    }
    if (n != 0) zeroCycleRun = 0;
  }
}

template <class Watch>
void RunFrame(const uint8_t input[ConsoleInput::Count], Watch& watch) {
  // The memory device's write cycle runs in console time, line by line.
  SaveKey::AdvanceLines(machine.standard->scanlines);
  Riot::SetInput(input);
  uint8_t* memory = MemoryMap::Ram();
  const uint32_t flags = Cartridge::Info().flags;
  const bool pokey = Cartridge::HasPokeySound();
  const VideoStandard& standard = *machine.standard;

  for (machine.scanline = 1; machine.scanline <= standard.scanlines; ++machine.scanline) {
    if (machine.scanline == standard.displayArea.top) memory[MemoryMap::MSTAT] = 0x00;
    if (machine.scanline == standard.blankStart) memory[MemoryMap::MSTAT] = 0x80;
    machine.cycles %= kClocksPerLine;

    RunPhase(kDmaStartClock, flags, memory, watch);
    const Maria::Line line = Maria::RenderScanline(machine.scanline, standard);
    const uint32_t charged =
        (flags & Cartridge::FlagCycleStealing) ? static_cast<uint32_t>(line.dmaCycles) : 0;
    watch.Dma(machine.scanline, line, charged);
    // The display-list interrupt enters the processor at the DMA point; the
    // interrupt sequence's cycles are not charged to the line.
    if (line.interrupt) {
      watch.Interrupt(machine.scanline, machine.cycles);
      Cpu6502::ExecuteNmi();
    }
    machine.cycles += charged;
    RunPhase(kClocksPerLine, flags, memory, watch);

    Tia::Process(2, standard.tiaSamples);
    if (pokey) Pokey::Process(2, standard.pokeySamples);
  }
}

}  // namespace

const VideoStandard& Standard() { return *machine.standard; }
bool IsActive() { return machine.active; }
bool IsPaused() { return machine.paused; }
void SetPaused(bool paused) { machine.paused = paused; }
uint32_t Cycles() { return machine.cycles; }
uint16_t Scanline() { return machine.scanline; }

void SetResetHook(void (*hook)()) { resetHook = hook; }

void Reset() {
  if (!Cartridge::IsLoaded()) return;
  if (resetHook) resetHook();
  machine.paused = false;
  machine.standard = &ForTvStandard(Cartridge::Info().tvStandard);
  Palette::LoadBuffer(Palette::BuiltIn());
  Tia::Clear();
  Tia::Reset();
  Pokey::Clear();
  Pokey::Reset();
  // The High Score Cartridge's RAM leaves the memory array before it is cleared.
  HighScoreCart::Unmap();
  MemoryMap::Reset();
  MemoryMap::SetLineClock(&machine.cycles);
  Riot::ResetPorts();
  Maria::Clear();
  Maria::Reset();
  machine.scanline = 1;
  if (Bios::IsEnabled())
    Bios::Store();
  else
    Cartridge::Store();
  // The reset sequence's 6 is taken as clock units, not processor cycles.
  machine.cycles = Cpu6502::ExecuteReset();
  machine.active = true;
}

void ExecuteFrame(const uint8_t input[ConsoleInput::Count]) {
  Unwatched watch;
  RunFrame(input, watch);
}

void ExecuteWatchedFrame(const uint8_t input[ConsoleInput::Count], const Watcher& watcher) {
  Watched watch{watcher};
  RunFrame(input, watch);
}

}  // namespace Tavoro
