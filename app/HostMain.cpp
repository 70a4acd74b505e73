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
#include "Platform.h"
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

SDL_Surface* MakeSurface(int w, int h, const SDL_Surface* like) {
  const SDL_PixelFormat* f = like->format;
  return SDL_CreateRGBSurface(0, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, 0);
}

}  // namespace

void HandleAction(ButtonInput::Action action) {
  switch (action) {
    case ButtonInput::Action::ApplyCheats: CheatTable::Apply(); break;
    case ButtonInput::Action::OpenMainMenu: MainMenu::Run(); break;
    case ButtonInput::Action::SaveCurrentSlot: SaveSlots::SaveCurrent(); break;
    case ButtonInput::Action::LoadCurrentSlot: SaveSlots::LoadCurrent(); break;
  }
}

void Wire() {
  ButtonInput::SetActionHook(HandleAction);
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
  HostSettings::Clear();
  HostSettings::Record& s = HostSettings::Get();
  SettingsFile::ResetDefaults();  // sets the default clock too
  std::snprintf(s.homeDir, sizeof s.homeDir, ".");
  JoystickOptions::SetDefaults();
  KeyMapping::Reset();
  if (!StartSdl()) return false;
  SaveSlots::SetCurrentGame("");
  CurrentGame::LoadFiles();
  DeviceFiles::UseRunFolder();
  return true;
}

bool LoadFirstGame(const std::string& game) {
  if (Bios::Load(kBiosFile)) Bios::SetEnabled(true);
  bool loaded = false;
  if (!game.empty()) {
    loaded = FileRequester::LoadPath(FileRequester::kGames, game) == FileRequester::kLoaded;
    if (!loaded)
      std::fprintf(stderr, "tavoro: Can't load file %s ! Playing the default game.\n",
                   game.c_str());
  }
  if (!loaded && !GameLoader::LoadGame(kDefaultCartridge)) return false;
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
