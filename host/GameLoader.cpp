#include "GameLoader.h"

#include "Cartridge.h"
#include "GameDatabase.h"
#include "SaveState.h"
#include "Tavoro.h"

namespace GameLoader {
namespace {

// After a load the database may correct the header's type and flags; only
// then does the reset store the image by that type.
int StartLoadedGame() {
  GameDatabase::Load(Cartridge::Info().digest);
  Tavoro::Reset();
  return 0;
}

}  // namespace

// A failed load leaves no image and no reset: the console keeps running what
// its address space already holds.
int LoadGame(const std::string& fileName) {
  return Cartridge::Load(fileName) ? StartLoadedGame() : 1;
}

int LoadGameBuffer(const uint8_t* data, uint32_t size) {
  return Cartridge::LoadBuffer(data, size) ? StartLoadedGame() : 1;
}

int LoadState(const std::string& fileName) { return Tavoro::LoadState(fileName) ? 0 : 1; }

int SaveState(const std::string& fileName) { return Tavoro::SaveState(fileName, true) ? 0 : 1; }

}  // namespace GameLoader
