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

TEST_F(HostMainTest, HotkeysSaveAndLoadTheCurrentSlot) {
  if (!LoadProjectCartridge("tones")) GTEST_SKIP() << "roms/tones.a78 is not built";
  MakeRunFolders();
  SaveSlots::SetCurrentGame("tones");
  SaveSlots::SetCurrentSlot(4);
  ButtonInput::ApplyKey(KeyMapping::C_SAVE, true);
  EXPECT_TRUE(FileExists("save/sav_tones_4.sta"));
  Platform::Delay(1100);  // hotkeys repeat at most once a second
  ButtonInput::ApplyKey(KeyMapping::C_LOAD, true);
  EXPECT_TRUE(HostSettings::Get().slots[4].used);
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
