#include "Tavoro.h"

#include "Bios.h"
#include "Cartridge.h"
#include "Cpu6502.h"
#include "Maria.h"
#include "MemoryMap.h"
#include "Palette.h"
#include "Pokey.h"
#include "Riot.h"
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

// Runs instructions until the line reaches clock unit `end`, or until a WSYNC
// halt takes the line to its end (456).
inline void RunPhase(uint32_t end, uint32_t flags, uint8_t* memory) {
  uint32_t zeroCycleRun = 0;
  while (machine.cycles < end) {
    uint32_t n = Cpu6502::ExecuteInstruction();
    machine.cycles += kClocksPerCycle * n;
    if (Riot::IsTimerRunning()) Riot::UpdateTimer(static_cast<uint8_t>(n));
    if (memory[MemoryMap::WSYNC] && !(flags & Cartridge::FlagWsyncKeepsLine)) {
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

// The processor is halted while MARIA reads, from the DMA point on. A halt
// that came in the middle of an instruction leaves the rest of it for after
// the DMA; a WSYNC halt before the DMA point already holds the processor to
// the end of the line, and only DMA that runs past the end still delays it.
inline void StealDmaTime(uint32_t dmaCycles) {
  if (machine.cycles >= kClocksPerLine) {
    const uint32_t dmaEnd = kDmaStartClock + dmaCycles;
    if (dmaEnd > machine.cycles) machine.cycles = dmaEnd;
  } else {
    machine.cycles += dmaCycles;
  }
}

}  // namespace

const VideoStandard& Standard() { return *machine.standard; }
bool IsActive() { return machine.active; }
bool IsPaused() { return machine.paused; }
void SetPaused(bool paused) { machine.paused = paused; }
uint32_t Cycles() { return machine.cycles; }
uint16_t Scanline() { return machine.scanline; }

void Reset() {
  if (!Cartridge::IsLoaded()) return;
  machine.paused = false;
  machine.standard = &ForTvStandard(Cartridge::Info().tvStandard);
  Palette::LoadBuffer(Palette::BuiltIn());
  Tia::Clear();
  Tia::Reset();
  Pokey::Clear();
  Pokey::Reset();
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
  Riot::SetInput(input);
  // What went into memory between frames (a loaded state, a cheat) reaches
  // MARIA's own view of a banksets cartridge.
  MemoryMap::SyncMariaView();
  uint8_t* memory = MemoryMap::Ram();
  const uint32_t flags = Cartridge::Info().flags;
  const bool pokey = Cartridge::HasPokeySound();
  const VideoStandard& standard = *machine.standard;

  for (machine.scanline = 1; machine.scanline <= standard.scanlines; ++machine.scanline) {
    if (machine.scanline == standard.displayArea.top) memory[MemoryMap::MSTAT] = 0x00;
    if (machine.scanline == standard.blankStart) memory[MemoryMap::MSTAT] = 0x80;
    machine.cycles %= kClocksPerLine;

    RunPhase(kDmaStartClock, flags, memory);
    const Maria::Line line = Maria::RenderScanline(machine.scanline, standard);
    // The display-list interrupt enters the processor at the DMA point; the
    // interrupt sequence's cycles are not charged to the line.
    if (line.interrupt) Cpu6502::ExecuteNmi();
    if (flags & Cartridge::FlagCycleStealing) StealDmaTime(static_cast<uint32_t>(line.dmaCycles));
    RunPhase(kClocksPerLine, flags, memory);

    Tia::Process(2, standard.tiaSamples);
    if (pokey) Pokey::Process(2, standard.pokeySamples);
  }
}

}  // namespace Tavoro
