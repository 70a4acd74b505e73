// JoystickMenu: the screen, the key loop and the items.
#include "JoystickMenu.h"

#include <cstdint>
#include <cstdio>

#include "ButtonInput.h"
#include "Cartridge.h"
#include "DrawKit.h"
#include "FileRequester.h"
#include "HostSettings.h"
#include "JoystickOptions.h"
#include "MenuKit.h"
#include "SaveSlots.h"

namespace JoystickMenu {
namespace {

using namespace ButtonInput;
using MenuKit::Toggle;

// Indexed by Item, so the order must follow the enum. The last four items have no value, and Draw
// hands DrawItem an empty text for them.
const char* const kLabels[kItems] = {
    "Active Joystick    :", "Swap Analog/Cursor :", "Auto fire period   :",
    "Auto fire mode     :", "Auto fire button   :", "SaveKey on port 2  :", "Load joystick",
    "Save joystick",        "Reset joystick",       "Back to Menu"};

// FromLive fills this by position, so a field moved here has to move in its initialiser list too;
// as all are int32_t, the compiler would not notice a swap.
struct Values {
  int32_t activeJoystick, reverseAnalog, autoFirePeriod, autoFireOn, autoFireButton, saveKeyOn;
};

struct State {
  int cursor = kLoad;
  Values work = {};
  MenuKit::Repeat repeat;
};
State state;

Values FromLive() {
  const HostSettings::Record& s = HostSettings::Get();
  return {s.activeJoystick, s.reverseAnalog, s.autoFirePeriod, s.autoFireOn, s.autoFireButton, s.saveKeyOn};
}

// Runs before a save and when the menu is left with SELECT or "Back to Menu". Four options are
// written straight to the live record; the two auto-fire ones go through their setters, and only
// when changed.
void Apply() {
  HostSettings::Record& s = HostSettings::Get();
  const Values& w = state.work;
  s.reverseAnalog = w.reverseAnalog;
  s.activeJoystick = w.activeJoystick;
  s.autoFirePeriod = w.autoFirePeriod;
  s.saveKeyOn = w.saveKeyOn;
  // The setters release a fire press auto-fire is holding.
  if (w.autoFireOn != s.autoFireOn) JoystickOptions::SetAutoFire(w.autoFireOn);
  if (w.autoFireButton != s.autoFireButton) JoystickOptions::SetAutoFireButton(w.autoFireButton);
}

// Changes the item under the cursor; true when the menu is to be left.
void ResetWithMessage() {
  JoystickOptions::SetDefaults();
  state.work = FromLive();
  MenuKit::Message(Draw, kMessageX, kMessageY, "Reset joystick !", MenuKit::Red());
}

// d is -1 for Left, +1 for Right and 0 for A or B. The two-way items flip whatever d is. Only
// "Back to Menu" returns true, which EditLoop hands on so that Leave applies the copy.
bool Change(int d) {
  Values& w = state.work;
  switch (state.cursor) {
    case kActiveJoystick: w.activeJoystick = Toggle(w.activeJoystick); break;
    case kSwap: w.reverseAnalog = Toggle(w.reverseAnalog); break;
    case kAutoFire: w.autoFireOn = Toggle(w.autoFireOn); break;
    case kFireButton: w.autoFireButton = Toggle(w.autoFireButton); break;
    case kSaveKey: w.saveKeyOn = Toggle(w.saveKeyOn); break;
    case kPeriod:
      // Stops at 0 and at kPeriodMax instead of wrapping. A and B arrive as d = 0 and take the
      // lowering branch, as Left does.
      if (d > 0) {
        if (w.autoFirePeriod < JoystickOptions::kPeriodMax) ++w.autoFirePeriod;
      } else if (w.autoFirePeriod > 0) {
        --w.autoFirePeriod;
      }
      break;
    case kLoad:
      // The callback runs before the result message is drawn, so the message appears over the
      // loaded values. A cancelled or failed load leaves the edits as they were.
      MenuKit::Load(Draw, kMessageX, kMessageY, FileRequester::kJoystick, state.repeat,
                    [](int result) {
                      if (result == FileRequester::kLoaded) state.work = FromLive();
                    });
      break;
    case kSave:
      // Save is handed only a file name, so the edits must be live first. They stay live even if
      // the menu is then left with Y.
      Apply();
      MenuKit::SaveMessage(Draw, kMessageX, kMessageY,
                           JoystickOptions::Save(SaveSlots::GameFile("joy", "joy")));
      state.repeat.lastWord = 0;
      break;
    case kReset: ResetWithMessage(); break;
    case kBack: return true;
    default: break;
  }
  return false;
}

// With apply false, on Y, the working copy is simply dropped: the next Run copies the live options
// over it.
void Leave(bool apply) {
  if (apply) Apply();
  WaitRelease();
  DrawKit::ClearPages();
}

}  // namespace

void Draw() {
  DrawKit::HelpBackground();
  MenuKit::DrawGameName();
  const uint16_t cursorColour = MenuKit::Highlight();
  const uint16_t plain = MenuKit::Plain();
  const Values& w = state.work;
  char text[16];
  for (int i = 0; i < kItems; ++i) {
    const uint16_t colour = i == state.cursor ? cursorColour : plain;
    text[0] = 0;
    switch (i) {
      case kActiveJoystick:
        std::snprintf(text, sizeof text, "%-10s", w.activeJoystick ? "player 2" : "player 1 ");
        break;
      case kSwap: std::snprintf(text, sizeof text, "%-4s", w.reverseAnalog ? "yes" : "no"); break;
      // Stored from 0 but shown from 1: a stored 4 is drawn as 5.
      case kPeriod: std::snprintf(text, sizeof text, "%-7d", int(w.autoFirePeriod) + 1); break;
      case kAutoFire: std::snprintf(text, sizeof text, "%-4s", w.autoFireOn ? "yes" : "no"); break;
      case kFireButton: std::snprintf(text, sizeof text, "%-4s", w.autoFireButton ? "2" : "1"); break;
      case kSaveKey:
        // A game whose header asks for the device has it whatever the option.
        std::snprintf(text, sizeof text, "%-12s",
                      Cartridge::Info().devices & Cartridge::DeviceSaveKey ? "yes (game)"
                      : w.saveKeyOn                                       ? "yes"
                                                                          : "no");
        break;
      default: break;
    }
    MenuKit::DrawItem(kLabelX, kValueX, kItemY[i], kLabels[i], text, colour);
  }
}

void Run() {
  WaitRelease();
  // Taken afresh at each opening, while the cursor stays where the last visit left it.
  state.work = FromLive();
  state.repeat.lastWord = 0;
  // The R trigger is the menu's "Reset joystick".
  Leave(MenuKit::EditLoop(Draw, state.repeat, state.cursor, kItems, Change, ResetWithMessage));
}

int Cursor() { return state.cursor; }
void SetCursor(int item) { state.cursor = item; }
void Reset() { state = State(); }

}  // namespace JoystickMenu
