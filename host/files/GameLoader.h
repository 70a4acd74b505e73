// GameLoader: how the front end and the headless tools load games and save
// states into the core. It runs the fixed sequence after every cartridge load
// (database lookup by digest, machine reset) and writes every save state
// zipped. True on success, as everywhere in the front end.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace GameLoader {

// A plain image or the first entry of a zip archive.
bool LoadGame(const std::string& fileName);
// The first entry of a zip archive whose name holds "a78" or "bin", as the
// file requester picks it, inflated straight into the cartridge's memory.
bool LoadGameArchive(const std::string& archiveName);
// An image in memory; the caller keeps the bytes.
bool LoadGameBuffer(const uint8_t* data, uint32_t size);
bool LoadState(const std::string& fileName);
// Always the zip form, with the one entry "Save.sav".
bool SaveState(const std::string& fileName);

// Where a failed load says why, as "tavoro: cannot load FILE: REASON" (the
// core's last report); null, the start, says nothing. The player names
// standard error; the tools print their own.
void ReportFailuresTo(std::FILE* stream);

}  // namespace GameLoader
