// GameLoader: how the front end and the headless tools load games and save
// states into the core. It runs the fixed sequence after every cartridge load
// (database lookup by digest, machine reset), writes every save state zipped,
// and turns the core's results into statuses: 0 for success, 1 for failure.
#pragma once
#include <cstdint>
#include <string>

namespace GameLoader {

// A plain image or the first entry of a zip archive.
int LoadGame(const std::string& fileName);
// An image in memory; the caller keeps the bytes.
int LoadGameBuffer(const uint8_t* data, uint32_t size);
int LoadState(const std::string& fileName);
// Always the zip form, with the one entry "Save.sav".
int SaveState(const std::string& fileName);

}  // namespace GameLoader
