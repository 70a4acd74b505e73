// The runner's input script on any text; a script that parses is played
// through every frame it names.
#include <cstdint>
#include <string>
#include <vector>

#include "ConsoleInput.h"
#include "InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<InputScript::Setting> settings;
  std::string error;
  if (!InputScript::Parse(text, settings, error)) return 0;
  uint8_t input[ConsoleInput::Count] = {};
  size_t next = 0;
  // Straight from one named frame to the next: the frames between change nothing.
  while (next < settings.size()) InputScript::Apply(settings, settings[next].frame, next, input);
  for (uint8_t byte : input)
    if (byte > 1) __builtin_trap();  // every byte is released or pressed
  return 0;
}
