// PngFile: libpng 1.6 behind two calls. libpng reports errors by long jump,
// so every structure is created before the jump point and released after it.
#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "AtomicFile.h"

namespace PngFile {
namespace {

constexpr size_t kSignatureSize = 8;
constexpr uint32_t kMaxRowBytes = 1536 * 4;  // widest row written: 2048 pixels

}  // namespace

bool Read(const std::string& path, uint32_t maxWidth, uint32_t maxHeight, Image& out) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  png_byte signature[kSignatureSize];
  if (std::fread(signature, 1, kSignatureSize, file) != kSignatureSize ||
      png_sig_cmp(signature, 0, kSignatureSize) != 0) {
    std::fclose(file);
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::fclose(file);
    return false;
  }
  // Locals changed after setjmp and read after the jump must be volatile.
  volatile bool ok = false;
  // Kept outside the jump region so that a long jump skips no destructor.
  Image image;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png)) == 0) {
#ifdef TAVORO_FUZZING
    // Mutated inputs nearly all break a chunk's checksum, which would stop
    // them at the first chunk: the fuzz build takes the chunks as they are,
    // so that the inputs reach the decoding and this reader behind it.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#endif
    png_init_io(png, file);
    png_set_sig_bytes(png, kSignatureSize);
    png_read_info(png, info);
    uint32_t width = png_get_image_width(png, info);
    uint32_t height = png_get_image_height(png, info);
    if (width <= maxWidth && height <= maxHeight) {
      png_set_strip_16(png);
      png_set_packing(png);
      png_set_expand(png);
      png_set_gray_to_rgb(png);
      png_set_strip_alpha(png);
      png_read_update_info(png, info);
      image.width = width;
      image.height = height;
      image.rgb.resize(size_t(width) * height * 3);
      rows.resize(height);
      for (uint32_t y = 0; y < height; ++y) rows[y] = image.rgb.data() + size_t(y) * width * 3;
      png_read_image(png, rows.data());
      png_read_end(png, nullptr);
      out = std::move(image);
      ok = true;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return ok;
}

namespace {

bool WriteRows(const std::string& path, uint32_t width, uint32_t height, uint32_t channels,
               RowSource source, void* context) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(file);
    return false;
  }
  static uint8_t row[kMaxRowBytes];
  volatile bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < height; ++y) {
      source(context, y, row);
      png_write_row(png, row);
    }
    png_write_end(png, info);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  if (std::fclose(file) != 0) ok = false;
  return ok;
}

// Into a temporary file beside path that replaces it only when complete: a
// failed write (a full card) keeps the old screenshot or thumbnail whole.
bool WriteFile(const std::string& path, uint32_t width, uint32_t height, uint32_t channels,
               RowSource source, void* context) {
  if (width == 0 || height == 0 || width * channels > kMaxRowBytes) return false;
  return AtomicFile::WriteWith(path, [&](const std::string& temporary) {
    return WriteRows(temporary, width, height, channels, source, context);
  });
}

}  // namespace

bool Write(const std::string& path, uint32_t width, uint32_t height, RowSource source,
           void* context) {
  return WriteFile(path, width, height, 3, source, context);
}

bool Write(const std::string& path, const Image& image) {
  if (image.channels != 3 && image.channels != 4) return false;
  if (image.rgb.size() < size_t(image.width) * image.height * image.channels) return false;
  return WriteFile(
      path, image.width, image.height, image.channels,
      [](void* context, uint32_t y, uint8_t* rgb) {
        const Image* im = static_cast<const Image*>(context);
        const size_t bytes = size_t(im->width) * im->channels;
        std::memcpy(rgb, im->rgb.data() + y * bytes, bytes);
      },
      const_cast<Image*>(&image));
}

}  // namespace PngFile
