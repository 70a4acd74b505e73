// Rewind: the ring of the last ten seconds, stepped back through.
#include "Rewind.h"

#include "HostFixture.h"
#include "HostSettings.h"
#include "MemoryMap.h"
#include "SaveState.h"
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
  // About a hundred states of 16.5 KB: one every 6 frames at 60, every 5
  // at 50, so that the ring spans ten seconds at least.
  const uint32_t capacity = Rewind::kRingBytes / Tavoro::StateSize();
  ASSERT_GE(capacity, 60u);
  ASSERT_LE(capacity, 120u);
  EXPECT_EQ(Rewind::Capacity(), capacity);
  EXPECT_EQ(Rewind::Interval(60), 6u);
  EXPECT_EQ(Rewind::Interval(50), 5u);
  EXPECT_GE(capacity * Rewind::Interval(60), 600u);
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

  // Twelve seconds: the oldest fall out, ten seconds and a little more stay.
  Rewind::Clear();
  EXPECT_FALSE(Rewind::StepBack());
  played_ = 0;
  Play(720);
  EXPECT_EQ(Rewind::Kept(), capacity);
  int steps = 0;
  uint8_t oldest = 0;
  while (Rewind::StepBack()) {
    ++steps;
    oldest = MemoryMap::Ram()[kMarker];
  }
  EXPECT_EQ(steps, int(capacity));
  EXPECT_EQ(oldest, uint8_t(720 - 6 * (capacity - 1)));  // the oldest kept, every sixth
  EXPECT_LE(720 - 6 * (capacity - 1), 120u);             // at least ten seconds back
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
