// FrameOutput: presents each emulated frame. The console's frame buffer holds
// one palette index per pixel; the visible 320 by 223 picture goes through
// Palette16 to the screen at (40, 8). Around the copy: frame skipping, the
// speed limit, the clock and frame-rate overlay, the on-screen keyboard, the
// flip and the delayed screenshot.
#pragma once
#include <cstdint>

#include "Frame.h"

namespace FrameOutput {

constexpr int kPictureX = 40;
constexpr int kPictureY = 8;
constexpr int kScreenshotDelay = 10;  // presented frames from request to screenshot
constexpr int kScreenshots = 10;      // rotating screenshot files

// Palette16 from the console palette, mapped through the screen's format.
void BuildPalette();
const uint16_t* Palette16();

// Copies the picture through Palette16 to dest, whose rows are pitchPixels
// apart: the screen's copy and the thumbnail's share it.
void CopyPicture(const Frame::Picture& picture, uint16_t* dest, uint32_t pitchPixels);

void PresentFrame(const Frame::Picture& picture);
void RequestScreenshot(int frames);
// The next of the ten rotating screenshots; false when it cannot be written
// (the number moves on either way).
bool SaveScreenshot();

// Back to the state of a fresh process (tests).
void Reset();

}  // namespace FrameOutput
