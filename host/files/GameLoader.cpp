#include "GameLoader.h"

#include "Cartridge.h"
#include "DeviceFiles.h"
#include "GameDatabase.h"
#include "SaveState.h"
#include "Tavoro.h"

namespace GameLoader {
namespace {

// After a load the database may correct the header's type and flags; only
// then does the reset store the image by that type.
bool StartLoadedGame() {
  GameDatabase::Load(Cartridge::Info().digest);
  Tavoro::Reset();
  return true;
}

}  // namespace

// A failed load leaves no image and no reset: the console keeps running what
// its address space already holds. Before the game is left, what its save
// devices hold goes to their files.
bool LoadGame(const std::string& fileName) {
  DeviceFiles::Flush();
  return Cartridge::Load(fileName) && StartLoadedGame();
}

bool LoadGameBuffer(const uint8_t* data, uint32_t size) {
  DeviceFiles::Flush();
  return Cartridge::LoadBuffer(data, size) && StartLoadedGame();
}

bool LoadState(const std::string& fileName) { return Tavoro::LoadState(fileName); }

bool SaveState(const std::string& fileName) { return Tavoro::SaveState(fileName, true); }

}  // namespace GameLoader
