// HostMain: start-up, the game loop and shutdown.
#include "HostMain.h"

#include <SDL.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AudioOut.h"
#include "Bios.h"
#include "Cartridge.h"
#include "ButtonInput.h"
#include "CheatTable.h"
#include "CommandLine.h"
#include "CurrentGame.h"
#include "DeviceFiles.h"
#include "DrawKit.h"
#include "Frame.h"
#include "FileRequester.h"
#include "FrameOutput.h"
#include "GameLoader.h"
#include "HostSettings.h"
#include "HwControl.h"
#include "JoystickOptions.h"
#include "KeyMapping.h"
#include "MainMenu.h"
#include "MenuKit.h"
#include "Recording.h"
#include "Platform.h"
#include "ProgramSettings.h"
#include "SaveFolders.h"
#include "SaveSlots.h"
#include "SettingsFile.h"
#include "Shutdown.h"
#include "Tavoro.h"
#include "VirtualKeyboard.h"

namespace HostMain {
namespace {

constexpr uint32_t kSdlFlags = SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK;  // 0x230
const char* const kBiosFile = "./7800.rom";
const char* const kDefaultCartridge = "./default.a78";
// Where a save device's message stands on its screen.
constexpr int kDeviceMessageX = 20, kDeviceMessageY = 110;

// The window's close button ends the program as "Exit" does.
void QuitRequested() { Shutdown::Stop(0); }

// The game of the last run, from where it was left: true when it goes on.
// A state that does not load leaves the game at its start, and the menu
// says so when it opens.
bool ResumeLastGame() {
  const std::string& last = ProgramSettings::LastGame();
  if (last.empty()) {
    if (!GameLoader::LoadGame(kDefaultCartridge)) return false;
  } else if (FileRequester::LoadPath(FileRequester::kGames, last) != FileRequester::kLoaded) {
    std::fprintf(stderr, "tavoro: Can't load file %s ! Playing the default game.\n",
                 last.c_str());
    return false;
  }
  if (!SaveSlots::HasAuto()) return true;
  if (SaveSlots::LoadAuto()) {
    ButtonInput::SetMenuAtStart(false);  // straight back into the game
    return true;
  }
  Tavoro::Reset();
  MainMenu::NoticeAtOpening("Can't resume game !");
  return true;
}

SDL_Surface* MakeSurface(int w, int h, const SDL_Surface* like) {
  const SDL_PixelFormat* f = like->format;
  return SDL_CreateRGBSurface(0, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, 0);
}

// The slot hotkeys say over the game what became of them. A slot holding
// another cartridge's state is saved over only from the menu, which asks.
void SaveCurrentSlot() {
  if (SaveSlots::HoldsOtherGame(SaveSlots::CurrentSlot())) {
    FrameOutput::ShowNotice("Slot holds another game !", true);
    return;
  }
  const bool saved = SaveSlots::SaveCurrent();
  FrameOutput::ShowNotice(saved ? "File saved !" : "Can't save file !", !saved);
}

void LoadCurrentSlot() {
  if (!HostSettings::Get().slots[SaveSlots::CurrentSlot()].used) {
    FrameOutput::ShowNotice("Slot is empty !", false);
    return;
  }
  const bool loaded = SaveSlots::LoadCurrent();
  FrameOutput::ShowNotice(loaded ? "File loaded !" : "Can't load file !", !loaded);
}

}  // namespace

void BeforeStop(int status) {
  if (status != 0) return;
  if (ProgramSettings::Resume() && Cartridge::IsLoaded()) SaveSlots::SaveAuto();
  ProgramSettings::Save();
}

void HandleAction(ButtonInput::Action action) {
  switch (action) {
    case ButtonInput::Action::ApplyCheats: CheatTable::Apply(); break;
    case ButtonInput::Action::OpenMainMenu: MainMenu::Run(); break;
    case ButtonInput::Action::SaveCurrentSlot: SaveCurrentSlot(); break;
    case ButtonInput::Action::LoadCurrentSlot: LoadCurrentSlot(); break;
    case ButtonInput::Action::ToggleRecording:
      if (Recording::IsRecording())
        Recording::Stop();
      else
        Recording::Start();
      break;
  }
}

void Wire() {
  ButtonInput::SetActionHook(HandleAction);
  Shutdown::SetStopHook(BeforeStop);
  VirtualKeyboard::SetSkinLister(FileRequester::ListSubdirectories);
}

bool StartSdl() {
  if (SDL_Init(kSdlFlags) < 0) {
    std::fprintf(stderr, "Couldn't start SDL: %s\n", SDL_GetError());
    return false;
  }
  SDL_JoystickEventState(SDL_ENABLE);
  if (SDL_NumJoysticks() > 0) SDL_JoystickOpen(0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) {
    std::fprintf(stderr, "Couldn't start SDL video: %s\n", SDL_GetError());
    return false;
  }
  SDL_WM_SetCaption("tavoro", "tavoro");
  SDL_Surface* screen =
      SDL_SetVideoMode(DrawKit::kScreenWidth, DrawKit::kScreenHeight, 16, 0);
  if (!screen) {
    std::fprintf(stderr, "Couldn't set the 400x240x16 video mode: %s\n", SDL_GetError());
    return false;
  }
  SDL_Surface* picture = MakeSurface(DrawKit::kScreenWidth, DrawKit::kScreenHeight, screen);
  DrawKit::Attach(screen, picture);
  SDL_ShowCursor(0);
  DrawKit::Splash();
  VirtualKeyboard::LoadSkin();
  VirtualKeyboard::Attach(screen);
  HostSettings::Record& s = HostSettings::Get();
  for (HostSettings::Slot& slot : s.slots)
    slot.thumbnail = MakeSurface(DrawKit::kThumbWidth, DrawKit::kThumbHeight, screen);
  AudioOut::Open();
  return true;
}

bool Start() {
  HwControl::Map();
  std::atexit(Shutdown::ExitCleanup);
  Platform::SetQuitHandler(QuitRequested);
  Wire();
  GameLoader::ReportFailuresTo(stderr);
  HostSettings::Clear();
  HostSettings::Record& s = HostSettings::Get();
  SettingsFile::ResetDefaults();  // sets the default clock too
  std::snprintf(s.homeDir, sizeof s.homeDir, ".");
  ProgramSettings::Load();
  PrepareFolders();
  JoystickOptions::SetDefaults();
  KeyMapping::Reset();
  if (!StartSdl()) return false;
  SaveSlots::SetCurrentGame("");
  CurrentGame::LoadFiles();
  DeviceFiles::UseRunFolder();
  return true;
}

// What a power cut or a killed process left of a save goes, and the
// screenshots go on after the newest one of the last run.
void PrepareFolders() {
  const char* home = HostSettings::Get().homeDir;
  SaveFolders::RemoveStaleTemporaries(home);
  FrameOutput::ContinueScreenshots();
}

bool LoadFirstGame(const std::string& game) {
  if (Bios::Load(kBiosFile)) Bios::SetEnabled(true);
  bool loaded = false;
  if (!game.empty()) {
    loaded = FileRequester::LoadPath(FileRequester::kGames, game) == FileRequester::kLoaded;
    if (!loaded)
      std::fprintf(stderr, "tavoro: Can't load file %s ! Playing the default game.\n",
                   game.c_str());
  } else if (ProgramSettings::Resume()) {
    loaded = ResumeLastGame();
  }
  if (!loaded) {
    if (!GameLoader::LoadGame(kDefaultCartridge)) return false;
    ProgramSettings::SetLastGame(std::string());  // the default game is the one to resume
  }
  FrameOutput::BuildPalette();
  DrawKit::ClearPages();
  return true;
}

void Pass() {
  ButtonInput::Step();
  if (!Tavoro::IsActive() || Tavoro::IsPaused()) return;
  HostSettings::Record& s = HostSettings::Get();
  DeviceFiles::Step(s.saveKeyOn != 0, Platform::Ticks());
  // A save device's file that is refused or cannot be written: said once.
  if (!DeviceFiles::Message().empty()) {
    const std::string message = DeviceFiles::TakeMessage();
    MenuKit::Message(DrawKit::HelpBackground, kDeviceMessageX, kDeviceMessageY, message.c_str(),
                     MenuKit::Red());
    DrawKit::ClearPages();
  }
  const Frame::Output& frame = Frame::Run(s.consoleInput);
  Recording::FrameRan(s.consoleInput);
  AudioOut::QueueFrame(frame.sound);
  FrameOutput::PresentFrame(frame.picture);
}

void GameLoop(const std::string& game) {
  if (!LoadFirstGame(game)) Shutdown::Stop(1);
  for (;;) Pass();
}

int Run(int argc, const char* const* argv) {
  const CommandLine::Options options = CommandLine::Parse(argc, argv);
  if (options.request == CommandLine::Request::Help) {
    std::fputs(CommandLine::Usage(), stdout);
    return 0;
  }
  if (options.request == CommandLine::Request::Wrong) {
    std::fprintf(stderr, "tavoro: %s\n%s", options.error.c_str(), CommandLine::Usage());
    return 2;
  }
  // The game is named from where the program was started; everything else
  // is found in the program's own folder.
  char cwd[PATH_MAX];
  std::string game = CommandLine::Absolute(options.game, getcwd(cwd, sizeof cwd) ? cwd : "");
  const std::string folder = CommandLine::ProgramFolder(argc > 0 ? argv[0] : nullptr);
  if (!folder.empty() && chdir(folder.c_str()) != 0)
    std::fprintf(stderr, "tavoro: can't enter the program's folder %s\n", folder.c_str());
  if (getcwd(cwd, sizeof cwd)) game = CommandLine::InsideFolder(game, cwd);
  if (!Start()) {
    Platform::QuitSdl();
    Platform::Exit(1);
  }
  GameLoop(game);
}

}  // namespace HostMain
