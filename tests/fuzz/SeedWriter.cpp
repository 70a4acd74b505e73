// Writes the seeds of the fuzz harnesses that the program's own writers
// make: the per-game text files as the front end saves them (fuzz_keyvalue),
// and button scripts that walk to every main-menu item and perform it
// (fuzz_menus).
//
//   fuzz_seed_writer SEEDS_DIR
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "CheatTable.h"
#include "HostSettings.h"
#include "HwControl.h"
#include "JoystickOptions.h"
#include "KeyMapping.h"
#include "MainMenu.h"
#include "SettingsFile.h"

namespace {

constexpr uint32_t kDown = 0x004, kB = 0x040, kSelect = 0x100;

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

// A step of fuzz_menus's script: the word, and how long it is held (0-15 x 20 ms).
void Step(std::vector<uint8_t>& script, uint32_t word, uint32_t hold = 0) {
  script.push_back(uint8_t(word));
  script.push_back(uint8_t((word >> 8) | hold << 4));
}

bool WriteKeyValueSeeds(const std::string& folder) {
  HwControl::Reset();
  HwControl::MapPlainBlocks();
  HostSettings::Clear();
  HostSettings::Record& s = HostSettings::Get();
  SettingsFile::ResetDefaults();
  std::snprintf(s.homeDir, sizeof s.homeDir, "%s", folder.c_str());
  std::snprintf(s.gameName, sizeof s.gameName, "default");
  mkdir((folder + "/set").c_str(), 0755);
  mkdir((folder + "/cht").c_str(), 0755);
  KeyMapping::Reset();
  JoystickOptions::SetDefaults();
  s.cheats[0] = {1, 0x1F00, 0xFF, "Lives"};
  s.cheats[1] = {2, 0x2000, 0x07, "Level"};
  return SettingsFile::SaveForGame() && KeyMapping::Save(folder + "/default.kbd") &&
         JoystickOptions::Save(folder + "/default.joy") && CheatTable::SaveForGame();
}

bool WriteMenuSeeds(const std::string& folder) {
  for (int item = 0; item < MainMenu::kItems; ++item) {
    // From "Load Rom", where the menu opens, down to the item; perform it
    // twice (the exit asks again), then a few more presses.
    std::vector<uint8_t> script;
    const int downs = (item - MainMenu::kLoadRom + MainMenu::kItems) % MainMenu::kItems;
    for (int i = 0; i < downs; ++i) {
      Step(script, kDown);
      Step(script, 0);
    }
    for (uint32_t word : {kB, 0u, kB, 0u, kDown, 0u, kB, 0u, kSelect, 0u}) Step(script, word, 1);
    if (!WriteBytes(folder + "/item-" + std::to_string(item), script)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seed_writer SEEDS_DIR\n");
    return 2;
  }
  const std::string seeds = argv[1];
  if (!WriteKeyValueSeeds(seeds + "/keyvalue") || !WriteMenuSeeds(seeds + "/menus")) {
    std::fprintf(stderr, "fuzz_seed_writer: cannot write the seeds in %s\n", seeds.c_str());
    return 1;
  }
  return 0;
}
