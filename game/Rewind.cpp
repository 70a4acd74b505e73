// Rewind: the ring of states.
#include "Rewind.h"

#include <vector>

#include "ButtonInput.h"
#include "SaveState.h"

namespace Rewind {
namespace {

struct State {
  std::vector<uint8_t> ring;  // kRingBytes once made
  uint32_t entrySize = 0;     // the running game's state size
  uint32_t capacity = 0;      // entries of that size in the ring
  uint32_t newest = 0;        // index of the next entry to write
  uint32_t kept = 0;
  uint32_t frames = 0;        // since the last state taken
};
State state;

}  // namespace

void Prepare() {
  if (state.ring.empty()) state.ring.resize(kRingBytes);
  Clear();
}

void Clear() {
  state.entrySize = Tavoro::StateSize();
  state.capacity = state.ring.empty() ? 0 : kRingBytes / state.entrySize;
  state.newest = state.kept = state.frames = 0;
}

uint32_t Interval(uint32_t frameRate) {
  if (state.capacity == 0) return 0;
  const uint32_t interval = (kSeconds * frameRate + state.capacity - 1) / state.capacity;
  return interval ? interval : 1;
}

void Record(uint32_t frameRate) {
  if (state.capacity == 0 || ++state.frames < Interval(frameRate)) return;
  state.frames = 0;
  // A cartridge of another state size since the last Clear is not kept.
  if (Tavoro::SaveStateTo(&state.ring[state.newest * state.entrySize], state.entrySize) !=
      state.entrySize)
    return;
  state.newest = (state.newest + 1) % state.capacity;
  if (state.kept < state.capacity) ++state.kept;
}

bool StepBack() {
  if (state.kept == 0) return false;
  state.newest = (state.newest + state.capacity - 1) % state.capacity;
  --state.kept;
  state.frames = 0;
  if (!Tavoro::LoadStateFrom(&state.ring[state.newest * state.entrySize], state.entrySize))
    return false;
  ButtonInput::TakeDifficultyFromConsole();
  return true;
}

uint32_t Kept() { return state.kept; }
uint32_t Capacity() { return state.capacity; }

}  // namespace Rewind
