// SettingsMenu: the screen, the key loop and the items.
#include "SettingsMenu.h"

#include <cstdio>

#include "ButtonInput.h"
#include "DrawKit.h"
#include "FileRequester.h"
#include "FrameOutput.h"
#include "HostSettings.h"
#include "HwControl.h"
#include "MenuKit.h"
#include "ProgramSettings.h"
#include "SettingsFile.h"

namespace SettingsMenu {
namespace {

using namespace ButtonInput;
using MenuKit::Toggle;
using Record = HostSettings::Record;

using SettingsFile::kSkipMax;
using SettingsFile::kSpeedMax;

// Indexed by Item, so the order must follow the enum. The entries from "Load settings" on are
// actions and carry no colon, as they show no value.
const char* const kLabels[kItems] = {
    "Sound enable       :", "Display fps        :", "Speed limiter      :",
    "Skip frame         :", "Render mode        :", "Virtual keyboard   :",
    "Vsync              :", "Clock frequency    :", "Resume last game   :",
    "Load settings",        "Save settings",        "Reset settings",
    "Back to Menu"};

// The eight settings and the program's resume as the menu edits them.
struct Values {
  // FromLive fills these by position. They all have one type, so a field moved here but not there
  // would still compile and swap two settings.
  int32_t cpuClock, tapboardTrans, skipMaxFrame, viewFps, sndEnable, renderMode, vsync,
      speedLimiter, resume;
};

// Outlives a visit to the menu: Run refills the working copy and clears the last word, but the
// cursor stays where the user left it.
struct State {
  int cursor = kLoad;
  Values work = {};
  MenuKit::Repeat repeat;
};
State state;

Values FromLive() {
  const Record& s = HostSettings::Get();
  return {s.cpuClock,   s.tapboardTrans, s.skipMaxFrame, s.viewFps,
          s.sndEnable,  s.renderMode,    s.vsync,        s.speedLimiter,
          ProgramSettings::Resume()};
}

// The clock is set only when the wanted value differs from the one last applied, so applying the
// other settings leaves the hardware alone.
void ApplyClock() {
  Record& s = HostSettings::Get();
  if (s.cpuClock != s.appliedClock) {
    HwControl::SetClock(s.cpuClock);
    s.appliedClock = s.cpuClock;
  }
}

// Makes the working copy live. It runs on leaving with the changes kept and also before a save.
void Apply() {
  Record& s = HostSettings::Get();
  const Values& w = state.work;
  s.cpuClock = w.cpuClock;
  s.tapboardTrans = w.tapboardTrans;
  s.skipMaxFrame = w.skipMaxFrame;
  s.viewFps = w.viewFps;
  s.sndEnable = w.sndEnable;
  s.renderMode = w.renderMode;
  s.vsync = w.vsync;
  s.speedLimiter = w.speedLimiter;
  ProgramSettings::SetResume(w.resume);
  // A countdown begun under the old frame skip must not run on under the new one.
  s.skipCountdown = 0;
  ApplyClock();
}

// Changes the item under the cursor; true when the menu is to be left.
bool Change(int d) {
  Values& w = state.work;
  switch (state.cursor) {
    case kSound: w.sndEnable = Toggle(w.sndEnable); break;
    case kFps: w.viewFps = Toggle(w.viewFps); break;
    case kKeyboard: w.tapboardTrans = Toggle(w.tapboardTrans); break;
    case kVsync: w.vsync = Toggle(w.vsync); break;
    case kResume: w.resume = Toggle(w.resume); break;
    case kSpeedLimiter:
      // Right counts up and wraps from kSpeedMax to 0, which means no limit. Left counts down the
      // other way, and so do A and B, which arrive with d = 0.
      if (d > 0)
        w.speedLimiter = w.speedLimiter >= kSpeedMax ? 0 : w.speedLimiter + 1;
      else
        w.speedLimiter = w.speedLimiter <= 0 ? kSpeedMax : w.speedLimiter - 1;
      break;
    case kSkipFrame:
      // Unlike the speed limiter this stops at both ends, 0 and kSkipMax. A and B lower it.
      if (d > 0) {
        if (w.skipMaxFrame < kSkipMax) ++w.skipMaxFrame;
      } else if (w.skipMaxFrame > 0) {
        --w.skipMaxFrame;
      }
      break;
    case kRenderMode:  // normal, fit, full, and round again
      // Adding kRenderModes - 1 steps back one without a negative remainder: with three modes,
      // Left on 0 gives (0 + 2) % 3 = 2. A and B step forward here.
      w.renderMode = (w.renderMode + (d < 0 ? FrameOutput::kRenderModes - 1 : 1)) %
                     FrameOutput::kRenderModes;
      break;
    case kClock:
      // Steps are cut to the limits, so a value less than kClockStep from a limit lands exactly on
      // it. The hardware clock does not follow until Apply.
      if (d > 0)
        w.cpuClock = w.cpuClock + kClockStep > HwControl::kMaxClock ? HwControl::kMaxClock
                                                                    : w.cpuClock + kClockStep;
      else
        w.cpuClock = w.cpuClock - kClockStep < HwControl::kMinClock ? HwControl::kMinClock
                                                                    : w.cpuClock - kClockStep;
      break;
    case kLoad:
      MenuKit::Load(Draw, kMessageX, kMessageY, FileRequester::kSettings, state.repeat,
                    [](int result) {
                      // Runs before the load message is drawn, so Draw already shows the loaded
                      // values behind it. A cancelled or failed load keeps the user's edits.
                      if (result == FileRequester::kLoaded) state.work = FromLive();
                    });
      break;
    case kSave:
      // SaveForGame is handed no working copy, so the edits go live first. Leaving with Y
      // afterwards therefore does not undo them.
      Apply();
      MenuKit::SaveMessage(Draw, kMessageX, kMessageY, SettingsFile::SaveForGame());
      state.repeat.lastWord = 0;
      break;
    case kReset: ResetWithMessage(); break;
    case kBack: return true;
    default: break;
  }
  return false;
}

// Both ways out wait for the buttons to be released, so the press that closed the menu is not
// taken up by the next screen.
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
  char text[32];
  for (int i = 0; i < kItems; ++i) {
    const uint16_t colour = i == state.cursor ? cursorColour : plain;
    // Items without a case below keep this empty text, and DrawItem then draws the label alone.
    text[0] = 0;
    switch (i) {
      case kSound: std::snprintf(text, sizeof text, "%-4s", w.sndEnable ? "yes" : "no"); break;
      case kFps: std::snprintf(text, sizeof text, "%-4s", w.viewFps ? "yes" : "no"); break;
      case kVsync: std::snprintf(text, sizeof text, "%-4s", w.vsync ? "yes" : "no"); break;
      case kResume: std::snprintf(text, sizeof text, "%-4s", w.resume ? "yes" : "no"); break;
      case kSpeedLimiter: {
        // Built in two steps so that the padding covers number and unit together: 60 becomes "60
        // fps" and then ten characters wide.
        char fps[16] = "no";
        if (w.speedLimiter) std::snprintf(fps, sizeof fps, "%d fps", int(w.speedLimiter));
        std::snprintf(text, sizeof text, "%-10s", fps);
        break;
      }
      case kSkipFrame: std::snprintf(text, sizeof text, "%-4d", int(w.skipMaxFrame)); break;
      case kRenderMode:
        // A mode outside the table shows the name of mode 0 instead of reading past the array; the
        // stored value is not changed.
        std::snprintf(text, sizeof text, "%-13s",
                      FrameOutput::kRenderModeNames[w.renderMode >= 0 &&
                                                            w.renderMode < FrameOutput::kRenderModes
                                                        ? w.renderMode
                                                        : 0]);
        break;
      case kKeyboard:
        std::snprintf(text, sizeof text, "%-13s", w.tapboardTrans ? "transparent" : "opaque");
        break;
      case kClock: std::snprintf(text, sizeof text, "%-4d", int(w.cpuClock)); break;
      default: break;
    }
    MenuKit::DrawItem(kLabelX, kValueX, kItemY[i], kLabels[i], text, colour);
  }
}

// The refill must come before the message, whose background is drawn from the working copy. The
// defaults are live from here on, so Y does not bring the old values back.
void ResetWithMessage() {
  SettingsFile::ResetDefaults();
  state.work = FromLive();
  MenuKit::Message(Draw, kMessageX, kMessageY, "Reset Settings !", MenuKit::Red());
}

void Run() {
  WaitRelease();
  state.work = FromLive();
  // No held word equals 0, so the first press is accepted at once, even if it repeats the last one
  // of the previous visit.
  state.repeat.lastWord = 0;
  // The R trigger is the menu's "Reset settings".
  Leave(MenuKit::EditLoop(Draw, state.repeat, state.cursor, kItems, Change, ResetWithMessage));
}

int Cursor() { return state.cursor; }
// Stored unchecked: outside 0 to kItems - 1 no item is highlighted and Change does nothing.
void SetCursor(int item) { state.cursor = item; }
void Reset() { state = State(); }

}  // namespace SettingsMenu
