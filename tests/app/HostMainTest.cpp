// HostMain: a pass of the game loop, the menu on the first pass, a paused
// machine that still reads its buttons, the slot hotkeys wired to the slots,
// and the stop without the default cartridge.
#include "HostMain.h"

#include <sys/stat.h>
#include <unistd.h>

#include "AudioOut.h"
#include "ButtonInput.h"
#include "Cartridge.h"
#include "DrawKit.h"
#include "FileRequester.h"
#include "FrameOutput.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "KeyMapping.h"
#include "MainMenu.h"
#include "Platform.h"
#include "SaveSlots.h"
#include "Tavoro.h"
#include "VirtualKeyboard.h"

using namespace HostTest;

namespace {

class HostMainTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    MainMenu::Reset();
    FileRequester::Reset();
    HostMain::Wire();
  }
  bool LoadCartridge() { return LoadProjectCartridge("default"); }
};

TEST_F(HostMainTest, TheFirstPassOpensTheMainMenuThenFramesRun) {
  if (!LoadCartridge()) GTEST_SKIP() << "roms/default.a78 is not built";
  HostSettings::Get().speedLimiter = 0;
  ButtonInput::SetMenuAtStart(true);
  Platform::ScriptHold(10);
  Platform::ScriptTap(ButtonInput::Y);  // leave the menu
  HostMain::Pass();
  EXPECT_TRUE(Platform::ScriptDone());  // the menu read the script
  EXPECT_EQ(MainMenu::Cursor(), MainMenu::kLoadRom);
  EXPECT_EQ(AudioOut::Buffered(), 735u);  // and the pass went on to a frame
  HostMain::Pass();
  EXPECT_EQ(AudioOut::Buffered(), 2 * 735u);
}

TEST_F(HostMainTest, APausedMachineMakesNoFrameButTheButtonsAreStillRead) {
  if (!LoadCartridge()) GTEST_SKIP() << "roms/default.a78 is not built";
  HostSettings::Get().speedLimiter = 0;
  Tavoro::SetPaused(true);
  DrawKit::FillScreen(0x1234);
  Platform::ScriptTap(ButtonInput::B);
  for (int i = 0; i < 3; ++i) HostMain::Pass();
  EXPECT_TRUE(Platform::ScriptDone());
  EXPECT_EQ(AudioOut::Buffered(), 0u);
  EXPECT_EQ(ScreenPixel(200, 120), 0x1234);
  Tavoro::SetPaused(false);
  HostMain::Pass();
  EXPECT_EQ(AudioOut::Buffered(), 735u);
  EXPECT_NE(ScreenPixel(200, 120), 0x1234);
}

// Each slot hotkey says over the game what became of it.
TEST_F(HostMainTest, HotkeysSaveAndLoadTheCurrentSlot) {
  if (!LoadProjectCartridge("tones")) GTEST_SKIP() << "roms/tones.a78 is not built";
  MakeRunFolders();
  SaveSlots::SetCurrentGame("tones");
  SaveSlots::SetCurrentSlot(4);
  auto hotkey = [](int32_t code) {
    FrameOutput::ShowNotice(nullptr, false);
    Platform::Delay(1100);  // hotkeys repeat at most once a second
    ButtonInput::ApplyKey(code, true);
    ButtonInput::ApplyKey(code, false);
    return std::string(FrameOutput::Notice() ? FrameOutput::Notice() : "");
  };
  EXPECT_EQ(hotkey(KeyMapping::C_LOAD), "Slot is empty !");
  EXPECT_EQ(hotkey(KeyMapping::C_SAVE), "File saved !");
  EXPECT_TRUE(FileExists("save/sav_tones_4.sta"));
  EXPECT_TRUE(HostSettings::Get().slots[4].used);
  EXPECT_EQ(hotkey(KeyMapping::C_LOAD), "File loaded !");
  WriteFile("save/sav_tones_4.sta", "damaged");
  EXPECT_EQ(hotkey(KeyMapping::C_LOAD), "Can't load file !");
  // A full or write-protected card: here a file where the folder belongs.
  ASSERT_EQ(std::system("rm -rf save && echo x > save"), 0);
  EXPECT_EQ(hotkey(KeyMapping::C_SAVE), "Can't save file !");
  // Another cartridge's state in the slot is saved over only from the menu.
  ASSERT_EQ(std::system("rm -f save && mkdir save"), 0);
  ASSERT_TRUE(LoadProjectCartridge("default"));
  ASSERT_TRUE(SaveSlots::Save(4));
  ASSERT_TRUE(LoadProjectCartridge("tones"));
  EXPECT_EQ(hotkey(KeyMapping::C_SAVE), "Slot holds another game !");
  EXPECT_TRUE(SaveSlots::HoldsOtherGame(4));
}

// A power cut in the middle of a save leaves the writer's temporary file;
// the next start removes those (and only those) from the folders it writes.
TEST_F(HostMainTest, StartUpRemovesWhatInterruptedSavesLeft) {
  MakeRunFolders();
  const char* const stale[] = {"save/sav_x_1.sta.tavoro-tmp-a1B2c3", "set/x.set.tavoro-tmp-Zz0099",
                               "scr/screenshot_3.png.tavoro-tmp-qqqqqq", "x.txt.tavoro-tmp-000000"};
  for (const char* name : stale) WriteFile(name, "half a save");
  WriteFile("save/sav_x_1.sta", "the state");
  WriteFile("roms/game.a78.tavoro-tmp-a1B2c3", "not a folder the program writes");
  mkdir("txt/folder.tavoro-tmp-a1B2c3", 0755);
  HostMain::PrepareFolders();
  for (const char* name : stale) EXPECT_FALSE(FileExists(name)) << name;
  EXPECT_TRUE(FileExists("save/sav_x_1.sta"));
  EXPECT_TRUE(FileExists("roms/game.a78.tavoro-tmp-a1B2c3"));
  EXPECT_TRUE(FileExists("txt/folder.tavoro-tmp-a1B2c3"));
}

TEST_F(HostMainTest, WithoutTheDefaultCartridgeTheProgramStopsWithOne) {
  // No ./default.a78 in the fresh working directory.
  const uint32_t t0 = Platform::Ticks();
  EXPECT_EQ(ExitStatusOf([] { HostMain::GameLoop(); }), 1);
  EXPECT_EQ(Platform::QuitSdlCalls(), 1u);
  EXPECT_GE(Platform::Ticks() - t0, 1000u);  // the orderly stop's second
}

TEST_F(HostMainTest, TheKeyboardSkinsAreListedByTheFileRequester) {
  // Folded order: apple/ before Bee/ (plain byte order would put Bee/ first).
  MakeSkin("Bee");
  MakeSkin("apple");
  VirtualKeyboard::Reset();
  HostMain::Wire();
  VirtualKeyboard::LoadSkin();
  EXPECT_EQ(VirtualKeyboard::Skins(), (std::vector<std::string>{"apple/", "Bee/"}));
  EXPECT_EQ(VirtualKeyboard::CurrentSkin(), 0);
}

}  // namespace
