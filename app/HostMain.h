// HostMain: the process. Brings up the clock registers, the settings, SDL
// (screen, picture and thumbnail surfaces, splash, on-screen keyboard, audio)
// and the per-game files of the game "default", loads the BIOS and
// "./default.a78", and runs the game loop: input step, one console frame, its
// sound, its picture. The application layer: it alone knows both the host's
// pieces and the menus, and wires the input step's actions to them. Every
// ending of the program goes through Shutdown::Stop.
#pragma once
#include <string>

#include "ButtonInput.h"

namespace HostMain {

// Process entry: the command line (CommandLine.h), then the program in its
// own folder. Returns only for --help (0) and a wrong command line (2).
int Run(int argc, const char* const* argv);
// Installs the input step's action hook, the stop hook and the keyboard's
// skin lister (Start does it).
void Wire();
// The stop hook: an orderly end (status 0) keeps the program's own settings
// and, unless resuming is off, the running game's state in its resume slot.
void BeforeStop(int status);
// What the input step asks for: the main menu, the current slot, the cheats.
void HandleAction(ButtonInput::Action action);
// Start-up steps 1 to 7: hardware, settings, SDL, per-game files, clock.
// False when SDL or the video mode cannot start (the reason is on stderr).
bool Start();
bool StartSdl();
// The start-up's look at the home directory's folders: the writer's stale
// temporary files removed, the screenshot number after the newest one.
void PrepareFolders();
// BIOS, the game (a path as a pick in the games requester takes it; none:
// the last game resumed where it was left, unless resuming is off; none or
// not loadable: "./default.a78"), palette, cleared pages; false when
// neither the game nor the default cartridge loads.
bool LoadFirstGame(const std::string& game);
// The same without a game of the command line.
inline bool LoadDefaultGame() { return LoadFirstGame(std::string()); }
// One pass of the game loop.
void Pass();
[[noreturn]] void GameLoop(const std::string& game = std::string());

}  // namespace HostMain
