// CartridgeRun: what the cartridge tests share. Loads a cartridge the way the
// front end does and runs frames through the core's frame interface with given
// input; reads back the visible picture (row 0 is the first visible row,
// scanline 26: 223 rows in NTSC, 273 in PAL) and the last frame's sound.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ConsoleInput.h"

namespace CartridgeRun {

constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 223;  // NTSC

// A project cartridge by name ("maria160"), from the build's roms folder.
std::string Project(const std::string& name);
// A file of the external test data's carts folder; "" when it is absent.
std::string Real(const std::string& fileName);

// Loads through the game loader; false when the load fails.
bool Load(const std::string& path);
// Runs frames with the input held throughout.
void Run(uint32_t frames, const uint8_t input[ConsoleInput::Count] = nullptr);

// An undefined opcode the processor executed (0 cycles, one byte skipped).
struct Undefined {
  uint16_t pc;
  uint8_t opcode;
  uint32_t frame;  // the first frame it ran in, from 1
};
// Runs frames as Run does and reports the undefined opcodes they ran, each
// place once with the first frame of this call it ran in (from 1); of several
// in one frame the last is reported.
std::vector<Undefined> RunWatched(uint32_t frames, const uint8_t input[ConsoleInput::Count] = nullptr);

// The colour byte at column x, row y of the visible picture.
uint8_t Pixel(uint32_t x, uint32_t y);
// The visible row y, 320 colour bytes.
std::vector<uint8_t> Row(uint32_t y);
// The number of different colour bytes in the visible picture.
uint32_t Colours();

// The last frame's samples of each chip: TIA, and POKEY (524 each in NTSC,
// 626 in PAL).
std::vector<uint8_t> TiaSamples();
std::vector<uint8_t> PokeySamples();
// The last frame's sound as it is played: the two chips mixed.
std::vector<uint8_t> Sound();

}  // namespace CartridgeRun
