// MainMenu: the hub of the front end, opened once at start and whenever
// SELECT is pressed during play. Sixteen items (screenshot, volume, the save
// slots, help, loading a game, comments, cheats, keyboard, joystick,
// settings, recording, reset, back, exit), the five slots of the current game with the
// current slot's thumbnail, and the game's name. The game is stopped and
// audio paused while it is open.
#pragma once

namespace MainMenu {

enum Item {
  kScreenshot, kVolume, kLoadSlot, kSaveSlot, kDeleteSlot, kHelp, kLoadRom, kComment,
  kCheats, kKeyboard, kJoystick, kSettings, kRecord, kResetAtari, kBackToAtari, kExit,
  kItems  // 16
};

// Where each item's label is drawn.
constexpr int kLabelX = 50;
constexpr int kValueX = 160;
constexpr int kItemY[kItems] = {15, 25, 45, 55, 65, 85, 105, 125, 135, 145, 155, 165, 175, 185, 195, 215};
constexpr int kSlotLineY = 35;
constexpr int kThumbX = 220, kThumbY = 125;
constexpr int kDifficultyY = 217;  // below the thumbnail, from kValueX
constexpr int kMessageX = 130, kMessageY = 110;

void Run();
// A message the next opening of the menu shows first (in red), once: what
// went wrong before there was a screen to say it on.
void NoticeAtOpening(const char* text);
// The exit confirmation: ends the program on B, else returns.
void ConfirmExit();
// Draws the whole menu (without flipping).
void Draw();
int Cursor();
void SetCursor(int item);
// Cursor back to "Load Rom" (tests).
void Reset();

}  // namespace MainMenu
