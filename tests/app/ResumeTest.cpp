// Resume: the program's end keeps the running game in its own slot, and the
// next start goes on with that game from there.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ButtonInput.h"
#include "Cartridge.h"
#include "FileRequester.h"
#include "HostFixture.h"
#include "HostMain.h"
#include "HostSettings.h"
#include "MainMenu.h"
#include "MemoryMap.h"
#include "../ui/MenuScreen.h"
#include "Platform.h"
#include "ProgramSettings.h"
#include "SaveSlots.h"
#include "Shutdown.h"
#include "Tavoro.h"
#include "TestCartridge.h"

using namespace HostTest;

namespace {

constexpr uint16_t kMarker = 0x2100;  // console RAM, untouched by a reset

class ResumeTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    FileRequester::Reset();
    MainMenu::Reset();
    HostMain::Wire();
    MakeRunFolders();
    mkdir("roms/mine", 0755);
    WriteGame("default.a78", "Default");
    WriteGame("roms/mine/Given.a78", "Given");
  }
  // Ends the program as "Exit" does (the stop hook runs once a process).
  static void Exit() {
    HostMain::Wire();
    ASSERT_EQ(ExitStatusOf([] { Shutdown::Stop(0); }), 0);
  }
  // What a new process has: nothing loaded, the program's file read again.
  static void NextStart() {
    Cartridge::Release();
    MemoryMap::Ram()[kMarker] = 0;
    HostSettings::Get().consoleInput[ConsoleInput::LeftDifficulty] = 0;
    SaveSlots::SetCurrentGame("");
    FileRequester::Reset();
    ProgramSettings::Reset();
    ButtonInput::SetMenuAtStart(true);
    HostMain::Wire();
    ProgramSettings::Load();
  }
};

TEST_F(ResumeTest, TheNextStartGoesOnWithTheGameWhereItWasLeft) {
  ASSERT_TRUE(HostMain::LoadFirstGame(""));  // the first start: the default game
  ASSERT_EQ(FileRequester::LoadPath(FileRequester::kGames, "roms/mine/Given.a78"), 1);
  WriteFile("save/sav_Given_2.sta", "a slot of the player's");
  Tavoro::ExecuteFrame(HostSettings::Get().consoleInput);
  MemoryMap::Ram()[kMarker] = 0xA5;
  HostSettings::Get().consoleInput[ConsoleInput::LeftDifficulty] = 1;
  Tavoro::ExecuteFrame(HostSettings::Get().consoleInput);
  Exit();
  EXPECT_TRUE(FileExists("save/sav_Given_auto.sta"));
  EXPECT_TRUE(FileExists("save/sav_Given_auto.png"));
  EXPECT_EQ(ReadFile("save/sav_Given_2.sta"), "a slot of the player's");  // slots untouched
  EXPECT_FALSE(FileExists("save/sav_Given_0.sta"));

  NextStart();
  ASSERT_TRUE(HostMain::LoadFirstGame(""));
  EXPECT_EQ(Cartridge::Info().title, "Given");
  EXPECT_STREQ(HostSettings::Get().gameName, "Given");
  EXPECT_EQ(FileRequester::StartDirectory(FileRequester::kGames), "./roms/mine/");
  EXPECT_EQ(MemoryMap::Ram()[kMarker], 0xA5);
  EXPECT_EQ(HostSettings::Get().consoleInput[ConsoleInput::LeftDifficulty], 1);
  // Straight back into the game: the first pass opens no menu.
  ButtonInput::Step();
  EXPECT_TRUE(Platform::ScriptDone());
  EXPECT_EQ(MainMenu::Cursor(), MainMenu::kLoadRom);

  // A game named on the command line starts afresh.
  NextStart();
  ASSERT_TRUE(HostMain::LoadFirstGame("./roms/mine/Given.a78"));
  EXPECT_EQ(MemoryMap::Ram()[kMarker], 0);
}

TEST_F(ResumeTest, AStateThatDoesNotLoadLeavesTheGameAtItsStartAndSaysSo) {
  ASSERT_TRUE(HostMain::LoadFirstGame(""));
  Exit();
  ASSERT_TRUE(FileExists("save/sav_default_auto.sta"));
  WriteFile("save/sav_default_auto.sta", "not a state");
  NextStart();
  ASSERT_TRUE(HostMain::LoadFirstGame(""));
  EXPECT_EQ(Cartridge::Info().title, "Default");
  MenuScreen::Messages messages(MainMenu::kMessageX, MainMenu::kMessageY, 19);
  MenuScreen::ScriptWords({}, ButtonInput::Y);
  MainMenu::Run();  // the first pass's menu
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Can't resume game !"});
}

TEST_F(ResumeTest, WithResumeOffNothingIsKeptAndTheGameStartsAfresh) {
  ASSERT_TRUE(HostMain::LoadFirstGame(""));
  ASSERT_EQ(FileRequester::LoadPath(FileRequester::kGames, "roms/mine/Given.a78"), 1);
  Exit();  // resuming on: kept
  ProgramSettings::SetResume(false);
  MemoryMap::Ram()[kMarker] = 0x77;
  Exit();
  EXPECT_EQ(ReadFile("tavoro.cfg"), "volume=50\nresume=0\nlast_game=./roms/mine/Given.a78\n");
  NextStart();
  ASSERT_TRUE(HostMain::LoadFirstGame(""));
  EXPECT_EQ(Cartridge::Info().title, "Default");
  EXPECT_EQ(MemoryMap::Ram()[kMarker], 0);
}

}  // namespace
