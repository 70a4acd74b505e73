// The cartridge loader on any file (plain or zipped, with or without a
// header), then a few frames of whatever code it loaded, with the joystick
// and the switches moving.
#include <cstdint>

#include "Cartridge.h"
#include "ConsoleInput.h"
#include "Frame.h"
#include "FuzzFile.h"
#include "Tavoro.h"

namespace {
constexpr int kFrames = 4;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Cartridge::Load(FuzzFile::Hold(data, size))) return 0;
  Tavoro::Reset();
  uint8_t input[ConsoleInput::Count] = {};
  for (int frame = 0; frame < kFrames; ++frame) {
    for (int i = 0; i < ConsoleInput::Count; ++i) input[i] = uint8_t((frame + i) & 1);
    Frame::Run(input);
  }
  return 0;
}
