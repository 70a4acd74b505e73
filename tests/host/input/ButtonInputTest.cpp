// ButtonInput, KeyMapping and JoystickOptions: the input step driven by
// scripted button words, one game-loop pass at a time.
#include "ButtonInput.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "DrawKit.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "JoystickOptions.h"
#include "KeyMapping.h"
#include "Platform.h"
#include "VirtualKeyboard.h"

using namespace HostTest;
using namespace ButtonInput;

namespace {

class ButtonInputTest : public HostFixture {
 protected:
  uint8_t* input() { return HostSettings::Get().consoleInput; }
  // Runs passes until the script is played out and a few more, recording
  // one ConsoleInput byte after each pass; each pass takes 16 ms.
  std::vector<int> Passes(int byte, int extra = 3) {
    std::vector<int> seen;
    for (int guard = 0; guard < 100000 && (!Platform::ScriptDone() || extra-- > 0); ++guard) {
      Step();
      seen.push_back(input()[byte]);
      Platform::Delay(16);
    }
    return seen;
  }
};

TEST_F(ButtonInputTest, TheTwelveDesktopKeysGiveTheHandheldsLinuxCodes) {
  const struct {
    int sdl;
    uint32_t linux, button;
  } keys[] = {{SDLK_UP, 103, UP},          {SDLK_RIGHT, 106, RIGHT},    {SDLK_DOWN, 108, DOWN},
              {SDLK_LEFT, 105, LEFT},      {SDLK_SPACE, 57, X},         {SDLK_LCTRL, 29, A},
              {SDLK_LALT, 56, B},          {SDLK_LSHIFT, 42, Y},        {SDLK_ESCAPE, 1, SELECT},
              {SDLK_RETURN, 28, START},    {SDLK_TAB, 15, LTRIGGER},    {SDLK_BACKSPACE, 14, RTRIGGER}};
  for (const auto& k : keys) {
    EXPECT_EQ(Platform::LinuxKeyCode(k.sdl), k.linux) << k.sdl;
    EXPECT_EQ(ButtonOfKey(k.linux), k.button) << k.linux;
  }
  EXPECT_EQ(Platform::LinuxKeyCode(SDLK_a), 0u);
  EXPECT_EQ(Platform::LinuxKeyCode(SDLK_RCTRL), 0u);
  EXPECT_EQ(ButtonOfKey(30), 0u);
}

TEST_F(ButtonInputTest, OtherKeysAndJoystickEventsLeaveTheMaskAlone) {
  Platform::ScriptWord(B);
  ButtonState b;
  EXPECT_TRUE(Read(b));
  Platform::InjectEvent({Platform::EventKind::KeyDown, 30});
  Platform::InjectEvent({Platform::EventKind::KeyUp, 56 + 1});
  Platform::InjectEvent({Platform::EventKind::Other, 0});
  for (int i = 0; i < 3; ++i) {
    Read(b);
    EXPECT_EQ(b.buttons, uint32_t(B));
  }
}

TEST_F(ButtonInputTest, AQuickTapLastsExactlyTwoFrames) {
  Platform::ScriptTap(B);
  EXPECT_EQ(Passes(ConsoleInput::J1Fire1), (std::vector<int>{1, 1, 0, 0, 0}));
}

TEST_F(ButtonInputTest, TheShiftOfThePressIsReleasedNotTheCurrentOne) {
  KeyMapping::Table(1)[4] = KeyMapping::C_FPS;  // L_X, observable
  Platform::ScriptWord(LTRIGGER);
  Platform::ScriptWord(LTRIGGER | X);
  Platform::ScriptWord(X);  // the trigger goes first
  Platform::ScriptWord(0);
  std::vector<int> ldiff = Passes(ConsoleInput::LeftDifficulty);
  for (int v : ldiff) EXPECT_EQ(v, 0);
  EXPECT_EQ(HostSettings::Get().viewFps, 1);  // ran once; repeats wait a second

  // Without the trigger, X is the left difficulty switch again.
  Platform::ScriptTap(X);
  EXPECT_EQ(Passes(ConsoleInput::LeftDifficulty), (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST_F(ButtonInputTest, TheDifficultySwitchesFlipOncePerPressAndStayThrough) {
  // A tap of X flips the left switch to B, where it stays; a press held
  // for many frames flips it back once; Y works the right switch alone.
  Platform::ScriptTap(X);
  EXPECT_EQ(Passes(ConsoleInput::LeftDifficulty), (std::vector<int>{1, 1, 1, 1, 1}));
  Platform::ScriptWord(X);
  Platform::ScriptHold(500);
  Platform::ScriptWord(0);
  std::vector<int> held = Passes(ConsoleInput::LeftDifficulty);
  EXPECT_EQ(held.front(), 0);
  EXPECT_EQ(std::count(held.begin(), held.end(), 1), 0);
  EXPECT_EQ(input()[ConsoleInput::RightDifficulty], 0);
  Platform::ScriptTap(Y);
  Passes(ConsoleInput::RightDifficulty);
  EXPECT_EQ(input()[ConsoleInput::RightDifficulty], 1);
  // The menus release every key but leave the switches where they stand.
  input()[ConsoleInput::J1Fire1] = 1;
  ClearConsoleInput();
  EXPECT_EQ(input()[ConsoleInput::J1Fire1], 0);
  EXPECT_EQ(input()[ConsoleInput::RightDifficulty], 1);
  // A press the menu cut off counts as released: the next press flips.
  ApplyKey(ConsoleInput::LeftDifficulty, true);
  ClearConsoleInput();
  ApplyKey(ConsoleInput::LeftDifficulty, true);
  EXPECT_EQ(input()[ConsoleInput::LeftDifficulty], 0);
}

TEST_F(ButtonInputTest, BothTriggersUseTheRightTableAndTheRightShiftComesBack) {
  Platform::ScriptWord(LTRIGGER);
  Platform::ScriptWord(LTRIGGER | RTRIGGER);
  Platform::ScriptWord(LTRIGGER | RTRIGGER | Y);  // R_Y is PAUSE
  std::vector<int> pause = Passes(ConsoleInput::Pause, 1);
  EXPECT_EQ(pause.back(), 1);
  Platform::ScriptWord(RTRIGGER);
  Passes(ConsoleInput::Pause, 3);
  EXPECT_TRUE(RightShift());
  EXPECT_FALSE(LeftShift());
}

TEST_F(ButtonInputTest, AHeldHotkeyRepeatsAtMostOnceASecond) {
  int toggles = 0, last = HostSettings::Get().viewFps;
  Platform::ScriptWord(LTRIGGER);
  Platform::ScriptWord(LTRIGGER | Y);  // L_Y is C_FPS
  Platform::ScriptHold(3000);
  Platform::ScriptWord(0);
  while (!Platform::ScriptDone()) {
    Step();
    Platform::Delay(16);
    if (HostSettings::Get().viewFps != last) ++toggles;
    last = HostSettings::Get().viewFps;
  }
  EXPECT_GE(toggles, 2);
  EXPECT_LE(toggles, 3);
}

TEST_F(ButtonInputTest, PlayerTwoMovesTheJoystickCodesOnly) {
  HostSettings::Get().activeJoystick = 1;
  Platform::ScriptTap(B);
  EXPECT_EQ(Passes(ConsoleInput::J2Fire1), (std::vector<int>{1, 1, 0, 0, 0}));
  EXPECT_EQ(input()[ConsoleInput::J1Fire1], 0);
  Platform::ScriptWord(RTRIGGER);
  Platform::ScriptWord(RTRIGGER | X);  // R_X is RESET
  EXPECT_EQ(Passes(ConsoleInput::Reset, 0).back(), 1);
}

TEST_F(ButtonInputTest, ReverseAnalogSendsTheDirectionsThroughTheJoyEntries) {
  KeyMapping::Table(0)[13] = ConsoleInput::J2Up;  // JOY_UP, told apart from UP
  HostSettings::Get().reverseAnalog = 1;
  Platform::ScriptTap(UP);
  EXPECT_EQ(Passes(ConsoleInput::J2Up), (std::vector<int>{1, 1, 0, 0, 0}));
  EXPECT_EQ(input()[ConsoleInput::J1Up], 0);
}

TEST_F(ButtonInputTest, StartAndSelectKeepTheirActionsWhateverTheTablesHold) {
  KeyMapping::Table(0)[8] = ConsoleInput::J1Fire1;
  KeyMapping::Table(0)[9] = ConsoleInput::J1Fire1;
  Platform::ScriptTap(START);
  Passes(ConsoleInput::J1Fire1, 0);
  EXPECT_TRUE(VirtualKeyboard::IsOpen());
  EXPECT_EQ(input()[ConsoleInput::J1Fire1], 0);
  VirtualKeyboard::Reset();

  // SELECT: the main menu, asked of the application's hook once per press;
  // the bytes are cleared after it.
  static std::vector<Action> actions;
  actions.clear();
  SetActionHook([](Action a) {
    if (a == Action::OpenMainMenu) {
      actions.push_back(a);
      HostSettings::Get().consoleInput[ConsoleInput::J1Fire1] = 1;  // held across the menu
    }
  });
  Platform::ScriptTap(SELECT);
  std::vector<int> fire = Passes(ConsoleInput::J1Fire1, 1);
  SetActionHook(nullptr);
  for (int v : fire) EXPECT_EQ(v, 0);
  EXPECT_EQ(actions.size(), 1u);
}

TEST_F(ButtonInputTest, TheFirstPassAndTheSlotHotkeysAreActionsForTheApplication) {
  static std::vector<Action> actions;
  actions.clear();
  SetActionHook([](Action a) { actions.push_back(a); });
  SetMenuAtStart(true);
  Step();  // the first pass: the menu, and no cheats before it
  Platform::ScriptWord(LTRIGGER);
  Platform::ScriptWord(LTRIGGER | B);  // L_B is C_SAVE
  Platform::ScriptWord(0);
  Platform::ScriptHold(1100);          // hotkeys repeat at most once a second
  Platform::ScriptWord(LTRIGGER);
  Platform::ScriptWord(LTRIGGER | X);  // L_X is C_LOAD
  Platform::ScriptWord(0);
  Passes(ConsoleInput::J1Fire1, 1);
  SetActionHook(nullptr);
  std::vector<Action> others;
  for (Action a : actions)
    if (a != Action::ApplyCheats) others.push_back(a);
  EXPECT_EQ(others, (std::vector<Action>{Action::OpenMainMenu, Action::SaveCurrentSlot,
                                         Action::LoadCurrentSlot}));
  EXPECT_EQ(actions.front(), Action::OpenMainMenu);
  EXPECT_EQ(actions[1], Action::ApplyCheats);  // every later pass forces the cheats
}

TEST_F(ButtonInputTest, KeyMapFileFallsBackToTheDefaultsAndHoldsValuesToTheirRange) {
  WriteFile("one.kbd",
            "# comment\nx=20\nnothing here\nR_Y = 3\nB=99\nL_A=-9\n"
            "SELECT=4\nL_START=5\n");  // the menu and keyboard buttons take no code
  KeyMapping::Table(0)[0] = 7;  // a current value the file does not name
  ASSERT_TRUE(KeyMapping::Load("one.kbd"));
  for (int t = 0; t < KeyMapping::kTables; ++t)
    for (int i = 0; i < KeyMapping::kEntries; ++i) {
      int32_t want = KeyMapping::Default(t, i);
      if (t == 0 && i == 4) want = KeyMapping::C_LOAD;
      if (t == 0 && i == 6) want = KeyMapping::C_RECORD;  // 99 held to 28, the last code
      if (t == 1 && i == 5) want = KeyMapping::kRightShift;  // -9 held to -3
      EXPECT_EQ(KeyMapping::Table(t)[i], want) << t << "/" << i;  // "R_Y " is not a name
    }
  KeyMapping::Table(0)[6] = KeyMapping::C_AUTOFIREB;
  Platform::ScriptTap(B);  // C_AUTOFIREB: nothing at all
  Passes(0);
  for (int i = 0; i < ConsoleInput::Count; ++i) EXPECT_EQ(input()[i], 0);
  EXPECT_FALSE(KeyMapping::Load("missing.kbd"));

  ASSERT_TRUE(KeyMapping::Save("out.kbd"));
  const std::string text = ReadFile("out.kbd");
  EXPECT_EQ(text.substr(0, 24), "UP=3\nRIGHT=0\nDOWN=2\nLEFT");
  EXPECT_NE(text.find("\nB=27\n"), std::string::npos);
  EXPECT_NE(text.find("\nSELECT=-1\n"), std::string::npos);
  EXPECT_NE(text.find("\nR_JOY_LEFT=1\n"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 51);

  // What the writer writes, the reader reads back, entry for entry: every
  // code from -3 to 28 somewhere (SELECT and START keep their -1).
  auto code = [](int t, int i) { return i == 8 || i == 9 ? -1 : (t * 17 + i) % 32 - 3; };
  for (int t = 0; t < KeyMapping::kTables; ++t)
    for (int i = 0; i < KeyMapping::kEntries; ++i) KeyMapping::Table(t)[i] = code(t, i);
  ASSERT_TRUE(KeyMapping::Save("all.kbd"));
  KeyMapping::Reset();
  ASSERT_TRUE(KeyMapping::Load("all.kbd"));
  for (int t = 0; t < KeyMapping::kTables; ++t)
    for (int i = 0; i < KeyMapping::kEntries; ++i)
      EXPECT_EQ(KeyMapping::Table(t)[i], code(t, i)) << t << "/" << i;
  EXPECT_FALSE(KeyMapping::Save("no/such/dir/out.kbd"));
}

TEST_F(ButtonInputTest, RestoreHotkeysPutsBackOnlyTheHotkeyEntries) {
  KeyMapping::Table(1)[7] = 0;  // L_Y, default C_FPS
  KeyMapping::Table(0)[4] = 0;  // X, default LDIFF
  KeyMapping::RestoreHotkeys();
  EXPECT_EQ(KeyMapping::Table(1)[7], KeyMapping::C_FPS);
  EXPECT_EQ(KeyMapping::Table(0)[4], 0);
}

// ---- Joystick options ----------------------------------------------------

TEST_F(ButtonInputTest, AutoFireAlternatesTheFireByteOfJoystickAndButton) {
  const struct {
    int joystick, button, byte;
  } cases[] = {{0, 0, ConsoleInput::J1Fire1}, {1, 1, ConsoleInput::J2Fire2}};
  for (const auto& c : cases) {
    JoystickOptions::SetDefaults();
    HostSettings::Record& s = HostSettings::Get();
    s.activeJoystick = c.joystick;
    s.autoFireButton = c.button;
    JoystickOptions::SetAutoFire(1);
    Platform::Delay(5000);  // a clock well past zero, as after start-up
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
      Step();
      seen.push_back(s.consoleInput[c.byte]);
      Platform::Delay(100);  // period 10: a change every 90909 us
    }
    // The first action comes at once and is a release; then press, release...
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1})) << c.byte;
    for (int i = 0; i < ConsoleInput::Count; ++i) {
      if (i != c.byte) {
        EXPECT_EQ(s.consoleInput[i], 0) << i;
      }
    }
    ClearConsoleInput();
  }
}

TEST_F(ButtonInputTest, SwitchingAutoFireOffReleasesItsKeyAtOnce) {
  HostSettings::Record& s = HostSettings::Get();
  JoystickOptions::SetAutoFire(1);
  for (int i = 0; i < 20 && s.consoleInput[ConsoleInput::J1Fire1] == 0; ++i) {
    Step();
    Platform::Delay(100);
  }
  ASSERT_EQ(s.consoleInput[ConsoleInput::J1Fire1], 1);
  ApplyKey(KeyMapping::C_AUTOFIRE, true);
  EXPECT_EQ(s.autoFireOn, 0);
  EXPECT_EQ(s.consoleInput[ConsoleInput::J1Fire1], 0);
}

TEST_F(ButtonInputTest, FirePeriodHotkeysStayWithinZeroToNineteen) {
  HostSettings::Record& s = HostSettings::Get();
  s.autoFirePeriod = 19;
  ApplyKey(KeyMapping::C_INCFIRE, true);
  EXPECT_EQ(s.autoFirePeriod, 19);
  Platform::Delay(1001);
  ApplyKey(KeyMapping::C_DECFIRE, true);
  EXPECT_EQ(s.autoFirePeriod, 18);
  s.autoFirePeriod = 0;
  Platform::Delay(1001);
  ApplyKey(KeyMapping::C_DECFIRE, true);
  EXPECT_EQ(s.autoFirePeriod, 0);
}

TEST_F(ButtonInputTest, JoystickFileKeepsWhatItDoesNotNameAndBoundsThePeriod) {
  HostSettings::Record& s = HostSettings::Get();
  s.reverseAnalog = 1;
  s.autoFirePeriod = 7;
  WriteFile("a.joy", "ATARI_AUTO_FIRE_BUTTON=1\n");
  ASSERT_TRUE(JoystickOptions::Load("a.joy"));
  EXPECT_EQ(s.autoFireButton, 1);
  EXPECT_EQ(s.reverseAnalog, 1);
  EXPECT_EQ(s.autoFirePeriod, 7);
  // A period of -1 would divide by zero: it is brought into 0..19.
  WriteFile("b.joy", "atari_auto_fire_period=-1\n");
  JoystickOptions::Load("b.joy");
  EXPECT_EQ(s.autoFirePeriod, 0);
  WriteFile("c.joy", "atari_auto_fire_period=40\npsp_reverse_analog=0\n");
  JoystickOptions::Load("c.joy");
  EXPECT_EQ(s.autoFirePeriod, 19);
  EXPECT_FALSE(JoystickOptions::Load("missing.joy"));
  ASSERT_TRUE(JoystickOptions::Save("out.joy"));
  EXPECT_EQ(ReadFile("out.joy"),
            "psp_reverse_analog=0\natari_auto_fire_period=19\natari_auto_fire_button=1\natari_savekey=0\n");
}

}  // namespace
