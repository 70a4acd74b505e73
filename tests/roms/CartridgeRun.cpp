/*
 * Drives the emulator core for the tests and copies its output out. Nothing is kept here between
 * calls: loading and running change the core's own state, and the readers look at whatever the
 * last frame left there. A test therefore loads, runs at least one frame and then reads, and takes
 * a copy of anything it wants to compare across a later run.
 */
#include "CartridgeRun.h"

#include <sys/stat.h>

#include <set>

#include "Cpu6502.h"
#include "Frame.h"
#include "GameLoader.h"
#include "Pokey.h"
#include "Tavoro.h"
#include "Tia.h"

namespace CartridgeRun {
namespace {
// Steps by the picture's pitch, which need not equal kWidth. y is not checked, so callers keep it
// below the picture's height.
const uint8_t* VisibleRow(uint32_t y) {
  const Frame::Picture& picture = Frame::Last().picture;
  return picture.pixels + y * picture.pitch;
}
}  // namespace

std::string Project(const std::string& name) { return std::string(TAVORO_ROMS_DIR) + "/" + name + ".a78"; }

std::string Real(const std::string& fileName) {
  const std::string path = std::string(TAVORO_TESTDATA) + "/carts/" + fileName;
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? path : std::string();
}

bool Load(const std::string& path) { return GameLoader::LoadGame(path); }

void Run(uint32_t frames, const uint8_t input[ConsoleInput::Count]) {
  const uint8_t released[ConsoleInput::Count] = {};
  for (uint32_t i = 0; i < frames; ++i) Frame::Run(input ? input : released);
}

std::vector<Undefined> RunWatched(uint32_t frames, const uint8_t input[ConsoleInput::Count]) {
  const uint8_t released[ConsoleInput::Count] = {};
  std::vector<Undefined> seen;
  std::set<uint32_t> places;
  for (uint32_t frame = 1; frame <= frames; ++frame) {
    // Taken before the frame, so undefined opcodes from earlier frames or calls are not reported
    // again.
    const uint32_t before = Cpu6502::Undefined().count;
    Frame::Run(input ? input : released);
    const Cpu6502::UndefinedRun& run = Cpu6502::Undefined();
    // Address and opcode form one key: 0x02 at 0x8123 gives 0x812302, so another opcode at that
    // address counts as a new place.
    if (run.count != before && places.insert(uint32_t(run.pc) << 8 | run.opcode).second)
      seen.push_back({run.pc, run.opcode, frame});
  }
  return seen;
}

uint8_t Pixel(uint32_t x, uint32_t y) { return VisibleRow(y)[x]; }

std::vector<uint8_t> Row(uint32_t y) { return std::vector<uint8_t>(VisibleRow(y), VisibleRow(y) + kWidth); }

uint32_t Colours() {
  std::set<uint8_t> colours;
  // Uses the picture's own height, not kHeight, so PAL's extra rows count too.
  const uint32_t height = Frame::Last().picture.height;
  for (uint32_t y = 0; y < height; ++y) colours.insert(VisibleRow(y), VisibleRow(y) + kWidth);
  return static_cast<uint32_t>(colours.size());
}

std::vector<uint8_t> TiaSamples() {
  return std::vector<uint8_t>(Tia::Buffer(), Tia::Buffer() + Tavoro::Standard().tiaSamples);
}
std::vector<uint8_t> PokeySamples() {
  return std::vector<uint8_t>(Pokey::Buffer(), Pokey::Buffer() + Tavoro::Standard().pokeySamples);
}
std::vector<uint8_t> Sound() {
  const Frame::Sound& sound = Frame::Last().sound;
  return std::vector<uint8_t>(sound.levels, sound.levels + sound.count);
}

}  // namespace CartridgeRun
