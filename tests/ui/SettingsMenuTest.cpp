// The settings menu under scripted buttons: every item's change in each
// direction, the working copy that Y drops and SELECT applies, the load,
// save and reset items with their messages, the key repeat, and the screen.
#include "SettingsFile.h"
#include "SettingsMenu.h"

#include "ButtonInput.h"
#include "DrawKit.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "HwControl.h"
#include "MainMenu.h"
#include "MenuScreen.h"
#include "Platform.h"

using namespace HostTest;
using namespace ButtonInput;
using namespace MenuScreen;
using Record = HostSettings::Record;

namespace {

class SettingsMenuTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    SettingsMenu::Reset();
  }
  // Taps each word 200 ms apart (beyond the key repeat), then leaves with
  // the given word.
  void Run(std::initializer_list<uint32_t> words, uint32_t leave = SELECT) {
    ScriptWords(words, leave);
    SettingsMenu::Run();
  }
};

struct ChangeCase {
  int item;
  int32_t Record::*field;
  int32_t before;
  uint32_t word;
  int32_t after;
};

TEST_F(SettingsMenuTest, EveryItemChangesItsValueInEachDirection) {
  const ChangeCase cases[] = {
      {SettingsMenu::kSound, &Record::sndEnable, 1, LEFT, 0},
      {SettingsMenu::kSound, &Record::sndEnable, 0, RIGHT, 1},
      {SettingsMenu::kSound, &Record::sndEnable, 1, A, 0},
      {SettingsMenu::kFps, &Record::viewFps, 0, B, 1},
      {SettingsMenu::kKeyboard, &Record::tapboardTrans, 1, RIGHT, 0},
      {SettingsMenu::kVsync, &Record::vsync, 0, LEFT, 1},
      {SettingsMenu::kSpeedLimiter, &Record::speedLimiter, 60, RIGHT, 0},
      {SettingsMenu::kSpeedLimiter, &Record::speedLimiter, 0, LEFT, 60},
      {SettingsMenu::kSpeedLimiter, &Record::speedLimiter, 0, A, 60},
      {SettingsMenu::kSpeedLimiter, &Record::speedLimiter, 30, RIGHT, 31},
      {SettingsMenu::kSpeedLimiter, &Record::speedLimiter, 30, B, 29},
      {SettingsMenu::kSkipFrame, &Record::skipMaxFrame, 25, RIGHT, 25},
      {SettingsMenu::kSkipFrame, &Record::skipMaxFrame, 5, RIGHT, 6},
      {SettingsMenu::kSkipFrame, &Record::skipMaxFrame, 5, A, 4},
      {SettingsMenu::kSkipFrame, &Record::skipMaxFrame, 0, LEFT, 0},
      {SettingsMenu::kRenderMode, &Record::renderMode, 0, RIGHT, 1},  // normal -> fit
      {SettingsMenu::kRenderMode, &Record::renderMode, 2, RIGHT, 0},  // full -> normal
      {SettingsMenu::kRenderMode, &Record::renderMode, 0, LEFT, 2},
      {SettingsMenu::kRenderMode, &Record::renderMode, 1, A, 2},
      {SettingsMenu::kClock, &Record::cpuClock, 426, RIGHT, 432},
      {SettingsMenu::kClock, &Record::cpuClock, 432, RIGHT, 432},
      {SettingsMenu::kClock, &Record::cpuClock, 230, LEFT, 224},
      {SettingsMenu::kClock, &Record::cpuClock, 224, B, 224},
      {SettingsMenu::kClock, &Record::cpuClock, 336, A, 326},
  };
  Record& s = HostSettings::Get();
  for (const ChangeCase& c : cases) {
    s.*c.field = c.before;
    SettingsMenu::SetCursor(c.item);
    Run({c.word});
    EXPECT_EQ(s.*c.field, c.after) << "item " << c.item << " from " << c.before << " word " << c.word;
  }
  // The clock is applied on leaving.
  EXPECT_EQ(HwControl::Clock(), 326);
  EXPECT_EQ(s.appliedClock, 326);
}

TEST_F(SettingsMenuTest, YDropsTheEditsWhileSelectAndBackToMenuApplyThem) {
  Record& s = HostSettings::Get();
  SettingsMenu::SetCursor(SettingsMenu::kSound);
  Run({A, DOWN, A}, Y);  // sound off, fps on: dropped
  EXPECT_EQ(s.sndEnable, 1);
  EXPECT_EQ(s.viewFps, 0);
  EXPECT_EQ(SettingsMenu::Cursor(), SettingsMenu::kFps);  // kept between openings
  s.skipCountdown = 5;
  Run({A}, SELECT);
  EXPECT_EQ(s.viewFps, 1);
  EXPECT_EQ(s.skipCountdown, 0);
  SettingsMenu::SetCursor(SettingsMenu::kSound);
  Run({A, UP, A}, 0);  // sound off, then up from the first item to "Back to Menu"
  EXPECT_EQ(s.sndEnable, 0);
  EXPECT_EQ(SettingsMenu::Cursor(), SettingsMenu::kBack);
  Run({DOWN}, Y);  // down from "Back to Menu" to the first item
  EXPECT_EQ(SettingsMenu::Cursor(), SettingsMenu::kSound);
  Run({A, UP, LEFT}, 0);  // "Back to Menu" leaves, applying, with any direction
  EXPECT_EQ(s.sndEnable, 1);
}

TEST_F(SettingsMenuTest, TheScreenShowsTheWorkingCopyAtItsPlaces) {
  HostSettings::Get().speedLimiter = 60;
  HostSettings::Get().cpuClock = 400;
  SettingsMenu::Draw();  // before the first opening: the cursor on "Load settings"
  EXPECT_EQ(ColourAt(50, 105), kCyan);
  EXPECT_EQ(TextAt(50, 105, 13), "Load settings");
  EXPECT_EQ(ColourAt(50, 15), kPlain);
  EXPECT_EQ(TextAt(50, 145, 12), "Back to Menu");
  EXPECT_EQ(TextAt(360 - 13 * 6, 5, 13), "Game: default");

  SettingsMenu::SetCursor(SettingsMenu::kSpeedLimiter);
  Run({RIGHT}, Y);
  SettingsMenu::Draw();  // what the menu showed when it was left
  EXPECT_EQ(TextAt(190, 35, 10), "no        ");
  EXPECT_EQ(ColourAt(190, 35), kCyan);
  EXPECT_EQ(ColourAt(50, 35), kCyan);
  Run({RIGHT, A}, Y);
  SettingsMenu::Draw();
  EXPECT_EQ(TextAt(190, 35, 10), "60 fps    ");
  EXPECT_EQ(TextAt(190, 15, 4), "yes ");
  EXPECT_EQ(TextAt(190, 25, 4), "no  ");
  EXPECT_EQ(ColourAt(190, 25), kPlain);
  EXPECT_EQ(TextAt(190, 45, 4), "0   ");
  EXPECT_EQ(TextAt(190, 55, 6), "normal");
  EXPECT_EQ(TextAt(190, 65, 11), "transparent");
  EXPECT_EQ(TextAt(190, 85, 4), "400 ");
}

TEST_F(SettingsMenuTest, ResetSettingsKeepsSkipFrameAndTheMenuOpen) {
  Record& s = HostSettings::Get();
  s.skipMaxFrame = 4;
  s.viewFps = 1;
  s.screenshotNumber = 7;
  SettingsMenu::SetCursor(SettingsMenu::kReset);
  Messages messages(210, 110, 20);
  Run({B, UP, UP, UP, UP, UP, UP, UP, UP, UP, UP, A}, Y);  // reset, then fps changed again: dropped by Y
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Reset Settings !"});
  EXPECT_EQ(messages.Seen()[0].colour, kRed);
  EXPECT_EQ(s.viewFps, 0);
  EXPECT_EQ(s.skipMaxFrame, 4);
  EXPECT_EQ(s.screenshotNumber, 0);
  EXPECT_EQ(SettingsMenu::Cursor(), SettingsMenu::kFps);
}

TEST_F(SettingsMenuTest, RTriggerResetsAsTheResetItemDoesAndTheMenuStays) {
  Record& s = HostSettings::Get();
  s.sndEnable = 0;
  s.cpuClock = s.appliedClock = 400;
  HwControl::SetClock(400);
  SettingsMenu::SetCursor(SettingsMenu::kSpeedLimiter);
  Messages messages(210, 110, 20);
  // The edit is replaced by the defaults; the menu stays, so the next Right
  // edits them, and Y then drops only that edit.
  Run({RIGHT, RTRIGGER, RIGHT}, Y);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Reset Settings !"});
  EXPECT_EQ(SettingsMenu::Cursor(), SettingsMenu::kSpeedLimiter);
  EXPECT_EQ(s.sndEnable, 1);
  EXPECT_EQ(s.speedLimiter, 60);
  EXPECT_EQ(HwControl::Clock(), 336);
}

TEST_F(SettingsMenuTest, SaveAppliesAndWritesTheFileAndAFailedSaveKeepsTheOldOne) {
  MakeRunFolders();
  Record& s = HostSettings::Get();
  SettingsMenu::SetCursor(SettingsMenu::kFps);
  Messages messages(210, 110, 20);
  Run({A, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, B}, Y);  // fps on, then "Save settings"
  EXPECT_EQ(s.viewFps, 1);  // saving applied it, so Y keeps it
  const std::string saved = ReadFile("set/default.set");
  EXPECT_EQ(saved,
            "psp_cpu_clock=336\ntapboard_trans=1\npsp_skip_max_frame=0\natari_view_fps=1\n"
            "atari_snd_enable=1\natari_render_mode=0\natari_vsync=0\natari_speed_limiter=60\n");

  // A disk that takes no more than a few bytes: the old file stays whole.
  SettingsMenu::SetCursor(SettingsMenu::kSound);
  {
    FileSizeLimit limit(16);
    Run({A, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, B}, Y);
  }
  EXPECT_EQ(ReadFile("set/default.set"), saved);
  EXPECT_EQ(s.sndEnable, 0);  // applied all the same
  ASSERT_EQ(messages.Seen().size(), 2u);
  EXPECT_EQ(messages.Seen()[0].text, "File saved !");
  EXPECT_EQ(messages.Seen()[0].colour, kYellow);
  EXPECT_EQ(messages.Seen()[1].text, "Can't save file !");
  EXPECT_EQ(messages.Seen()[1].colour, kRed);
}

// Values outside the menu's ranges are held to the nearer end as they are
// read: the speed limit divides a second and the frame skip counts frames.
TEST_F(SettingsMenuTest, FileValuesOutOfRangeAreHeldToTheirEnds) {
  struct Case {
    const char* line;
    int32_t Record::*field;
    int32_t want;
  };
  const Case cases[] = {
      {"atari_speed_limiter=-5", &Record::speedLimiter, 0},
      {"atari_speed_limiter=61", &Record::speedLimiter, 60},
      {"psp_skip_max_frame=-1", &Record::skipMaxFrame, 0},
      {"psp_skip_max_frame=1000000", &Record::skipMaxFrame, 25},
      {"atari_view_fps=2", &Record::viewFps, 1},
      {"atari_snd_enable=-1", &Record::sndEnable, 0},
      {"atari_vsync=9", &Record::vsync, 1},
      {"tapboard_trans=-3", &Record::tapboardTrans, 0},
      {"atari_render_mode=3", &Record::renderMode, 2},
      {"psp_cpu_clock=100", &Record::cpuClock, 100},  // kept: the clock control refuses it
  };
  for (const Case& c : cases) {
    WriteFile("a.set", std::string(c.line) + "\n");
    SettingsFile::LoadFile("a.set");
    EXPECT_EQ(HostSettings::Get().*c.field, c.want) << c.line;
  }
  EXPECT_EQ(HwControl::Clock(), 336);
}

TEST_F(SettingsMenuTest, HoldingAValueKeyStepsOncePerPressAndEveryHundredFiftyMs) {
  Record& s = HostSettings::Get();
  SettingsMenu::SetCursor(SettingsMenu::kSkipFrame);
  Run({RIGHT}, SELECT);  // a tap: one step
  EXPECT_EQ(s.skipMaxFrame, 1);
  Platform::ScriptHold(10);
  Platform::ScriptWord(RIGHT);
  Platform::ScriptHold(1000);
  Platform::ScriptWord(0);
  Platform::ScriptTap(SELECT);
  SettingsMenu::Run();
  // Held for a second: the press, then one more step after each 150 ms.
  EXPECT_EQ(s.skipMaxFrame, 1 + 7);
}

TEST_F(SettingsMenuTest, TheMainMenusSettingsItemAndLTriggerOpenIt) {
  Record& s = HostSettings::Get();
  MainMenu::SetCursor(MainMenu::kSettings);
  SettingsMenu::SetCursor(SettingsMenu::kFps);
  Platform::ScriptHold(10);
  Platform::ScriptTap(B);       // "Settings"
  Platform::ScriptHold(200);
  Platform::ScriptTap(A);       // fps on
  Platform::ScriptHold(200);
  Platform::ScriptTap(SELECT);  // back to the main menu, applied
  Platform::ScriptHold(200);
  Platform::ScriptTap(LTRIGGER);
  Platform::ScriptHold(200);
  Platform::ScriptTap(A);       // fps off
  Platform::ScriptHold(200);
  Platform::ScriptTap(SELECT);
  Platform::ScriptHold(200);
  Platform::ScriptTap(Y);       // leaves the main menu
  MainMenu::Run();
  EXPECT_TRUE(Platform::ScriptDone());
  EXPECT_EQ(s.viewFps, 0);
  EXPECT_EQ(SettingsMenu::Cursor(), SettingsMenu::kFps);
}

}  // namespace
