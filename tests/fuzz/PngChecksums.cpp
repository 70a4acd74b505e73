// The fuzz build's PNG reader takes a chunk whose checksum is wrong (the
// player's reader refuses it, tests/host/files/PngFileTest.cpp): a picture
// with a damaged IDAT checksum still reads whole here. Exit status 0 when it
// does.
//   png_checksums FOLDER
#include <cstdio>
#include <string>
#include <vector>

#include "PngFile.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string path = std::string(argv[1]) + "/checksum.png";
  PngFile::Image image;
  image.width = 4;
  image.height = 3;
  image.rgb.assign(4 * 3 * 3, 0x5A);
  if (!PngFile::Write(path, image)) return 2;
  std::vector<unsigned char> bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
  }
  // The IDAT chunk: length (4), "IDAT", data, checksum (4).
  const std::string text(bytes.begin(), bytes.end());
  const size_t at = text.find("IDAT");
  if (at == std::string::npos || at < 4) return 2;
  const size_t length = size_t(bytes[at - 4]) << 24 | size_t(bytes[at - 3]) << 16 | size_t(bytes[at - 2]) << 8 | bytes[at - 1];
  bytes[at + 4 + length] ^= 0xFF;
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  PngFile::Image back;
  const bool read = PngFile::Read(path, 400, 240, back);
  std::remove(path.c_str());
  std::printf("a PNG with a wrong IDAT checksum %s\n", read ? "reads" : "is refused");
  return read && back.rgb == image.rgb ? 0 : 1;
}
