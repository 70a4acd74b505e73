// Frame: the one way out of the core for what a frame shows and sounds like.
// Runs one frame of the machine and hands back the visible rows of the frame
// buffer and the frame's samples mixed as the console is heard: the TIA alone,
// or on a cartridge with a POKEY half the sum of the two chips' samples. The
// player, the headless runner and the tests all take their frames from here,
// so the picture they check and the sound they write are the ones played.
#pragma once
#include <cstdint>

#include <string>

#include "ConsoleInput.h"
#include "Tavoro.h"

namespace Frame {

// The visible area of the frame buffer: one console colour byte per pixel.
struct Picture {
  const uint8_t* pixels;  // the first visible row, from its left column
  uint32_t width;         // pixels per row (320)
  uint32_t height;        // rows (223 NTSC, 273 PAL)
  uint32_t pitch;         // bytes from one row to the next
};

// One frame's sound: levels 0..127, one per console sample.
struct Sound {
  const uint8_t* levels;
  uint32_t count;  // samples in the frame (524 NTSC, 626 PAL)
  uint32_t rate;   // console samples per second (31440 NTSC, 31300 PAL)
};

struct Output {
  Picture picture;
  Sound sound;
};

// Runs one frame with the 17 ConsoleInput bytes (Tavoro::ExecuteFrame) and
// mixes its sound. The record stays valid until the next frame.
const Output& Run(const uint8_t input[ConsoleInput::Count]);
// The same frame told to a watcher as it runs (Tavoro::ExecuteWatchedFrame).
const Output& RunWatched(const uint8_t input[ConsoleInput::Count], const Tavoro::Watcher& watcher);

// The last frame's output, for readers after the frame (thumbnails,
// screenshots, digests). Before the first frame the picture is whatever the
// frame buffer holds and the sound is silence.
const Output& Last();

// The MD5 of the last frame's picture: its visible colour bytes, row after
// row, in 32 lower-case hexadecimal digits. The runner prints it and a
// recorded game ends with it, so that a replay can be checked against it.
std::string PictureDigest();

// A TIA level (0..120) and a POKEY level (8..248) as one level: half their
// sum, the sum held at 255 so that the level never reaches 128, where a
// signed sample would turn negative.
uint8_t MixLevels(uint8_t tia, uint8_t pokey);

}  // namespace Frame
