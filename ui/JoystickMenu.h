// JoystickMenu: edits a working copy of the joystick options (which console
// joystick the buttons drive, the analog/cursor swap, auto-fire's period,
// mode and fire button, the SaveKey on port 2) and loads, saves and resets
// them. The copy is
// applied when the menu is left with SELECT or "Back to Menu". Reached from
// the main menu's "Joystick".
#pragma once

namespace JoystickMenu {

enum Item {
  kActiveJoystick, kSwap, kPeriod, kAutoFire, kFireButton, kSaveKey,
  kLoad, kSave, kReset, kBack,
  kItems  // 10
};

constexpr int kLabelX = 50;
constexpr int kValueX = 190;
constexpr int kItemY[kItems] = {15, 25, 35, 45, 55, 65, 75, 85, 95, 115};
constexpr int kMessageX = 220, kMessageY = 80;

// The joystick menu; returns when the user leaves it.
void Run();
// Draws the whole menu from the working copy (without flipping).
void Draw();
int Cursor();
void SetCursor(int item);
// Cursor back to "Load joystick" (tests).
void Reset();

}  // namespace JoystickMenu
