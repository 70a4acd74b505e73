// SaveSlots: names, the slot table, and the slot files.
#include "SaveSlots.h"

#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "ButtonInput.h"
#include "DrawKit.h"
#include "GameLoader.h"
#include "HostSettings.h"

namespace SaveSlots {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

void CopyName(char* dest, const std::string& text) {
  std::snprintf(dest, HostSettings::kNameSize, "%s", text.c_str());
}

}  // namespace

std::string GameNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string part = slash == std::string::npos ? path : path.substr(slash + 1);
  if (part.size() > 4 && strncasecmp(part.c_str(), "sav_", 4) == 0) {
    size_t last = part.rfind('_');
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
  Refresh();
}

std::string GameFile(const char* kind, const char* extension) {
  const HostSettings::Record& s = HostSettings::Get();
  return std::string(s.homeDir) + "/" + kind + "/" + s.gameName + "." + extension;
}

std::string StatePath(int slot) {
  const HostSettings::Record& s = HostSettings::Get();
  char path[2 * HostSettings::kNameSize + 32];
  std::snprintf(path, sizeof path, "%s/save/sav_%s_%d.sta", s.homeDir, s.gameName, slot);
  return path;
}

std::string ThumbnailPath(int slot) {
  const HostSettings::Record& s = HostSettings::Get();
  char path[2 * HostSettings::kNameSize + 32];
  std::snprintf(path, sizeof path, "%s/save/sav_%s_%d.png", s.homeDir, s.gameName, slot);
  return path;
}

std::string CommentPath() { return GameFile("txt", "txt"); }

void Refresh() {
  HostSettings::Record& s = HostSettings::Get();
  for (int n = 0; n < kSlots; ++n) {
    HostSettings::Slot& slot = s.slots[n];
    slot.used = slot.hasThumbnail = false;
    if (!Exists(StatePath(n))) continue;
    slot.used = true;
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

bool Save(int slot) {
  if (slot < 0 || slot >= kSlots) return false;
  if (!GameLoader::SaveState(StatePath(slot))) return false;
  if (!Exists(StatePath(slot))) return true;
  HostSettings::Slot& entry = HostSettings::Get().slots[slot];
  entry.used = true;
  entry.hasThumbnail = false;
  if (DrawKit::SaveThumbnail(entry.thumbnail, ThumbnailPath(slot))) entry.hasThumbnail = true;
  return true;
}

bool Delete(int slot) {
  if (slot < 0 || slot >= kSlots) return false;
  if (std::remove(StatePath(slot).c_str()) != 0) return false;
  HostSettings::Slot& entry = HostSettings::Get().slots[slot];
  entry.used = entry.hasThumbnail = false;
  std::string thumb = ThumbnailPath(slot);
  if (Exists(thumb)) std::remove(thumb.c_str());
  return true;
}

bool LoadCurrent() {
  int slot = CurrentSlot();
  if (!HostSettings::Get().slots[slot].used) return false;
  return Load(slot);
}

bool SaveCurrent() { return Save(CurrentSlot()); }

int CurrentSlot() {
  int slot = HostSettings::Get().currentSlot;
  return slot >= 0 && slot < kSlots ? slot : 0;
}

void SetCurrentSlot(int slot) { HostSettings::Get().currentSlot = slot; }

}  // namespace SaveSlots
