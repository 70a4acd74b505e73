// SaveSlots: names, the slot table, and the slot files.
#include "SaveSlots.h"

#include <strings.h>
#include <SDL.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "ButtonInput.h"
#include "Cartridge.h"
#include "DrawKit.h"
#include "GameLoader.h"
#include "HostSettings.h"
#include "SaveFolders.h"
#include "SaveState.h"

namespace SaveSlots {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The cartridge digest each used slot's state was saved from, as of the last
// refresh or save; empty when the file is no readable state.
std::string slotDigests[kSlots];

// Empty when no cartridge is loaded, so a used slot with a known digest then counts as another
// game's in HoldsOtherGame.
std::string CartridgeDigest() { return Cartridge::IsLoaded() ? Cartridge::Info().digest : std::string(); }

// dest must have room for HostSettings::kNameSize bytes; a longer text is cut and still gets its
// terminator.
void CopyName(char* dest, const std::string& text) {
  std::snprintf(dest, HostSettings::kNameSize, "%s", text.c_str());
}

}  // namespace

// Works on the last path component alone. "./save/sav_Pitfall_3" gives the part "sav_Pitfall_3",
// whose last underscore is at 11 with a slot digit after it, so the 7 characters from 4 on remain:
// "Pitfall".
std::string GameNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string part = slash == std::string::npos ? path : path.substr(slash + 1);
  if (part.size() > 4 && strncasecmp(part.c_str(), "sav_", 4) == 0) {
    size_t last = part.rfind('_');
    // The last underscore must lie past the prefix's own at index 3: "sav_3" keeps its whole name,
    // while "sav__3" leaves an empty one and becomes "default".
    if (last != std::string::npos && last >= 4 && last + 1 < part.size() &&
        part[last + 1] >= '0' && part[last + 1] <= '5')
      part = part.substr(4, last - 4);
  }
  if (part.size() > size_t(HostSettings::kNameSize - 1))
    part.resize(HostSettings::kNameSize - 1);
  return part.empty() ? "default" : part;
}

void SetCurrentGame(const std::string& path) {
  CopyName(HostSettings::Get().gameName, GameNameOf(path));
  // Comes after the name is set, since the paths Refresh looks up are built from it.
  Refresh();
}

std::string GameFile(const char* kind, const char* extension, const char* prefix,
                     const char* suffix) {
  const HostSettings::Record& s = HostSettings::Get();
  return std::string(s.homeDir) + "/" + kind + "/" + prefix + s.gameName + suffix + "." +
         extension;
}

std::string StatePath(int slot) {
  const HostSettings::Record& s = HostSettings::Get();
  // Besides the two names, the fixed text, the widest int and the terminator take 27 bytes, so 32
  // are enough as long as homeDir fits in kNameSize.
  char path[2 * HostSettings::kNameSize + 32];
  std::snprintf(path, sizeof path, "%s/save/sav_%s_%d.sta", s.homeDir, s.gameName, slot);
  return path;
}

// Must differ from StatePath in the extension alone: Refresh, Save and Delete pair the two files
// by slot number.
std::string ThumbnailPath(int slot) {
  const HostSettings::Record& s = HostSettings::Get();
  char path[2 * HostSettings::kNameSize + 32];
  std::snprintf(path, sizeof path, "%s/save/sav_%s_%d.png", s.homeDir, s.gameName, slot);
  return path;
}

std::string CommentPath() { return GameFile("txt", "txt"); }

std::string AutoStatePath() { return GameFile("save", "sta", "sav_", "_auto"); }
std::string AutoThumbnailPath() { return GameFile("save", "png", "sav_", "_auto"); }

void Refresh() {
  HostSettings::Record& s = HostSettings::Get();
  for (int n = 0; n < kSlots; ++n) {
    HostSettings::Slot& slot = s.slots[n];
    // Cleared before the file is looked for, so a slot without a state shows as empty even if a
    // picture was left behind.
    slot.used = slot.hasThumbnail = false;
    slotDigests[n].clear();
    if (!Exists(StatePath(n))) continue;
    slot.used = true;
    // Read from the file once here, so that HoldsOtherGame can answer from memory.
    slotDigests[n] = Tavoro::StateDigest(StatePath(n));
    std::string thumb = ThumbnailPath(n);
    if (Exists(thumb) && DrawKit::ReadPng(slot.thumbnail, thumb)) slot.hasThumbnail = true;
  }
  s.commentPresent = Exists(CommentPath());
}

bool LoadStateFile(const std::string& path) {
  if (!GameLoader::LoadState(path)) return false;
  ButtonInput::TakeDifficultyFromConsole();
  return true;
}

bool Load(int slot) {
  if (slot < 0 || slot >= kSlots) return false;
  return LoadStateFile(StatePath(slot));
}

// A save is whole with its thumbnail: one that could not be written takes
// the old picture away, so that no other state's picture stays beside the
// new state.
bool Save(int slot) {
  if (slot < 0 || slot >= kSlots) return false;
  const std::string state = StatePath(slot);
  if (!SaveFolders::Ensure(state) || !GameLoader::SaveState(state)) return false;
  if (!Exists(state)) return true;
  HostSettings::Slot& entry = HostSettings::Get().slots[slot];
  entry.used = true;
  // Stays false until the new picture is written, as the one before belongs to the replaced state.
  entry.hasThumbnail = false;
  // Taken from the loaded cartridge instead of reading the file back as Refresh does.
  slotDigests[slot] = CartridgeDigest();
  const std::string thumb = ThumbnailPath(slot);
  if (DrawKit::SaveThumbnail(entry.thumbnail, thumb)) {
    entry.hasThumbnail = true;
    return true;
  }
  std::remove(thumb.c_str());
  return false;
}

bool HoldsOtherGame(int slot) {
  if (slot < 0 || slot >= kSlots || !HostSettings::Get().slots[slot].used) return false;
  // A state whose digest could not be read is not reported as another game's.
  return !slotDigests[slot].empty() && slotDigests[slot] != CartridgeDigest();
}

bool Delete(int slot) {
  if (slot < 0 || slot >= kSlots) return false;
  // The state goes first: if it can't be removed, or there is none, the picture and the table
  // entry stay as they were.
  if (std::remove(StatePath(slot).c_str()) != 0) return false;
  HostSettings::Slot& entry = HostSettings::Get().slots[slot];
  entry.used = entry.hasThumbnail = false;
  slotDigests[slot].clear();
  std::string thumb = ThumbnailPath(slot);
  if (Exists(thumb)) std::remove(thumb.c_str());
  return true;
}

// Asks the disk each time, as the resume state has no entry in the slot table.
bool HasAuto() { return Exists(AutoStatePath()); }

bool SaveAuto() {
  if (!GameLoader::SaveState(AutoStatePath())) return false;
  // Its thumbnail has a surface of its own: the slots' show the five.
  static SDL_Surface* thumbnail = nullptr;
  // Made on the first call that finds a screen, in the screen's pixel format, and kept for later
  // calls; if creation fails, the next call tries again.
  if (!thumbnail && DrawKit::Screen()) {
    const SDL_PixelFormat* f = DrawKit::Screen()->format;
    thumbnail = SDL_CreateRGBSurface(0, DrawKit::kThumbWidth, DrawKit::kThumbHeight,
                                     f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, 0);
  }
  // The picture is optional here: unlike in Save, its result does not change what is returned.
  if (thumbnail) DrawKit::SaveThumbnail(thumbnail, AutoThumbnailPath());
  return true;
}

bool LoadAuto() { return LoadStateFile(AutoStatePath()); }

bool LoadCurrent() {
  int slot = CurrentSlot();
  // Tests the table, not the disk, so it goes by the last Refresh, Save or Delete. CurrentSlot
  // keeps the index in range.
  if (!HostSettings::Get().slots[slot].used) return false;
  return Load(slot);
}

bool SaveCurrent() { return Save(CurrentSlot()); }

// The stored number may be out of range, as SetCurrentSlot doesn't check it; a 7 is read as slot 0
// but stays stored.
int CurrentSlot() {
  int slot = HostSettings::Get().currentSlot;
  return slot >= 0 && slot < kSlots ? slot : 0;
}

void SetCurrentSlot(int slot) { HostSettings::Get().currentSlot = slot; }

}  // namespace SaveSlots
