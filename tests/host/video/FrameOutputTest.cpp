// FrameOutput: the copy at (40, 8), frame skip, the speed limit, the
// overlay text, screenshots. The clock is virtual: 1 ms per clock read.
#include "FrameOutput.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "ButtonInput.h"
#include "DrawKit.h"
#include "Font.h"
#include "Frame.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "KeyMapping.h"
#include "Palette.h"
#include "Platform.h"
#include "Tavoro.h"
#include "VirtualKeyboard.h"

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

TEST_F(FrameOutputTest, WhatWasDrawnOverTheBorderIsClearedOnBothPagesOnceItIsNot) {
  HostSettings::Record& s = HostSettings::Get();
  s.speedLimiter = 0;
  Paint(0);
  const uint16_t* pal = FrameOutput::Palette16();
  auto present = [] { FrameOutput::PresentFrame(Frame::Last().picture); };
  // The keyboard at (240, 25) reaches 30 columns past the picture's right edge.
  VirtualKeyboard::Step();  // opens it
  ASSERT_TRUE(VirtualKeyboard::IsOpen());
  MakeSkin("default");
  VirtualKeyboard::LoadSkin();
  present();
  ASSERT_NE(ScreenPixel(375, 100), 0);
  Platform::ScriptTap(ButtonInput::START);  // closes it
  for (int i = 0; i < 40 && VirtualKeyboard::IsOpen(); ++i) {
    VirtualKeyboard::Step();
    Platform::Delay(16);
  }
  ASSERT_FALSE(VirtualKeyboard::IsOpen());
  // Cleared at the next two presents, one per video page (the fill stands
  // for what the other page still shows), and then left alone.
  for (int page = 0; page < 3; ++page) {
    DrawKit::FillScreen(0x1234);
    present();
    const uint16_t cleared = page < 2 ? 0 : 0x1234;
    EXPECT_EQ(ScreenPixel(375, 100), cleared) << page;
    EXPECT_EQ(ScreenPixel(389, 174), cleared) << page;
    EXPECT_EQ(ScreenPixel(300, 100), pal[uint8_t(260 + 3 * 92)]);  // the picture
    EXPECT_EQ(ScreenPixel(395, 100), 0x1234);  // what the keyboard never covered
  }

  // A four-digit rate, then a two-digit one: the eighth cell goes; then the
  // line is switched off and goes too.
  s.viewFps = 1;
  s.appliedClock = 336;
  DrawKit::FillScreen(0);
  Platform::Delay(1100);
  present();  // measures
  s.frameRate = 1000;
  present();
  auto lit = [](int x0, int w) {
    int n = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = x0; x < x0 + w; ++x) n += ScreenPixel(x, y) == 0xFFFF;
    return n;
  };
  ASSERT_GT(lit(42, 6), 0);  // the last 0 of 1000, over the border's top rows
  s.frameRate = 60;
  present();
  EXPECT_EQ(lit(42, 6), 0);
  EXPECT_GT(lit(0, 18), 0);  // 336 is still there
  s.viewFps = 0;
  present();
  present();
  EXPECT_EQ(lit(0, 48), 0);
}

TEST_F(FrameOutputTest, FitAndFullScaleThePictureToTheScreenByTheNearestPixel) {
  HostSettings::Record& s = HostSettings::Get();
  s.speedLimiter = 0;
  Paint(0);
  const uint16_t* pal = FrameOutput::Palette16();
  const Frame::Picture& picture = Frame::Last().picture;
  ASSERT_EQ(picture.width, 320u);
  ASSERT_EQ(picture.height, 223u);
  // 320 by 223 fit to 240 rows keeps its shape in 320 * 240 / 223 = 344
  // columns, from column 28; full takes the whole screen.
  const struct {
    int32_t mode;
    int x, y, w, h;
  } cases[] = {{FrameOutput::kFit, 28, 0, 344, 240}, {FrameOutput::kFull, 0, 0, 400, 240}};
  for (const auto& c : cases) {
    s.renderMode = c.mode;
    const FrameOutput::Area a = FrameOutput::ScreenArea(picture, c.mode);
    EXPECT_EQ(a.x, c.x);
    EXPECT_EQ(a.y, c.y);
    EXPECT_EQ(a.w, c.w);
    EXPECT_EQ(a.h, c.h);
    DrawKit::FillScreen(0x1234);
    FrameOutput::PresentFrame(picture);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const uint32_t col = uint32_t(x) * 320 / c.w, row = uint32_t(y) * 223 / c.h;
        ASSERT_EQ(ScreenPixel(c.x + x, c.y + y), pal[uint8_t(col + 3 * row)])
            << c.mode << ": " << x << "," << y;
      }
    if (c.x > 0) {
      EXPECT_EQ(ScreenPixel(c.x - 1, 100), 0x1234);  // the border is left alone
      EXPECT_EQ(ScreenPixel(c.x + c.w, 100), 0x1234);
    }
  }
  // The render hotkey goes round the three modes.
  s.renderMode = FrameOutput::kNormal;
  for (int32_t want : {FrameOutput::kFit, FrameOutput::kFull, FrameOutput::kNormal}) {
    Platform::Delay(1100);  // hotkeys repeat at most once a second
    ButtonInput::ApplyKey(KeyMapping::C_RENDER, true);
    EXPECT_EQ(s.renderMode, want);
  }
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
  // A missing folder is made; a file in its place fails the screenshot.
  ASSERT_EQ(std::system("rm -rf scr"), 0);
  EXPECT_TRUE(FrameOutput::SaveScreenshot());
  EXPECT_TRUE(FileExists("scr/screenshot_2.png"));
  ASSERT_EQ(std::system("rm -rf scr && echo x > scr"), 0);
  EXPECT_FALSE(FrameOutput::SaveScreenshot());  // said so, and the number moves on
  EXPECT_EQ(HostSettings::Get().screenshotNumber, 4);
}

// A screenshot says over the game what became of it: a second of
// "File saved !" in yellow on the last text line, or "Can't save file !" in
// red, and then the game alone again.
TEST_F(FrameOutputTest, AScreenshotShowsItsOutcomeOverTheGame) {
  MakeRunFolders();
  HostSettings::Get().speedLimiter = 0;
  struct Case {
    const char* setup;
    const char* notice;
    uint32_t colour;
  } const cases[] = {
      {"true", "File saved !", 0xF8FC00},
      {"rm -rf scr && echo x > scr", "Can't save file !", 0xF80000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    ASSERT_EQ(std::system(c.setup), 0);
    PaintPicture([](uint32_t, uint32_t) { return uint8_t(0); });
    FrameOutput::RequestScreenshot(1);
    FrameOutput::PresentFrame(Frame::Last().picture);
    ASSERT_STREQ(FrameOutput::Notice(), c.notice);
    FrameOutput::PresentFrame(Frame::Last().picture);
    // The text's pixels in the notice's colour, on the screen's last line.
    const int width = int(std::string(c.notice).size()) * Font::kWidth;
    int lit = 0;
    for (int y = 230; y < 240; ++y)
      for (int x = (400 - width) / 2; x < (400 + width) / 2; ++x) {
        const uint32_t rgb = ScreenRgb(x, y);
        if (rgb != 0 && rgb != ScreenRgb(40, 100)) {
          EXPECT_EQ(rgb, c.colour) << x << "," << y;
          ++lit;
        }
      }
    EXPECT_GT(lit, 20);
    for (int i = 1; i < FrameOutput::kNoticeFrames; ++i) FrameOutput::PresentFrame(Frame::Last().picture);
    EXPECT_EQ(FrameOutput::Notice(), nullptr);
    // Gone from the border too, on both video pages.
    FrameOutput::PresentFrame(Frame::Last().picture);
    FrameOutput::PresentFrame(Frame::Last().picture);
    int left = 0;
    for (int y = 231; y < 240; ++y)
      for (int x = 0; x < 400; ++x) left += ScreenRgb(x, y) != 0;
    EXPECT_EQ(left, 0);
  }
}

// Screenshot numbers go on after the newest file on the card, so that the
// first screenshot of a run replaces the oldest one; files of one clock tick
// (FAT keeps two seconds) follow their order.
TEST_F(FrameOutputTest, ScreenshotNumbersContinueAfterTheNewestOnTheCard) {
  MakeRunFolders();
  struct Case {
    std::vector<std::pair<int, long>> files;  // number, modification time
    int next;
  } const cases[] = {
      {{}, 0},
      {{{0, 100}, {1, 200}, {2, 300}}, 3},
      {{{0, 500}, {1, 600}, {2, 300}, {3, 310}, {9, 290}}, 2},   // 1 is the newest
      {{{7, 100}, {8, 100}, {9, 100}, {0, 100}, {3, 50}}, 1},    // 7, 8, 9, 0 in one tick
      {{{9, 100}}, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(std::system("rm -f scr/*"), 0);
    for (const auto& file : c.files) {
      const std::string name = "scr/screenshot_" + std::to_string(file.first) + ".png";
      WriteFile(name, "png");
      const struct timespec times[2] = {{file.second, 0}, {file.second, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
    }
    HostSettings::Get().screenshotNumber = 5;
    FrameOutput::ContinueScreenshots();
    EXPECT_EQ(HostSettings::Get().screenshotNumber, c.next) << c.files.size() << " files";
  }
}

}  // namespace
