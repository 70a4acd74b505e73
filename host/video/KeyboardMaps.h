// KeyboardMaps: the four character maps of the on-screen keyboard, each 3 by 3
// cells of four characters (one per face button), and the short labels the
// skin shows for the control codes. No SDL here: the skin generator draws the
// keys from the same table the keyboard types from.
#pragma once
#include <cstdint>

namespace KeyboardMaps {

constexpr int kMaps = 4;      // letters, capitals, digits and controls, symbols
constexpr int kFaces = 4;     // X, Y, B, A
enum Face { FaceX, FaceY, FaceB, FaceA };

// The character of map, cell (column, row) and face; 0 for none.
uint8_t Character(int map, int column, int row, int face);
// A short label for a control code below 32 ("DEL", "RST", ...); null for
// printable characters and codes without one.
const char* Label(uint8_t code);

}  // namespace KeyboardMaps
