// KeyboardMenu: the screen, the polling loop and the items.
#include "KeyboardMenu.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ButtonInput.h"
#include "DrawKit.h"
#include "FileRequester.h"
#include "HostSettings.h"
#include "KeyMapping.h"
#include "MenuKit.h"
#include "Platform.h"
#include "SaveSlots.h"
#include "VirtualKeyboard.h"

namespace KeyboardMenu {
namespace {

using namespace ButtonInput;

constexpr uint32_t kPollMs = 10;  // between polls that found nothing new
constexpr int kSkinChars = 29;
constexpr int kMinValue = KeyMapping::kRightShift, kMaxValue = KeyMapping::kCodes - 1;
constexpr int kKeyboardDx = -10, kKeyboardDy = -50;

const char* const kLabels[kItems] = {
    "Skin     :", "Mapping  :", "Up       :", "Down     :", "Left     :", "Right    :",
    "B        :", "Y        :", "X        :", "A        :", "LTrigger :", "RTrigger :",
    "JoyFire  :", "JoyUp    :", "JoyDown  :", "JoyLeft  :", "JoyRight :", "Load Keyboard",
    "Save Keyboard", "Set Hotkeys", "Reset Keyboard", "Back to Menu"};
const char* const kShownNames[] = {"standard", "left", "right"};

struct State {
  int cursor = kLoad;
  int shown = kStandard;
  int32_t work[KeyMapping::kTables][KeyMapping::kEntries] = {};
  bool keyboardShown = false;
  MenuKit::Repeat repeat;
};
State state;

bool OnButton(int item) { return item >= kFirstButton && item <= kLastButton; }

void FromLive() {
  for (int t = 0; t < KeyMapping::kTables; ++t)
    std::memcpy(state.work[t], KeyMapping::Table(t), sizeof state.work[t]);
}

// A button that is a shift in the standard table stays one in the shifted
// tables, so that it still reads as a shift while its table is active.
void Synchronise() {
  for (int i = 0; i < KeyMapping::kEntries; ++i) {
    const int32_t v = state.work[0][i];
    if (v == KeyMapping::kLeftShift || v == KeyMapping::kRightShift)
      state.work[1][i] = state.work[2][i] = v;
  }
}

void ToLive() {
  Synchronise();
  for (int t = 0; t < KeyMapping::kTables; ++t)
    std::memcpy(KeyMapping::Table(t), state.work[t], sizeof state.work[t]);
}

using MenuKit::Red;

void Message(const char* text, uint16_t colour) {
  MenuKit::Message(Draw, kMessageX, kMessageY, text, colour);
}

// Whether every image of the skin is there: loading a skin that lacks one
// ends the program, so such a folder is passed over.
bool SkinComplete(const std::string& skin) {
  std::string base = std::string(VirtualKeyboard::kGraphicsDir) + skin;
  if (!base.empty() && base.back() == '/') base.pop_back();
  for (const auto& group : VirtualKeyboard::kImageFiles)
    for (const char* file : group)
      if (access((base + file).c_str(), R_OK) != 0) return false;
  return true;
}

// The next (d > 0) or previous complete skin, wrapping; none: no change.
void ChangeSkin(int d) {
  const auto& skins = VirtualKeyboard::Skins();
  const int count = int(skins.size());
  const int current = VirtualKeyboard::CurrentSkin();
  for (int step = 1; step < count; ++step) {
    const int next = d > 0 ? (current + step) % count : (current + count - step) % count;
    if (!SkinComplete(skins[next])) continue;
    VirtualKeyboard::SetCurrentSkin(next);
    VirtualKeyboard::ReloadSkin();
    return;
  }
}

// Activates the item under the cursor; true when the menu is to be left.
bool Activate(int d) {
  const int item = state.cursor;
  if (OnButton(item)) {
    int32_t& v = state.work[state.shown][kButtonEntry[item - kFirstButton]];
    if (d < 0) v = v - 1 < kMinValue ? kMaxValue : v - 1;
    if (d > 0) v = v + 1 > kMaxValue ? kMinValue : v + 1;
    return false;
  }
  switch (item) {
    case kSkin: ChangeSkin(d); break;
    case kMapping:
      state.shown = d > 0 ? (state.shown + 1) % 3 : (state.shown + 2) % 3;
      Synchronise();
      break;
    case kLoad:
      // Loaded or not, what the menu shows is the live key map again.
      MenuKit::Load(Draw, kMessageX, kMessageY, FileRequester::kKeyMaps, state.repeat, [](int) {
        FromLive();
        state.shown = kStandard;
      });
      break;
    case kSave:
      ToLive();
      MenuKit::SaveMessage(Draw, kMessageX, kMessageY,
                           KeyMapping::Save(SaveSlots::GameFile("kbd", "kbd")));
      break;
    case kHotkeys:
      // The message is shown over what the change made.
      KeyMapping::RestoreHotkeys();
      FromLive();
      Message("Set Hotkeys !", Red());
      break;
    case kReset:
      KeyMapping::Reset();
      FromLive();
      Message("Reset Keyboard !", Red());
      break;
    case kBack: return true;
    default: break;
  }
  return false;
}

// The word as the on-screen keyboard reads it: a typed switch or hotkey goes
// to the button under the cursor.
void KeyboardWord(const ButtonState& b) {
  const int key = VirtualKeyboard::ReadKey(b);
  if (key == 1 || key == 2) {
    WaitRelease();
    state.keyboardShown = false;
  } else if (key > 2) {
    const int32_t code = VirtualKeyboard::LookUpSwitch(key);
    if (code != -1 && OnButton(state.cursor))
      state.work[state.shown][kButtonEntry[state.cursor - kFirstButton]] = code;
  }
}

}  // namespace

const char* ValueName(int32_t value, char* buffer, int size) {
  if (value >= 0 && value < KeyMapping::kCodes) return KeyMapping::kCodeNames[value];
  switch (value) {
    case KeyMapping::kUnassigned: return "UNASSIGNED";
    case KeyMapping::kLeftShift: return "L MAPPING";
    case KeyMapping::kRightShift: return "R MAPPING";
    default: std::snprintf(buffer, size, "KEY %d", int(value)); return buffer;
  }
}

void Draw() {
  DrawKit::HelpBackground();
  MenuKit::DrawGameName();
  const uint16_t cursorColour = MenuKit::Highlight();
  const uint16_t green = DrawKit::MapColor(0, 255, 0);
  const uint16_t plain = MenuKit::Plain();
  char text[40], name[16];
  for (int i = 0; i < kItems; ++i) {
    const uint16_t colour = i == state.cursor ? cursorColour : i == kMapping ? green : plain;
    text[0] = 0;
    if (i == kSkin) {
      const auto& skins = VirtualKeyboard::Skins();
      const int current = VirtualKeyboard::CurrentSkin();
      if (current >= 0 && current < int(skins.size())) {
        std::string skin = skins[current];
        if (!skin.empty() && skin.back() == '/') skin.pop_back();
        std::snprintf(text, sizeof text, "%.*s", kSkinChars, skin.c_str());
      }
    } else if (i == kMapping) {
      std::snprintf(text, sizeof text, "%-20s", kShownNames[state.shown]);
    } else if (OnButton(i)) {
      const int32_t v = state.work[state.shown][kButtonEntry[i - kFirstButton]];
      std::snprintf(text, sizeof text, "%-12s", ValueName(v, name, sizeof name));
    }
    MenuKit::DrawItem(kLabelX, kValueX, ItemY(i), kLabels[i], text, colour);
  }
  if (state.keyboardShown) {
    VirtualKeyboard::Move(kKeyboardDx, kKeyboardDy);
    VirtualKeyboard::Draw(HostSettings::Get().tapboardTrans);
  }
}

void Run() {
  WaitRelease();
  FromLive();
  state.keyboardShown = false;
  state.repeat = {};
  bool first = true;
  Draw();
  for (;;) {
    DrawKit::Flip();
    ButtonState b;
    uint32_t word;
    for (;;) {
      Read(b);
      b.buttons &= 0xFFFF;
      if (MenuKit::Take(state.repeat, b, word)) break;
      // The first read acts even when it repeats the last word.
      if (first) {
        state.repeat = {b.buttons, b.timeUs};
        word = b.buttons;
        break;
      }
      Platform::Delay(kPollMs);
    }
    first = false;
    int d = 0;
    if (state.keyboardShown) {
      KeyboardWord(b);
    } else if (word & LTRIGGER) {
      state.shown = (state.shown + 2) % 3;  // standard, right, left
      Synchronise();
      WaitRelease();
    } else if (word & RTRIGGER) {
      state.shown = (state.shown + 1) % 3;  // standard, left, right
      Synchronise();
      WaitRelease();
    } else if (MenuKit::ItemAction(word, d)) {
      if (Activate(d)) break;
    } else if (MenuKit::Move(word, state.cursor, kItems)) {
      // The cursor has moved.
    } else if (word & Y) {
      WaitRelease();
      return;
    } else if (word & SELECT) {
      break;
    } else if (word & START) {
      // The START that shows the keyboard must not be read by it as the
      // one that hides it.
      WaitRelease();
      state.keyboardShown = true;
      if (!OnButton(state.cursor)) state.cursor = kFirstButton;
    }
    Draw();
  }
  ToLive();
  WaitRelease();
}

int Cursor() { return state.cursor; }
void SetCursor(int item) { state.cursor = item; }
int ShownMapping() { return state.shown; }
void Reset() { state = State(); }

}  // namespace KeyboardMenu
