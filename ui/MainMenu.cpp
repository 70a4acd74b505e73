// MainMenu: layout, the key loop with its 150 ms repeat, and the items.
#include "MainMenu.h"

#include <cstdio>

#include "AudioOut.h"
#include "ButtonInput.h"
#include "Cartridge.h"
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
#include "MenuKit.h"
#include "Recording.h"
#include "Platform.h"
#include "ProgramSettings.h"
#include "SaveSlots.h"
#include "SettingsMenu.h"
#include "Shutdown.h"
#include "Tavoro.h"

namespace MainMenu {
namespace {

using namespace ButtonInput;

constexpr int kSlotLineChars = 32;

// Indexed by Item. The two null entries are kComment and kRecord, whose wording depends on the
// current state; Draw puts a label in their place before drawing.
const char* const kLabels[kItems] = {
    "Save Screenshot :", "Volume          :", "Load Slot", "Save Slot", "Delete Slot",
    "Help", "Load Rom", nullptr, "Cheats", "Keyboard", "Joystick", "Settings",
    nullptr, "Reset Atari", "Back to Atari", "Exit"};

// Outlives each opening, so the menu comes back with the cursor where it was. notice holds the
// caller's pointer, not a copy: the text must stay valid until the next Run shows it.
struct State {
  int cursor = kLoadRom;
  MenuKit::Repeat repeat;
  const char* notice = nullptr;
  bool started = false;  // the menu has run since start-up
};
State state;

using MenuKit::Red;
using MenuKit::Yellow;

void Message(const char* text, uint16_t colour) {
  MenuKit::Message(Draw, kMessageX, kMessageY, text, colour);
}

// A cartridge whose header names a chip that is not emulated plays without
// it: said once, as the game is loaded.
void MissingChipNotice() {
  // Non-zero only when the cartridge names the YM2151 and kEmulatedChips lacks it; other chips are
  // masked out and give no notice.
  if (Cartridge::IsLoaded() && (Cartridge::Chips() & Cartridge::ChipYm2151 & ~Cartridge::kEmulatedChips))
    Message("No YM2151 sound (not emulated) !", Yellow());
}

// "press B to confirm !" over the menu; true when the next button is B.
// Every button is released when it returns.
bool ConfirmWithB() {
  // The first WaitRelease matters because B can also be the button that chose the item: without
  // it, that same press would be read as the answer.
  MenuKit::ShowText(Draw, kMessageX, kMessageY, "press B to confirm !", Red());
  WaitRelease();
  ButtonState b;
  WaitAny(b);
  if (b.buttons & B) {
    WaitRelease();
    return true;
  }
  WaitRelease();
  return false;
}

// Wraps both ways. With five slots, 4 + 1 gives 5 % 5 = 0, and 0 - 1 gives 4; the negative case is
// tested apart because % would keep the minus sign in C++.
void ChangeSlot(int d) {
  int slot = SaveSlots::CurrentSlot() + d;
  SaveSlots::SetCurrentSlot(slot < 0 ? SaveSlots::kSlots - 1 : slot % SaveSlots::kSlots);
}

// The message is shown before the reset, the pause after it.
bool ResetAtari() {
  MenuKit::ShowText(Draw, kMessageX, kMessageY, "Reset Atari !", Red());
  Tavoro::Reset();
  Platform::Delay(MenuKit::kMessageMs);
  // True in every case, so the menu closes whether the reset came from the item or from the R
  // trigger.
  return true;
}

// "press B to confirm !" over the menu; true when B answers it.
bool Confirm() {
  MenuKit::ShowText(Draw, kMessageX, kMessageY, "press B to confirm !", Red());
  WaitRelease();
  ButtonState b;
  WaitAny(b);
  WaitRelease();
  // b still holds the press WaitAny read; waiting for the release does not touch it.
  return b.buttons & B;
}

// Performs the item under the cursor; true when the menu is to be left.
bool Perform(int d) {
  const HostSettings::Record& s = HostSettings::Get();
  // Read once, before ChangeSlot can move it. Left and Right return without using it, so the load,
  // save and delete below act on the slot that was current when the button was pressed.
  const int slot = SaveSlots::CurrentSlot();
  switch (state.cursor) {
    case kScreenshot:
      FrameOutput::RequestScreenshot(FrameOutput::kScreenshotDelay);
      return true;
    case kVolume:
      // A and B give d = 0 and leave the volume alone.
      if (d > 0) HwControl::VolumeUp();
      if (d < 0) HwControl::VolumeDown();
      // The repeat word stays: one press is one step, a held button repeats
      // after 150 ms like every other item.
      return false;
    case kLoadSlot:
      // The three slot items share a pattern: Left and Right choose the slot, A and B act on it.
      // Only a successful load closes the menu.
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
      // The question is asked only when the slot holds another game; the current game's own save
      // is overwritten at once. Any answer but B returns to the menu with no message.
      if (d != 0)
        ChangeSlot(d);
      else if (!SaveSlots::HoldsOtherGame(slot) || Confirm())
        MenuKit::SaveMessage(Draw, kMessageX, kMessageY, SaveSlots::Save(slot));
      return false;
    case kDeleteSlot:
      if (d != 0)
        ChangeSlot(d);
      else if (!s.slots[slot].used)
        Message("Slot is empty !", Yellow());
      else if (!ConfirmWithB())
        return false;
      else if (SaveSlots::Delete(slot))
        Message("File deleted !", Yellow());
      else
        Message("Can't delete file !", Red());
      return false;
    case kCheats:
      CheatEngine::Run();
      // Forgetting the last word makes the next press count as new, even if it is the same button
      // within the repeat time. The other sub-menus below do the same.
      state.repeat.lastWord = 0;
      return false;
    case kKeyboard:
      KeyboardMenu::Run();
      state.repeat.lastWord = 0;
      return false;
    case kJoystick:
      JoystickMenu::Run();
      state.repeat.lastWord = 0;
      return false;
    case kComment:
      CommentViewer::Edit();
      state.repeat.lastWord = 0;
      return false;
    case kSettings:
      SettingsMenu::Run();
      state.repeat.lastWord = 0;
      return false;
    case kHelp:
      HelpViewer::Run();
      state.repeat.lastWord = 0;
      return false;
    case kLoadRom:
      // Load has already shown its own message, so a cancelled or failed load just keeps the menu
      // open.
      if (MenuKit::Load(Draw, kMessageX, kMessageY, FileRequester::kGames, state.repeat) !=
          FileRequester::kLoaded)
        return false;
      MissingChipNotice();
      return true;
    case kRecord:
      // Only A and B start or stop a recording. Stopping keeps the menu open to show whether the
      // file was saved; a successful start closes it so that play goes on.
      if (d != 0) return false;
      if (Recording::IsRecording()) {
        MenuKit::SaveMessage(Draw, kMessageX, kMessageY, Recording::Stop());
        return false;
      }
      if (!Recording::Start()) {
        Message("Can't save file !", Red());
        return false;
      }
      Message("Recording !", Yellow());
      return true;
    case kResetAtari:
      return ResetAtari();
    case kBackToAtari:
      return true;
    case kExit:
      // Comes back only when the answer was not B, hence the menu stays.
      ConfirmExit();
      return false;
    default:
      return false;
  }
}

// Counterpart of the start of Run: sound paused there is resumed here, last, after the buttons are
// released and the menu is wiped from the pages.
void Leave() {
  ProgramSettings::Save();  // the volume is the program's, kept across starts
  WaitRelease();
  DrawKit::ClearPages();
  DrawKit::FillPicture(0);
  AudioOut::Resume();
}

}  // namespace

void Draw() {
  const HostSettings::Record& s = HostSettings::Get();
  DrawKit::MenuBackground();
  const uint16_t cursorColour = MenuKit::Highlight();
  const uint16_t plain = MenuKit::Plain();
  char text[64];
  for (int i = 0; i < kItems; ++i) {
    // The cursor colour is tested first, so Exit and Help lose their red and green while selected.
    uint16_t colour = i == state.cursor ? cursorColour
                      : i == kExit      ? Red()
                      : i == kHelp      ? DrawKit::MapColor(0, 255, 0)
                                        : plain;
    const char* label = kLabels[i];
    if (i == kComment) label = s.commentPresent ? "View comment" : "New comment";
    if (i == kRecord) label = Recording::IsRecording() ? "Stop recording" : "Start recording";
    text[0] = 0;
    if (i == kScreenshot || i == kVolume)
      std::snprintf(text, sizeof text, "%-4d",
                    i == kScreenshot ? s.screenshotNumber : HwControl::Volume());
    MenuKit::DrawItem(kLabelX, kValueX, kItemY[i], label, text, colour);
  }
  const int current = SaveSlots::CurrentSlot();
  for (int n = 0; n < SaveSlots::kSlots; ++n) {
    const char* held = !s.slots[n].used              ? "- empty"
                       : SaveSlots::HoldsOtherGame(n) ? "- other game"
                                                      : "- used";
    // Pads to 32 characters, which with the final zero fits text. The lines start at kSlotLineY
    // and are 10 apart, so slot 3 is at 35 + 30 = 65.
    std::snprintf(text, sizeof text, "%-*s", kSlotLineChars, held);
    DrawKit::Text(kValueX, kSlotLineY + 10 * n, text,
                  n == current ? DrawKit::MapColor(255, 0, 128) : plain);
  }
  // Where the console's difficulty switches stand (X and Y flip them).
  std::snprintf(text, sizeof text, "Difficulty: left %c  right %c",
                s.consoleInput[ConsoleInput::LeftDifficulty] ? 'B' : 'A',
                s.consoleInput[ConsoleInput::RightDifficulty] ? 'B' : 'A');
  DrawKit::Text(kValueX, kDifficultyY, text, plain);
  const HostSettings::Slot& slot = s.slots[current];
  // Both the flag and the pointer must be set; otherwise the default picture is drawn.
  DrawKit::Blit(kThumbX, kThumbY,
                slot.hasThumbnail && slot.thumbnail ? slot.thumbnail : DrawKit::DefaultThumbnail());
  MenuKit::DrawGameName();
}

void NoticeAtOpening(const char* text) { state.notice = text; }

void Run() {
  AudioOut::Pause();
  WaitRelease();
  // The menu opens at start-up, right after the first game was loaded.
  if (!state.started) MissingChipNotice();
  // Later openings skip the chip check, since "Load Rom" makes it itself for each game it loads.
  state.started = true;
  state.repeat.lastWord = 0;
  if (const char* notice = state.notice) {
    // Cleared before it is shown, so it cannot appear at a second opening.
    state.notice = nullptr;
    Message(notice, Red());
  }
  for (;;) {
    const uint32_t word = MenuKit::NextWord(Draw, state.repeat);
    bool leave = false;
    int d = 0;
    // The triggers are tested before the item under the cursor, so they work wherever it stands.
    if (word & LTRIGGER) {
      SettingsMenu::Run();
      state.repeat.lastWord = 0;
    } else if (word & RTRIGGER) {
      leave = ResetAtari();
    } else if (MenuKit::ItemAction(word, d)) {
      leave = Perform(d);
    } else if (MenuKit::Move(word, state.cursor, kItems)) {
      // The cursor has moved.
    } else if (word & (SELECT | Y)) {
      // Unlike in the option menus, SELECT and Y do the same here: this menu keeps no working copy
      // to apply or drop.
      leave = true;
    }
    if (leave) {
      Leave();
      return;
    }
  }
}

void ConfirmExit() {
  if (!ConfirmWithB()) return;
  DrawKit::ClearPages();
  Shutdown::Stop(0);
}

int Cursor() { return state.cursor; }
void SetCursor(int item) { state.cursor = item; }
// Also clears started and any waiting notice, so the next Run behaves as the one at start-up.
void Reset() { state = State(); }

}  // namespace MainMenu
