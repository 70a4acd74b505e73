// MainMenu: the layout and colours on the screen, and the key loop driven by
// scripted button words under the virtual clock.
#include "MainMenu.h"

#include <SDL.h>

#include "ButtonInput.h"
#include "DrawKit.h"
#include "Font.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "HwControl.h"
#include "MenuScreen.h"
#include "Platform.h"
#include "SaveSlots.h"

using namespace HostTest;
using namespace ButtonInput;

namespace {

class MainMenuTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    MainMenu::Reset();
  }
  // The menu first waits for all buttons to be up (the SELECT that opened
  // it): a script starts with a moment of nothing held.
  void Begin() { Platform::ScriptHold(10); }
  // The colour of the first set pixel of the glyph at (x, y), 0 if none.
  uint32_t GlyphColour(int x, int y, char c) {
    for (int r = 0; r < Font::kHeight; ++r)
      for (int col = 0; col < Font::kWidth; ++col)
        if (Font::Row(uint8_t(c), r) & (0x20 >> col)) return ScreenRgb(x + col, y + r);
    return 0;
  }
  // Taps each word in turn (200 ms apart, beyond the key repeat) and leaves
  // the menu with Y unless told otherwise.
  void Run(std::initializer_list<uint32_t> words, bool leave = true) {
    Begin();
    for (uint32_t w : words) {
      Platform::ScriptTap(w);
      Platform::ScriptHold(200);
    }
    if (leave) Platform::ScriptTap(Y);
    MainMenu::Run();
  }
};

constexpr uint32_t kCyan = 0x00FCF8, kRed = 0xF80000, kGreen = 0x00FC00, kPlain = 0x8080F8;

TEST_F(MainMenuTest, LayoutAndColoursAtTheirPlaces) {
  MainMenu::Draw();
  const char first[MainMenu::kItems] = {'S', 'V', 'L', 'S', 'D', 'H', 'L', 'N', 'C', 'K', 'J', 'S', 'S', 'R', 'B', 'E'};
  const int ys[MainMenu::kItems] = {15, 25, 45, 55, 65, 85, 105, 125, 135, 145, 155, 165, 175, 185, 195, 215};
  for (int i = 0; i < MainMenu::kItems; ++i) {
    uint32_t want = i == MainMenu::kLoadRom ? kCyan  // the cursor starts on "Load Rom"
                    : i == MainMenu::kExit  ? kRed
                    : i == MainMenu::kHelp  ? kGreen
                                            : kPlain;
    EXPECT_EQ(GlyphColour(50, ys[i], first[i]), want) << "item " << i;
  }
  EXPECT_EQ(GlyphColour(160, 15, '0'), kPlain);   // next screenshot number
  EXPECT_EQ(GlyphColour(166, 25, '0'), kPlain);   // volume 50
  for (int n = 0; n < 5; ++n)                      // "- empty", slot 0 current
    EXPECT_EQ(GlyphColour(160, 35 + 10 * n, '-'), n == 0 ? 0xF80080u : kPlain) << n;
  // "Game: default" ends at x = 360.
  EXPECT_EQ(GlyphColour(360 - 13 * 6, 5, 'G'), 0xF8FCF8u);
  EXPECT_EQ(GlyphColour(354, 5, 't'), 0xF8FCF8u);
}

TEST_F(MainMenuTest, TheDifficultySwitchesAreShownWhereTheyStand) {
  HostSettings::Get().consoleInput[ConsoleInput::RightDifficulty] = 1;
  MainMenu::Draw();
  EXPECT_EQ(MenuScreen::TextAt(MainMenu::kValueX, MainMenu::kDifficultyY, 27), "Difficulty: left A  right B");
}

TEST_F(MainMenuTest, TheCurrentSlotsThumbnailOrTheDefaultOneAtTwoTwentyOneTwentyFive) {
  ASSERT_TRUE(WriteSolidPng("thumb.png", 128, 89, 0xFF00FF));
  MainMenu::Draw();
  EXPECT_EQ(ScreenRgb(220, 125), 0xF800F8u);
  EXPECT_EQ(ScreenRgb(347, 213), 0xF800F8u);
  EXPECT_NE(ScreenRgb(348, 214), 0xF800F8u);
  HostSettings::Slot& slot = HostSettings::Get().slots[0];
  SDL_FillRect(slot.thumbnail, nullptr, DrawKit::MapColor(0, 255, 0));
  slot.used = slot.hasThumbnail = true;
  MainMenu::Draw();
  EXPECT_EQ(ScreenRgb(220, 125), 0x00FC00u);
  EXPECT_EQ(GlyphColour(160, 35, '-'), 0xF80080u);
}

TEST_F(MainMenuTest, TheCursorWrapsAndStaysBetweenOpenings) {
  EXPECT_EQ(MainMenu::Cursor(), MainMenu::kLoadRom);
  Run({DOWN, DOWN});
  EXPECT_EQ(MainMenu::Cursor(), MainMenu::kCheats);
  Run({});
  EXPECT_EQ(MainMenu::Cursor(), MainMenu::kCheats);
  MainMenu::SetCursor(0);
  Run({UP});
  EXPECT_EQ(MainMenu::Cursor(), MainMenu::kExit);
  Run({DOWN});
  EXPECT_EQ(MainMenu::Cursor(), 0);
  Run({UP | DOWN});  // up wins
  EXPECT_EQ(MainMenu::Cursor(), MainMenu::kExit);
}

TEST_F(MainMenuTest, HoldingDownMovesOncePerMoreThanAHundredFiftyMs) {
  MainMenu::SetCursor(0);
  Begin();
  Platform::ScriptWord(DOWN);
  Platform::ScriptHold(1000);
  Platform::ScriptWord(0);
  Platform::ScriptTap(Y);
  MainMenu::Run();
  // About 1000 / 150: the first at once, then one per repeat interval.
  EXPECT_GE(MainMenu::Cursor(), 5);
  EXPECT_LE(MainMenu::Cursor(), 7);
}

TEST_F(MainMenuTest, SlotItemsChangeTheSlotWithLeftAndRight) {
  MainMenu::SetCursor(MainMenu::kLoadSlot);
  Run({LEFT});
  EXPECT_EQ(SaveSlots::CurrentSlot(), 4);
  MainMenu::SetCursor(MainMenu::kDeleteSlot);
  Run({RIGHT, RIGHT});
  EXPECT_EQ(SaveSlots::CurrentSlot(), 1);
}

TEST_F(MainMenuTest, LoadingAnEmptySlotSaysSoAndStaysOpen) {
  MainMenu::SetCursor(MainMenu::kLoadSlot);
  const uint32_t t0 = Platform::Ticks();
  Begin();
  Platform::ScriptTap(B);
  Platform::ScriptHold(10);
  Platform::ScriptTap(Y);  // the script itself takes no time: the second is the message's
  MainMenu::Run();
  EXPECT_GE(Platform::Ticks() - t0, 1000u);
  EXPECT_EQ(MainMenu::Cursor(), MainMenu::kLoadSlot);
}

TEST_F(MainMenuTest, DeleteSlotAsksForBFirst) {
  MakeRunFolders();
  WriteFile("save/sav_default_0.sta", "state");
  SaveSlots::Refresh();
  MainMenu::SetCursor(MainMenu::kDeleteSlot);
  MenuScreen::Messages messages(MainMenu::kMessageX, MainMenu::kMessageY, 20);
  Run({B, A});  // asked, then not B: nothing deleted, no message
  EXPECT_TRUE(FileExists("save/sav_default_0.sta"));
  EXPECT_TRUE(messages.Texts().empty());
  Run({B, B});
  EXPECT_FALSE(FileExists("save/sav_default_0.sta"));
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"File deleted !"});
  EXPECT_EQ(MainMenu::Cursor(), MainMenu::kDeleteSlot);
}

TEST_F(MainMenuTest, VolumeFollowsLeftAndRightAndAAndBTogetherDoNothing) {
  MainMenu::SetCursor(MainMenu::kVolume);
  Run({RIGHT, RIGHT, LEFT, A | B});
  EXPECT_EQ(HwControl::Volume(), 52);
}

TEST_F(MainMenuTest, VolumeMovesOneStepPerPressAndRepeatsEveryHundredFiftyMsWhileHeld) {
  MainMenu::SetCursor(MainMenu::kVolume);
  Begin();
  Platform::ScriptTap(RIGHT, 80);  // a quick tap: one step of 2
  Platform::ScriptHold(200);
  Platform::ScriptTap(Y);
  MainMenu::Run();
  EXPECT_EQ(HwControl::Volume(), 52);
  Begin();
  Platform::ScriptTap(LEFT, 1000);  // held a second: the press and a step after each 150 ms
  Platform::ScriptHold(200);
  Platform::ScriptTap(Y);
  MainMenu::Run();
  EXPECT_EQ(HwControl::Volume(), 52 - 2 * 7);
}

TEST_F(MainMenuTest, ScreenshotResetAndBackLeaveTheMenuBlack) {
  for (int item : {MainMenu::kScreenshot, MainMenu::kBackToAtari, MainMenu::kResetAtari}) {
    DrawKit::FillScreen(0xFFFF);
    DrawKit::FillPicture(0xFFFF);
    MainMenu::SetCursor(item);
    Begin();
    Platform::ScriptTap(B);
    MainMenu::Run();  // no Y: the item itself leaves
    EXPECT_TRUE(Platform::ScriptDone()) << item;
    EXPECT_EQ(ScreenPixel(200, 120), 0) << item;
    EXPECT_EQ(SurfacePixel(DrawKit::Picture(), 200, 120), 0) << item;
  }
  // R trigger from anywhere resets and leaves too; the cursor stays.
  MainMenu::SetCursor(MainMenu::kHelp);
  Begin();
  Platform::ScriptTap(RTRIGGER);
  MainMenu::Run();
  EXPECT_EQ(MainMenu::Cursor(), MainMenu::kHelp);
}

TEST_F(MainMenuTest, ExitEndsWithZeroOnBAndReturnsOnAnyOtherButton) {
  MainMenu::SetCursor(MainMenu::kExit);
  Begin();
  Platform::ScriptTap(B);
  Platform::ScriptHold(200);
  Platform::ScriptTap(A);  // not B: back to the menu
  Platform::ScriptHold(200);
  Platform::ScriptTap(Y);
  MainMenu::Run();
  EXPECT_EQ(MainMenu::Cursor(), MainMenu::kExit);

  Begin();
  Platform::ScriptTap(B);
  Platform::ScriptHold(200);
  Platform::ScriptTap(B);
  EXPECT_EQ(ExitStatusOf([] { MainMenu::Run(); }), 0);
}

// Two cartridges of one image name share the slots. A slot holding the
// other one's state says so, and a save over it waits for B.
TEST_F(MainMenuTest, ASlotOfAnotherCartridgeIsShownAndSavedOverOnlyOnB) {
  if (!LoadProjectCartridge("tones") || !LoadProjectCartridge("default"))
    GTEST_SKIP() << "roms/ are not built";
  MakeRunFolders();
  SaveSlots::SetCurrentGame("X");
  ASSERT_TRUE(SaveSlots::Save(0));  // roms/default.a78's state as X
  ASSERT_TRUE(SaveSlots::Save(1));
  const std::string other = ReadFile("save/sav_X_0.sta");
  ASSERT_TRUE(LoadProjectCartridge("tones"));  // the other X
  SaveSlots::SetCurrentGame("X");
  ASSERT_TRUE(SaveSlots::Save(1));             // now tones' own
  MainMenu::Draw();
  EXPECT_EQ(MenuScreen::TextAt(160, 35, 12), "- other game");
  EXPECT_EQ(MenuScreen::TextAt(160, 45, 12), "- used      ");
  EXPECT_EQ(MenuScreen::TextAt(160, 55, 12), "- empty     ");

  MainMenu::SetCursor(MainMenu::kSaveSlot);
  MenuScreen::Messages messages(MainMenu::kMessageX, MainMenu::kMessageY, 20);
  Run({B, A});  // asked, and A is no answer
  EXPECT_EQ(ReadFile("save/sav_X_0.sta"), other);
  EXPECT_TRUE(messages.Texts().empty());
  Run({B, B});
  EXPECT_NE(ReadFile("save/sav_X_0.sta"), other);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"File saved !"});
  EXPECT_FALSE(SaveSlots::HoldsOtherGame(0));
  MainMenu::Draw();
  EXPECT_EQ(MenuScreen::TextAt(160, 35, 12), "- used      ");
}

}  // namespace
