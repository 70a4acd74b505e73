// Shutdown: the orderly stop every part of the front end ends the program
// with (the exit confirmation, the quit combinations, a missing default
// cartridge), and the clean-up that runs at every process exit.
#pragma once

namespace Shutdown {

// What the application keeps before the program ends (the game to resume,
// its own settings), called by Stop with the status first; none by default.
using StopHook = void (*)(int status);
void SetStopHook(StopHook hook);
// The stop hook, the save devices' files written, audio closed, SDL shut
// down, 1 s, exit with status.
[[noreturn]] void Stop(int status);
// At every process exit: clock back to 336 MHz, registers released, streams
// closed, file systems flushed.
void ExitCleanup();
// The part of the clean-up that tests can run without closing the streams.
void ReleaseHardware();

}  // namespace Shutdown
