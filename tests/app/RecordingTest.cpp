// A game recorded in the player and replayed by the runner: the player runs
// under the virtual clock with scripted buttons, the main menu starts the
// recording and the hotkey stops it; the runner, given the state and the
// script the player wrote, ends on the same picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "ButtonInput.h"
#include "ConsoleInput.h"
#include "Frame.h"
#include "HostFixture.h"
#include "HostMain.h"
#include "HostSettings.h"
#include "KeyMapping.h"
#include "MainMenu.h"
#include "Platform.h"
#include "Recording.h"
#include "SaveSlots.h"
#include "Tavoro.h"

using namespace HostTest;

namespace {

class RecordingTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    MainMenu::Reset();
    Recording::Reset();
    HostMain::Wire();
    HostSettings::Get().speedLimiter = 0;
    ButtonInput::SetMenuAtStart(false);
  }
  void TearDown() override {
    Recording::Reset();
    HostFixture::TearDown();
  }
  // Passes of the game loop, one frame each, with `word` held.
  void Play(uint32_t word, int frames) {
    Platform::ScriptWord(word);
    for (int i = 0; i < frames; ++i) HostMain::Pass();
  }
};

std::string LastLine(const std::string& text) {
  std::istringstream lines(text);
  std::string line, last;
  while (std::getline(lines, line))
    if (!line.empty()) last = line;
  return last;
}

#ifdef TAVORO_RUNNER
// The runner's report for the arguments.
std::string RunTool(const std::string& arguments) {
  std::string out;
  FILE* pipe = popen((std::string(TAVORO_RUNNER) + " " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}
#endif

TEST_F(RecordingTest, APlayersGameReplaysInTheRunnerToTheSamePicture) {
  if (!LoadProjectCartridge("default")) GTEST_SKIP() << "roms/default.a78 is not built";
  MakeRunFolders();
  SaveSlots::SetCurrentGame("default");
  // C_RECORD on Y, where the plain table has the right difficulty switch.
  KeyMapping::Table(0)[7] = KeyMapping::C_RECORD;
  Play(0, 40);  // the game under way before the recording starts

  // Main menu, "Start recording": the menu leaves at once.
  MainMenu::SetCursor(MainMenu::kRecord);
  Platform::ScriptTap(ButtonInput::SELECT);
  Platform::ScriptHold(10);
  Platform::ScriptTap(ButtonInput::B);
  HostMain::Pass();
  ASSERT_TRUE(Recording::IsRecording());
  EXPECT_EQ(Recording::Name(), "./rec/default_1");

  // The ship flies right and down, fires, and waits.
  Play(ButtonInput::RIGHT, 30);
  Play(ButtonInput::RIGHT | ButtonInput::DOWN, 20);
  Play(ButtonInput::B, 3);
  Play(0, 25);
  const std::string picture = Frame::PictureDigest();  // the last recorded frame's
  Platform::Delay(1100);  // hotkeys run at most once a second
  Play(ButtonInput::Y, 1);  // the hotkey ends the recording before this pass's frame
  ASSERT_FALSE(Recording::IsRecording());

  ASSERT_TRUE(FileExists("rec/default_1.sta"));
  const std::string script = ReadFile("rec/default_1.txt");
  EXPECT_NE(script.find(" J1RIGHT=1"), std::string::npos) << script;
  EXPECT_NE(script.find(" J1DOWN=1"), std::string::npos) << script;
  const std::string last = LastLine(script);
  ASSERT_EQ(last.rfind("# end: frame ", 0), 0u) << script;
  EXPECT_EQ(last.substr(last.size() - 32), picture);

#ifdef TAVORO_RUNNER
  const std::string out = RunTool(std::string(TAVORO_ROMS_DIR) +
                                  "/default.a78 --load-state rec/default_1.sta --input rec/default_1.txt");
  EXPECT_NE(out.find("picture: " + picture + "\n"), std::string::npos) << out << script;
  EXPECT_NE(out.find("recording: same picture\n"), std::string::npos) << out;
#endif
}

// The next recording takes the next free number, and a machine reset ends a
// recording first, with the picture shown before it.
TEST_F(RecordingTest, AResetEndsTheRecordingAndTheNextOneTakesTheNextNumber) {
  if (!LoadProjectCartridge("default")) GTEST_SKIP() << "roms/default.a78 is not built";
  MakeRunFolders();
  SaveSlots::SetCurrentGame("default");
  ASSERT_TRUE(Recording::Start());
  // The left difficulty switch in position B: byte 1, which a script says as
  // LDIFF=0 (scripts start with both switches in A).
  HostSettings::Get().consoleInput[ConsoleInput::LeftDifficulty] = 1;
  Play(ButtonInput::LEFT, 12);
  const std::string picture = Frame::PictureDigest();
  Tavoro::Reset();
  EXPECT_FALSE(Recording::IsRecording());
  const std::string script = ReadFile("rec/default_1.txt");
  EXPECT_NE(script.find("\n1 J1LEFT=1 LDIFF=0\n"), std::string::npos) << script;
  EXPECT_EQ(LastLine(script), "# end: frame 12 picture " + picture);

  ASSERT_TRUE(Recording::Start());
  EXPECT_EQ(Recording::Name(), "./rec/default_2");
  EXPECT_TRUE(Recording::Stop());
  // No frame ran: the script ends where it starts.
  EXPECT_EQ(LastLine(ReadFile("rec/default_2.txt")).rfind("# end: frame 0 picture ", 0), 0u);
  EXPECT_FALSE(Recording::Stop());
}

}  // namespace
