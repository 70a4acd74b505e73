// JoystickMenu: the screen, the key loop and the items.
#include "JoystickMenu.h"

#include <cstdint>
#include <cstdio>

#include "ButtonInput.h"
#include "DrawKit.h"
#include "FileRequester.h"
#include "HostSettings.h"
#include "JoystickOptions.h"
#include "MainMenu.h"
#include "Platform.h"
#include "SaveSlots.h"
#include "SettingsMenu.h"

namespace JoystickMenu {
namespace {

using namespace ButtonInput;

constexpr uint32_t kRepeatUs = 150000;
constexpr uint32_t kMessageMs = 1000;

const char* const kLabels[kItems] = {
    "Active Joystick    :", "Swap Analog/Cursor :", "Auto fire period   :",
    "Auto fire mode     :", "Auto fire button   :", "Load joystick",
    "Save joystick",        "Reset joystick",       "Back to Menu"};

struct Values {
  int32_t activeJoystick, reverseAnalog, autoFirePeriod, autoFireOn, autoFireButton;
};

struct State {
  int cursor = kLoad;
  Values work = {};
  uint32_t lastWord = 0;
  uint32_t lastTimeUs = 0;
};
State state;

Values FromLive() {
  const HostSettings::Record& s = HostSettings::Get();
  return {s.activeJoystick, s.reverseAnalog, s.autoFirePeriod, s.autoFireOn, s.autoFireButton};
}

void Apply() {
  HostSettings::Record& s = HostSettings::Get();
  const Values& w = state.work;
  s.reverseAnalog = w.reverseAnalog;
  s.activeJoystick = w.activeJoystick;
  s.autoFirePeriod = w.autoFirePeriod;
  // The setters release a fire press auto-fire is holding.
  if (w.autoFireOn != s.autoFireOn) JoystickOptions::SetAutoFire(w.autoFireOn);
  if (w.autoFireButton != s.autoFireButton) JoystickOptions::SetAutoFireButton(w.autoFireButton);
}

uint16_t Yellow() { return DrawKit::MapColor(255, 255, 0); }
uint16_t Red() { return DrawKit::MapColor(255, 0, 0); }

void Message(const char* text, uint16_t colour) {
  Draw();
  DrawKit::Text(kMessageX, kMessageY, text, colour);
  DrawKit::Flip();
  Platform::Delay(kMessageMs);
}

int32_t Toggle(int32_t v) { return v ? 0 : 1; }

// Changes the item under the cursor; true when the menu is to be left.
bool Change(int d) {
  Values& w = state.work;
  switch (state.cursor) {
    case kActiveJoystick: w.activeJoystick = Toggle(w.activeJoystick); break;
    case kSwap: w.reverseAnalog = Toggle(w.reverseAnalog); break;
    case kAutoFire: w.autoFireOn = Toggle(w.autoFireOn); break;
    case kFireButton: w.autoFireButton = Toggle(w.autoFireButton); break;
    case kPeriod:
      if (d > 0) {
        if (w.autoFirePeriod < JoystickOptions::kPeriodMax) ++w.autoFirePeriod;
      } else if (w.autoFirePeriod > 0) {
        --w.autoFirePeriod;
      }
      break;
    case kLoad: {
      const int result = FileRequester::Open(FileRequester::kJoystick);
      if (result > 0) {
        Message("File loaded !", Yellow());
        state.work = FromLive();
      } else if (result < 0) {
        Message("Can't load file !", Red());
      }
      state.lastWord = 0;
      break;
    }
    case kSave:
      Apply();
      if (JoystickOptions::Save(SaveSlots::GameFile("joy", "joy")))
        Message("File saved !", Yellow());
      else
        Message("Can't save file !", Red());
      state.lastWord = 0;
      break;
    case kReset:
      Message("Reset joystick !", Red());
      JoystickOptions::SetDefaults();
      state.work = FromLive();
      break;
    case kBack: return true;
    default: break;
  }
  return false;
}

void Leave(bool apply) {
  if (apply) Apply();
  WaitRelease();
  DrawKit::ClearPages();
}

}  // namespace

void Draw() {
  DrawKit::HelpBackground();
  MainMenu::DrawGameName();
  const uint16_t cursorColour = DrawKit::MapColor(0, 255, 255);
  const uint16_t plain = DrawKit::MapColor(128, 128, 255);
  const Values& w = state.work;
  char text[16];
  for (int i = 0; i < kItems; ++i) {
    const uint16_t colour = i == state.cursor ? cursorColour : plain;
    DrawKit::Text(kLabelX, kItemY[i], kLabels[i], colour);
    text[0] = 0;
    switch (i) {
      case kActiveJoystick:
        std::snprintf(text, sizeof text, "%-10s", w.activeJoystick ? "player 2" : "player 1 ");
        break;
      case kSwap: std::snprintf(text, sizeof text, "%-4s", w.reverseAnalog ? "yes" : "no"); break;
      case kPeriod: std::snprintf(text, sizeof text, "%-7d", int(w.autoFirePeriod) + 1); break;
      case kAutoFire: std::snprintf(text, sizeof text, "%-4s", w.autoFireOn ? "yes" : "no"); break;
      case kFireButton: std::snprintf(text, sizeof text, "%-4s", w.autoFireButton ? "2" : "1"); break;
      default: break;
    }
    if (text[0]) DrawKit::Text(kValueX, kItemY[i], text, colour);
  }
}

void Run() {
  WaitRelease();
  state.work = FromLive();
  state.lastWord = 0;
  for (;;) {
    Draw();
    DrawKit::Flip();
    ButtonState b;
    WaitAny(b);
    const uint32_t word = b.buttons & 0xFFFF;
    if (word == state.lastWord && b.timeUs - state.lastTimeUs <= kRepeatUs) continue;
    state.lastWord = word;
    state.lastTimeUs = b.timeUs;
    bool leave = false;
    if (word & RTRIGGER) {
      // The settings' reset, as their menu's "Reset settings" does it.
      SettingsMenu::ResetWithMessage();
      leave = true;
    } else if (word == LEFT) {
      leave = Change(-1);
    } else if (word == RIGHT) {
      leave = Change(+1);
    } else if (word == B || word == A) {
      leave = Change(0);
    } else if (word & UP) {
      state.cursor = state.cursor == 0 ? kItems - 1 : state.cursor - 1;
    } else if (word & DOWN) {
      state.cursor = state.cursor == kItems - 1 ? 0 : state.cursor + 1;
    } else if (word & Y) {
      Leave(false);
      return;
    } else if (word & SELECT) {
      leave = true;
    }
    if (leave) {
      Leave(true);
      return;
    }
  }
}

int Cursor() { return state.cursor; }
void SetCursor(int item) { state.cursor = item; }
void Reset() { state = State(); }

}  // namespace JoystickMenu
