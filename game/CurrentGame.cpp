// CurrentGame: the image, the name, the game's own files.
#include "CurrentGame.h"

#include <sys/stat.h>

#include "CheatTable.h"
#include "GameLoader.h"
#include "HostSettings.h"
#include "JoystickOptions.h"
#include "KeyMapping.h"
#include "ProgramSettings.h"
#include "SaveSlots.h"
#include "SettingsFile.h"

namespace CurrentGame {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string WithoutExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

}  // namespace

bool Load(const std::string& path, bool isArchive) {
  const bool loaded = isArchive ? GameLoader::LoadGameArchive(path) : GameLoader::LoadGame(path);
  if (!loaded) return false;
  SaveSlots::SetCurrentGame(WithoutExtension(path));
  ProgramSettings::SetLastGame(path);
  LoadFiles();
  return true;
}

void LoadFiles() {
  const std::string keyMap = SaveSlots::GameFile("kbd", "kbd");
  if (Exists(keyMap)) KeyMapping::Load(keyMap);
  const std::string joystick = SaveSlots::GameFile("joy", "joy");
  // The SaveKey takes the second joystick's place only in a game it was
  // turned on for: without the game's own file it is off.
  HostSettings::Get().saveKeyOn = 0;
  if (Exists(joystick)) JoystickOptions::Load(joystick);
  CheatTable::LoadForGame();    // none: the table is emptied
  SettingsFile::LoadForGame();  // none: the settings stay
}

}  // namespace CurrentGame
