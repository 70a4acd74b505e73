// SettingsMenu: the eight per-game settings of HostSettings (clock, keyboard
// transparency, frame skip, fps display, sound, render mode, vsync, speed
// limit), their defaults, their file "%s/set/%s.set" of key=value lines, and
// the menu that edits a working copy of them and loads, saves and resets
// them. Reached from the main menu's "Settings" and its L trigger.
#pragma once
#include <cstdint>
#include <string>

namespace SettingsMenu {

enum Item {
  kSound, kFps, kSpeedLimiter, kSkipFrame, kRenderMode, kKeyboard, kVsync, kClock,
  kLoad, kSave, kReset, kBack,
  kItems  // 12
};

constexpr int kLabelX = 50;
constexpr int kValueX = 190;
constexpr int kItemY[kItems] = {15, 25, 35, 45, 55, 65, 75, 85, 105, 115, 125, 145};
constexpr int kMessageX = 210, kMessageY = 110;

// Menu ranges; a file value outside them is held to the nearer end when it
// is read (the clock excepted: the clock control refuses it).
constexpr int32_t kSkipMax = 25;
constexpr int32_t kSpeedMax = 60;
constexpr int32_t kClockStep = 10;

// The defaults into the live record; skip frames keeps its value, the next
// screenshot number goes back to 0, the clock back to 336 MHz.
void ResetDefaults();
// Always 0: a file that cannot be opened changes nothing.
int LoadFile(const std::string& path);
int LoadForGame();
// 0 ok, 1 when the file cannot be written (the old file stays whole).
int SaveForGame();

// The settings menu; returns when the user leaves it.
void Run();
// "Reset Settings !" over the menu, the defaults, the working copy refilled
// from them, and the message's second. The joystick menu's R trigger too.
void ResetWithMessage();
// Draws the whole menu from the working copy (without flipping).
void Draw();
int Cursor();
void SetCursor(int item);
// Cursor back to "Load settings" (tests).
void Reset();

}  // namespace SettingsMenu
