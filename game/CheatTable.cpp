// CheatTable: the table, its file and the per-pass poke.
#include "CheatTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AtomicFile.h"
#include "SaveFolders.h"
#include "HostSettings.h"
#include "KeyValueFile.h"
#include "MemoryMap.h"
#include "SaveSlots.h"

namespace CheatTable {
namespace {

constexpr uint8_t kEnabled = 1, kDisabled = 2;

// Reads a whole field as a number in base; false when it is not one.
bool Number(const char* text, int base, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, base);
  return end != text;
}

}  // namespace

void Apply() {
  uint8_t* memory = MemoryMap::Ram();
  for (const HostSettings::Cheat& c : HostSettings::Get().cheats)
    if (c.status == kEnabled) memory[c.address] = c.value;
}

bool LoadFile(const std::string& path) {
  HostSettings::Record& s = HostSettings::Get();
  std::memset(s.cheats, 0, sizeof s.cheats);
  int next = 0;
  return KeyValueFile::ReadLines(path, [&s, &next](char* line) {
    if (next == HostSettings::kCheats) return;
    char* c1 = std::strchr(line, ',');
    char* c2 = c1 ? std::strchr(c1 + 1, ',') : nullptr;
    char* c3 = c2 ? std::strchr(c2 + 1, ',') : nullptr;
    if (!c3) return;
    *c1 = *c2 = *c3 = 0;
    long status, address, value;
    if (!Number(line, 10, status) || !Number(c1 + 1, 16, address) ||
        !Number(c2 + 1, 16, value) || status == 0)
      return;
    HostSettings::Cheat& cheat = s.cheats[next++];
    // Any other non-zero status is a disabled cheat; taken as 8 bits, 256
    // would become an empty entry that still holds a place.
    cheat.status = status == kEnabled ? kEnabled : kDisabled;
    cheat.address = uint16_t(address);
    cheat.value = uint8_t(value);
    std::snprintf(cheat.comment, sizeof cheat.comment, "%s", c3 + 1);
  });
}

bool LoadForGame() { return LoadFile(SaveSlots::GameFile("cht", "cht")); }

bool SaveForGame() {
  std::string text;
  char line[64];
  for (const HostSettings::Cheat& c : HostSettings::Get().cheats)
    if (c.status != 0) {
      std::snprintf(line, sizeof line, "%d,%x,%x,%s\n", c.status, c.address, c.value, c.comment);
      text += line;
    }
  const std::string path = SaveSlots::GameFile("cht", "cht");
  return SaveFolders::Ensure(path) && AtomicFile::Write(path, text.data(), text.size());
}

}  // namespace CheatTable
