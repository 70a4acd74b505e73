// FrameOutput: presents each emulated frame. The console's frame buffer holds
// one palette index per pixel; the visible picture goes through Palette16 to
// the screen: NTSC's 320 by 223 at (40, 8), the middle 240 of PAL's 273 rows
// at (40, 0). Around the copy: frame skipping, the speed limit at the
// cartridge's frame rate, the clock and frame-rate overlay, the on-screen
// keyboard, the flip and the delayed screenshot. What the overlays drew over
// the border is cleared once they no longer draw it there.
#pragma once
#include <cstdint>

#include "Frame.h"

namespace FrameOutput {

// The render modes: the picture unscaled in the middle, scaled to the
// screen's 240 rows keeping its shape, or stretched to the whole screen.
enum RenderMode : int32_t { kNormal = 0, kFit = 1, kFull = 2, kRenderModes = 3 };
extern const char* const kRenderModeNames[kRenderModes];  // "normal", "fit", "full"

constexpr int kPictureX = 40;
constexpr int kPictureY = 8;
constexpr int kScreenRows = 240;
// The speed-limit setting that means "the console's own rate": 60 frames per
// second for NTSC cartridges, 50 for PAL ones.
constexpr int kConsoleRate = 60;
constexpr int kScreenshotDelay = 10;  // presented frames from request to screenshot
constexpr int kScreenshots = 10;      // rotating screenshot files

// Palette16 from the console palette, mapped through the screen's format.
void BuildPalette();
const uint16_t* Palette16();

// Copies the picture through Palette16 to dest, whose rows are pitchPixels
// apart: the screen's copy and the thumbnail's share it.
void CopyPicture(const Frame::Picture& picture, uint16_t* dest, uint32_t pitchPixels);

// What of a picture the screen shows, and where. A picture that fits below
// row 8 keeps its place at (40, 8); a taller one shows its middle 240 rows
// from row 0. Screenshots (of the screen) and thumbnails show the same rows.
struct Placement {
  Frame::Picture shown;
  int x, y;
};
Placement Place(const Frame::Picture& picture);

// Where the render mode puts a picture on the screen, and how large: normal
// as Place; fit 240 rows high, as wide as keeps the picture's shape (344
// columns for 320 by 223), in the middle; full all of 400 by 240.
struct Area {
  int x, y, w, h;
};
Area ScreenArea(const Frame::Picture& picture, int32_t mode);
// The picture scaled (nearest pixel, in integers) into dest, which shows
// w by h pixels of rows pitchPixels apart.
void ScalePicture(const Frame::Picture& picture, uint16_t* dest, uint32_t pitchPixels, int w,
                  int h);

// Frames per second the speed limit paces to: the setting, except that the
// console's rate (60) means the loaded cartridge's frame rate; 0 no limit,
// as while fast-forward is held (which shows one frame in four, and ">>";
// "<<" while rewinding).
int PacedRate();

void PresentFrame(const Frame::Picture& picture);
void RequestScreenshot(int frames);
// The next of the ten rotating screenshots, in "%s/scr/" (made when
// missing); false when it cannot be written (the number moves on either
// way). A requested screenshot shows its outcome as a notice.
bool SaveScreenshot();
// The screenshot number after the newest screenshot in the home directory's
// "scr" folder, so that a new run overwrites the oldest one; 0 without any.
void ContinueScreenshots();

// A short outcome over the game ("File saved !"), in yellow or, failed, in
// red, at the bottom of the screen for kNoticeFrames presented frames. text
// must stay valid meanwhile (the messages are literals).
constexpr int kNoticeFrames = 60;
void ShowNotice(const char* text, bool failed);
// The notice being shown; null when none.
const char* Notice();

// Back to the state of a fresh process (tests).
void Reset();

}  // namespace FrameOutput
