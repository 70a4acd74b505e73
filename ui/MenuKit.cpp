// MenuKit: the shared menu pieces over DrawKit and the button reads.
#include "MenuKit.h"

#include <cstdio>
#include <cstring>

#include "DrawKit.h"
#include "FileRequester.h"
#include "HostSettings.h"
#include "Platform.h"

namespace MenuKit {
namespace {

constexpr int kGameNameChars = 29;
constexpr int kGameNameEnd = 360, kGameNameY = 5;

}  // namespace

// Refuses a word equal to the last one until more than kRepeatUs has passed since that was
// accepted; a different word passes at once. A refusal leaves the time alone, so a held button
// repeats at a steady pace, and word is not set.
bool Take(Repeat& repeat, const ButtonInput::ButtonState& b, uint32_t& word) {
  const uint32_t w = b.buttons & 0xFFFF;
  if (w == repeat.lastWord && b.timeUs - repeat.lastTimeUs <= kRepeatUs) return false;
  repeat.lastWord = w;
  repeat.lastTimeUs = b.timeUs;
  word = w;
  return true;
}

uint32_t NextWord(void (*draw)(), Repeat& repeat) {
  for (;;) {
    draw();
    DrawKit::Flip();
    ButtonInput::ButtonState b;
    ButtonInput::WaitAny(b);
    uint32_t word;
    if (Take(repeat, b, word)) return word;
  }
}

bool ItemAction(uint32_t word, int& d) {
  using namespace ButtonInput;
  // Compares the whole word, not bits: LEFT held together with UP is no item action and falls
  // through to Move. d is written only on success.
  if (word != LEFT && word != RIGHT && word != A && word != B) return false;
  d = word == LEFT ? -1 : word == RIGHT ? +1 : 0;
  return true;
}

// Wraps at both ends: with 10 items, Up from 0 gives 9 and Down from 9 gives 0. Up wins if both
// are held.
bool Move(uint32_t word, int& cursor, int count) {
  if (word & ButtonInput::UP)
    cursor = cursor == 0 ? count - 1 : cursor - 1;
  else if (word & ButtonInput::DOWN)
    cursor = cursor == count - 1 ? 0 : cursor + 1;
  else
    return false;
  return true;
}

// Returns true when the edits are to be kept (SELECT, or change said so) and false on Y. Applying
// them is left to the caller.
bool EditLoop(void (*draw)(), Repeat& repeat, int& cursor, int count, bool (*change)(int d),
              void (*reset)()) {
  using namespace ButtonInput;
  for (;;) {
    const uint32_t word = NextWord(draw, repeat);
    int d = 0;
    if (word & RTRIGGER) {
      reset();  // as the menu's own reset item: the menu stays open
    } else if (ItemAction(word, d)) {
      if (change(d)) return true;
    } else if (Move(word, cursor, count)) {
      // The cursor has moved.
    } else if (word & Y) {
      return false;
    } else if (word & SELECT) {
      return true;
    }
  }
}

uint16_t Yellow() { return DrawKit::MapColor(255, 255, 0); }
uint16_t Red() { return DrawKit::MapColor(255, 0, 0); }
uint16_t Plain() { return DrawKit::MapColor(128, 128, 255); }
uint16_t Highlight() { return DrawKit::MapColor(0, 255, 255); }

// Returns at once after the flip; Message adds the pause.
void ShowText(void (*draw)(), int x, int y, const char* text, uint16_t colour) {
  draw();
  DrawKit::Text(x, y, text, colour);
  DrawKit::Flip();
}

void Message(void (*draw)(), int x, int y, const char* text, uint16_t colour) {
  ShowText(draw, x, y, text, colour);
  Platform::Delay(kMessageMs);
}

void SaveMessage(void (*draw)(), int x, int y, bool saved) {
  if (saved)
    Message(draw, x, y, "File saved !", Yellow());
  else
    Message(draw, x, y, "Can't save file !", Red());
}

void LoadMessage(void (*draw)(), int x, int y, int result) {
  // Results other than these two, such as a cancelled choice, show nothing.
  if (result == FileRequester::kLoaded) Message(draw, x, y, "File loaded !", Yellow());
  if (result == FileRequester::kFailed) Message(draw, x, y, "Can't load file !", Red());
}

int Load(void (*draw)(), int x, int y, FileRequester::Kind kind, Repeat& repeat,
         void (*shown)(int result)) {
  const int result = FileRequester::Open(kind);
  repeat.lastWord = 0;
  // Must come before LoadMessage, whose draw call repaints the menu and should show what was
  // loaded.
  if (shown) shown(result);
  LoadMessage(draw, x, y, result);
  return result;
}

void DrawItem(int labelX, int valueX, int y, const char* label, const char* value,
              uint16_t colour) {
  DrawKit::Text(labelX, y, label, colour);
  if (value && value[0]) DrawKit::Text(valueX, y, value, colour);
}

void DrawGameName() {
  char name[kGameNameChars + 1];
  // "Game: " takes 6 of the 29 characters, leaving 23 for the name; longer names are cut.
  std::snprintf(name, sizeof name, "Game: %.*s", kGameNameChars - 6, HostSettings::Get().gameName);
  // Right-aligned at 6 pixels a character: a full 29 start at 360 - 174 = 186.
  DrawKit::Text(kGameNameEnd - 6 * int(std::strlen(name)), kGameNameY, name,
                DrawKit::MapColor(255, 255, 255));
}

}  // namespace MenuKit
