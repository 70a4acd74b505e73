#include "OutputFiles.h"

#include <cstdio>
#include <cstring>

#include "PngFile.h"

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

struct Picture {
  const uint8_t* rgb;
  uint32_t width;
};

void PictureRow(void* context, uint32_t y, uint8_t* row) {
  const Picture* picture = static_cast<const Picture*>(context);
  const size_t bytes = size_t(picture->width) * 3;
  std::memcpy(row, picture->rgb + y * bytes, bytes);
}

}  // namespace

bool WritePng(const std::string& fileName, const uint8_t* rgb, uint32_t width, uint32_t height) {
  Picture picture = {rgb, width};
  return PngFile::Write(fileName, width, height, PictureRow, &picture);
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
