// ConsoleInput: the 17 bytes the host keeps up to date from the buttons and the
// core reads once per frame. 0 is released, non-zero pressed (or switched).
#pragma once
#include <cstdint>

namespace ConsoleInput {

enum Index : int {
  J1Right = 0, J1Left, J1Down, J1Up, J1Fire1, J1Fire2,
  J2Right, J2Left, J2Down, J2Up, J2Fire1, J2Fire2,
  Reset, Select, Pause, LeftDifficulty, RightDifficulty,
  Count  // 17
};

// Names as the key-mapping tables show them, in index order.
extern const char* const kNames[Count];
// The same without the space, as input scripts and recordings name them.
extern const char* const kScriptNames[Count];

}  // namespace ConsoleInput
