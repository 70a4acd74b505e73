// VirtualKeyboard: the maps, the console switches typed during play, the
// skin's drawing, and the skin folder rules.
#include "VirtualKeyboard.h"

#include <SDL.h>

#include "DrawKit.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "KeyboardMaps.h"
#include "Platform.h"

using namespace HostTest;
using namespace ButtonInput;

namespace {

class VirtualKeyboardTest : public HostFixture {
 protected:
  // A read whose time is far from the last, then a release.
  int Type(uint32_t word) {
    int key = VirtualKeyboard::ReadKey({word, 0});
    VirtualKeyboard::ReadKey({0, 0});
    return key;
  }
};

TEST_F(VirtualKeyboardTest, CellsComeFromTheHeldDirections) {
  const struct {
    uint32_t word;
    int map;
    uint8_t key;
  } cases[] = {
      {B, 0, ' '},             {X, 0, 9},               {B, 1, ' '},   {X, 2, 9},
      {B, 3, ' '},             {UP | LEFT | Y, 0, 'a'}, {DOWN | RIGHT | A, 0, 'z'},
      {LEFT | RIGHT | A, 0, 'n'},  // both: the middle column
      {UP | DOWN | B, 1, ' '},     // both: the middle row
      {DOWN | LEFT | X, 2, 27},    {UP | A, 2, '2'},  {DOWN | RIGHT | Y, 3, '^'},
  };
  for (const auto& c : cases) {
    VirtualKeyboard::Reset();
    if (c.map & 2) Type(LTRIGGER);
    if (c.map & 1) Type(RTRIGGER);
    ASSERT_EQ(VirtualKeyboard::Map(), c.map);
    EXPECT_EQ(Type(c.word), c.key) << "word " << c.word << " map " << c.map;
  }
}

TEST_F(VirtualKeyboardTest, TriggersSwitchMapsAndAHeldButtonTypesOnce) {
  Type(LTRIGGER);
  Type(LTRIGGER);
  EXPECT_EQ(VirtualKeyboard::Map(), 0);
  Type(LTRIGGER);
  Type(RTRIGGER);
  EXPECT_EQ(VirtualKeyboard::Map(), 3);
  EXPECT_EQ(Type(SELECT), 1);
  EXPECT_EQ(Type(START), 2);

  VirtualKeyboard::Reset();
  EXPECT_EQ(VirtualKeyboard::ReadKey({A, 0}), 'n');
  EXPECT_EQ(VirtualKeyboard::ReadKey({A, 0}), 0);
  EXPECT_EQ(VirtualKeyboard::ReadKey({A | UP, 0}), 0);  // a direction does not release
  EXPECT_EQ(VirtualKeyboard::ReadKey({UP, 0}), 0);
  EXPECT_EQ(VirtualKeyboard::ReadKey({A | UP, 0}), 'f');
}

TEST_F(VirtualKeyboardTest, OnlyTheConsoleSwitchCodesMapToKeys) {
  const struct {
    int32_t code, key;
  } cases[] = {{27, 12}, {26, 13}, {25, 14}, {23, 15}, {24, 16}, {-1, 4}, {9, -1}, {'a', -1}};
  for (const auto& c : cases) EXPECT_EQ(VirtualKeyboard::LookUpSwitch(c.code), c.key) << c.code;
}

TEST_F(VirtualKeyboardTest, TypingResetDuringPlayHoldsItForAboutThreeHundredMs) {
  Platform::Delay(1000);
  VirtualKeyboard::Step();  // opens
  ASSERT_TRUE(VirtualKeyboard::IsOpen());
  Type(LTRIGGER);  // digits and controls
  Platform::ScriptWord(DOWN | LEFT);
  Platform::ScriptWord(DOWN | LEFT | X);
  uint32_t pressedAt = 0, releasedAt = 0;
  uint8_t* input = HostSettings::Get().consoleInput;
  for (int pass = 0; pass < 100; ++pass) {
    VirtualKeyboard::Step();
    if (input[ConsoleInput::Reset] && !pressedAt) pressedAt = Platform::Ticks();
    if (pressedAt && !input[ConsoleInput::Reset] && !releasedAt) releasedAt = Platform::Ticks();
    Platform::Delay(16);
  }
  ASSERT_NE(pressedAt, 0u);
  ASSERT_NE(releasedAt, 0u);
  EXPECT_GE(releasedAt - pressedAt, 300u);
  EXPECT_LE(releasedAt - pressedAt, 340u);
  for (int i = 0; i < ConsoleInput::Count; ++i) {
    if (i != ConsoleInput::Reset) {
      EXPECT_EQ(input[i], 0) << i;
    }
  }
}

TEST_F(VirtualKeyboardTest, TypingLdFlipsTheLeftDifficultySwitchWhichStays) {
  Platform::Delay(1000);
  VirtualKeyboard::Step();  // opens
  Type(LTRIGGER);           // digits and controls: LD is X up and left
  uint8_t* input = HostSettings::Get().consoleInput;
  for (int expected : {1, 0}) {
    Platform::ScriptWord(UP | LEFT);
    Platform::ScriptWord(UP | LEFT | X);
    Platform::ScriptHold(50);
    Platform::ScriptWord(0);
    for (int pass = 0; pass < 60; ++pass) {  // the 300 ms hold and well past it
      VirtualKeyboard::Step();
      Platform::Delay(16);
    }
    EXPECT_EQ(input[ConsoleInput::LeftDifficulty], expected);
    EXPECT_EQ(input[ConsoleInput::RightDifficulty], 0);
  }
}

TEST_F(VirtualKeyboardTest, StartClosesTheKeyboard) {
  Platform::Delay(1000);
  VirtualKeyboard::Step();
  Platform::ScriptTap(START, 200);  // keys are read every 150 ms
  for (int pass = 0; pass < 40 && VirtualKeyboard::IsOpen(); ++pass) {
    VirtualKeyboard::Step();
    Platform::Delay(16);
  }
  EXPECT_FALSE(VirtualKeyboard::IsOpen());
}

// Keys are read every 150 ms, but a quick tap that begins and ends between
// two reads is still taken: a thumb on the handheld taps for well under that.
TEST_F(VirtualKeyboardTest, AQuickTapBetweenTwoKeyReadsIsTaken) {
  uint8_t* input = HostSettings::Get().consoleInput;
  auto passes = [](int n) {
    for (int pass = 0; pass < n; ++pass) {
      VirtualKeyboard::Step();
      Platform::Delay(16);
    }
  };
  Platform::Delay(1000);
  VirtualKeyboard::Step();  // opens, and reads at once
  Type(LTRIGGER);           // digits and controls
  passes(2);                // 30 ms after that read
  Platform::ScriptWord(DOWN | LEFT);
  Platform::ScriptWord(DOWN | LEFT | X);  // RST, held for 40 ms
  Platform::ScriptHold(40);
  Platform::ScriptWord(DOWN | LEFT);
  Platform::ScriptWord(0);
  bool reset = false;
  for (int pass = 0; pass < 30; ++pass) {
    passes(1);
    reset = reset || input[ConsoleInput::Reset];
  }
  EXPECT_TRUE(reset);

  passes(2);
  Platform::ScriptTap(START, 40);
  for (int pass = 0; pass < 20 && VirtualKeyboard::IsOpen(); ++pass) passes(1);
  EXPECT_FALSE(VirtualKeyboard::IsOpen());
}

TEST_F(VirtualKeyboardTest, TheStartThatOpensItDoesNotCloseIt) {
  Platform::Delay(1000);
  Platform::ScriptWord(START);
  Platform::ScriptHold(400);  // held well past a key read
  Platform::ScriptWord(0);
  for (int pass = 0; pass < 60; ++pass) {
    ButtonInput::Step();
    Platform::Delay(16);
  }
  EXPECT_TRUE(VirtualKeyboard::IsOpen());
  Platform::ScriptTap(START, 200);  // a second press closes it
  for (int pass = 0; pass < 60; ++pass) {
    ButtonInput::Step();
    Platform::Delay(16);
  }
  EXPECT_FALSE(VirtualKeyboard::IsOpen());
}

TEST_F(VirtualKeyboardTest, DrawShowsNormalTransparentAndTheEnlargedCell) {
  MakeSkin("default");
  VirtualKeyboard::LoadSkin();
  VirtualKeyboard::Move(-10, -65);
  EXPECT_EQ(VirtualKeyboard::X(), 240);
  EXPECT_EQ(VirtualKeyboard::Y(), 25);
  const int cx = 240 + 75, cy = 25 + 75;  // middle of the skin

  VirtualKeyboard::Draw(0);  // centre, opaque: normal image and the middle cell
  EXPECT_EQ(ScreenRgb(241, 26), 0xF80000u);
  EXPECT_EQ(ScreenRgb(cx, cy), 0x0000F8u);
  EXPECT_EQ(ScreenRgb(240 + 42, 25 + 42), 0xF80000u);  // just outside the cell at (43, 43)

  DrawKit::FillScreen(0);
  VirtualKeyboard::Draw(1);  // centre, transparent: the transparent image alone
  EXPECT_EQ(ScreenRgb(cx, cy), 0x00FC00u);

  VirtualKeyboard::ReadKey({DOWN | RIGHT, 0});  // cell (2, 2): enlarged at (86, 86)
  VirtualKeyboard::Draw(1);
  EXPECT_EQ(ScreenRgb(240 + 86, 25 + 86), 0x0000F8u);
  EXPECT_EQ(ScreenRgb(240 + 149, 25 + 149), 0x0000F8u);
  EXPECT_EQ(ScreenRgb(240 + 85, 25 + 85), 0x00FC00u);
  EXPECT_EQ(ScreenRgb(239, 25), 0u);  // nothing outside the skin
}

TEST_F(VirtualKeyboardTest, SkinFolderRules) {
  // No skin at all: a message and status 1.
  testing::internal::CaptureStdout();
  EXPECT_EQ(ExitStatusOf([] { VirtualKeyboard::LoadSkin(); }), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "no keyboard skin in ./graphics/ directory !\n");

  // Without "default/" the first listed skin is taken; with it, that one.
  VirtualKeyboard::Reset();
  MakeSkin("blue");
  MakeSkin("zeta");
  VirtualKeyboard::LoadSkin();
  EXPECT_EQ(VirtualKeyboard::Skins()[VirtualKeyboard::CurrentSkin()], "blue/");
  VirtualKeyboard::Reset();
  MakeSkin("Default");
  VirtualKeyboard::LoadSkin();
  EXPECT_EQ(VirtualKeyboard::Skins()[VirtualKeyboard::CurrentSkin()], "Default/");

  // A skin with an image missing: status 1, no message.
  VirtualKeyboard::Reset();
  ASSERT_EQ(std::remove("graphics/Default/nums_s_c.png"), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ExitStatusOf([] { VirtualKeyboard::LoadSkin(); }), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(VirtualKeyboardTest, EveryMapHasSpaceOnBAndTabOnXInTheMiddle) {
  for (int map = 0; map < KeyboardMaps::kMaps; ++map) {
    EXPECT_EQ(KeyboardMaps::Character(map, 1, 1, KeyboardMaps::FaceB), ' ');
    EXPECT_EQ(KeyboardMaps::Character(map, 1, 1, KeyboardMaps::FaceX), 9);
  }
}

}  // namespace
