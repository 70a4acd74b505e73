// AudioOut: the console's sound to the sound device. The console makes 524
// unsigned 8-bit samples per frame (TIA, and POKEY on cartridges that carry
// one), 31440 per second at 60 frames, or in PAL 626 at 50 frames, 31300 per
// second; each frame's samples are resampled to the device rate (735 or 882
// per frame at 44100, the fraction carried from frame to frame) into a ring
// of a few frames, from which SDL's audio thread pulls through the callback,
// scaled by the volume. Writer and reader meet under SDL_LockAudio: a writer
// too far ahead drops the oldest samples, a reader that finds nothing plays
// silence.
#pragma once
#include <cstdint>

#include "Frame.h"

namespace AudioOut {

constexpr int kRequestedRate = 44100;
constexpr int kRequestedSamples = 1024;  // device buffer
// Ring capacity in device buffers: room for the device's pull and a few
// frames beside it.
constexpr int kRingBuffers = 4;

struct Stats {
  uint64_t written;   // samples put into the ring
  uint64_t played;    // samples taken from the ring by the callback
  uint64_t dropped;   // oldest samples dropped because the ring was full
  uint64_t silenced;  // samples of silence played because the ring was empty
};

// Opens the device; false (and a message on standard error) when it cannot.
bool Open();
void Close();
// After every emulated frame: the frame's mixed sound, resampled from the
// rate it was made at.
void QueueFrame(const Frame::Sound& sound);
// The same with given levels (tests, tools).
void QueueSamples(const uint8_t* levels, uint32_t count);
void Pause();
void Resume();
// SDL's audio callback.
void Callback(void* userData, uint8_t* stream, int length);

// Sets up the ring for a device rate without opening a device (tests), and
// the console's source rate (samples per second).
void OpenRing(int deviceRate, int deviceSamples, int sourceRate);
// Samples waiting in the ring.
uint32_t Buffered();
Stats Statistics();
// A level (0..127) as the 16-bit value it is played at.
int16_t LevelToSample(uint8_t level);

}  // namespace AudioOut
