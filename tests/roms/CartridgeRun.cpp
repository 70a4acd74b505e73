#include "CartridgeRun.h"

#include <sys/stat.h>

#include <set>

#include "Cpu6502.h"
#include "GameLoader.h"
#include "Maria.h"
#include "Pokey.h"
#include "Tavoro.h"
#include "Tia.h"

namespace CartridgeRun {
namespace {
constexpr uint32_t kFirstRow = 10;  // frame-buffer row of scanline 26
}

std::string Project(const std::string& name) { return std::string(TAVORO_ROMS_DIR) + "/" + name + ".a78"; }

std::string Real(const std::string& fileName) {
  const std::string path = std::string(TAVORO_TESTDATA) + "/carts/" + fileName;
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? path : std::string();
}

bool Load(const std::string& path) { return GameLoader::LoadGame(path); }

void Run(uint32_t frames, const uint8_t input[ConsoleInput::Count]) {
  const uint8_t released[ConsoleInput::Count] = {};
  for (uint32_t i = 0; i < frames; ++i) Tavoro::ExecuteFrame(input ? input : released);
}

std::vector<Undefined> RunWatched(uint32_t frames, const uint8_t input[ConsoleInput::Count]) {
  const uint8_t released[ConsoleInput::Count] = {};
  std::vector<Undefined> seen;
  std::set<uint32_t> places;
  for (uint32_t frame = 1; frame <= frames; ++frame) {
    const uint32_t before = Cpu6502::Undefined().count;
    Tavoro::ExecuteFrame(input ? input : released);
    const Cpu6502::UndefinedRun& run = Cpu6502::Undefined();
    if (run.count != before && places.insert(uint32_t(run.pc) << 8 | run.opcode).second)
      seen.push_back({run.pc, run.opcode, frame});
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
