// MenuKit: the pieces every menu screen shares: the held-button repeat, the
// cursor's wrap, the message that stays a second, an item's label and value,
// the game-name header and the menus' colours.
#pragma once
#include <cstdint>

#include "ButtonInput.h"
#include "FileRequester.h"

namespace MenuKit {

// A held word acts again after this.
constexpr uint32_t kRepeatUs = 150000;
// How long a message stays on the screen.
constexpr uint32_t kMessageMs = 1000;

// The word a menu last acted on, and when.
struct Repeat {
  uint32_t lastWord = 0;
  uint32_t lastTimeUs = 0;
};
// The word of b (its twelve buttons) when it differs from the last one or
// has been held longer than kRepeatUs; it becomes the last one. False for a
// repeat that comes too soon.
bool Take(Repeat& repeat, const ButtonInput::ButtonState& b, uint32_t& word);
// The menu's key wait: draws the screen with draw and shows it, waits for a
// button, and again until Take accepts the word; returns that word.
uint32_t NextWord(void (*draw)(), Repeat& repeat);

// Left, Right, and A or B, each pressed alone, act on the item under the
// cursor: true for them, with d -1, +1 and 0.
bool ItemAction(uint32_t word, int& d);
// Up or Down in word moves the cursor one item up or down, wrapping over
// count items: true for them.
bool Move(uint32_t word, int& cursor, int count);
// The key loop of a menu that edits a working copy of settings: Left,
// Right, A and B go to change (which returns true to leave), Up and Down
// move the cursor, the R trigger runs reset (the menu's own "Reset" item) and
// stays. True when the menu is left to apply its copy (Select, an item),
// false for Y, which drops it.
bool EditLoop(void (*draw)(), Repeat& repeat, int& cursor, int count, bool (*change)(int d),
              void (*reset)());
// A yes/no setting flipped.
inline int32_t Toggle(int32_t v) { return v ? 0 : 1; }

uint16_t Yellow();     // messages
uint16_t Red();        // failures, resets, "Exit"
uint16_t Plain();      // items
uint16_t Highlight();  // the item under the cursor

// Draws the screen with draw, then text at (x, y) over it, and shows it.
void ShowText(void (*draw)(), int x, int y, const char* text, uint16_t colour);
// ShowText, then the kMessageMs pause.
void Message(void (*draw)(), int x, int y, const char* text, uint16_t colour);
// The message for a save: "File saved !" in yellow, or "Can't save file !"
// in red.
void SaveMessage(void (*draw)(), int x, int y, bool saved);
// The message for a file requester's result: "File loaded !" in yellow,
// "Can't load file !" in red, none when it was cancelled.
void LoadMessage(void (*draw)(), int x, int y, int result);
// The file requester of kind and then its LoadMessage, over the screen that
// shown (when given) has brought up to date with what was loaded; the
// requester read the buttons meanwhile, so the next word always acts.
// Returns the requester's result.
int Load(void (*draw)(), int x, int y, FileRequester::Kind kind, Repeat& repeat,
         void (*shown)(int result) = nullptr);

// An item's label at labelX and, when value is not empty, its value at
// valueX, both at height y.
void DrawItem(int labelX, int valueX, int y, const char* label, const char* value,
              uint16_t colour);

// "Game: %s" in white ending at x = 360, y = 5: every menu's header.
void DrawGameName();

}  // namespace MenuKit
