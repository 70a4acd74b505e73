// AudioOut: resampling, the shared ring and the callback.
//
// Resampling holds each source sample for its share of output samples (the
// console's own output is a stepped wave, so holding is what the chip does).
// The position is kept exactly as a fraction: phase counts in units of
// 1 / deviceRate source samples and advances by sourceRate per output sample.
// Within a frame it is walked as a source index and a remainder below
// deviceRate, so an output sample costs an addition and a compare, not a
// division; every value fits 32 bits (a frame is at most a few thousand
// samples, a rate at most some 100 000).
#include "AudioOut.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "HostSettings.h"
#include "HwControl.h"
#include "Platform.h"
#include "Tavoro.h"

namespace AudioOut {
namespace {

struct State {
  bool open = false;
  int deviceRate = kRequestedRate;
  int deviceSamples = kRequestedSamples;
  int deviceChannels = 1;
  uint32_t sourceRate = 60 * 524;
  uint32_t phase = 0;           // in 1/deviceRate source samples, within this frame
  std::vector<int16_t> ring;    // capacity values
  uint32_t readPos = 0;         // reader's position (audio thread)
  uint32_t fill = 0;            // values waiting
  std::vector<int16_t> mix;     // callback buffer
  std::vector<int16_t> frame;   // one frame's resampled values (main thread)
  Stats stats = {0, 0, 0, 0};
};
State state;

void AllocateRing(int deviceRate, int deviceSamples) {
  state.deviceRate = deviceRate;
  state.deviceSamples = deviceSamples;
  state.ring.assign(size_t(deviceSamples) * kRingBuffers, 0);
  state.mix.assign(size_t(deviceSamples) * 2, 0);
  // A frame at the slowest console rate we would ever see (50 Hz) and any
  // device rate up to 96 kHz fits.
  state.frame.assign(size_t(deviceRate) / 50 + 4, 0);
  state.readPos = state.fill = 0;
  state.phase = 0;
  state.stats = {0, 0, 0, 0};
}

uint32_t SourceRate() {
  const Tavoro::VideoStandard& s = Tavoro::Standard();
  uint32_t rate = uint32_t(s.frequency) * s.tiaSamples;
  return rate ? rate : 60 * 524;
}

}  // namespace

int16_t LevelToSample(uint8_t level) { return int16_t(int8_t(level) * 256); }

bool Open() {
  SDL_AudioSpec wanted, granted;
  std::memset(&wanted, 0, sizeof wanted);
  wanted.freq = kRequestedRate;
  wanted.format = AUDIO_S16LSB;
  wanted.channels = 1;
  wanted.samples = kRequestedSamples;
  wanted.callback = Callback;
  wanted.userdata = nullptr;
  state.sourceRate = SourceRate();
  if (SDL_OpenAudio(&wanted, &granted) < 0) {
    std::fprintf(stderr, "Couldn't open sound: %s\n", SDL_GetError());
    AllocateRing(kRequestedRate, kRequestedSamples);
    return false;
  }
  // The ring holds device samples per channel; the callback writes each to
  // every channel of a device granted with more than one.
  AllocateRing(granted.freq, granted.samples);
  state.deviceChannels = granted.channels ? granted.channels : 1;
  state.mix.assign(size_t(granted.samples) * state.deviceChannels, 0);
  state.open = true;
  Platform::Delay(1000);
  SDL_PauseAudio(0);
  return true;
}

void Close() {
  if (state.open) SDL_CloseAudio();
  state.open = false;
}

void OpenRing(int deviceRate, int deviceSamples, int sourceRate) {
  AllocateRing(deviceRate, deviceSamples);
  state.deviceChannels = 1;
  state.sourceRate = uint32_t(sourceRate);
}

void QueueFrame(const Frame::Sound& sound) {
  // The rate follows the standard of the game loaded; a change keeps the
  // carried fraction, which is below one source sample at either rate.
  if (sound.rate) state.sourceRate = sound.rate;
  QueueSamples(sound.levels, sound.count);
}

void QueueSamples(const uint8_t* levels, uint32_t count) {
  if (state.ring.empty() || count == 0) return;
  // Resample outside the lock: only the copy into the ring is shared.
  const uint32_t src = state.sourceRate, dst = uint32_t(state.deviceRate);
  const uint32_t whole = src / dst, part = src % dst;  // the step, as index and remainder
  const size_t room = state.frame.size();
  int16_t* out = state.frame.data();
  size_t n = 0;
  uint32_t index = state.phase / dst, rest = state.phase % dst;
  while (index < count && n < room) {
    out[n++] = LevelToSample(levels[index]);
    index += whole;
    rest += part;
    if (rest >= dst) {
      rest -= dst;
      ++index;
    }
  }
  state.phase = index >= count ? (index - count) * dst + rest : 0;

  SDL_LockAudio();
  const uint32_t capacity = uint32_t(state.ring.size());
  if (n > capacity) n = capacity;
  if (state.fill + n > capacity) {
    uint32_t drop = uint32_t(state.fill + n - capacity);
    state.readPos = (state.readPos + drop) % capacity;
    state.fill -= drop;
    state.stats.dropped += drop;
  }
  // Up to the ring's end, and the rest from its start.
  const uint32_t writePos = (state.readPos + state.fill) % capacity;
  const size_t first = n < capacity - writePos ? n : capacity - writePos;
  std::memcpy(&state.ring[writePos], state.frame.data(), first * sizeof(int16_t));
  std::memcpy(state.ring.data(), state.frame.data() + first, (n - first) * sizeof(int16_t));
  state.fill += uint32_t(n);
  state.stats.written += n;
  SDL_UnlockAudio();
}

void Pause() { SDL_PauseAudio(1); }

void Resume() {
  if (HostSettings::Get().sndEnable) SDL_PauseAudio(0);
}

// SDL holds the audio lock while it runs the callback.
void Callback(void*, uint8_t* stream, int length) {
  std::memset(stream, 0, size_t(length));
  if (!HostSettings::Get().sndEnable || state.ring.empty()) return;
  const uint32_t channels = uint32_t(state.deviceChannels);
  uint32_t frames = uint32_t(length) / 2 / channels;
  if (frames * channels > state.mix.size()) frames = uint32_t(state.mix.size()) / channels;
  const uint32_t capacity = uint32_t(state.ring.size());
  uint32_t take = frames < state.fill ? frames : state.fill;
  int16_t* out = state.mix.data();
  for (uint32_t k = 0; k < frames; ++k) {
    int16_t v = 0;
    if (k < take) {
      v = state.ring[state.readPos];
      if (++state.readPos == capacity) state.readPos = 0;
    }
    for (uint32_t c = 0; c < channels; ++c) *out++ = v;
  }
  state.fill -= take;
  state.stats.played += take;
  state.stats.silenced += frames - take;
  SDL_MixAudio(stream, reinterpret_cast<uint8_t*>(state.mix.data()), frames * channels * 2,
               HwControl::Volume() * SDL_MIX_MAXVOLUME / 100);
}

uint32_t Buffered() {
  SDL_LockAudio();
  uint32_t fill = state.fill;
  SDL_UnlockAudio();
  return fill;
}

Stats Statistics() {
  SDL_LockAudio();
  Stats s = state.stats;
  SDL_UnlockAudio();
  return s;
}

}  // namespace AudioOut
