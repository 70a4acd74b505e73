// The command line: what it asks for, how a game's path is taken from the
// folder the program was started in, and the first game loaded from it.
#include "CommandLine.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Cartridge.h"
#include "FileRequester.h"
#include "HostFixture.h"
#include "HostMain.h"
#include "HostSettings.h"
#include "TestCartridge.h"

using namespace HostTest;

namespace {

// Parse takes a count and an array like main's, so the program's name goes in front: an empty case
// still gives a count of 1, and a case's first word is argument 1. The list is taken by value,
// which leaves the caller's case unchanged.
CommandLine::Options ParseWords(std::vector<const char*> words) {
  words.insert(words.begin(), "tavoro");
  return CommandLine::Parse(int(words.size()), words.data());
}

TEST(CommandLineTest, ArgumentsAskForAGameTheUsageOrAreWrong) {
  using R = CommandLine::Request;
  // The game is checked even when the request is not Play: a path read before "-h" or before a
  // second path stays in the options, so "a.a78", "b.a78" is Wrong with game "a.a78".
  const struct {
    std::vector<const char*> words;
    R request;
    const char* game;
  } cases[] = {
      {{}, R::Play, ""},
      {{"roms/x.a78"}, R::Play, "roms/x.a78"},
      {{"--help"}, R::Help, ""},
      {{"roms/x.a78", "-h"}, R::Help, "roms/x.a78"},  // the usage wins over the rest
      {{"--", "-odd-name.a78"}, R::Play, "-odd-name.a78"},
      {{"-"}, R::Play, "-"},
      {{"--frames"}, R::Wrong, ""},
      {{"a.a78", "b.a78"}, R::Wrong, "a.a78"},
      {{""}, R::Wrong, ""},
  };
  for (const auto& c : cases) {
    const CommandLine::Options o = ParseWords(c.words);
    EXPECT_EQ(o.request, c.request) << (c.words.empty() ? "(none)" : c.words[0]);
    EXPECT_EQ(o.game, c.game);
    // An error text goes with Wrong and with nothing else; Play and Help must leave it empty.
    EXPECT_EQ(o.error.empty(), c.request != R::Wrong);
  }
  EXPECT_NE(std::string(CommandLine::Usage()).find("usage: tavoro [GAME]"), std::string::npos);
}

TEST(CommandLineTest, AGamesPathIsTakenFromTheStartingFolderAndShownInsideTheProgramsOwn) {
  EXPECT_EQ(CommandLine::Absolute("roms/x.a78", "/home/p"), "/home/p/roms/x.a78");
  // A leading "./" is dropped and a folder's closing slash is not doubled.
  EXPECT_EQ(CommandLine::Absolute("./x.a78", "/home/p/"), "/home/p/x.a78");
  EXPECT_EQ(CommandLine::Absolute("/abs/x.a78", "/home/p"), "/abs/x.a78");
  EXPECT_EQ(CommandLine::InsideFolder("/opt/tavoro/roms/x.a78", "/opt/tavoro"), "./roms/x.a78");
  // A folder whose name only begins like the program's is another folder.
  EXPECT_EQ(CommandLine::InsideFolder("/opt/tavoro2/x.a78", "/opt/tavoro"), "/opt/tavoro2/x.a78");
  // With the root as the program's folder the path stays absolute and does not become "./x.a78".
  EXPECT_EQ(CommandLine::InsideFolder("/x.a78", "/"), "/x.a78");
}

TEST(CommandLineTest, TheProgramsFolderIsTheFolderOfTheRunningProgram) {
  // The test program runs from its build folder, wherever the test starts.
  const std::string folder = CommandLine::ProgramFolder(nullptr);
  // Stops here on an empty folder, since the path below would then be looked up in the root.
  ASSERT_FALSE(folder.empty());
  struct stat st;
  EXPECT_EQ(stat((folder + "/app_tests").c_str(), &st), 0) << folder;
}

class FirstGameTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // The requester's start folder outlives a test, so each one begins from a reset.
    FileRequester::Reset();
  }
};

TEST_F(FirstGameTest, TheGameOfTheCommandLineLoadsAsAPickWithItsFilesAndFolder) {
  MakeRunFolders();
  mkdir("roms/mine", 0755);
  // The default game is there under another title, so "Given" below proves that the fallback was
  // not taken.
  WriteGame("default.a78", "Default");
  WriteGame("roms/mine/Given.a78", "Given");
  // Written before the load, which has to pick it up by the game's file name for viewFps to become
  // 1.
  WriteFile("set/Given.set", "atari_view_fps=1\n");
  ASSERT_TRUE(HostMain::LoadFirstGame("./roms/mine/Given.a78"));
  EXPECT_EQ(Cartridge::Info().title, "Given");
  EXPECT_STREQ(HostSettings::Get().gameName, "Given");
  EXPECT_EQ(HostSettings::Get().viewFps, 1);
  EXPECT_EQ(FileRequester::StartDirectory(FileRequester::kGames), "./roms/mine/");
}

TEST_F(FirstGameTest, AGameThatDoesNotLoadSaysSoAndTheDefaultGamePlays) {
  MakeRunFolders();
  WriteGame("default.a78", "Default");
  WriteFile("roms/broken.a78", "not a cartridge");
  testing::internal::CaptureStderr();
  // The result is kept and asserted only after the capture has ended: a failing ASSERT leaves the
  // test at once and would leave stderr captured.
  const bool loaded = HostMain::LoadFirstGame("./roms/broken.a78");
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Cartridge::Info().title, "Default");
  // The name comes from the file, the title above from the cartridge's header, hence the different
  // capitals.
  EXPECT_STREQ(HostSettings::Get().gameName, "default");
  EXPECT_NE(said.find("Can't load file ./roms/broken.a78"), std::string::npos) << said;
  // Neither the game nor the default: nothing to play.
  std::remove("default.a78");
  EXPECT_FALSE(HostMain::LoadFirstGame("./roms/missing.a78"));
}

}  // namespace
