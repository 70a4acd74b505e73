// Rewind: the ring of the last ten seconds, stepped back through.
#include "Rewind.h"

#include "HostFixture.h"
#include "HostSettings.h"
#include "MemoryMap.h"
#include "Tavoro.h"

using namespace HostTest;

namespace {

constexpr uint16_t kMarker = 0x2100;  // console RAM the test writes each frame

class RewindTest : public HostFixture {
 protected:
  // Plays frames, the marker counting them (low byte) before each is kept.
  void Play(int frames, uint32_t rate = 60) {
    for (int i = 0; i < frames; ++i) {
      Tavoro::ExecuteFrame(HostSettings::Get().consoleInput);
      MemoryMap::Ram()[kMarker] = uint8_t(++played_);
      Rewind::Record(rate);
    }
  }
  int played_ = 0;
};

TEST_F(RewindTest, StepsBackAStateEveryIntervalThroughTheLastTenSeconds) {
  if (!LoadProjectCartridge("tones")) GTEST_SKIP() << "roms/tones.a78 is not built";
  Rewind::Prepare();
  // 100 states of 16445 bytes: one every 6 frames at 60, every 5 at 50.
  EXPECT_EQ(Rewind::Capacity(), 100u);
  EXPECT_EQ(Rewind::Interval(60), 6u);
  EXPECT_EQ(Rewind::Interval(50), 5u);
  Play(30);
  EXPECT_EQ(Rewind::Kept(), 5u);
  ASSERT_TRUE(Rewind::StepBack());
  EXPECT_EQ(MemoryMap::Ram()[kMarker], 30);
  ASSERT_TRUE(Rewind::StepBack());
  EXPECT_EQ(MemoryMap::Ram()[kMarker], 24);
  // Played on from there, the ring goes on from there too.
  played_ = 24;
  Play(6);
  ASSERT_TRUE(Rewind::StepBack());
  EXPECT_EQ(MemoryMap::Ram()[kMarker], 30);

  // Twelve seconds: the oldest two fall out, ten seconds stay.
  Rewind::Clear();
  EXPECT_FALSE(Rewind::StepBack());
  played_ = 0;
  Play(720);
  EXPECT_EQ(Rewind::Kept(), 100u);
  int steps = 0;
  uint8_t oldest = 0;
  while (Rewind::StepBack()) {
    ++steps;
    oldest = MemoryMap::Ram()[kMarker];
  }
  EXPECT_EQ(steps, 100);
  EXPECT_EQ(oldest, uint8_t(126));  // frame 126 of 720: ten seconds before the last
}

TEST_F(RewindTest, AStateKeepsTheDifficultySwitchesAndAnotherGamesStatesAreNotTaken) {
  if (!LoadProjectCartridge("tones")) GTEST_SKIP() << "roms/tones.a78 is not built";
  Rewind::Prepare();
  uint8_t* input = HostSettings::Get().consoleInput;
  input[ConsoleInput::RightDifficulty] = 1;
  Play(6);
  input[ConsoleInput::RightDifficulty] = 0;
  ASSERT_TRUE(Rewind::StepBack());
  EXPECT_EQ(input[ConsoleInput::RightDifficulty], 1);
  Play(6);
  ASSERT_TRUE(LoadProjectCartridge("ports"));  // no Clear: the digest refuses them
  EXPECT_FALSE(Rewind::StepBack());
}

}  // namespace
