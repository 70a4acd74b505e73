// GameLoader: how the front end and the headless tools load games and save
// states into the core. It runs the fixed sequence after every cartridge load
// (database lookup by digest, machine reset) and writes every save state
// zipped. True on success, as everywhere in the front end.
#pragma once
#include <cstdint>
#include <string>

namespace GameLoader {

// A plain image or the first entry of a zip archive.
bool LoadGame(const std::string& fileName);
// An image in memory; the caller keeps the bytes.
bool LoadGameBuffer(const uint8_t* data, uint32_t size);
bool LoadState(const std::string& fileName);
// Always the zip form, with the one entry "Save.sav".
bool SaveState(const std::string& fileName);

}  // namespace GameLoader
