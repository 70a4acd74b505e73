// Font: the front end's built-in bitmap font, 6 by 10 pixels, 256 glyphs
// indexed by Latin-1 byte, one byte per row from the top. In a row byte bit 5
// is the leftmost pixel and bit 0 the rightmost; the two high bits are 0.
// Glyphs 32 and 127 to 160 are empty, 0 to 31 hold a few symbols (arrows,
// triangles, heart, bullet; 1 is the text editor's tab mark). No SDL here,
// so the image tools draw with it too.
#pragma once
#include <cstdint>

namespace Font {

constexpr int kWidth = 6;
constexpr int kHeight = 10;

// The glyph table: 256 x 10 row bytes.
const uint8_t* Glyphs();
// Row r of glyph c.
inline uint8_t Row(uint8_t c, int r) { return Glyphs()[c * kHeight + r]; }

}  // namespace Font
