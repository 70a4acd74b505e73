// HostSettings: the front end's one process-wide record. The eight per-game
// settings, the current game and its save slots, the cheat table, the frame
// output's counters, the applied clock, the joystick options and the 17
// ConsoleInput bytes the core reads every frame. Cleared to zero at start-up,
// then given its defaults by the settings code.
#pragma once
#include <cstdint>

#include "ConsoleInput.h"

struct SDL_Surface;

namespace HostSettings {

constexpr int kSlots = 5;
constexpr int kCheats = 10;
constexpr int kNameSize = 256;      // home directory and game name, with the terminator
constexpr int kCommentSize = 25;    // cheat comment, 24 characters and the terminator

struct Slot {
  SDL_Surface* thumbnail;  // 128 by 89, created at start-up
  bool used;               // the state file exists
  bool hasThumbnail;       // the thumbnail file exists and was read into thumbnail
};

struct Cheat {
  uint8_t status;  // 0 empty, 1 enabled, other values disabled
  uint16_t address;
  uint8_t value;
  char comment[kCommentSize];
};

struct Record {
  // The eight per-game settings.
  int32_t cpuClock;        // psp_cpu_clock, MHz
  int32_t tapboardTrans;   // tapboard_trans
  int32_t skipMaxFrame;    // psp_skip_max_frame
  int32_t viewFps;         // atari_view_fps
  int32_t sndEnable;       // atari_snd_enable
  int32_t renderMode;      // atari_render_mode
  int32_t vsync;           // atari_vsync
  int32_t speedLimiter;    // atari_speed_limiter, frames per second, 0 no limit

  // Current game and its slots.
  char homeDir[kNameSize];
  char gameName[kNameSize];
  Slot slots[kSlots];
  int32_t currentSlot;
  bool commentPresent;

  Cheat cheats[kCheats];

  // Frame output.
  int32_t screenshotNumber;  // 0..9
  int32_t skipCountdown;
  int32_t frameRate;

  int32_t appliedClock;  // MHz, the clock last handed to HwControl

  // Joystick options.
  int32_t reverseAnalog;
  int32_t autoFirePeriod;
  int32_t autoFireButton;
  int32_t activeJoystick;
  int32_t autoFireOn;
  int32_t autoFirePhase;
  int32_t saveKeyOn;  // the SaveKey on port 2 for this game, whatever its header says

  uint8_t consoleInput[ConsoleInput::Count];
  // Held functions: while their button is held.
  bool fastForward;
  bool rewinding;
};

Record& Get();
// Every field to zero (the slot surfaces included: the caller owns them).
void Clear();

}  // namespace HostSettings
