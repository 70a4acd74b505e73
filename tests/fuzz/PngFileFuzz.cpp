// PNG reading on any file, with the largest size the program reads (the
// screen's); what it returns must be the whole image it claims.
#include <cstdint>

#include "FuzzFile.h"
#include "PngFile.h"

namespace {
constexpr uint32_t kMaxWidth = 400, kMaxHeight = 240;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PngFile::Image image;
  if (!PngFile::Read(FuzzFile::Hold(data, size), kMaxWidth, kMaxHeight, image)) return 0;
  if (image.width > kMaxWidth || image.height > kMaxHeight ||
      image.rgb.size() != size_t(image.width) * image.height * 3)
    __builtin_trap();
  return 0;
}
