// Rewind: the last ten seconds of the running game, a state every few frames
// in a ring in memory, for the rewind function to step back through. The ring
// is one block of kRingBytes, made once; it holds kRingBytes / state size
// states (about 100 of 16.5 KB, half as many for a cartridge with RAM, whose
// states are twice the size), one taken every (10 s x frame rate) / that many
// frames, rounded up so that the ring spans at least ten seconds.
#pragma once
#include <cstdint>

namespace Rewind {

constexpr uint32_t kSeconds = 10;
constexpr uint32_t kRingBytes = 1700000;

// Makes the ring (once, before the game loop) and empties it.
void Prepare();
// A game loaded: nothing of the one before is kept.
void Clear();
// After each frame played at frameRate frames per second: every Interval
// frames the state goes into the ring, over the oldest once it is full.
void Record(uint32_t frameRate);
// Loads the newest state kept, which leaves the ring; the console's
// difficulty switches go where it has them. False when none is left.
bool StepBack();

uint32_t Kept();
uint32_t Capacity();
uint32_t Interval(uint32_t frameRate);

}  // namespace Rewind
