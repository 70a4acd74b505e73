// The menus' button handling: any sequence of button words, held for any
// time, played into the main menu (and through it the settings menu, the
// save slots, screenshots, volume, reset and the exit confirmation) with the
// project's default cartridge loaded. SDL runs with its dummy drivers and the
// virtual clock, so nothing waits; the end of the process (the exit
// confirmation, a script that runs out) comes back as an exception.
#include <SDL.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AudioOut.h"
#include "ButtonInput.h"
#include "DrawKit.h"
#include "FrameOutput.h"
#include "GameLoader.h"
#include "HostSettings.h"
#include "HwControl.h"
#include "JoystickOptions.h"
#include "KeyMapping.h"
#include "MainMenu.h"
#include "Palette.h"
#include "Platform.h"
#include "SaveSlots.h"
#include "SettingsFile.h"
#include "VirtualKeyboard.h"

namespace {

struct Ended {};

const char* const kFolders[] = {"set", "kbd", "joy", "cht", "txt", "save", "scr", "roms"};

SDL_Surface* screen = nullptr;
SDL_Surface* picture = nullptr;
SDL_Surface* thumbs[HostSettings::kSlots] = {};

// The home folder of the per-game files, a run folder of its own. (The
// working folder stays: libFuzzer reads its corpus folders from there.)
char runFolder[] = "/tmp/tavoro-fuzz-menus-XXXXXX";

std::string InRunFolder(const std::string& name) { return std::string(runFolder) + "/" + name; }

// What the menus saved in the last run goes, so every input starts alike.
void EmptyFolders() {
  for (const char* folder : kFolders) {
    if (DIR* dir = opendir(InRunFolder(folder).c_str())) {
      while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') unlink((InRunFolder(folder) + "/" + entry->d_name).c_str());
      closedir(dir);
    }
  }
}

void RemoveRunFolder() {
  EmptyFolders();
  for (const char* folder : kFolders) rmdir(InRunFolder(folder).c_str());
  unlink(InRunFolder("mixer").c_str());
  rmdir(runFolder);
}

// The front end at its start-up state, as the host tests set it.
void ResetFrontEnd() {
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
  MainMenu::Reset();
  SaveSlots::Refresh();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) < 0) std::abort();
  screen = SDL_SetVideoMode(400, 240, 16, 0);
  if (!screen) std::abort();
  const SDL_PixelFormat* f = screen->format;
  picture = SDL_CreateRGBSurface(0, 400, 240, 16, f->Rmask, f->Gmask, f->Bmask, 0);
  for (auto& t : thumbs) t = SDL_CreateRGBSurface(0, 128, 89, 16, f->Rmask, f->Gmask, f->Bmask, 0);
  // A run folder of its own.
  if (!mkdtemp(runFolder)) std::abort();
  for (const char* d : kFolders) mkdir(InRunFolder(d).c_str(), 0755);
  std::atexit(RemoveRunFolder);
  Platform::SetExitHook([](int) { throw Ended{}; });
  ResetFrontEnd();
  if (!GameLoader::LoadGame(TAVORO_ROMS_DIR "/default.a78")) std::abort();
  return 0;
}

// Two bytes a step: twelve bits of buttons, then how long the word is held
// (0 to 15 times 20 ms: past 150 ms a held button repeats) before the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EmptyFolders();
  ResetFrontEnd();
  for (size_t i = 0; i + 1 < size; i += 2) {
    Platform::ScriptWord((data[i] | uint32_t(data[i + 1]) << 8) & 0xFFF);
    if (const uint32_t hold = (data[i + 1] >> 4) * 20u) Platform::ScriptHold(hold);
  }
  Platform::ScriptWord(0);
  try {
    MainMenu::Run();
  } catch (const Ended&) {
  }
  return 0;
}
