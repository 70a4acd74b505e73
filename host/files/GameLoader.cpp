#include "GameLoader.h"

#include "Archive.h"
#include "Cartridge.h"
#include "DeviceFiles.h"
#include "ErrorLog.h"
#include "GameDatabase.h"
#include "SaveState.h"
#include "Tavoro.h"

namespace GameLoader {
namespace {

std::FILE* failures = nullptr;

// After a load the database may correct the header's type and flags; only
// then does the reset store the image by that type.
bool StartLoadedGame() {
  GameDatabase::Load(Cartridge::Info().digest);
  Tavoro::Reset();
  return true;
}

bool Said(bool loaded, const std::string& what) {
  if (!loaded && failures) {
    const std::string& reason = ErrorLog::LastMessage();
    std::fprintf(failures, "tavoro: cannot load %s%s%s\n", what.c_str(), reason.empty() ? "" : ": ",
                 reason.c_str());
    std::fflush(failures);
  }
  return loaded;
}

}  // namespace

// A failed load leaves no image and no reset: the console keeps running what
// its address space already holds. Before the game is left, what its save
// devices hold goes to their files.
bool LoadGame(const std::string& fileName) {
  DeviceFiles::Flush();
  return Said(Cartridge::Load(fileName) && StartLoadedGame(), fileName);
}

// An archive without any image keeps the running cartridge's image.
bool LoadGameArchive(const std::string& archiveName) {
  std::string path = archiveName;
  const std::string entry = ZipFindEntry(path, "a78.bin");
  if (entry.empty()) return Said(false, archiveName);
  DeviceFiles::Flush();
  return Said(Cartridge::LoadEntry(path, entry) && StartLoadedGame(), archiveName);
}

bool LoadGameBuffer(const uint8_t* data, uint32_t size) {
  DeviceFiles::Flush();
  return Said(Cartridge::LoadBuffer(data, size) && StartLoadedGame(), "the cartridge data");
}

bool LoadState(const std::string& fileName) {
  return Said(Tavoro::LoadState(fileName), "the state " + fileName);
}

bool SaveState(const std::string& fileName) { return Tavoro::SaveState(fileName, true); }

void ReportFailuresTo(std::FILE* stream) { failures = stream; }

}  // namespace GameLoader
