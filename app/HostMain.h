// HostMain: the process. Brings up the clock registers, the settings, SDL
// (screen, picture and thumbnail surfaces, splash, on-screen keyboard, audio)
// and the per-game files of the game "default", loads the BIOS and
// "./default.a78" (or the game named on the command line), and runs the game
// loop: input step, one console frame, its sound, its picture. The application layer: it alone knows both the host's
// pieces and the menus, and wires the input step's actions to them. Every
// ending of the program goes through Shutdown::Stop.
#pragma once
#include "ButtonInput.h"

namespace HostMain {

// Process entry: never returns. gamePath, when given (the command line), is
// the game to start with instead of "./default.a78".
[[noreturn]] void Run(const char* gamePath = nullptr);
// Installs the input step's action hook and the keyboard's skin lister
// (Start does it).
void Wire();
// What the input step asks for: the main menu, the current slot, the cheats.
void HandleAction(ButtonInput::Action action);
// Start-up steps 1 to 7: hardware, settings, SDL, per-game files, clock.
// False when SDL or the video mode cannot start (the reason is on stderr).
bool Start();
bool StartSdl();
// BIOS, default cartridge, palette, cleared pages; false without the cartridge.
bool LoadDefaultGame();
// The same with a game of the user's first: loaded as a pick in the games
// requester would be (its name, its per-game files, the requester's start
// directory). When it cannot be loaded, a line on stderr says so and
// "./default.a78" is played instead.
bool LoadStartGame(const char* gamePath);
// One pass of the game loop.
void Pass();
[[noreturn]] void GameLoop(const char* gamePath = nullptr);

}  // namespace HostMain
