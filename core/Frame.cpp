#include "Frame.h"

#include "Cartridge.h"
#include "Maria.h"
#include "Md5Digest.h"
#include "Pokey.h"
#include "Tavoro.h"
#include "Tia.h"

namespace Frame {
namespace {

struct State {
  uint8_t mixed[Tia::kBufferCapacity];  // TIA and POKEY, mixed
  Output output;
};
State state;

// The frame buffer's row 0 is the display area's top line; its rows are the
// display area's width long. The visible area lies inside it.
Picture VisiblePicture(const Tavoro::VideoStandard& standard) {
  const Tavoro::DisplayRect& display = standard.displayArea;
  const Tavoro::DisplayRect& visible = standard.visibleArea;
  const uint32_t pitch = display.right + 1 - display.left;
  const uint8_t* first =
      Maria::FrameBuffer() + (visible.top - display.top) * pitch + (visible.left - display.left);
  return {first, visible.right + 1 - visible.left, visible.bottom + 1 - visible.top, pitch};
}

Sound Silence(const Tavoro::VideoStandard& standard) {
  const uint32_t count = standard.tiaSamples < Tia::kBufferCapacity ? standard.tiaSamples
                                                                    : Tia::kBufferCapacity;
  return {state.mixed, count, uint32_t(standard.frequency) * standard.tiaSamples};
}

// The frame just run: its picture, and its sound mixed.
const Output& Collect() {
  const Tavoro::VideoStandard& standard = Tavoro::Standard();
  state.output.picture = VisiblePicture(standard);
  Sound sound = Silence(standard);
  if (Cartridge::HasPokeySound()) {
    // Both chips fill their buffers from position 0 in every frame.
    const uint8_t* tia = Tia::Buffer();
    const uint8_t* pokey = Pokey::Buffer();
    for (uint32_t i = 0; i < sound.count; ++i) state.mixed[i] = MixLevels(tia[i], pokey[i]);
  } else {
    sound.levels = Tia::Buffer();
  }
  state.output.sound = sound;
  return state.output;
}

}  // namespace

uint8_t MixLevels(uint8_t tia, uint8_t pokey) {
  const uint32_t sum = uint32_t(tia) + pokey;
  return static_cast<uint8_t>((sum > 255 ? 255 : sum) / 2);
}

const Output& Run(const uint8_t input[ConsoleInput::Count]) {
  Tavoro::ExecuteFrame(input);
  return Collect();
}

const Output& RunWatched(const uint8_t input[ConsoleInput::Count], const Tavoro::Watcher& watcher) {
  Tavoro::ExecuteWatchedFrame(input, watcher);
  return Collect();
}

const Output& Last() {
  // The picture follows the frame buffer and the standard even before the
  // first frame, so a reader never sees a stale area.
  state.output.picture = VisiblePicture(Tavoro::Standard());
  if (!state.output.sound.levels) state.output.sound = Silence(Tavoro::Standard());
  return state.output;
}

std::string PictureDigest() {
  const Picture& picture = Last().picture;
  Md5Digest::Running digest = Md5Digest::Start();
  for (uint32_t y = 0; y < picture.height; ++y)
    Md5Digest::Add(digest, picture.pixels + static_cast<size_t>(y) * picture.pitch, picture.width);
  return Md5Digest::Finish(digest);
}

}  // namespace Frame
