#include "OutputFiles.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace OutputFiles {
namespace {

void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

// libpng reports errors by longjmp; nothing with a destructor lives in this frame.
bool WritePngRows(FILE* file, const uint8_t* rgb, uint32_t width, uint32_t height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (uint32_t y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(rgb + static_cast<size_t>(y) * width * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& fileName, const uint8_t* rgb, uint32_t width, uint32_t height) {
  FILE* file = std::fopen(fileName.c_str(), "wb");
  if (!file) return false;
  const bool written = WritePngRows(file, rgb, width, height);
  return std::fclose(file) == 0 && written;
}

bool WriteWav(const std::string& fileName, const uint8_t* samples, uint32_t count, uint32_t rate) {
  uint8_t header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                        'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0};
  Put32(header + 4, 36 + count + (count & 1));
  Put32(header + 24, rate);  // samples per second
  Put32(header + 28, rate);  // bytes per second: one byte per sample
  Put16(header + 32, 1);     // block size
  Put16(header + 34, 8);     // bits per sample
  header[36] = 'd', header[37] = 'a', header[38] = 't', header[39] = 'a';
  Put32(header + 40, count);
  FILE* file = std::fopen(fileName.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(header, 1, sizeof header, file) == sizeof header &&
                 std::fwrite(samples, 1, count, file) == count;
  if (count % 2) written = written && std::fputc(0, file) == 0;  // RIFF chunks are padded to even sizes
  return std::fclose(file) == 0 && written;
}

bool CanCreate(const std::string& fileName) {
  FILE* file = std::fopen(fileName.c_str(), "wb");
  if (!file) return false;
  return std::fclose(file) == 0;
}

}  // namespace OutputFiles
