// KeyboardMenu: edits working copies of the three key-map tables (standard,
// and the ones the buttons mapped to "L MAPPING" and "R MAPPING" switch to),
// picks the on-screen keyboard's skin, and loads, saves and resets key maps.
// The copies are applied when the menu is left with SELECT or "Back to
// Menu". SELECT and START have no item: they always open the main menu and
// the on-screen keyboard. Reached from the main menu's "Keyboard" and the
// cheat menu's L trigger.
#pragma once
#include <cstdint>

namespace KeyboardMenu {

enum Item {
  kSkin, kMapping,
  kFirstButton,  // "Up       :" .. "JoyRight :", items 2..16
  kLastButton = kFirstButton + 14,
  kLoad, kSave, kHotkeys, kReset, kBack,
  kItems  // 22
};

constexpr int kLabelX = 50;
constexpr int kValueX = 120;
constexpr int kMessageX = 220, kMessageY = 80;
// Label row of an item.
constexpr int ItemY(int item) { return item <= kLastButton ? 5 + 10 * item : 15 + 10 * item; }

// The key-map entry (KeyMapping index) each button item edits.
constexpr int kButtonEntry[kLastButton - kFirstButton + 1] = {0, 2, 3, 1, 6, 7, 4, 5,
                                                              10, 11, 12, 13, 15, 16, 14};

enum Shown { kStandard, kLeft, kRight };

// The keyboard menu; returns when the user leaves it.
void Run();
// Draws the whole menu from the working copies (without flipping).
void Draw();
// What a key-map value is shown as ("J1 RIGHT", "C_FPS", "L MAPPING", ...).
const char* ValueName(int32_t value, char* buffer, int size);
int Cursor();
void SetCursor(int item);
int ShownMapping();
// Cursor back to "Load Keyboard", the standard mapping shown (tests).
void Reset();

}  // namespace KeyboardMenu
