// The keyboard mapping menu under scripted buttons: the value cycle of a
// button item, the shown mapping and its synchronisation, the skin item, the
// on-screen keyboard, save, reset and hotkeys, Y and SELECT, and the screen.
#include "KeyboardMenu.h"

#include <cstdio>

#include "ButtonInput.h"
#include "ConsoleInput.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "KeyMapping.h"
#include "MainMenu.h"
#include "MenuScreen.h"
#include "Platform.h"
#include "VirtualKeyboard.h"

using namespace HostTest;
using namespace ButtonInput;
using namespace MenuScreen;

namespace {

constexpr int kUpItem = KeyboardMenu::kFirstButton;       // "Up       :", entry UP
constexpr int kBItem = KeyboardMenu::kFirstButton + 4;    // "B        :", entry B
constexpr int kEntryUp = 0, kEntryB = 6;

class KeyboardMenuTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    KeyboardMenu::Reset();
  }
  void Run(std::initializer_list<uint32_t> words, uint32_t leave = SELECT) {
    ScriptWords(words, leave);
    KeyboardMenu::Run();
  }
  int32_t* Plain() { return KeyMapping::Table(0); }
};

TEST_F(KeyboardMenuTest, AButtonItemCyclesThroughEveryValueAndWrapsAtBothEnds) {
  struct Case {
    int32_t before;
    uint32_t word;
    int32_t after;
  };
  const Case cases[] = {
      {ConsoleInput::RightDifficulty, RIGHT, KeyMapping::C_FPS},     // RDIFF -> C_FPS
      {KeyMapping::C_RECORD, RIGHT, KeyMapping::kRightShift},        // C_RECORD -> R MAPPING
      {KeyMapping::kRightShift, LEFT, KeyMapping::C_RECORD},         // and back
      {KeyMapping::kRightShift, RIGHT, KeyMapping::kLeftShift},
      {KeyMapping::kUnassigned, RIGHT, 0},
      {0, LEFT, KeyMapping::kUnassigned},
      {5, A, 5},                                                     // d = 0: nothing
      {5, B, 5},
  };
  KeyboardMenu::SetCursor(kUpItem);
  for (const Case& c : cases) {
    Plain()[kEntryUp] = c.before;
    Run({c.word});
    EXPECT_EQ(Plain()[kEntryUp], c.after) << c.before << " word " << c.word;
  }
  // Each item edits its own entry; SELECT and START are never touched.
  const int entries[] = {0, 2, 3, 1, 6, 7, 4, 5, 10, 11, 12, 13, 15, 16, 14};
  KeyMapping::Reset();
  for (int item = 0; item < 15; ++item) {
    KeyboardMenu::SetCursor(KeyboardMenu::kFirstButton + item);
    const int32_t before = Plain()[entries[item]];
    Run({RIGHT});
    EXPECT_EQ(Plain()[entries[item]], before == KeyMapping::C_RECORD ? -3 : before + 1) << item;
  }
  EXPECT_EQ(Plain()[8], KeyMapping::kUnassigned);
  EXPECT_EQ(Plain()[9], KeyMapping::kUnassigned);
}

TEST_F(KeyboardMenuTest, TheMappingItemAndTheTriggersStepTheShownMapping) {
  struct Case {
    uint32_t word;
    int shown;
  };
  KeyboardMenu::SetCursor(KeyboardMenu::kMapping);
  const Case cases[] = {
      {RIGHT, KeyboardMenu::kLeft},  {RIGHT, KeyboardMenu::kRight}, {RIGHT, KeyboardMenu::kStandard},
      {LEFT, KeyboardMenu::kRight},  {A, KeyboardMenu::kLeft},      {B, KeyboardMenu::kStandard},
      {LTRIGGER, KeyboardMenu::kRight}, {LTRIGGER, KeyboardMenu::kLeft},
      {LTRIGGER, KeyboardMenu::kStandard}, {RTRIGGER, KeyboardMenu::kLeft},
      {RTRIGGER, KeyboardMenu::kRight}, {RTRIGGER, KeyboardMenu::kStandard},
  };
  for (const Case& c : cases) {
    Run({c.word});
    EXPECT_EQ(KeyboardMenu::ShownMapping(), c.shown) << c.word;
  }
}

TEST_F(KeyboardMenuTest, AShiftMappedInTheStandardTableIsCopiedIntoTheShiftedOnes) {
  // B mapped to "L MAPPING" in the standard mapping; L trigger shows the
  // right mapping, where B reads "L MAPPING" too, and again the left one.
  KeyboardMenu::SetCursor(kBItem);
  Plain()[kEntryB] = KeyMapping::kRightShift;
  Run({RIGHT, LTRIGGER}, Y);
  EXPECT_EQ(KeyboardMenu::ShownMapping(), KeyboardMenu::kRight);
  KeyboardMenu::Draw();  // as the menu showed it when it was left
  EXPECT_EQ(TextAt(120, KeyboardMenu::ItemY(kBItem), 12), "L MAPPING   ");
  EXPECT_EQ(TextAt(120, KeyboardMenu::ItemY(KeyboardMenu::kMapping), 8), "right   ");
  EXPECT_EQ(KeyMapping::Table(2)[kEntryB], KeyMapping::C_AUTOFIRE);  // Y applied nothing

  KeyboardMenu::Reset();  // the standard mapping shown
  KeyboardMenu::SetCursor(kBItem);
  Run({RIGHT, LTRIGGER, LTRIGGER}, SELECT);
  EXPECT_EQ(KeyboardMenu::ShownMapping(), KeyboardMenu::kLeft);
  for (int t = 0; t < KeyMapping::kTables; ++t)
    EXPECT_EQ(KeyMapping::Table(t)[kEntryB], KeyMapping::kLeftShift) << t;
}

TEST_F(KeyboardMenuTest, YKeepsTheLiveMapAndSaveKeepsWhatWasSaved) {
  MakeRunFolders();
  KeyboardMenu::SetCursor(kUpItem);
  Run({RIGHT}, Y);
  EXPECT_EQ(Plain()[kEntryUp], ConsoleInput::J1Up);
  Run({RIGHT, UP, UP, UP, RIGHT}, 0);  // "Back to Menu" leaves, applying, with Right too
  EXPECT_EQ(Plain()[kEntryUp], ConsoleInput::J1Up + 1);
  EXPECT_EQ(KeyboardMenu::Cursor(), KeyboardMenu::kBack);
  Plain()[kEntryUp] = ConsoleInput::J1Up;
  KeyboardMenu::SetCursor(kUpItem);
  Messages messages(220, 80, 20);
  // Up edited, saved (applied), edited again and dropped by Y.
  Run({RIGHT, UP, UP, UP, UP, UP, UP, B, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, RIGHT}, Y);
  EXPECT_EQ(KeyboardMenu::Cursor(), kUpItem);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"File saved !"});
  EXPECT_EQ(messages.Seen()[0].colour, kYellow);
  EXPECT_EQ(Plain()[kEntryUp], ConsoleInput::J1Up + 1);
  const std::string text = ReadFile("kbd/default.kbd");
  EXPECT_EQ(text.substr(0, 5), "UP=4\n");
  EXPECT_NE(text.find("\nL_UP=3\n"), std::string::npos);

  // Loaded back after a restart of the key map.
  KeyMapping::Reset();
  ASSERT_TRUE(KeyMapping::Load("kbd/default.kbd"));
  EXPECT_EQ(Plain()[kEntryUp], ConsoleInput::J1Up + 1);
}

TEST_F(KeyboardMenuTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
  MakeRunFolders();
  WriteFile("kbd/default.kbd", "UP=5\n");
  Messages messages(220, 80, 20);
  KeyboardMenu::SetCursor(KeyboardMenu::kSave);
  {
    FileSizeLimit limit(64);
    Run({B}, Y);
  }
  ASSERT_EQ(messages.Seen().size(), 1u);
  EXPECT_EQ(messages.Seen()[0].text, "Can't save file !");
  EXPECT_EQ(messages.Seen()[0].colour, kRed);
  EXPECT_EQ(ReadFile("kbd/default.kbd"), "UP=5\n");
}

TEST_F(KeyboardMenuTest, SetHotkeysAndResetKeyboardShowTheirMessageAndRefillTheCopies) {
  Plain()[4] = 0;                            // X, default LDIFF
  KeyMapping::Table(1)[7] = 0;               // L_Y, default C_FPS
  Messages messages(220, 80, 20);
  KeyboardMenu::SetCursor(KeyboardMenu::kHotkeys);
  Run({A}, SELECT);
  EXPECT_EQ(KeyMapping::Table(1)[7], KeyMapping::C_FPS);
  EXPECT_EQ(Plain()[4], 0);
  Run({DOWN, A}, SELECT);  // "Reset Keyboard"
  EXPECT_EQ(Plain()[4], ConsoleInput::LeftDifficulty);
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Set Hotkeys !", "Reset Keyboard !"}));
  EXPECT_EQ(messages.Seen()[1].colour, kRed);
}

TEST_F(KeyboardMenuTest, TheSkinItemCyclesTheSkinsThatExist) {
  MakeSkin("alpha");
  MakeSkin("beta");
  MakeSkin("default");
  VirtualKeyboard::LoadSkin();
  ASSERT_EQ(VirtualKeyboard::Skins().size(), 3u);
  EXPECT_EQ(VirtualKeyboard::CurrentSkin(), 2);  // "default/"
  KeyboardMenu::SetCursor(KeyboardMenu::kSkin);
  const struct {
    uint32_t word;
    int skin;
  } cases[] = {{RIGHT, 0}, {RIGHT, 1}, {LEFT, 0}, {A, 2}, {B, 1}};
  for (const auto& c : cases) {
    Run({c.word});
    EXPECT_EQ(VirtualKeyboard::CurrentSkin(), c.skin) << c.word;
  }
  KeyboardMenu::Draw();
  EXPECT_EQ(TextAt(120, 5, 4), "beta");
  // A skin folder without all its images is passed over, not loaded.
  ASSERT_EQ(std::remove("graphics/default/keys_t.png"), 0);
  Run({RIGHT});
  EXPECT_EQ(VirtualKeyboard::CurrentSkin(), 0);
  Run({LEFT});
  EXPECT_EQ(VirtualKeyboard::CurrentSkin(), 1);
  // The skin setter keeps the index to the skins there are.
  VirtualKeyboard::SetCurrentSkin(7);
  EXPECT_EQ(VirtualKeyboard::CurrentSkin(), 2);
  VirtualKeyboard::SetCurrentSkin(-1);
  EXPECT_EQ(VirtualKeyboard::CurrentSkin(), 0);
}

TEST_F(KeyboardMenuTest, TheOnScreenKeyboardTypesASwitchIntoTheButtonUnderTheCursor) {
  MakeSkin("default");
  VirtualKeyboard::LoadSkin();
  KeyboardMenu::SetCursor(KeyboardMenu::kLoad);
  Platform::ScriptHold(10);
  Platform::ScriptTap(START);   // shown; the cursor goes to "Up       :"
  Platform::ScriptHold(200);
  Platform::ScriptTap(X);       // ',' in the letters map: no switch, nothing changes
  Platform::ScriptHold(200);
  Platform::ScriptTap(LTRIGGER);  // the digits and controls map
  Platform::ScriptHold(200);
  Platform::ScriptWord(DOWN | LEFT);
  Platform::ScriptWord(DOWN | LEFT | X);  // "RST": the console's RESET
  Platform::ScriptWord(0);
  Platform::ScriptHold(200);
  Platform::ScriptTap(SELECT);  // hides the keyboard
  Platform::ScriptHold(200);
  Platform::ScriptTap(SELECT);  // leaves, applying
  KeyboardMenu::Run();
  EXPECT_TRUE(Platform::ScriptDone());
  EXPECT_EQ(KeyboardMenu::Cursor(), kUpItem);
  EXPECT_EQ(Plain()[kEntryUp], ConsoleInput::Reset);
}

TEST_F(KeyboardMenuTest, TheScreenAtItsPlaces) {
  Run({}, Y);
  KeyboardMenu::Draw();
  EXPECT_EQ(TextAt(50, 5, 10), "Skin     :");
  EXPECT_EQ(TextAt(50, 25, 10), "Up       :");
  EXPECT_EQ(TextAt(120, 25, 12), "J1 UP       ");
  EXPECT_EQ(ColourAt(50, 25), kPlain);
  EXPECT_EQ(TextAt(50, 15, 10), "Mapping  :");
  EXPECT_EQ(ColourAt(50, 15), kGreen);
  EXPECT_EQ(TextAt(120, 15, 8), "standard");
  EXPECT_EQ(ColourAt(120, 15), kGreen);
  EXPECT_EQ(TextAt(50, 165, 10), "JoyRight :");
  EXPECT_EQ(TextAt(50, 185, 13), "Load Keyboard");  // the cursor's first place
  EXPECT_EQ(ColourAt(50, 185), kCyan);
  EXPECT_EQ(TextAt(50, 225, 12), "Back to Menu");
  EXPECT_EQ(TextAt(120, 75, 12), "RDIFF       ");   // Y
  EXPECT_EQ(TextAt(120, 105, 12), "L MAPPING   ");  // LTrigger
  char buffer[16];
  EXPECT_STREQ(KeyboardMenu::ValueName(-1, buffer, sizeof buffer), "UNASSIGNED");
  EXPECT_STREQ(KeyboardMenu::ValueName(-3, buffer, sizeof buffer), "R MAPPING");
  EXPECT_STREQ(KeyboardMenu::ValueName(99, buffer, sizeof buffer), "KEY 99");
}

TEST_F(KeyboardMenuTest, HoldingRightStepsOncePerPressAndEveryHundredFiftyMs) {
  KeyboardMenu::SetCursor(kUpItem);
  Plain()[kEntryUp] = 0;
  Run({RIGHT});
  EXPECT_EQ(Plain()[kEntryUp], 1);
  Platform::ScriptHold(10);
  Platform::ScriptWord(RIGHT);
  Platform::ScriptHold(1000);
  Platform::ScriptWord(0);
  Platform::ScriptTap(SELECT);
  KeyboardMenu::Run();
  EXPECT_EQ(Plain()[kEntryUp], 1 + 7);  // the press and one step after each 150 ms
}

TEST_F(KeyboardMenuTest, TheMainMenusKeyboardItemOpensIt) {
  MainMenu::SetCursor(MainMenu::kKeyboard);
  KeyboardMenu::SetCursor(kUpItem);
  ScriptWords({B, RIGHT, SELECT}, Y);
  MainMenu::Run();
  EXPECT_TRUE(Platform::ScriptDone());
  EXPECT_EQ(Plain()[kEntryUp], ConsoleInput::J1Up + 1);
}

}  // namespace
