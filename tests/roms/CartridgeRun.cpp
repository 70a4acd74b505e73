#include "CartridgeRun.h"

#include <sys/stat.h>

#include <set>

#include "Cartridge.h"
#include "Cpu6502.h"
#include "GameLoader.h"
#include "Maria.h"
#include "MemoryMap.h"
#include "Pokey.h"
#include "Riot.h"
#include "Tavoro.h"
#include "Tia.h"

namespace CartridgeRun {
namespace {
constexpr uint32_t kFirstRow = 10;  // frame-buffer row of scanline 26
uint32_t watchedCycles;             // RunWatched's clock position within the line
}

std::string Project(const std::string& name) { return std::string(TAVORO_ROMS_DIR) + "/" + name + ".a78"; }

std::string Real(const std::string& fileName) {
  const std::string path = std::string(TAVORO_TESTDATA) + "/carts/" + fileName;
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? path : std::string();
}

bool Load(const std::string& path) {
  const bool loaded = GameLoader::LoadGame(path) == 0;
  watchedCycles = Tavoro::Cycles();
  return loaded;
}

void Run(uint32_t frames, const uint8_t input[ConsoleInput::Count]) {
  const uint8_t released[ConsoleInput::Count] = {};
  for (uint32_t i = 0; i < frames; ++i) Tavoro::ExecuteFrame(input ? input : released);
}

std::vector<Undefined> RunWatched(uint32_t frames, const uint8_t input[ConsoleInput::Count]) {
  const uint8_t released[ConsoleInput::Count] = {};
  std::vector<Undefined> seen;
  std::set<uint32_t> places;
  uint8_t* memory = MemoryMap::Ram();
  const Tavoro::VideoStandard& standard = Tavoro::Standard();
  const uint32_t flags = Cartridge::Info().flags;
  const bool pokey = Cartridge::HasPokeySound();
  uint32_t& cycles = watchedCycles;
  uint32_t frame = 0;
  // One phase of a line, as the frame loop runs it.
  auto phase = [&](uint32_t end) {
    uint32_t zeroRun = 0;
    while (cycles < end) {
      const uint16_t pc = Cpu6502::GetRegisters().pc;
      const uint8_t opcode = memory[pc];
      const uint32_t n = Cpu6502::ExecuteInstruction();
      if (n == 0 && places.insert(uint32_t(pc) << 8 | opcode).second) seen.push_back({pc, opcode, frame});
      cycles += Tavoro::kClocksPerCycle * n;
      if (Riot::IsTimerRunning()) Riot::UpdateTimer(static_cast<uint8_t>(n));
      if (memory[MemoryMap::WSYNC] && !(flags & Cartridge::FlagWsyncKeepsLine)) {
        cycles = Tavoro::kClocksPerLine;
        memory[MemoryMap::WSYNC] = 0;
        return;
      }
      zeroRun = n ? 0 : zeroRun + 1;
      if (zeroRun >= Tavoro::kZeroCycleCap) return void(cycles = end);
    }
  };
  for (frame = 1; frame <= frames; ++frame) {
    Riot::SetInput(input ? input : released);
    for (uint16_t line = 1; line <= standard.scanlines; ++line) {
      Tavoro::SetScanline(line);
      if (line == standard.displayArea.top) memory[MemoryMap::MSTAT] = 0x00;
      if (line == standard.displayArea.bottom) memory[MemoryMap::MSTAT] = 0x80;
      cycles %= Tavoro::kClocksPerLine;
      phase(Tavoro::kDmaStartClock);
      const int32_t dma = Maria::RenderScanline();
      if (flags & Cartridge::FlagCycleStealing) cycles += static_cast<uint32_t>(dma);
      phase(Tavoro::kClocksPerLine);
      Tia::Process(2);
      if (pokey) Pokey::Process(2);
    }
  }
  return seen;
}

uint8_t Pixel(uint32_t x, uint32_t y) { return Maria::FrameBuffer()[(kFirstRow + y) * kWidth + x]; }

std::vector<uint8_t> Row(uint32_t y) {
  const uint8_t* row = Maria::FrameBuffer() + (kFirstRow + y) * kWidth;
  return std::vector<uint8_t>(row, row + kWidth);
}

uint32_t Colours() {
  const uint8_t* picture = Maria::FrameBuffer() + kFirstRow * kWidth;
  std::set<uint8_t> colours(picture, picture + kWidth * kHeight);
  return static_cast<uint32_t>(colours.size());
}

std::vector<uint8_t> TiaSamples() { return std::vector<uint8_t>(Tia::Buffer(), Tia::Buffer() + Tia::kBufferSize); }
std::vector<uint8_t> PokeySamples() {
  return std::vector<uint8_t>(Pokey::Buffer(), Pokey::Buffer() + Pokey::kBufferSize);
}

}  // namespace CartridgeRun
