// SettingsMenu: the menu in which the user edits a working copy of the eight
// per-game settings (their record, defaults and file: SettingsFile), and
// loads, saves and resets them; and the program's own "Resume last game"
// (ProgramSettings), which no game's file holds. Reached from the main
// menu's "Settings" and its L trigger.
#pragma once
#include <cstdint>
#include <string>

namespace SettingsMenu {

enum Item {
  kSound, kFps, kSpeedLimiter, kSkipFrame, kRenderMode, kKeyboard, kVsync, kClock, kResume,
  kLoad, kSave, kReset, kBack,
  kItems  // 13
};

constexpr int kLabelX = 50;
constexpr int kValueX = 190;
constexpr int kItemY[kItems] = {15, 25, 35, 45, 55, 65, 75, 85, 95, 105, 115, 125, 145};
constexpr int kMessageX = 210, kMessageY = 110;

constexpr int32_t kClockStep = 10;

// The settings menu; returns when the user leaves it.
void Run();
// The defaults, the working copy refilled from them, then "Reset Settings !"
// over the menu that shows them for the message's second.
void ResetWithMessage();
// Draws the whole menu from the working copy (without flipping).
void Draw();
int Cursor();
void SetCursor(int item);
// Cursor back to "Load settings" (tests).
void Reset();

}  // namespace SettingsMenu
