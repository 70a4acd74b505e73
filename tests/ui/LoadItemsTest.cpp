// The load items of the settings, keyboard and joystick menus through the
// real file requester (picked with scripted buttons in ./set/, ./kbd/ and
// ./joy/), and for each of the three files a round trip: saved from its
// menu, the record back to its start-up state, loaded again from the menu.
#include "ButtonInput.h"
#include "FileRequester.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "JoystickMenu.h"
#include "JoystickOptions.h"
#include "KeyMapping.h"
#include "KeyboardMenu.h"
#include "MenuScreen.h"
#include "Platform.h"
#include "SettingsFile.h"
#include "SettingsMenu.h"

using namespace HostTest;
using namespace ButtonInput;
using namespace MenuScreen;

namespace {

class LoadItemsTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    MakeRunFolders();
    FileRequester::Reset();
    SettingsMenu::Reset();
    KeyboardMenu::Reset();
    JoystickMenu::Reset();
  }
};

// In a folder holding one file the requester lists "..", then the file:
// Down and B pick it.
TEST_F(LoadItemsTest, SettingsLoadedFromAFileFillTheWorkingCopyAndARoundTripKeepsThem) {
  HostSettings::Record& s = HostSettings::Get();
  WriteFile("set/other.set", "atari_view_fps=1\natari_speed_limiter=30\npsp_skip_max_frame=3\n");
  Messages messages(SettingsMenu::kMessageX, SettingsMenu::kMessageY, 20);
  SettingsMenu::SetCursor(SettingsMenu::kLoad);
  ScriptWords({B, DOWN, B}, Y);  // loaded into the live record: Y drops nothing of it
  SettingsMenu::Run();
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"File loaded !"});
  EXPECT_EQ(messages.Seen()[0].colour, kYellow);
  EXPECT_EQ(s.viewFps, 1);
  EXPECT_EQ(s.speedLimiter, 30);
  SettingsMenu::Draw();  // the working copy shows the file's values
  EXPECT_EQ(TextAt(190, 35, 10), "30 fps    ");

  // Cancelled: nothing, no message; the working copy keeps its edit.
  SettingsMenu::SetCursor(SettingsMenu::kSound);
  ScriptWords({A, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, B, Y}, SELECT);
  SettingsMenu::Run();
  EXPECT_EQ(messages.Seen().size(), 1u);
  EXPECT_EQ(s.sndEnable, 0);

  // Save from the menu, back to the start-up defaults, load default.set.
  SettingsMenu::SetCursor(SettingsMenu::kSave);
  ScriptWords({B}, Y);
  SettingsMenu::Run();
  SettingsFile::ResetDefaults();
  s.skipMaxFrame = 0;
  ASSERT_EQ(s.sndEnable, 1);
  SettingsMenu::SetCursor(SettingsMenu::kLoad);
  FileRequester::SetCursor(0);
  ScriptWords({B, DOWN, B}, Y);  // "..", "default.set", "other.set"
  SettingsMenu::Run();
  EXPECT_EQ(s.sndEnable, 0);
  EXPECT_EQ(s.viewFps, 1);
  EXPECT_EQ(s.speedLimiter, 30);
  EXPECT_EQ(s.skipMaxFrame, 3);
}

TEST_F(LoadItemsTest, KeyboardLoadCancelledStillDropsTheEditsAndShowsTheStandardMapping) {
  int32_t* plain = KeyMapping::Table(0);
  KeyboardMenu::SetCursor(KeyboardMenu::kFirstButton);  // "Up       :"
  // Up edited, the left mapping shown, then "Load Keyboard" (up from item 2
  // through 0 and 21 to 17) cancelled with Y.
  ScriptWords({RIGHT, RTRIGGER, UP, UP, UP, UP, UP, UP, UP, B, Y}, SELECT);
  KeyboardMenu::Run();
  EXPECT_EQ(KeyboardMenu::ShownMapping(), KeyboardMenu::kStandard);
  EXPECT_EQ(plain[0], KeyMapping::Default(0, 0));

  // Loaded: the file's map, and the copies show it.
  WriteFile("kbd/other.kbd", "UP=16\n");
  Messages messages(KeyboardMenu::kMessageX, KeyboardMenu::kMessageY, 20);
  ScriptWords({B, DOWN, B}, Y);
  KeyboardMenu::Run();
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"File loaded !"});
  EXPECT_EQ(plain[0], 16);
  KeyboardMenu::Draw();
  EXPECT_EQ(TextAt(120, KeyboardMenu::ItemY(KeyboardMenu::kFirstButton), 5), "RDIFF");

  // Round trip: saved, reset, loaded back from default.kbd.
  KeyboardMenu::SetCursor(KeyboardMenu::kSave);
  ScriptWords({B}, Y);
  KeyboardMenu::Run();
  KeyMapping::Reset();
  KeyboardMenu::SetCursor(KeyboardMenu::kLoad);
  FileRequester::SetCursor(0);
  ScriptWords({B, DOWN, B}, Y);  // "..", "default.kbd", "other.kbd"
  KeyboardMenu::Run();
  EXPECT_EQ(plain[0], 16);
}

TEST_F(LoadItemsTest, JoystickOptionsLoadedFromAFileAndARoundTrip) {
  HostSettings::Record& s = HostSettings::Get();
  WriteFile("joy/other.joy", "atari_auto_fire_period=5\npsp_reverse_analog=1\n");
  Messages messages(JoystickMenu::kMessageX, JoystickMenu::kMessageY, 20);
  JoystickMenu::SetCursor(JoystickMenu::kLoad);
  ScriptWords({B, DOWN, B}, SELECT);
  JoystickMenu::Run();
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"File loaded !"});
  EXPECT_EQ(s.autoFirePeriod, 5);
  EXPECT_EQ(s.reverseAnalog, 1);

  JoystickMenu::SetCursor(JoystickMenu::kSave);
  ScriptWords({B}, Y);
  JoystickMenu::Run();
  JoystickOptions::SetDefaults();
  JoystickMenu::SetCursor(JoystickMenu::kLoad);
  FileRequester::SetCursor(0);
  ScriptWords({B, DOWN, B}, Y);  // "..", "default.joy", "other.joy"
  JoystickMenu::Run();
  EXPECT_EQ(s.autoFirePeriod, 5);
  EXPECT_EQ(s.reverseAnalog, 1);
}

// A message says what an action did while the screen already shows what it
// changed: the value read at the item when the message's second begins.
TEST_F(LoadItemsTest, ResetAndLoadMessagesAreShownOverTheNewValues) {
  HostSettings::Record& s = HostSettings::Get();
  WriteFile("set/quiet.set", "atari_snd_enable=0\n");
  struct Case {
    const char* what;
    void (*setUp)();
    void (*run)();
    int x, y, n;
    const char* shown;
  } const cases[] = {
      {"Reset settings", [] { HostSettings::Get().sndEnable = 0;
                              SettingsMenu::SetCursor(SettingsMenu::kReset); },
       SettingsMenu::Run, 190, 15, 3, "yes"},
      {"Load settings", [] { SettingsMenu::SetCursor(SettingsMenu::kLoad); FileRequester::Reset();
                             ScriptWords({B, DOWN, B}, Y); },
       SettingsMenu::Run, 190, 15, 3, "no "},
      {"Reset joystick", [] { HostSettings::Get().activeJoystick = 1;
                              JoystickMenu::SetCursor(JoystickMenu::kReset); },
       JoystickMenu::Run, 190, 15, 8, "player 1"},
      {"Reset Keyboard", [] { KeyMapping::Table(0)[4] = KeyMapping::C_FPS;  // X
                              KeyboardMenu::SetCursor(KeyboardMenu::kReset); },
       KeyboardMenu::Run, 120, 85, 5, "LDIFF"},
  };
  for (const Case& c : cases) {
    std::string seen;
    const Case* current = &c;
    Platform::SetDelayHook([&seen, current](uint32_t ms) {
      if (ms == 1000 && seen.empty()) seen = TextAt(current->x, current->y, current->n);
    });
    c.setUp();
    if (Platform::ScriptDone()) ScriptWords({B}, Y);
    c.run();
    Platform::SetDelayHook(nullptr);
    EXPECT_EQ(seen, c.shown) << c.what;
  }
  EXPECT_EQ(s.sndEnable, 0);  // the last settings loaded
}

}  // namespace
