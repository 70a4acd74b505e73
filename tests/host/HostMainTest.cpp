// HostMain: a pass of the game loop, the menu on the first pass, and a
// paused machine that still reads its buttons.
#include "HostMain.h"

#include "AudioOut.h"
#include "ButtonInput.h"
#include "DrawKit.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "MainMenu.h"
#include "Platform.h"
#include "Tavoro.h"

using namespace HostTest;

namespace {

class HostMainTest : public HostFixture {
 protected:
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

}  // namespace
