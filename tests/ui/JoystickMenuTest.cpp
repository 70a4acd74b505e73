// The joystick menu under scripted buttons: every item both ways, the
// working copy that Y drops and SELECT applies, save, reset, the R trigger's
// settings reset, auto-fire released when switched off, held keys and the
// screen.
#include "JoystickMenu.h"

#include "ButtonInput.h"
#include "ConsoleInput.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "JoystickOptions.h"
#include "MainMenu.h"
#include "MenuScreen.h"
#include "Platform.h"
#include "SettingsMenu.h"

using namespace HostTest;
using namespace ButtonInput;
using namespace MenuScreen;
using Record = HostSettings::Record;

namespace {

// Drives the joystick menu with queued button words and checks what it leaves in the shared
// settings record, the messages, the saved file and the screen. A test sets the record and usually
// the cursor, queues its presses, then lets the menu's Run read them until one leaves the menu.
// Edits live in a working copy while the menu is open, so the way out decides whether the record
// changes. The cursor and the record outlive a Run, so later runs in a test start from what
// earlier ones left.
class JoystickMenuTest : public HostFixture {
 protected:
  // The host is set up first, then the menu is reset, so a cursor moved by one test does not carry
  // into the next.
  void SetUp() override {
    HostFixture::SetUp();
    JoystickMenu::Reset();
  }
  // The leave word is queued last. SELECT applies the edits, Y drops them, and 0 is for words that
  // close the menu themselves.
  void Run(std::initializer_list<uint32_t> words, uint32_t leave = SELECT) {
    ScriptWords(words, leave);
    JoystickMenu::Run();
  }
};

TEST_F(JoystickMenuTest, EveryItemChangesItsValueInEachDirection) {
  struct Case {
    int item;
    // A pointer to member lets one loop set and check a different setting for each row.
    int32_t Record::*field;
    int32_t before;
    uint32_t word;
    int32_t after;
  };
  // Switches flip whichever button is used, so Left turns 0 into 1 as Right does. The period has a
  // direction: Right raises it, while A and Left lower it, and it stops at 0 and 19 instead of
  // wrapping.
  const Case cases[] = {
      {JoystickMenu::kActiveJoystick, &Record::activeJoystick, 0, RIGHT, 1},
      {JoystickMenu::kActiveJoystick, &Record::activeJoystick, 1, LEFT, 0},
      {JoystickMenu::kActiveJoystick, &Record::activeJoystick, 0, A, 1},
      {JoystickMenu::kSwap, &Record::reverseAnalog, 0, B, 1},
      {JoystickMenu::kAutoFire, &Record::autoFireOn, 1, RIGHT, 0},
      {JoystickMenu::kFireButton, &Record::autoFireButton, 0, LEFT, 1},
      {JoystickMenu::kSaveKey, &Record::saveKeyOn, 0, RIGHT, 1},
      {JoystickMenu::kSaveKey, &Record::saveKeyOn, 1, B, 0},
      {JoystickMenu::kPeriod, &Record::autoFirePeriod, 10, RIGHT, 11},
      {JoystickMenu::kPeriod, &Record::autoFirePeriod, 19, RIGHT, 19},
      {JoystickMenu::kPeriod, &Record::autoFirePeriod, 10, A, 9},
      {JoystickMenu::kPeriod, &Record::autoFirePeriod, 10, LEFT, 9},
      {JoystickMenu::kPeriod, &Record::autoFirePeriod, 0, B, 0},
  };
  Record& s = HostSettings::Get();
  for (const Case& c : cases) {
    s.*c.field = c.before;
    JoystickMenu::SetCursor(c.item);
    Run({c.word});
    EXPECT_EQ(s.*c.field, c.after) << "item " << c.item << " from " << c.before << " word " << c.word;
  }
}

TEST_F(JoystickMenuTest, YDropsTheEditsAndSaveWritesTheAppliedValues) {
  MakeRunFolders();
  Record& s = HostSettings::Get();
  JoystickMenu::SetCursor(JoystickMenu::kActiveJoystick);
  Run({A}, Y);
  EXPECT_EQ(s.activeJoystick, 0);
  // A turns 0 into 1, Up wraps from the first item to the last, and Left activates that one.
  Run({A, UP, LEFT}, 0);  // "Back to Menu" leaves, applying, with Left too
  EXPECT_EQ(s.activeJoystick, 1);
  s.activeJoystick = 0;
  JoystickMenu::SetCursor(JoystickMenu::kActiveJoystick);
  // Keeps collecting to the end of the test, so the failed save further down is its second
  // message.
  Messages messages(220, 80, 20);
  // Swap on, period 11, saved; then the fire button changed and dropped.
  Run({DOWN, A, DOWN, RIGHT, DOWN, DOWN, DOWN, DOWN, DOWN, B, UP, UP, UP, A}, Y);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"File saved !"});
  // Saving applied the working copy first, so swap and period survive the Y that follows. The fire
  // button was changed after the save and goes back to 0.
  EXPECT_EQ(s.reverseAnalog, 1);
  EXPECT_EQ(s.autoFirePeriod, 11);
  EXPECT_EQ(s.autoFireButton, 0);
  EXPECT_EQ(ReadFile("joy/default.joy"),
            "psp_reverse_analog=1\natari_auto_fire_period=11\natari_auto_fire_button=0\n"
            "atari_savekey=0\n");

  // Back after a restart of the options.
  JoystickOptions::SetDefaults();
  // The defaults were put back just before, so the 1 and 11 below can only come from the file.
  ASSERT_TRUE(JoystickOptions::Load("joy/default.joy"));
  EXPECT_EQ(s.reverseAnalog, 1);
  EXPECT_EQ(s.autoFirePeriod, 11);

  // A full disk: "Can't save file !", the old file whole.
  const std::string old = ReadFile("joy/default.joy");
  JoystickMenu::SetCursor(JoystickMenu::kSave);
  {
    // The first line alone, "psp_reverse_analog=1", is 20 characters, so a 16-byte limit stops the
    // save partway. The limit ends with this block.
    FileSizeLimit limit(16);
    Run({B}, Y);
  }
  ASSERT_EQ(messages.Seen().size(), 2u);
  EXPECT_EQ(messages.Seen()[1].text, "Can't save file !");
  EXPECT_EQ(messages.Seen()[1].colour, kRed);
  EXPECT_EQ(ReadFile("joy/default.joy"), old);
}

TEST_F(JoystickMenuTest, ResetJoystickShowsItsMessageAndKeepsTheMenuOpen) {
  Record& s = HostSettings::Get();
  s.autoFirePeriod = 3;
  s.activeJoystick = 1;
  Messages messages(220, 80, 20);
  JoystickMenu::SetCursor(JoystickMenu::kReset);
  // Leaving with Y does not bring back 3 and 1, so the reset reaches the record itself and not
  // just the working copy.
  Run({A, DOWN}, Y);  // reset; the menu stays: Down moves to "Back to Menu"
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Reset joystick !"});
  EXPECT_EQ(messages.Seen()[0].colour, kRed);
  EXPECT_EQ(s.autoFirePeriod, 10);
  EXPECT_EQ(s.activeJoystick, 0);
  EXPECT_EQ(JoystickMenu::Cursor(), JoystickMenu::kBack);
}

TEST_F(JoystickMenuTest, RTriggerResetsTheJoystickAsItsResetItemDoesAndTheMenuStays) {
  Record& s = HostSettings::Get();
  s.viewFps = 1;
  s.reverseAnalog = 1;
  s.autoFirePeriod = 7;
  JoystickMenu::SetCursor(JoystickMenu::kActiveJoystick);
  Messages messages(JoystickMenu::kMessageX, JoystickMenu::kMessageY, 20);
  // The first Right sets player 2 in the working copy only. The trigger must refresh that copy
  // too, or SELECT would write the 1 back; swap, set to 1 beforehand, would then flip to 0 instead
  // of ending at 1.
  Run({RIGHT, RTRIGGER, DOWN, RIGHT});  // after the reset: swap on again, applied
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Reset joystick !"});
  EXPECT_EQ(s.activeJoystick, 0);
  EXPECT_EQ(s.reverseAnalog, 1);
  EXPECT_EQ(s.autoFirePeriod, 10);  // the default period
  EXPECT_EQ(s.viewFps, 1);  // the settings are not the joystick menu's
}

TEST_F(JoystickMenuTest, SwitchingAutoFireOffReleasesTheFireItHolds) {
  Record& s = HostSettings::Get();
  JoystickOptions::SetAutoFire(1);
  JoystickOptions::AutoFireStep(1000000);  // a release, then a press of J1 FIRE1
  JoystickOptions::AutoFireStep(2000000);
  // Fire must really be held here, or the 0 expected after the menu would prove nothing.
  ASSERT_EQ(s.consoleInput[ConsoleInput::J1Fire1], 1);
  JoystickMenu::SetCursor(JoystickMenu::kAutoFire);
  Run({A});
  EXPECT_EQ(s.autoFireOn, 0);
  EXPECT_EQ(s.consoleInput[ConsoleInput::J1Fire1], 0);
  // The fire button too.
  JoystickOptions::SetAutoFire(1);
  // The times go on rising from the earlier steps, giving another release and press.
  JoystickOptions::AutoFireStep(3000000);
  JoystickOptions::AutoFireStep(4000000);
  ASSERT_EQ(s.consoleInput[ConsoleInput::J1Fire1], 1);
  JoystickMenu::SetCursor(JoystickMenu::kFireButton);
  Run({A});
  // Auto-fire stays on here, but its button changes from 0 to 1, so the input held for the old
  // button has to be let go.
  EXPECT_EQ(s.autoFireButton, 1);
  EXPECT_EQ(s.consoleInput[ConsoleInput::J1Fire1], 0);
}

TEST_F(JoystickMenuTest, TheScreenAtItsPlaces) {
  HostSettings::Get().autoFirePeriod = 19;
  // Opens the menu and leaves with no edits, so the screen drawn next shows the record's own
  // values.
  Run({}, Y);
  JoystickMenu::Draw();
  EXPECT_EQ(TextAt(50, 15, 20), "Active Joystick    :");
  // The trailing blanks count: values are padded to a fixed width, so a shorter one covers what a
  // longer one left.
  EXPECT_EQ(TextAt(190, 15, 10), "player 1  ");
  EXPECT_EQ(TextAt(190, 25, 4), "no  ");
  EXPECT_EQ(TextAt(190, 35, 7), "20     ");  // the period plus 1
  EXPECT_EQ(TextAt(190, 55, 4), "1   ");
  EXPECT_EQ(TextAt(50, 65, 20), "SaveKey on port 2  :");
  EXPECT_EQ(TextAt(190, 65, 3), "no ");
  EXPECT_EQ(TextAt(50, 75, 13), "Load joystick");
  EXPECT_EQ(ColourAt(50, 75), kCyan);
  EXPECT_EQ(ColourAt(50, 85), kPlain);
  EXPECT_EQ(TextAt(50, 115, 12), "Back to Menu");
  // Thirteen characters of 6 pixels start at x = 282, so the title ends at x = 360.
  EXPECT_EQ(TextAt(360 - 13 * 6, 5, 13), "Game: default");
}

TEST_F(JoystickMenuTest, HoldingRightStepsOncePerPressAndEveryHundredFiftyMs) {
  Record& s = HostSettings::Get();
  s.autoFirePeriod = 0;
  JoystickMenu::SetCursor(JoystickMenu::kPeriod);
  Run({RIGHT});
  EXPECT_EQ(s.autoFirePeriod, 1);
  // Scripted by hand because the button has to stay down. In 1000 ms there are six full steps of
  // 150 ms, which with the press makes 7; the 0 word then releases Right before SELECT leaves.
  Platform::ScriptHold(10);
  Platform::ScriptWord(RIGHT);
  Platform::ScriptHold(1000);
  Platform::ScriptWord(0);
  Platform::ScriptTap(SELECT);
  JoystickMenu::Run();
  EXPECT_EQ(s.autoFirePeriod, 1 + 7);  // the press and one step after each 150 ms
}

// A ".joy" file's switches outside 0..1 are held to the nearer end, the
// period to 0..19.
TEST_F(JoystickMenuTest, FileValuesOutOfRangeAreHeldToTheirEnds) {
  Record& s = HostSettings::Get();
  WriteFile("a.joy", "psp_reverse_analog=5\natari_auto_fire_period=-1\natari_auto_fire_button=-2\n");
  ASSERT_TRUE(JoystickOptions::Load("a.joy"));
  EXPECT_EQ(s.reverseAnalog, 1);
  EXPECT_EQ(s.autoFirePeriod, 0);
  EXPECT_EQ(s.autoFireButton, 0);
  // The swap key is left out this time and the load still succeeds. Both values are one past their
  // upper ends: 20 becomes 19 and 2 becomes 1.
  WriteFile("a.joy", "atari_auto_fire_period=20\natari_auto_fire_button=2\n");
  ASSERT_TRUE(JoystickOptions::Load("a.joy"));
  EXPECT_EQ(s.autoFirePeriod, 19);
  EXPECT_EQ(s.autoFireButton, 1);
}

TEST_F(JoystickMenuTest, TheMainMenusJoystickItemOpensIt) {
  MainMenu::SetCursor(MainMenu::kJoystick);
  JoystickMenu::SetCursor(JoystickMenu::kActiveJoystick);
  // One script feeds both menus: B opens the joystick menu, Right changes 0 to 1, SELECT applies
  // and returns, and Y leaves the main menu.
  ScriptWords({B, RIGHT, SELECT}, Y);
  MainMenu::Run();
  EXPECT_TRUE(Platform::ScriptDone());
  EXPECT_EQ(HostSettings::Get().activeJoystick, 1);
}

}  // namespace
