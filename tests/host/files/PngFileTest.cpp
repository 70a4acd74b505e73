// PngFile: the player's reader refuses a chunk whose checksum is wrong (the
// fuzz build alone takes it, tests/fuzz/PngChecksums.cpp).
#include "PngFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFiles.h"

namespace {

TEST(PngFileTest, AWrongChunkChecksumIsRefused) {
  TestFiles::ScratchDir dir;
  PngFile::Image image;
  image.width = 4;
  image.height = 3;
  image.rgb.assign(4 * 3 * 3, 0x5A);
  const std::string path = dir.File("checksum.png");
  ASSERT_TRUE(PngFile::Write(path, image));
  PngFile::Image back;
  // Reading the untouched file first shows that the later refusal is due to the changed byte
  // alone.
  ASSERT_TRUE(PngFile::Read(path, 400, 240, back));
  EXPECT_EQ(back.rgb, image.rgb);
  std::vector<uint8_t> bytes = TestFiles::ReadFile(path);
  const std::string text(bytes.begin(), bytes.end());
  const size_t at = text.find("IDAT");
  ASSERT_NE(at, std::string::npos);
  // A PNG chunk is a 4-byte big-endian length, a 4-byte type, the data, then the checksum.
  const size_t length = size_t(bytes[at - 4]) << 24 | size_t(bytes[at - 3]) << 16 | size_t(bytes[at - 2]) << 8 | bytes[at - 1];
  // Skips type and data to the first checksum byte: with length 20, that is at + 24. The pixel
  // data stays intact.
  bytes[at + 4 + length] ^= 0xFF;
  dir.Write("checksum.png", bytes);
  EXPECT_FALSE(PngFile::Read(path, 400, 240, back));
}

}  // namespace
