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
  // Wait-loop passes are counted instead of run, plain instructions run many
  // to a call.
  static constexpr bool kSeesEachInstruction = false;
  void Instruction(uint16_t, uint32_t) {}
  void Dma(uint16_t, const Maria::Line&, uint32_t) {}
  void Interrupt(uint16_t, uint32_t) {}
  void Wsync(uint16_t, uint32_t) {}
};

// Hands each event to the watcher's hook, where it has one.
struct Watched {
  static constexpr bool kSeesEachInstruction = true;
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

// One instruction and what follows it within the line; true when it ends the
// phase (a WSYNC halt to the line's end, or a run of zero-cycle opcodes).
template <class Watch>
inline bool Step(uint32_t end, uint32_t flags, uint8_t* memory, uint32_t& zeroCycleRun,
                 uint32_t& cycles, Watch& watch) {
  watch.Instruction(machine.scanline, machine.cycles);
  cycles = Cpu6502::ExecuteInstruction();
  machine.cycles += kClocksPerCycle * cycles;
  if (Riot::IsTimerRunning()) Riot::UpdateTimer(static_cast<uint8_t>(cycles));
  if (memory[MemoryMap::WSYNC] && !(flags & Cartridge::FlagWsyncKeepsLine)) {
    watch.Wsync(machine.scanline, machine.cycles);
    machine.cycles = kClocksPerLine;
    memory[MemoryMap::WSYNC] = 0;
    return true;
  }
  if (cycles == 0 && ++zeroCycleRun >= kZeroCycleCap) {
    machine.cycles = end;
    return true;
  }
  if (cycles != 0) zeroCycleRun = 0;
  return false;
}

// Wait loops. Most programs spend much of a frame in a loop such as
//   wait: BIT MSTAT / BPL wait     or     wait: LDA flag / BEQ wait
// of a few instructions that read memory, write nothing and branch back. Within
// a phase nothing but the processor changes memory (MSTAT changes between
// lines, the display-list interrupt comes between phases), so a pass that ends
// where it started with the registers as they were repeats unchanged until the
// phase ends: such passes are counted instead of run, the timer advanced by
// each of their instructions as if they had run. A pass found so is kept with
// its code, the registers before each of its instructions and the values it
// read; a later phase that starts on one of those instructions with the same
// registers, code and values is the same pass again.
constexpr uint32_t kWaitBody = 3;  // instructions before the branch back, at most
constexpr uint32_t kWaitInstructions = kWaitBody + 1;
constexpr uint32_t kWaitCode = 3 * kWaitInstructions;  // bytes, at most

// Reads without side effects whose value only the processor changes within a
// phase: pages 0 and 1 (TIA and MARIA cells, zero page, stack) and the RAM at
// 0x1800-0x27FF.
inline bool IsQuietAddress(uint16_t address) {
  return address < 0x0200 || (address >= 0x1800 && address < 0x2800);
}

inline uint16_t Word(const uint8_t* memory, uint16_t at) {
  return static_cast<uint16_t>(memory[at] | memory[static_cast<uint16_t>(at + 1)] << 8);
}

// An instruction that may be part of a wait loop's body: reads quiet memory
// or takes an immediate, changes registers and flags only.
struct BodyInstruction {
  uint32_t length;  // 0: none
  bool reads;
  uint16_t address;  // what it reads
};

inline BodyInstruction WaitBodyAt(const uint8_t* memory, uint16_t at) {
  const uint16_t operand = static_cast<uint16_t>(at + 1);
  switch (memory[at]) {
    // LDA, LDX, LDY, BIT, CMP, CPX, CPY, AND, ORA, EOR of a zero-page cell.
    case 0xA5: case 0xA6: case 0xA4: case 0x24: case 0xC5: case 0xE4: case 0xC4:
    case 0x25: case 0x05: case 0x45:
      return {2, true, memory[operand]};
    // The same of an absolute address.
    case 0xAD: case 0xAE: case 0xAC: case 0x2C: case 0xCD: case 0xEC: case 0xCC:
    case 0x2D: case 0x0D: case 0x4D: {
      const uint16_t address = Word(memory, operand);
      if (!IsQuietAddress(address)) return {0, false, 0};
      return {3, true, address};
    }
    // CMP, CPX, CPY, AND, ORA, EOR immediate.
    case 0xC9: case 0xE0: case 0xC0: case 0x29: case 0x09: case 0x49:
      return {2, false, 0};
    default:
      return {0, false, 0};
  }
}

// Where the instruction at `at` jumps or branches to, if it is a conditional
// branch or JMP absolute; -1 for any other.
inline int32_t BranchTarget(const uint8_t* memory, uint16_t at) {
  const uint8_t opcode = memory[at];
  if ((opcode & 0x1F) == 0x10)  // the eight conditional branches
    return static_cast<uint16_t>(at + 2 + static_cast<int8_t>(memory[static_cast<uint16_t>(at + 1)]));
  if (opcode == 0x4C) return Word(memory, static_cast<uint16_t>(at + 1));
  return -1;
}

struct WaitLoop {
  uint16_t start;
  uint32_t instructions;  // with the branch back
  uint32_t codeLength;    // bytes
  BodyInstruction body[kWaitBody];
};

// The wait loop starting at `start`, if there is one.
inline bool WaitLoopFrom(const uint8_t* memory, uint16_t start, WaitLoop& loop) {
  uint16_t at = start;
  for (uint32_t i = 0; i <= kWaitBody; ++i) {
    if (BranchTarget(memory, at) == start) {
      loop.start = start;
      loop.instructions = i + 1;
      loop.codeLength = static_cast<uint16_t>(at - start) + (memory[at] == 0x4C ? 3u : 2u);
      return true;
    }
    loop.body[i < kWaitBody ? i : 0] = WaitBodyAt(memory, at);
    if (i == kWaitBody || loop.body[i].length == 0) return false;
    at = static_cast<uint16_t>(at + loop.body[i].length);
  }
  return false;
}

// A wait loop that holds pc: the instructions from pc lead to a branch back to
// pc or to at most 9 bytes before it, and the loop from there holds pc.
inline bool FindWaitLoop(const uint8_t* memory, uint16_t pc, WaitLoop& loop) {
  uint16_t at = pc;
  for (uint32_t i = 0; i <= kWaitBody; ++i) {
    const int32_t target = BranchTarget(memory, at);
    if (target >= 0) {
      const uint16_t start = static_cast<uint16_t>(target);
      if (static_cast<uint16_t>(pc - start) > 3 * kWaitBody) return false;
      if (!WaitLoopFrom(memory, start, loop)) return false;
      // pc must be an instruction of the loop, not inside one.
      uint16_t boundary = start;
      for (uint32_t j = 0; j + 1 < loop.instructions && boundary != pc; ++j)
        boundary = static_cast<uint16_t>(boundary + loop.body[j].length);
      return boundary == pc;
    }
    const uint32_t length = WaitBodyAt(memory, at).length;
    if (length == 0) return false;
    at = static_cast<uint16_t>(at + length);
  }
  return false;
}

inline bool SameRegisters(const Cpu6502::Registers& a, const Cpu6502::Registers& b) {
  return a.a == b.a && a.x == b.x && a.y == b.y && a.p == b.p && a.s == b.s && a.pc == b.pc;
}

// A pass of a wait loop that repeats itself.
struct WaitPass {
  bool known;
  WaitLoop loop;
  uint8_t code[kWaitCode];
  uint32_t length;  // clock units
  Cpu6502::Registers before[kWaitInstructions];
  uint8_t cycles[kWaitInstructions];
  uint8_t value[kWaitBody];  // what each body instruction that reads read
};
WaitPass waitPass;

// The kept pass, if the processor is on one of its instructions with the
// registers it had there and the code and the values read are unchanged: the
// instruction's place in the pass.
inline bool OnKnownPass(const uint8_t* memory, const Cpu6502::Registers& now, uint32_t& place) {
  const WaitPass& w = waitPass;
  if (!w.known) return false;
  for (place = 0; place < w.loop.instructions; ++place)
    if (w.before[place].pc == now.pc) break;
  if (place == w.loop.instructions || !SameRegisters(w.before[place], now)) return false;
  for (uint32_t i = 0; i < w.loop.codeLength; ++i)
    if (memory[static_cast<uint16_t>(w.loop.start + i)] != w.code[i]) return false;
  for (uint32_t i = 0; i + 1 < w.loop.instructions; ++i)
    if (w.loop.body[i].reads && memory[w.loop.body[i].address] != w.value[i]) return false;
  return true;
}

// Runs the kept pass from its instruction `place` to the phase's end without
// the processor: whole passes at once, then instruction by instruction up to
// the first that ends at or past `end`, where the processor is left with the
// registers it has before the next one.
inline void CountPasses(uint32_t end, uint32_t place) {
  const WaitPass& w = waitPass;
  if (machine.cycles >= end) return;
  const uint32_t start = machine.cycles;
  const uint32_t passes = (end - machine.cycles) / w.length;
  machine.cycles += passes * w.length;
  uint32_t next = place, partial = 0;
  while (machine.cycles < end) {
    machine.cycles += kClocksPerCycle * w.cycles[next];
    next = next + 1 == w.loop.instructions ? 0 : next + 1;
    ++partial;
  }
  Cpu6502::SetRegisters(w.before[next]);
  if (!Riot::IsTimerRunning()) return;
  const uint32_t ran = (machine.cycles - start) / kClocksPerCycle;
  if (ran < Riot::TimerCyclesToEvent()) {
    Riot::UpdateTimer(ran);  // nothing but the count on the way: one update
    return;
  }
  // The timer runs out or stops on the way: instruction by instruction.
  const uint32_t instructions = passes * w.loop.instructions + partial;
  for (uint32_t i = 0, at = place; i < instructions && Riot::IsTimerRunning(); ++i) {
    Riot::UpdateTimer(w.cycles[at]);
    at = at + 1 == w.loop.instructions ? 0 : at + 1;
  }
}

// Runs the processor from a wait loop to its start and through passes of it
// until a pass leaves everything as it found it, keeps that pass and counts as
// many more as end within the phase. True when the phase ended on the way.
template <class Watch>
bool FindAndCountPasses(uint32_t end, uint32_t flags, uint8_t* memory, uint32_t& zeroCycleRun,
                        Watch& watch) {
  WaitLoop loop;
  if (!FindWaitLoop(memory, Cpu6502::GetRegisters().pc, loop)) return false;
  uint32_t cycles = 0;
  for (uint32_t i = 0; Cpu6502::GetRegisters().pc != loop.start; ++i) {
    if (i == kWaitBody || machine.cycles >= end) return false;
    if (Step(end, flags, memory, zeroCycleRun, cycles, watch)) return true;
  }
  // Two passes at most: the first may still change a register (the value the
  // loop loads), the second then finds it as it leaves it.
  WaitPass& w = waitPass;
  for (uint32_t pass = 0; pass < 2; ++pass) {
    const uint32_t passStart = machine.cycles;
    for (uint32_t i = 0; i < loop.instructions; ++i) {
      if (machine.cycles >= end) return false;
      w.before[i] = Cpu6502::GetRegisters();
      if (Step(end, flags, memory, zeroCycleRun, cycles, watch)) return true;
      w.cycles[i] = static_cast<uint8_t>(cycles);
    }
    const Cpu6502::Registers after = Cpu6502::GetRegisters();
    if (after.pc != loop.start) return false;  // the loop is left
    if (!SameRegisters(w.before[0], after) || machine.cycles == passStart) continue;
    w.loop = loop;
    w.length = machine.cycles - passStart;
    for (uint32_t i = 0; i < loop.codeLength; ++i)
      w.code[i] = memory[static_cast<uint16_t>(loop.start + i)];
    for (uint32_t i = 0; i + 1 < loop.instructions; ++i)
      w.value[i] = loop.body[i].reads ? memory[loop.body[i].address] : 0;
    w.known = true;
    CountPasses(end, 0);
    return false;
  }
  return false;
}

// At the start of a phase: passes of a wait loop the processor is in counted
// instead of run. True when the phase ended on the way.
template <class Watch>
inline bool SkipWaitLoop(uint32_t end, uint32_t flags, uint8_t* memory, uint32_t& zeroCycleRun,
                         Watch& watch) {
  uint32_t place;
  if (OnKnownPass(memory, Cpu6502::GetRegisters(), place)) {
    CountPasses(end, place);
    return false;
  }
  waitPass.known = false;
  return FindAndCountPasses(end, flags, memory, zeroCycleRun, watch);
}

// Instructions on plain memory run many to a call: none of them writes WSYNC
// or reads the timer, and each takes cycles, so only the line's clock and the
// timer follow them, once for the run. The run stops where the phase ends or
// the timer reaches an event, as the instruction by instruction loop would
// see them, and before an instruction that needs the bus's checks, which
// goes on its own. Setting up a run costs about as much as a few
// instructions, so a run is only tried where a phase has at least
// kShortestRun cycles left; after a shorter run that such an instruction cut
// (a loop polling the timer, a burst of register writes), instructions go one
// by one for a while before the next try: kSteppedCycles, doubled after each
// short run up to kMostSteppedCycles and carried over into the next phases.
// Either way every instruction has the same effect, so this decides the cost
// only, never the result.
constexpr uint32_t kShortestRun = 16;
constexpr uint32_t kSteppedCycles = 64;
constexpr uint32_t kMostSteppedCycles = 1024;
uint32_t steppedCycles = kSteppedCycles;  // after the next short run
uint32_t steppedUnits = 0;                // clock units still to go one by one

// The clock up to which instructions go one by one for `units`, within the
// phase; what lies past its end is left for the next.
inline uint32_t StepFor(uint32_t units, uint32_t end) {
  const uint32_t left = end - machine.cycles;
  steppedUnits = units > left ? units - left : 0;
  return units > left ? end : machine.cycles + units;
}

// A run up to the phase's end at `end`. Returns the clock up to which the
// instructions after it go one by one: none where the run reached its budget,
// the one that cut a long run, a while after a short run.
[[gnu::noinline]] uint32_t RunPlainInstructions(uint32_t end) {
  uint32_t budget = (end - machine.cycles + kClocksPerCycle - 1) / kClocksPerCycle;
  const bool timer = Riot::IsTimerRunning();
  if (timer) {
    const uint32_t toEvent = Riot::TimerCyclesToEvent();
    if (toEvent < budget) budget = toEvent;
  }
  const uint32_t done = Cpu6502::ExecuteInstructions(budget);
  machine.cycles += kClocksPerCycle * done;
  if (timer && done != 0) Riot::UpdateTimer(done);
  if (done >= kShortestRun) {
    steppedCycles = kSteppedCycles;
    return done >= budget ? machine.cycles : machine.cycles + 1;
  }
  if (done >= budget) return machine.cycles;
  // Short runs one after another (a loop polling a register) step longer
  // and longer between tries.
  const uint32_t stepped = kClocksPerCycle * steppedCycles;
  if (steppedCycles < kMostSteppedCycles) steppedCycles *= 2;
  return StepFor(stepped, end);
}

// Runs instructions until the line reaches clock unit `end`, or until a WSYNC
// halt takes the line to its end (456). A watched frame runs every
// instruction, wait loops too, for the watcher to see each.
template <class Watch>
inline void RunPhase(uint32_t end, uint32_t flags, uint8_t* memory, Watch& watch) {
  uint32_t zeroCycleRun = 0;
  uint32_t cycles = 0;
  if (!Watch::kSeesEachInstruction) {
    if (SkipWaitLoop(end, flags, memory, zeroCycleRun, watch)) return;
    while (machine.cycles < end) {
      uint32_t limit = end;
      if (steppedUnits != 0) {
        limit = StepFor(steppedUnits, end);
      } else if (end - machine.cycles >= kClocksPerCycle * kShortestRun) {
        const uint32_t before = machine.cycles;
        limit = RunPlainInstructions(end);
        if (machine.cycles != before) zeroCycleRun = 0;  // a plain instruction has cycles
      }
      while (machine.cycles < limit)
        if (Step(end, flags, memory, zeroCycleRun, cycles, watch)) return;
    }
    return;
  }
  while (machine.cycles < end)
    if (Step(end, flags, memory, zeroCycleRun, cycles, watch)) return;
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

template <class Watch>
void RunFrame(const uint8_t input[ConsoleInput::Count], Watch& watch) {
  // The memory device's write cycle runs in console time, line by line.
  SaveKey::AdvanceLines(machine.standard->scanlines);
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

    RunPhase(kDmaStartClock, flags, memory, watch);
    const Maria::Line line = Maria::RenderScanline(machine.scanline, standard);
    const uint32_t beforeDma = machine.cycles;
    if (flags & Cartridge::FlagCycleStealing) StealDmaTime(static_cast<uint32_t>(line.dmaCycles));
    watch.Dma(machine.scanline, line, machine.cycles - beforeDma);
    // The display-list interrupt enters the processor at the DMA point; the
    // interrupt sequence's cycles are not charged to the line.
    if (line.interrupt) {
      watch.Interrupt(machine.scanline, machine.cycles);
      Cpu6502::ExecuteNmi();
    }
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
  waitPass.known = false;
  steppedCycles = kSteppedCycles;
  steppedUnits = 0;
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
