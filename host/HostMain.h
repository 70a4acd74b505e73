// HostMain: the process. Brings up the clock registers, the settings, SDL
// (screen, picture and thumbnail surfaces, splash, on-screen keyboard, audio)
// and the per-game files of the game "default", loads the BIOS and
// "./default.a78", and runs the game loop: input step, one console frame, its
// sound, its picture. Every ending of the program goes through Stop.
#pragma once

namespace HostMain {

// Process entry: never returns.
[[noreturn]] void Run();
// Start-up steps 1 to 7: hardware, settings, SDL, per-game files, clock.
// False when SDL or the video mode cannot start (the reason is on stderr).
bool Start();
bool StartSdl();
// BIOS, default cartridge, palette, cleared pages; false without the cartridge.
bool LoadDefaultGame();
// One pass of the game loop.
void Pass();
[[noreturn]] void GameLoop();
// Orderly stop: audio closed, SDL shut down, 1 s, exit with status.
[[noreturn]] void Stop(int status);
// At every process exit: clock back to 336 MHz, registers released, streams
// closed, file systems flushed.
void ExitCleanup();
// The part of the clean-up that tests can run without closing the streams.
void ReleaseHardware();

}  // namespace HostMain
