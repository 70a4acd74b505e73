// AudioOut: levels, the resampling to the device rate, the shared ring, and
// the callback. Device time is simulated: frames arrive at 60 per second and
// the callback pulls a device buffer whenever the device has played one.
#include "AudioOut.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "HostSettings.h"
#include "HwControl.h"
#include "Cartridge.h"
#include "Frame.h"
#include "MemoryMap.h"
#include "Pokey.h"
#include "Tavoro.h"
#include "Tia.h"

using namespace HostTest;

namespace {

class AudioOutTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    for (int i = 0; i < 25; ++i) HwControl::VolumeUp();  // 100: SDL mixes unscaled
  }
};

std::vector<int16_t> Pull(int samples) {
  std::vector<int16_t> out(samples);
  AudioOut::Callback(nullptr, reinterpret_cast<uint8_t*>(out.data()), samples * 2);
  return out;
}

TEST_F(AudioOutTest, LevelsBecomeSamplesAndSumsAboveTwoFiftyFiveAreHeld) {
  EXPECT_EQ(AudioOut::LevelToSample(120), 30720);
  EXPECT_EQ(AudioOut::LevelToSample(0), 0);
  EXPECT_EQ(AudioOut::LevelToSample(127), 32512);
  const struct {
    uint8_t tia, pokey, level;
  } mixes[] = {{0, 8, 4}, {120, 128, 124}, {120, 135, 127}, {120, 136, 127}, {120, 248, 127}};
  for (const auto& m : mixes) {
    uint8_t level = Frame::MixLevels(m.tia, m.pokey);
    EXPECT_EQ(level, m.level) << int(m.tia) << "+" << int(m.pokey);
    EXPECT_GE(AudioOut::LevelToSample(level), 0);  // never turns negative
  }
}

TEST_F(AudioOutTest, EachFrameBecomesItsShareOfDeviceSamples) {
  // 524 samples at 31440 per second: 735 at 44100, 800 at 48000, and
  // 367.5 at 22050, where the half sample is carried to the next frame
  // (368, 367, 368: 1103 in three frames, the first output at phase 0).
  const struct {
    int rate;
    uint32_t frames, total;
  } cases[] = {{44100, 4, 4 * 735}, {48000, 3, 3 * 800}, {22050, 2, 735}, {22050, 3, 1103}};
  std::vector<uint8_t> tia(524, 60);
  for (const auto& c : cases) {
    AudioOut::OpenRing(c.rate, 2048, 31440);
    for (uint32_t f = 0; f < c.frames; ++f) AudioOut::QueueSamples(tia.data(), 524);
    EXPECT_EQ(AudioOut::Buffered(), c.total) << c.rate;
  }
}

TEST_F(AudioOutTest, EveryDeviceSampleHoldsTheSourceSampleItFallsIn) {
  // Output sample k plays source sample k * 31440 / rate, counted over the
  // frames: device rates above the source's (samples held) and below it
  // (samples skipped, one or several at a step).
  for (const int rate : {44100, 96000, 22050, 8000}) {
    AudioOut::OpenRing(rate, 4096, 31440);
    std::vector<uint8_t> frame(524);
    const uint32_t frames = 5;
    for (uint32_t f = 0; f < frames; ++f) {
      for (uint32_t i = 0; i < 524; ++i) frame[i] = uint8_t((f * 524 + i) % 127);
      AudioOut::QueueSamples(frame.data(), 524);
    }
    const uint32_t n = AudioOut::Buffered();
    ASSERT_EQ(n, (uint64_t(frames) * 524 * rate + 31439) / 31440) << rate;
    const std::vector<int16_t> played = Pull(int(n));
    for (uint32_t k = 0; k < n; ++k)
      ASSERT_EQ(played[k], AudioOut::LevelToSample(uint8_t((uint64_t(k) * 31440 / rate) % 127)))
          << rate << " at " << k;
  }
}

TEST_F(AudioOutTest, AMinuteAtSixtyFramesNeitherDropsNorRepeats) {
  // The source counts up, so every output value names the source sample it
  // came from; held samples repeat by design (44100 / 31440), so the played
  // stream must equal the expected hold pattern exactly.
  AudioOut::OpenRing(44100, 1024, 31440);
  std::vector<uint8_t> frame(524);
  std::vector<int16_t> expected, played;
  const int frames = 60 * 60;
  uint64_t sourceIndex = 0, deviceClock = 0;  // in 1/(60*44100) s
  for (int f = 0; f < frames; ++f) {
    for (int i = 0; i < 524; ++i) frame[i] = uint8_t((sourceIndex + i) % 127);
    AudioOut::QueueSamples(frame.data(), 524);
    sourceIndex += 524;
    // The device plays 1024 samples every 1024/44100 s.
    const uint64_t now = uint64_t(f + 1) * 44100;
    while (deviceClock + 1024 * 60 <= now) {
      auto out = Pull(1024);
      played.insert(played.end(), out.begin(), out.end());
      deviceClock += 1024 * 60;
    }
  }
  for (uint64_t k = 0; k < uint64_t(frames) * 735; ++k)
    expected.push_back(AudioOut::LevelToSample(uint8_t((k * 31440 / 44100) % 127)));
  const AudioOut::Stats stats = AudioOut::Statistics();
  EXPECT_EQ(stats.dropped, 0u);
  EXPECT_EQ(stats.written, uint64_t(frames) * 735);
  // Leading silence while the ring first fills; then the stream, unbroken.
  size_t start = 0;
  while (start < played.size() && played[start] == 0 && start < stats.silenced) ++start;
  EXPECT_EQ(start, stats.silenced);
  ASSERT_LE(played.size() - start, expected.size());
  for (size_t k = start; k < played.size(); ++k)
    ASSERT_EQ(played[k], expected[k - start]) << "at device sample " << k;
  EXPECT_EQ(stats.played + AudioOut::Buffered(), stats.written);
}

TEST_F(AudioOutTest, AWriterTooFarAheadDropsTheOldestAndAnEmptyRingIsSilence) {
  AudioOut::OpenRing(44100, 1024, 31440);
  std::vector<uint8_t> frame(524, 1);
  for (int f = 0; f < 10; ++f) {
    std::fill(frame.begin(), frame.end(), uint8_t(f + 1));
    AudioOut::QueueSamples(frame.data(), 524);
  }
  const uint32_t capacity = 1024 * AudioOut::kRingBuffers;
  EXPECT_EQ(AudioOut::Buffered(), capacity);
  EXPECT_EQ(AudioOut::Statistics().dropped, 10u * 735 - capacity);
  // What is left is the newest: the ring ends with frame 10.
  std::vector<int16_t> out;
  for (uint32_t k = 0; k < capacity; k += 1024) {  // the device pulls its buffer size
    auto part = Pull(1024);
    out.insert(out.end(), part.begin(), part.end());
  }
  EXPECT_EQ(out.back(), AudioOut::LevelToSample(10));
  EXPECT_EQ(out.front(), AudioOut::LevelToSample(uint8_t(10 - (capacity - 1) / 735)));
  auto silence = Pull(512);
  for (int16_t v : silence) ASSERT_EQ(v, 0);
  EXPECT_EQ(AudioOut::Statistics().silenced, 512u);
}

TEST_F(AudioOutTest, SoundOffPlaysZerosWhileTheRingFillsAndVolumeScales) {
  std::vector<uint8_t> frame(524, 100);
  HostSettings::Get().sndEnable = 0;
  AudioOut::QueueSamples(frame.data(), 524);
  for (int16_t v : Pull(256)) ASSERT_EQ(v, 0);
  EXPECT_EQ(AudioOut::Buffered(), 735u);

  HostSettings::Get().sndEnable = 1;
  EXPECT_EQ(Pull(4)[0], AudioOut::LevelToSample(100));
  for (int i = 0; i < 25; ++i) HwControl::VolumeDown();  // 50: mixing volume 64
  EXPECT_EQ(Pull(4)[0], AudioOut::LevelToSample(100) / 2);
  for (int i = 0; i < 50; ++i) HwControl::VolumeDown();  // 0: silent
  EXPECT_EQ(Pull(4)[0], 0);
}

TEST_F(AudioOutTest, APokeyAtEitherPlaceIsMixedWithTheTia) {
  // tones450: a POKEY tone through the chip at 0x0450, levels 8 and 40.
  if (!LoadProjectCartridge("tones450")) GTEST_SKIP() << "roms/tones450.a78 is not built";
  ASSERT_TRUE(Cartridge::Info().hasPokey450);
  uint8_t input[ConsoleInput::Count] = {};
  for (int f = 0; f < 30; ++f) Tavoro::ExecuteFrame(input);  // past the program's set-up
  AudioOut::OpenRing(44100, 1024, 31440);
  AudioOut::QueueFrame(Frame::Run(input).sound);
  std::vector<int16_t> out = Pull(735);
  const uint8_t* tia = Tia::Buffer();
  const uint8_t* pokey = Pokey::Buffer();
  bool heard = false;
  for (uint32_t k = 0; k < 735; ++k) {
    uint32_t i = k * 31440 / 44100;
    ASSERT_EQ(out[k], AudioOut::LevelToSample(Frame::MixLevels(tia[i], pokey[i]))) << k;
    heard |= pokey[i] == 40;
  }
  EXPECT_TRUE(heard);
}

#ifdef TAVORO_RUNNER
TEST_F(AudioOutTest, TheRunnersSoundIsWhatThePlayerPlays) {
  // tones: both chips sound at once, so every sample shows the mixing rule.
  if (!LoadProjectCartridge("tones")) GTEST_SKIP() << "roms/tones.a78 is not built";
  ASSERT_TRUE(Cartridge::Info().hasPokey);
  constexpr uint32_t kFrames = 20;
  // A device at the console's own rate takes the levels one to one.
  AudioOut::OpenRing(31440, 1024, 31440);
  uint8_t input[ConsoleInput::Count] = {};
  std::vector<int16_t> played;
  for (uint32_t f = 0; f < kFrames; ++f) {
    AudioOut::QueueFrame(Frame::Run(input).sound);
    std::vector<int16_t> out = Pull(524);
    played.insert(played.end(), out.begin(), out.end());
  }
  const std::string command = std::string(TAVORO_RUNNER) + " " + TAVORO_ROMS_DIR +
                              "/tones.a78 --frames 20 --wav runner.wav > runner.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string wav = ReadFile("runner.wav");
  ASSERT_EQ(wav.size(), 44u + kFrames * 524);
  bool bothChips = false;
  for (uint32_t k = 0; k < kFrames * 524; ++k) {
    const uint8_t level = uint8_t(wav[44 + k]);
    ASSERT_EQ(played[k], AudioOut::LevelToSample(level)) << "sample " << k;
    bothChips |= level > 24;  // above what either chip reaches alone, halved
  }
  EXPECT_TRUE(bothChips);
}
#endif

TEST_F(AudioOutTest, ATiaToneReachesTheDeviceAtTheConsolesPitch) {
  // AUDC 4 toggles the output at every channel step, one step every
  // AUDF + 1 samples: a square wave of rate / (2 (AUDF + 1)) Hz, where the
  // console's rate is 60 x 524 = 31440 samples per second in NTSC and
  // 50 x 626 = 31300 in PAL. Each frame's samples arrive as the frame
  // interface hands them over, with their rate, and become 44100 / fps
  // device samples: 735 or 882.
  const struct {
    uint32_t samples, fps;
  } standards[] = {{524, 60}, {626, 50}};
  AudioOut::OpenRing(44100, 1024, 31440);
  for (const auto& c : standards) {
    const uint32_t rate = c.samples * c.fps;
    Tia::Reset();
    Tia::SetRegister(MemoryMap::AUDC0, 4);
    Tia::SetRegister(MemoryMap::AUDF0, 10);
    Tia::SetRegister(MemoryMap::AUDV0, 15);
    while (AudioOut::Buffered()) Pull(1024);  // whatever the last standard left
    const uint64_t before = AudioOut::Statistics().written;
    std::vector<int16_t> stream;
    for (uint32_t f = 0; f < 2 * c.fps; ++f) {
      Tia::Process(c.samples, c.samples);
      AudioOut::QueueFrame({Tia::Buffer(), c.samples, rate});
      auto out = Pull(int(44100 / c.fps));
      stream.insert(stream.end(), out.begin(), out.end());
    }
    EXPECT_EQ(AudioOut::Statistics().written - before, 2u * 44100) << c.fps;
    int rising = 0;
    size_t first = 0, last = 0;
    for (size_t k = 1; k < stream.size(); ++k)
      if (stream[k - 1] == 0 && stream[k] > 0) {
        if (!rising) first = k;
        last = k;
        ++rising;
      }
    ASSERT_GT(rising, 100) << c.fps;
    const double measured = (rising - 1) * 44100.0 / double(last - first);
    const double console = rate / (2.0 * 11);
    EXPECT_NEAR(measured, console, console * 0.01) << c.fps;
  }
}

}  // namespace
