// FileData: a plain file or a zip's first entry, the size offered to the
// caller before anything is read, and each way a read can fail.
#include "FileData.h"

#include <gtest/gtest.h>

#include <vector>

#include "Archive.h"
#include "TestFiles.h"

namespace {

struct Offer {
  uint64_t size = 0;
  bool zipped = false;
  bool called = false;
};

// Reads into bytes, sized as offered; refuse turns every offer down, and so
// does a size above 1 MB.
FileData::Result ReadAll(const std::string& path, std::vector<uint8_t>& bytes, Offer& offer,
                         bool refuse = false) {
  return FileData::Read(path, [&](uint64_t size, bool zipped, FileData::Target& target) {
    offer = {size, zipped, true};
    if (refuse || size > (1u << 20)) return false;
    bytes.assign(size + 1, 0xEE);  // one byte beyond, which must stay untouched
    target = {bytes.data(), uint32_t(size)};
    return true;
  });
}

TEST(FileDataTest, PlainFilesAndFirstEntriesReadWhole) {
  TestFiles::ScratchDir scratch;
  const std::vector<uint8_t> content = {1, 2, 3, 4, 5, 6, 7};
  const std::string plain = scratch.Write("plain.bin", content);
  const std::string zip = scratch.File("packed.zip");
  ASSERT_TRUE(Archive::WriteEntry(zip, "first.a78", content.data(), uint32_t(content.size())));

  for (const std::string& path : {plain, zip}) {
    SCOPED_TRACE(path);
    std::vector<uint8_t> bytes;
    Offer offer;
    const FileData::Result r = ReadAll(path, bytes, offer);
    EXPECT_EQ(r.status, FileData::Status::Read);
    EXPECT_EQ(r.zipped, path == zip);
    EXPECT_EQ(offer.zipped, path == zip);
    EXPECT_EQ(offer.size, content.size());
    EXPECT_EQ(r.count, content.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), content);
    EXPECT_EQ(bytes.back(), 0xEE);
  }
  // An empty plain file is offered as size 0 and reads as nothing.
  std::vector<uint8_t> bytes;
  Offer offer;
  const FileData::Result empty = ReadAll(scratch.Write("empty.bin", {}), bytes, offer);
  EXPECT_EQ(empty.status, FileData::Status::Read);
  EXPECT_TRUE(offer.called);
  EXPECT_EQ(empty.count, 0u);
}

TEST(FileDataTest, FailuresNameTheirStep) {
  TestFiles::ScratchDir scratch;
  const std::string plain = scratch.Write("plain.bin", {9, 9, 9});
  std::vector<uint8_t> bytes;
  Offer offer;
  EXPECT_EQ(ReadAll(scratch.File("missing.bin"), bytes, offer).status, FileData::Status::OpenFailed);
  EXPECT_FALSE(offer.called);
  EXPECT_EQ(ReadAll(plain, bytes, offer, true).status, FileData::Status::Refused);
  EXPECT_EQ(offer.size, 3u);
  // A directory opens; its measured size depends on the file system (refused
  // here when huge, or not told at all where the position at its end does not
  // fit a 32-bit long), and reading it is an error of the stream.
  const FileData::Status directory = ReadAll(scratch.Path(), bytes, offer).status;
  EXPECT_TRUE(directory == FileData::Status::ReadFailed || directory == FileData::Status::Refused ||
              directory == FileData::Status::TellFailed)
      << int(directory);

  // An archive whose entry data is damaged: the size is known, the read fails.
  const std::vector<uint8_t> content(4096, 0x5A);
  const std::string zip = scratch.File("bad.zip");
  ASSERT_TRUE(Archive::WriteEntry(zip, "first.a78", content.data(), uint32_t(content.size())));
  std::vector<uint8_t> archive = TestFiles::ReadFile(zip);
  for (size_t i = 40; i < 60; ++i) archive[i] ^= 0xFF;  // inside the deflated data
  const std::string damaged = scratch.Write("damaged.zip", archive);
  ASSERT_EQ(Archive::FirstEntrySize(damaged), content.size());
  const FileData::Result r = ReadAll(damaged, bytes, offer);
  EXPECT_EQ(r.status, FileData::Status::ArchiveFailed);
  EXPECT_TRUE(r.zipped);
}

}  // namespace
