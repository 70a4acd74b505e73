// PngFile: reading and writing PNG images as 8-bit RGB rows with libpng. No
// SDL here: the drawing kit converts to and from screen pixels, and the image
// tools write their pictures through the same code.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace PngFile {

struct Image {
  uint32_t width = 0, height = 0;
  uint32_t channels = 3;     // 3 RGB, or 4 RGBA (written only)
  std::vector<uint8_t> rgb;  // width * channels bytes per row, rows top to bottom
};

// Reads any PNG (palette, grey, 16-bit, with alpha) as 8-bit RGB; 16-bit
// channels keep their high bytes, alpha is dropped. Fails on a file that is
// not a PNG, a damaged one, or one wider than maxWidth or taller than maxHeight
// (checked before any pixel is read).
bool Read(const std::string& path, uint32_t maxWidth, uint32_t maxHeight, Image& out);

// Fills row y (width * 3 bytes) of the image being written.
using RowSource = void (*)(void* context, uint32_t y, uint8_t* rgb);

// Writes an 8-bit RGB PNG, asking source for each row, through
// AtomicFile::WriteWith: on false the old file is whole.
bool Write(const std::string& path, uint32_t width, uint32_t height, RowSource source,
           void* context);
// Writes an 8-bit RGB or RGBA PNG from a whole image.
bool Write(const std::string& path, const Image& image);

}  // namespace PngFile
