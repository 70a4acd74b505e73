// The front end for the harnesses that drive it: SDL with its dummy
// drivers and a 400x240x16 screen, every front-end module at its start-up
// state as the host tests set it, the virtual clock (so nothing waits), a run
// folder of its own for the per-game files, and the end of the process (an
// exit confirmation, a script that runs out) turned into an exception.
#pragma once
#include <SDL.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "AudioOut.h"
#include "ButtonInput.h"
#include "DrawKit.h"
#include "FrameOutput.h"
#include "HostSettings.h"
#include "HwControl.h"
#include "JoystickOptions.h"
#include "KeyMapping.h"
#include "Palette.h"
#include "Platform.h"
#include "SettingsFile.h"
#include "VirtualKeyboard.h"

namespace FuzzFrontEnd {

// Thrown where the program would end.
struct Ended {};

inline const char* const kFolders[] = {"set", "kbd", "joy", "cht", "txt", "save", "scr", "roms"};

inline SDL_Surface* screen = nullptr;
inline SDL_Surface* picture = nullptr;
inline SDL_Surface* thumbs[HostSettings::kSlots] = {};

// The home folder of the per-game files. (The working folder stays:
// libFuzzer reads and writes its corpus folders from there.)
inline char runFolder[] = "/tmp/tavoro-fuzz-XXXXXX";

inline std::string InRunFolder(const std::string& name) { return std::string(runFolder) + "/" + name; }

// What the last input saved goes, so every input starts alike.
inline void EmptyFolders() {
  for (const char* folder : kFolders) {
    if (DIR* dir = opendir(InRunFolder(folder).c_str())) {
      while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') unlink((InRunFolder(folder) + "/" + entry->d_name).c_str());
      closedir(dir);
    }
  }
}

inline void RemoveRunFolder() {
  EmptyFolders();
  for (const char* folder : kFolders) rmdir(InRunFolder(folder).c_str());
  unlink(InRunFolder("mixer").c_str());
  unlink(InRunFolder("help.txt").c_str());
  unlink(InRunFolder("cheat.txt").c_str());
  rmdir(runFolder);
}

// Every front-end module back at its start-up state, and an empty script.
inline void Reset() {
  Platform::UseVirtualClock();
  HostSettings::Clear();
  HostSettings::Record& s = HostSettings::Get();
  SettingsFile::ResetDefaults();
  std::snprintf(s.homeDir, sizeof s.homeDir, "%s", runFolder);
  std::snprintf(s.gameName, sizeof s.gameName, "default");
  s.appliedClock = 336;
  for (int i = 0; i < HostSettings::kSlots; ++i) s.slots[i].thumbnail = thumbs[i];
  HwControl::Reset();
  HwControl::MapPlainBlocks();  // never the handheld's registers
  HwControl::SetMixerPath(InRunFolder("mixer"));
  JoystickOptions::SetDefaults();
  KeyMapping::Reset();
  ButtonInput::Reset();
  ButtonInput::SetMenuAtStart(false);
  FrameOutput::Reset();
  DrawKit::ForgetImages();
  DrawKit::Attach(screen, picture);
  VirtualKeyboard::Reset();
  VirtualKeyboard::Attach(screen);
  AudioOut::OpenRing(44100, 1024, 60 * 524);
  Palette::LoadBuffer(Palette::BuiltIn());
  FrameOutput::BuildPalette();
}

// Once, from LLVMFuzzerInitialize.
inline void Start() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) < 0) std::abort();
  screen = SDL_SetVideoMode(400, 240, 16, 0);
  if (!screen) std::abort();
  const SDL_PixelFormat* f = screen->format;
  picture = SDL_CreateRGBSurface(0, 400, 240, 16, f->Rmask, f->Gmask, f->Bmask, 0);
  for (auto& t : thumbs) t = SDL_CreateRGBSurface(0, 128, 89, 16, f->Rmask, f->Gmask, f->Bmask, 0);
  if (!mkdtemp(runFolder)) std::abort();
  for (const char* d : kFolders) mkdir(InRunFolder(d).c_str(), 0755);
  std::atexit(RemoveRunFolder);
  Platform::SetExitHook([](int) { throw Ended{}; });
  Reset();
}

}  // namespace FuzzFrontEnd
