// The menus' button handling: any sequence of button words, held for any
// time, played into the main menu (and through it the settings menu, the
// save slots, screenshots, volume, reset, help and the exit confirmation)
// with the project's default cartridge loaded.
#include <cstdint>

#include "FuzzFrontEnd.h"
#include "GameLoader.h"
#include "MainMenu.h"
#include "Platform.h"
#include "SaveSlots.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzFrontEnd::Start();
  if (!GameLoader::LoadGame(TAVORO_ROMS_DIR "/default.a78")) std::abort();
  return 0;
}

// Two bytes a step: twelve bits of buttons, then how long the word is held
// (0 to 15 times 20 ms: past 150 ms a held button repeats) before the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFrontEnd::EmptyFolders();
  FuzzFrontEnd::Reset();
  MainMenu::Reset();
  SaveSlots::Refresh();
  // A second after the script ends is longer than any menu takes to react.
  Platform::SetIdleLimit(1000);
  for (size_t i = 0; i + 1 < size; i += 2) {
    Platform::ScriptWord((data[i] | uint32_t(data[i + 1]) << 8) & 0xFFF);
    if (const uint32_t hold = (data[i + 1] >> 4) * 20u) Platform::ScriptHold(hold);
  }
  Platform::ScriptWord(0);
  try {
    MainMenu::Run();
  } catch (const FuzzFrontEnd::Ended&) {
  }
  return 0;
}
