// CartridgeInfo: what the runner says of a cartridge before it runs it. The
// A78 header decoded field by field and checked for what an author wants to
// know before publishing (a size field that disagrees with the data, values
// that name nothing, vectors outside the cartridge's ROM, an image no board
// holds, a missing end text), and what the loader made of the cartridge.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace CartridgeInfo {

// What each bit of header bytes 53 (bits 15-8) and 54 (7-0) asks for.
extern const char* const kHeaderBits[16];

// The sound chips on the loaded cartridge, "(not emulated)" where so; "none".
std::string ChipsLine();

// Prints the report of the file's bytes (header included) for the cartridge
// the game loader has just loaded from them, the machine reset without a
// BIOS. Returns the number of warnings printed.
uint32_t Print(const std::vector<uint8_t>& file, std::FILE* out);

}  // namespace CartridgeInfo
