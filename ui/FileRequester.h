// FileRequester: picks a file below the home directory and loads it by its
// extension.
#pragma once

namespace FileRequester {

// Requester kinds: where they are opened from and where they start.
enum Kind {
  kGames,     // main menu "Load Rom", ./roms/
  kKeyMaps,   // keyboard menu "Load Keyboard", ./kbd/
  kJoystick,  // joystick menu "Load joystick", ./joy/
  kCheats,    // cheat menu "Load cheat", ./cht/
  kSettings,  // settings menu "Load settings", ./set/
  kKinds
};

// Results of Open.
constexpr int kLoaded = 1, kFailed = -1, kCancelled = 0;

// The requester of that kind in its start directory; a picked file is
// loaded. 1 loaded, -1 failed, 0 cancelled.
int Open(Kind kind);

}  // namespace FileRequester
