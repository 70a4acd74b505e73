// FrameOutput: the copy at (40, 8), frame skip, the speed limit, the
// overlay text, screenshots. The clock is virtual: 1 ms per clock read.
#include "FrameOutput.h"

#include <cstdlib>

#include <SDL.h>

#include "DrawKit.h"
#include "Font.h"
#include "Frame.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "Palette.h"
#include "Platform.h"
#include "Tavoro.h"

using namespace HostTest;

namespace {

class FrameOutputTest : public HostFixture {
 protected:
  // Fills the visible picture with a pattern offset by seed.
  void Paint(int seed) {
    PaintPicture([seed](uint32_t c, uint32_t r) { return uint8_t(c + 3 * r + seed); });
  }
};

TEST_F(FrameOutputTest, ThePictureGoesThroughThePaletteToFortyEight) {
  const Tavoro::VideoStandard& v = Tavoro::Standard();
  ASSERT_EQ(v.visibleArea.right + 1 - v.visibleArea.left, 320u);
  ASSERT_EQ(v.visibleArea.bottom + 1 - v.visibleArea.top, 223u);
  DrawKit::FillScreen(0x1234);
  Paint(0);
  HostSettings::Get().speedLimiter = 0;
  FrameOutput::PresentFrame(Frame::Last().picture);
  const uint16_t* pal = FrameOutput::Palette16();
  for (int r = 0; r < 223; ++r)
    for (int c = 0; c < 320; ++c)
      ASSERT_EQ(ScreenPixel(40 + c, 8 + r), pal[uint8_t(c + 3 * r)]) << c << "," << r;
  // The border keeps what it had.
  EXPECT_EQ(ScreenPixel(39, 8), 0x1234);
  EXPECT_EQ(ScreenPixel(360, 8), 0x1234);
  EXPECT_EQ(ScreenPixel(40, 7), 0x1234);
  EXPECT_EQ(ScreenPixel(40, 231), 0x1234);
  // The palette is the console's, mapped through the screen's format.
  const uint8_t* rgb = Palette::Table();
  EXPECT_NE(pal[0x0F], pal[0x00]);
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(pal[i], DrawKit::MapColor(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2])) << i;
}

TEST_F(FrameOutputTest, APalPictureShowsItsMiddle240RowsFromRowZero) {
  UseStandard(1);
  const Frame::Picture& picture = Frame::Last().picture;
  ASSERT_EQ(picture.height, 273u);
  PaintPicture([](uint32_t c, uint32_t r) { return uint8_t(c + 7 * r); });
  DrawKit::FillScreen(0x1234);
  HostSettings::Get().speedLimiter = 0;
  FrameOutput::PresentFrame(picture);
  // Rows 16 to 255 of 273: (273 - 240) / 2 above, 17 below.
  const uint16_t* pal = FrameOutput::Palette16();
  for (int y = 0; y < 240; ++y)
    for (int c = 0; c < 320; ++c)
      ASSERT_EQ(ScreenPixel(40 + c, y), pal[uint8_t(c + 7 * (16 + y))]) << c << "," << y;
  EXPECT_EQ(ScreenPixel(39, 0), 0x1234);
  EXPECT_EQ(ScreenPixel(360, 239), 0x1234);
  const FrameOutput::Placement place = FrameOutput::Place(picture);
  EXPECT_EQ(place.y, 0);
  EXPECT_EQ(place.shown.height, 240u);
  EXPECT_EQ(place.shown.pixels, picture.pixels + 16 * 320);
  // NTSC's 223 rows keep their place.
  UseStandard(0);
  EXPECT_EQ(FrameOutput::Place(Frame::Last().picture).y, 8);
  EXPECT_EQ(FrameOutput::Place(Frame::Last().picture).shown.height, 223u);
}

TEST_F(FrameOutputTest, TheConsolesRateIsTheCartridgesFrameRate) {
  // The setting 60 paces NTSC games at 60 and PAL games at 50 frames per
  // second; any other setting is taken as it is.
  const struct {
    uint8_t tvStandard;
    int setting, paced;
  } cases[] = {{0, 60, 60}, {1, 60, 50}, {1, 40, 40}, {0, 50, 50}, {1, 0, 0}};
  for (const auto& c : cases) {
    UseStandard(c.tvStandard);
    HostSettings::Get().speedLimiter = c.setting;
    EXPECT_EQ(FrameOutput::PacedRate(), c.paced) << int(c.tvStandard) << " " << c.setting;
  }
  // A PAL second: 50 frames take 1000 ms, and the overlay shows 50.
  UseStandard(1);
  HostSettings::Record& s = HostSettings::Get();
  s.speedLimiter = 60;
  s.viewFps = 1;
  Platform::Delay(100);
  FrameOutput::PresentFrame(Frame::Last().picture);
  const uint32_t start = Platform::Ticks();
  for (int i = 0; i < 50; ++i) FrameOutput::PresentFrame(Frame::Last().picture);
  const uint32_t elapsed = Platform::Ticks() - start;
  EXPECT_GE(elapsed, 999u);
  EXPECT_LE(elapsed, 1002u);
  for (int i = 0; i < 60; ++i) FrameOutput::PresentFrame(Frame::Last().picture);
  EXPECT_GE(s.frameRate, 49);
  EXPECT_LE(s.frameRate, 51);
}

TEST_F(FrameOutputTest, WithSkipTwoOneFrameInThreeIsPresented) {
  HostSettings::Get().speedLimiter = 0;
  HostSettings::Get().skipMaxFrame = 2;
  std::vector<int> presented;
  for (int frame = 1; frame <= 9; ++frame) {
    Paint(2 * frame);  // even indices: each a colour of its own
    FrameOutput::PresentFrame(Frame::Last().picture);
    if (ScreenPixel(40, 8) == FrameOutput::Palette16()[uint8_t(2 * frame)]) presented.push_back(frame);
  }
  EXPECT_EQ(presented, (std::vector<int>{1, 4, 7}));
}

TEST_F(FrameOutputTest, TheSpeedLimitPacesToTheSecondWithoutCatchingUp) {
  HostSettings::Get().speedLimiter = 60;
  Platform::Delay(100);
  FrameOutput::PresentFrame(Frame::Last().picture);  // late first frame: the deadline moves to now
  const uint32_t start = Platform::Ticks();
  for (int i = 0; i < 60; ++i) FrameOutput::PresentFrame(Frame::Last().picture);
  const uint32_t elapsed = Platform::Ticks() - start;
  // 60 frames at 60 per second: one second, not 60 x 16 ms.
  EXPECT_GE(elapsed, 999u);
  EXPECT_LE(elapsed, 1002u);

  // After a long stop (the menu) the next frames are not run fast.
  Platform::Delay(5000);
  FrameOutput::PresentFrame(Frame::Last().picture);
  const uint32_t resumed = Platform::Ticks();
  FrameOutput::PresentFrame(Frame::Last().picture);
  EXPECT_GE(Platform::Ticks() - resumed, 16u);

  HostSettings::Get().speedLimiter = 0;
  const uint32_t free = Platform::Ticks();
  for (int i = 0; i < 60; ++i) FrameOutput::PresentFrame(Frame::Last().picture);
  EXPECT_LE(Platform::Ticks() - free, 61u);  // one clock read a frame
}

TEST_F(FrameOutputTest, TheSpeedLimitSleepsThroughTheWait) {
  // The paced second is spent asleep but for a clock read or two a frame
  // (each read takes 1 ms of the virtual clock), and keeps its length.
  uint32_t slept = 0;
  Platform::SetDelayHook([&slept](uint32_t ms) { slept += ms; });
  HostSettings::Get().speedLimiter = 60;
  Platform::Delay(100);
  FrameOutput::PresentFrame(Frame::Last().picture);
  slept = 0;
  const uint32_t start = Platform::Ticks();
  for (int i = 0; i < 60; ++i) FrameOutput::PresentFrame(Frame::Last().picture);
  const uint32_t elapsed = Platform::Ticks() - start;
  Platform::SetDelayHook(nullptr);
  EXPECT_GE(elapsed, 999u);
  EXPECT_LE(elapsed, 1002u);
  EXPECT_GE(slept, 1000u - 3 * 60);
}

TEST_F(FrameOutputTest, OverlayIsClockAndRateFormattedThreeAndThree) {
  HostSettings::Record& s = HostSettings::Get();
  s.speedLimiter = 0;
  s.viewFps = 1;
  s.appliedClock = 336;
  Platform::Delay(10);
  FrameOutput::PresentFrame(Frame::Last().picture);  // first measurement: rate 1
  s.frameRate = 5;
  // Keep the measurement from running again: present within the second.
  const char* want = "336   1";
  for (int cell = 0; cell < 7; ++cell)
    for (int r = 0; r < Font::kHeight; ++r)
      for (int c = 0; c < Font::kWidth; ++c) {
        bool set = Font::Row(uint8_t(want[cell]), r) & (0x20 >> c);
        ASSERT_EQ(ScreenPixel(cell * 6 + c, r), set ? 0xFFFF : 0) << "cell " << cell;
      }
  char text[16];
  std::snprintf(text, sizeof text, "%03d %3d", 336, 60);
  EXPECT_STREQ(text, "336  60");
}

TEST_F(FrameOutputTest, ScreenshotsComeTenFramesLaterAndRotateThroughTen) {
  MakeRunFolders();
  HostSettings::Get().speedLimiter = 0;
  FrameOutput::RequestScreenshot(FrameOutput::kScreenshotDelay);
  for (int i = 0; i < 9; ++i) FrameOutput::PresentFrame(Frame::Last().picture);
  EXPECT_FALSE(FileExists("scr/screenshot_0.png"));
  FrameOutput::PresentFrame(Frame::Last().picture);
  EXPECT_TRUE(FileExists("scr/screenshot_0.png"));
  EXPECT_EQ(HostSettings::Get().screenshotNumber, 1);
  for (int i = 1; i < 11; ++i) FrameOutput::SaveScreenshot();
  for (int n = 0; n < 10; ++n) EXPECT_TRUE(FileExists("scr/screenshot_" + std::to_string(n) + ".png"));
  EXPECT_FALSE(FileExists("scr/screenshot_10.png"));
  EXPECT_EQ(HostSettings::Get().screenshotNumber, 1);  // the eleventh overwrote 0
  EXPECT_TRUE(FrameOutput::SaveScreenshot());
  ASSERT_EQ(std::system("rm -rf scr"), 0);
  EXPECT_FALSE(FrameOutput::SaveScreenshot());  // said so, and the number moves on
  EXPECT_EQ(HostSettings::Get().screenshotNumber, 3);
}

}  // namespace
