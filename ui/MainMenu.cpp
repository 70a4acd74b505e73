// MainMenu: layout, the key loop with its 150 ms repeat, and the items.
#include "MainMenu.h"

#include <cstdio>
#include <cstring>

#include "AudioOut.h"
#include "ButtonInput.h"
#include "CheatEngine.h"
#include "CommentViewer.h"
#include "DrawKit.h"
#include "FileRequester.h"
#include "FrameOutput.h"
#include "HelpViewer.h"
#include "HostSettings.h"
#include "HwControl.h"
#include "JoystickMenu.h"
#include "KeyboardMenu.h"
#include "Platform.h"
#include "SaveSlots.h"
#include "SettingsMenu.h"
#include "Shutdown.h"
#include "Tavoro.h"

namespace MainMenu {
namespace {

using namespace ButtonInput;

constexpr uint32_t kRepeatUs = 150000;
constexpr uint32_t kMessageMs = 1000;
constexpr int kGameNameChars = 29;
constexpr int kGameNameEnd = 360, kGameNameY = 5;
constexpr int kSlotLineChars = 32;

const char* const kLabels[kItems] = {
    "Save Screenshot :", "Volume          :", "Load Slot", "Save Slot", "Delete Slot",
    "Help", "Load Rom", nullptr, "Cheats", "Keyboard", "Joystick", "Settings",
    "Reset Atari", "Back to Atari", "Exit"};

struct State {
  int cursor = kLoadRom;
  uint32_t lastWord = 0;
  uint32_t lastTimeUs = 0;
};
State state;

uint16_t Yellow() { return DrawKit::MapColor(255, 255, 0); }
uint16_t Red() { return DrawKit::MapColor(255, 0, 0); }

void Message(const char* text, uint16_t colour) {
  Draw();
  DrawKit::Text(kMessageX, kMessageY, text, colour);
  DrawKit::Flip();
  Platform::Delay(kMessageMs);
}

void ChangeSlot(int d) {
  int slot = SaveSlots::CurrentSlot() + d;
  SaveSlots::SetCurrentSlot(slot < 0 ? SaveSlots::kSlots - 1 : slot % SaveSlots::kSlots);
}

// The message is shown before the reset, the pause after it.
bool ResetAtari() {
  Draw();
  DrawKit::Text(kMessageX, kMessageY, "Reset Atari !", Red());
  DrawKit::Flip();
  Tavoro::Reset();
  Platform::Delay(kMessageMs);
  return true;
}

// Performs the item under the cursor; true when the menu is to be left.
bool Perform(int d) {
  const HostSettings::Record& s = HostSettings::Get();
  const int slot = SaveSlots::CurrentSlot();
  switch (state.cursor) {
    case kScreenshot:
      FrameOutput::RequestScreenshot(FrameOutput::kScreenshotDelay);
      return true;
    case kVolume:
      if (d > 0) HwControl::VolumeUp();
      if (d < 0) HwControl::VolumeDown();
      // The repeat word stays: one press is one step, a held button repeats
      // after 150 ms like every other item.
      return false;
    case kLoadSlot:
      if (d != 0) {
        ChangeSlot(d);
      } else if (!s.slots[slot].used) {
        Message("Slot is empty !", Yellow());
      } else if (SaveSlots::Load(slot)) {
        Message("File loaded !", Yellow());
        return true;
      } else {
        Message("Can't load file !", Red());
      }
      return false;
    case kSaveSlot:
      if (d != 0)
        ChangeSlot(d);
      else if (SaveSlots::Save(slot))
        Message("File saved !", Yellow());
      else
        Message("Can't save file !", Red());
      return false;
    case kDeleteSlot:
      if (d != 0)
        ChangeSlot(d);
      else if (!s.slots[slot].used)
        Message("Slot is empty !", Yellow());
      else if (SaveSlots::Delete(slot))
        Message("File deleted !", Yellow());
      else
        Message("Can't delete file !", Red());
      return false;
    case kCheats:
      CheatEngine::Run();
      state.lastWord = 0;
      return false;
    case kKeyboard:
      KeyboardMenu::Run();
      state.lastWord = 0;
      return false;
    case kJoystick:
      JoystickMenu::Run();
      state.lastWord = 0;
      return false;
    case kComment:
      CommentViewer::Edit();
      state.lastWord = 0;
      return false;
    case kSettings:
      SettingsMenu::Run();
      state.lastWord = 0;
      return false;
    case kHelp:
      HelpViewer::Run();
      state.lastWord = 0;
      return false;
    case kLoadRom: {
      const int result = FileRequester::Open(FileRequester::kGames);
      state.lastWord = 0;
      if (result == FileRequester::kLoaded) {
        Message("File loaded !", Yellow());
        return true;
      }
      if (result == FileRequester::kFailed) Message("Can't load file !", Red());
      return false;
    }
    case kResetAtari:
      return ResetAtari();
    case kBackToAtari:
      return true;
    case kExit:
      ConfirmExit();
      return false;
    default:
      return false;
  }
}

void Leave() {
  WaitRelease();
  DrawKit::ClearPages();
  DrawKit::FillPicture(0);
  AudioOut::Resume();
}

}  // namespace

void Draw() {
  const HostSettings::Record& s = HostSettings::Get();
  DrawKit::MenuBackground();
  const uint16_t cursorColour = DrawKit::MapColor(0, 255, 255);
  const uint16_t plain = DrawKit::MapColor(128, 128, 255);
  char text[64];
  for (int i = 0; i < kItems; ++i) {
    uint16_t colour = i == state.cursor ? cursorColour
                      : i == kExit      ? Red()
                      : i == kHelp      ? DrawKit::MapColor(0, 255, 0)
                                        : plain;
    const char* label = kLabels[i];
    if (i == kComment) label = s.commentPresent ? "View comment" : "New comment";
    DrawKit::Text(kLabelX, kItemY[i], label, colour);
    if (i == kScreenshot || i == kVolume) {
      std::snprintf(text, sizeof text, "%-4d",
                    i == kScreenshot ? s.screenshotNumber : HwControl::Volume());
      DrawKit::Text(kValueX, kItemY[i], text, colour);
    }
  }
  const int current = SaveSlots::CurrentSlot();
  for (int n = 0; n < SaveSlots::kSlots; ++n) {
    std::snprintf(text, sizeof text, "%-*s", kSlotLineChars, s.slots[n].used ? "- used" : "- empty");
    DrawKit::Text(kValueX, kSlotLineY + 10 * n, text,
                  n == current ? DrawKit::MapColor(255, 0, 128) : plain);
  }
  const HostSettings::Slot& slot = s.slots[current];
  DrawKit::Blit(kThumbX, kThumbY,
                slot.hasThumbnail && slot.thumbnail ? slot.thumbnail : DrawKit::DefaultThumbnail());
  DrawGameName();
}

void DrawGameName() {
  char name[kGameNameChars + 1];
  std::snprintf(name, sizeof name, "Game: %.*s", kGameNameChars - 6, HostSettings::Get().gameName);
  DrawKit::Text(kGameNameEnd - 6 * int(std::strlen(name)), kGameNameY, name,
                DrawKit::MapColor(255, 255, 255));
}

void Run() {
  AudioOut::Pause();
  WaitRelease();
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
    if (word & LTRIGGER) {
      SettingsMenu::Run();
      state.lastWord = 0;
    } else if (word & RTRIGGER) {
      leave = ResetAtari();
    } else if (word == LEFT) {
      leave = Perform(-1);
    } else if (word == RIGHT) {
      leave = Perform(+1);
    } else if (word == B || word == A) {
      leave = Perform(0);
    } else if (word & UP) {
      state.cursor = state.cursor == 0 ? kItems - 1 : state.cursor - 1;
    } else if (word & DOWN) {
      state.cursor = state.cursor == kItems - 1 ? 0 : state.cursor + 1;
    } else if (word & (SELECT | Y)) {
      leave = true;
    }
    if (leave) {
      Leave();
      return;
    }
  }
}

void ConfirmExit() {
  Draw();
  DrawKit::Text(kMessageX, kMessageY, "press B to confirm !", Red());
  DrawKit::Flip();
  WaitRelease();
  ButtonState b;
  WaitAny(b);
  if (b.buttons & B) {
    DrawKit::ClearPages();
    Shutdown::Stop(0);
  }
  WaitRelease();
}

int Cursor() { return state.cursor; }
void SetCursor(int item) { state.cursor = item; }
void Reset() { state = State(); }

}  // namespace MainMenu
