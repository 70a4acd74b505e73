/*
 * Tests writing and reading zip archives through Archive and through ZipFindEntry and
 * ZipReadEntry, which work by entry name. Archives to be read are mostly made with minizip
 * directly, and the one Archive writes is inspected with minizip, so the code under test is not
 * only checked against itself. Failures show in two places: the return value and ErrorLog, a log
 * shared by all calls in which message 0 is the newest. Tests clear it where older reports could
 * confuse the result. Memory returned by ZipReadEntry belongs to the caller, who releases it with
 * std::free.
 */
#include <gtest/gtest.h>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "Archive.h"
#include "ErrorLog.h"
#include "TestCartridge.h"
#include "TestFiles.h"

namespace {

using Entry = std::pair<std::string, std::vector<uint8_t>>;

// The bytes carry no terminating zero, so an entry's size equals the length of its text: "read me"
// gives 7.
std::vector<uint8_t> Text(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Ten bytes of stub and an end-of-central-directory record for no entries,
// the directory at offset 10.
std::vector<uint8_t> EmptyArchiveAfterStub() {
  // The 32 bytes are 10 of stub plus the 22 of an end record without a comment. Leaving the rest
  // zero sets the entry counts, directory size and comment length to 0.
  std::vector<uint8_t> bytes(32, 0);
  std::fill(bytes.begin(), bytes.begin() + 10, 0x90);
  const uint8_t end[] = {'P', 'K', 5, 6};
  std::copy(end, end + 4, bytes.begin() + 10);
  // The offset is a four-byte little-endian field 16 bytes into the record; its other three bytes
  // are already zero, so one store is enough.
  bytes[10 + 16] = 10;  // offset of the (empty) directory
  return bytes;
}

class ArchiveTest : public ::testing::Test {
 protected:
  // The log outlives a single test, so reports left by an earlier one must not be counted here.
  void SetUp() override { ErrorLog::Clear(); }

  // An archive of several entries in this order, written with minizip itself.
  std::string WriteZip(const std::string& name, const std::vector<Entry>& entries) {
    // APPEND_STATUS_CREATE starts a new archive, so a file already at this path is replaced rather
    // than extended.
    std::string path = dir.File(name);
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    EXPECT_NE(zip, nullptr);
    for (const Entry& e : entries) {
      zip_fileinfo info{};
      EXPECT_EQ(zipOpenNewFileInZip(zip, e.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION),
                ZIP_OK);
      // An entry with no bytes still gets its header and directory record, which is how the tests
      // make empty files and "dir/" folders.
      zipWriteInFileInZip(zip, e.second.data(), unsigned(e.second.size()));
      zipCloseFileInZip(zip);
    }
    // The central directory is written only on closing; before that the file cannot be opened as a
    // zip.
    zipClose(zip, nullptr);
    return path;
  }

  // Takes the expected messages oldest first, while the log counts back from the newest: of two
  // messages, the first is compared with Message(1) and the second with Message(0). Only the
  // newest reports are looked at, so earlier ones may remain in the log.
  static void ExpectReports(const std::vector<std::string>& messages) {
    for (size_t i = 0; i < messages.size(); ++i)
      EXPECT_EQ(ErrorLog::Message(uint32_t(messages.size() - 1 - i)), messages[i]);
    EXPECT_EQ(ErrorLog::LastSource(), "Archive");
  }

  TestFiles::ScratchDir dir;
};

// ---------------------------------------------------------------- core operations

TEST_F(ArchiveTest, WrittenArchiveHasTheFixedProperties) {
  std::vector<uint8_t> data = TestCartridge::Pattern(20000);
  // The path is already taken by a file that is no zip, so the write has to cope with old
  // contents.
  std::string path = dir.Write("state.sta", Text("an older file of that name"));
  ASSERT_TRUE(Archive::WriteEntry(path, "Save.sav", data.data(), uint32_t(data.size())));

  unzFile zip = unzOpen(path.c_str());
  ASSERT_NE(zip, nullptr);
  unz_global_info global;
  ASSERT_EQ(unzGetGlobalInfo(zip, &global), UNZ_OK);
  EXPECT_EQ(global.number_entry, 1u);
  char comment[64] = {};
  // The call returns the number of comment bytes copied, and "Comment" has 7.
  EXPECT_EQ(unzGetGlobalComment(zip, comment, sizeof comment), 7);
  EXPECT_STREQ(comment, "Comment");
  ASSERT_EQ(unzGoToFirstFile(zip), UNZ_OK);
  unz_file_info info;
  char name[64] = {};
  ASSERT_EQ(unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
  EXPECT_STREQ(name, "Save.sav");
  EXPECT_EQ(info.compression_method, uLong(Z_DEFLATED));
  EXPECT_EQ(info.flag & 6, 2u);  // deflate option bits: maximum compression (level 8 or 9)
  // 1980-01-01 00:00, the earliest valid zip date.
  EXPECT_EQ(info.dosDate, 0x00210000u);
  // The same date as unpacked by minizip. The upper half of the DOS value is 0x0021, that is 0
  // years after 1980, month 1 (1 << 5) and day 1; the lower half, the time, is 0.
  EXPECT_EQ(info.tmu_date.tm_year, 1980u);
  EXPECT_EQ(info.tmu_date.tm_mon, 0u);  // January, counted from 0
  EXPECT_EQ(info.tmu_date.tm_mday, 1u);
  EXPECT_EQ(info.tmu_date.tm_hour + info.tmu_date.tm_min + info.tmu_date.tm_sec, 0u);
  EXPECT_EQ(info.internal_fa, 0u);
  EXPECT_EQ(info.external_fa, 0u);
  EXPECT_EQ(info.size_file_extra, 0u);
  EXPECT_EQ(info.size_file_comment, 0u);
  EXPECT_EQ(info.uncompressed_size, data.size());
  EXPECT_LT(info.compressed_size, data.size());
  ASSERT_EQ(unzOpenCurrentFile(zip), UNZ_OK);
  // The local header has an extra field of its own, apart from the directory's checked above. It
  // can be asked for only while the entry is open, and a null buffer asks for its size.
  EXPECT_EQ(unzGetLocalExtrafield(zip, nullptr, 0), 0);
  unzCloseCurrentFile(zip);
  unzClose(zip);

  ASSERT_EQ(Archive::FirstEntrySize(path), data.size());
  std::vector<uint8_t> back(data.size());
  ASSERT_TRUE(Archive::ReadFirstEntry(path, back.data(), uint32_t(back.size())));
  EXPECT_EQ(back, data);
  // Fewer bytes than the entry holds are read as asked.
  EXPECT_TRUE(Archive::ReadFirstEntry(path, back.data(), 100));
}

TEST_F(ArchiveTest, WriteFailures) {
  uint8_t byte = 0;
  std::string path = dir.File("out.zip");
  // Each row spoils one thing: an empty archive path, an empty entry name, null data, a folder
  // that does not exist, and a path that is itself a directory.
  struct Case {
    std::string archive, entry;
    const uint8_t* data;
    std::string message;
  } cases[] = {
      {"", "Save.sav", &byte, "Zip filename is invalid."},
      {path, "", &byte, "Filename is invalid."},
      {path, "Save.sav", nullptr, "Data parameter is invalid."},
      {dir.File("no/such/dir.zip"), "Save.sav", &byte,
       "Failed to create the zip file " + dir.File("no/such/dir.zip") + "."},
      {dir.Path(), "Save.sav", &byte, "Failed to create the zip file " + dir.Path() + "."},
  };
  for (const Case& c : cases) {
    ErrorLog::Clear();
    EXPECT_FALSE(Archive::WriteEntry(c.archive, c.entry, c.data, 1)) << c.message;
    ExpectReports({c.message});
  }

  // An entry name longer than a zip can hold fails after the archive exists;
  // the archive is closed with the failure comment.
  std::string tooLong(70000, 'n');
  ErrorLog::Clear();
  EXPECT_FALSE(Archive::WriteEntry(path, tooLong, &byte, 1));
  // One failure makes two reports: what failed, then minizip's result code as the newest. Only the
  // minus sign of the code is checked, not its value.
  ASSERT_EQ(ErrorLog::Count(), 2u);
  EXPECT_EQ(ErrorLog::Message(1), "Failed to open a new file within the zip file " + tooLong + ".");
  EXPECT_EQ(ErrorLog::Message(0).rfind("Result: -", 0), 0u) << ErrorLog::Message(0);
  // The archive is left with no entries, which minizip itself cannot open
  // again; its last bytes are the comment.
  std::vector<uint8_t> bytes = TestFiles::ReadFile(path);
  // "Failed to compress." is 19 characters long, and the archive comment is the last thing in a
  // zip. The minimum keeps the iterator inside the vector should the file be shorter than that.
  std::string tail(bytes.end() - std::min<long>(long(bytes.size()), 19), bytes.end());
  EXPECT_EQ(tail, "Failed to compress.");
}

TEST_F(ArchiveTest, ReadFailures) {
  std::string plain = dir.Write("game.bin", TestCartridge::Pattern(4096));
  std::string missing = dir.File("missing.zip");
  std::string empty = dir.Write("empty.zip", {});
  // Ordinary data, a missing file, an empty file and a directory all give the same report.
  for (const std::string& file : {plain, missing, empty, dir.Path()}) {
    ErrorLog::Clear();
    EXPECT_EQ(Archive::FirstEntrySize(file), 0u);
    ExpectReports({"Filename " + file + " is not a valid zip file."});
    uint8_t buffer[16];
    EXPECT_FALSE(Archive::ReadFirstEntry(file, buffer, sizeof buffer));
    ExpectReports({"Filename " + file + " is not a valid zip file."});
  }
  uint8_t buffer[16];
  EXPECT_EQ(Archive::FirstEntrySize(""), 0u);
  ExpectReports({"Zip filename is invalid."});
  EXPECT_FALSE(Archive::ReadFirstEntry("", buffer, 16));
  ExpectReports({"Zip filename is invalid."});
  // The file is no zip either, yet the newest report is about the null buffer.
  EXPECT_FALSE(Archive::ReadFirstEntry(plain, nullptr, 16));
  ExpectReports({"Data parameter is invalid."});

  // An archive without entries (after a stub, as self-extracting ones have:
  // minizip opens none that begins with its end record).
  std::string none = dir.Write("none.zip", EmptyArchiveAfterStub());
  EXPECT_EQ(Archive::FirstEntrySize(none), 0u);
  // The size query leaves the path out of this message, while the read below includes it.
  EXPECT_EQ(ErrorLog::Message(1), "Failed to find the first file within the zip file.");
  EXPECT_EQ(ErrorLog::Message(0).rfind("Result: -", 0), 0u) << ErrorLog::Message(0);
  EXPECT_FALSE(Archive::ReadFirstEntry(none, buffer, 16));
  EXPECT_EQ(ErrorLog::Message(1), "Failed to find the first file within the zip file " + none + ".");
  EXPECT_EQ(ErrorLog::Message(0).rfind("Result: -", 0), 0u) << ErrorLog::Message(0);

  // More bytes asked for than the entry holds; an empty first entry has size 0.
  std::string small = WriteZip("small.zip", {{"a.bin", Text("0123456789")}, {"b.bin", Text("x")}});
  EXPECT_EQ(Archive::FirstEntrySize(small), 10u);
  EXPECT_FALSE(Archive::ReadFirstEntry(small, buffer, 16));
  // The result here is the count of bytes obtained, 10 of the 16 asked for, not a negative error
  // code.
  ExpectReports({"Failed to read first file data within the zip file " + small + ".", "Result: 10"});
  // The size is that of the first entry even when it is empty; the search does not move on to
  // b.bin. Size 0 is also what a failure returns, so the number alone does not tell the two apart.
  std::string emptyFirst = WriteZip("emptyfirst.zip", {{"a.bin", {}}, {"b.bin", Text("x")}});
  EXPECT_EQ(Archive::FirstEntrySize(emptyFirst), 0u);
}

// An entry larger than any image is refused before it is inflated, by every
// operation that reads one; the largest accepted size still reads whole.
TEST_F(ArchiveTest, EntriesLargerThanAnyImageAreRefused) {
  const uint32_t cap = Archive::kMaxEntrySize;
  EXPECT_EQ(cap, 8u << 20);
  // One byte over the limit, then exactly at it after pop_back, so both sides of the boundary are
  // tested. A repeated byte deflates to very little, which keeps the files small.
  std::vector<uint8_t> bytes(cap + 1, 0x5A);
  const std::string large = WriteZip("large.zip", {{"game.a78", bytes}});
  bytes.pop_back();
  const std::string largest = WriteZip("largest.zip", {{"game.a78", bytes}});

  EXPECT_EQ(Archive::FirstEntrySize(large), cap + 1);  // a zip, not a plain file
  std::vector<uint8_t> buffer(cap + 1);
  ErrorLog::Clear();
  EXPECT_FALSE(Archive::ReadFirstEntry(large, buffer.data(), cap + 1));
  ExpectReports({"The first file within the zip file " + large + " is larger than 8388608 bytes."});
  // The limit applies to the size of the entry, not to the request: even 16 bytes are refused.
  EXPECT_FALSE(Archive::ReadFirstEntry(large, buffer.data(), 16));
  uint32_t size = 0;
  EXPECT_EQ(ZipReadEntry(large, "game.a78", &size), nullptr);

  EXPECT_EQ(Archive::FirstEntrySize(largest), cap);
  ASSERT_TRUE(Archive::ReadFirstEntry(largest, buffer.data(), cap));
  // The buffer started as zeros, so 0x5A in the last place shows that the read reached the end.
  EXPECT_EQ(buffer[cap - 1], 0x5A);
  uint8_t* whole = ZipReadEntry(largest, "game.a78", &size);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(size, cap);
  std::free(whole);
}

// Cut and damaged archives: every operation ends with its failure result or
// with data from inside the archive, never outside a buffer.
TEST_F(ArchiveTest, TruncatedAndDamagedArchives) {
  std::vector<uint8_t> data = TestCartridge::Pattern(3000);
  std::string good = WriteZip("good.zip", {{"readme.txt", Text("hello")}, {"game.a78", data}});
  std::vector<uint8_t> zip = TestFiles::ReadFile(good);
  // The fixed seed gives the same damage on every run, so a failing round can be repeated.
  std::mt19937 random(1984);
  for (int round = 0; round < 600; ++round) {
    std::vector<uint8_t> bytes = zip;
    if (round < int(zip.size()) && round < 300) {
      // The kept length grows with the round: nothing in round 0, half the archive in round 150,
      // nearly all in round 299.
      bytes.resize(size_t(round) * zip.size() / 300);  // cut
    } else {
      // Overwrites 1 to 8 bytes at random places; round 300 has 300 % 8 = 4 and so makes 5 writes.
      for (int i = 0; i < 1 + round % 8; ++i) bytes[random() % bytes.size()] = uint8_t(random());
    }
    std::string path = dir.Write("bad.zip", bytes);
    uint32_t size = Archive::FirstEntrySize(path);
    if (size == 0) {
      EXPECT_EQ(ErrorLog::LastSource(), "Archive");
    }
    // A damaged size field can claim up to 4 GB. Only claims up to 1 MB get a buffer, and the
    // result of the read is ignored because success and failure are both acceptable.
    if (size != 0 && size <= 1u << 20) {
      std::vector<uint8_t> buffer(size);
      Archive::ReadFirstEntry(path, buffer.data(), size);
    }
    std::string name = ZipFindEntry(path, "a78.bin");
    EXPECT_LE(name.size(), 255u);
    uint32_t length = 0;
    // When no name is found the original one is used, so reading by name is tried in each round.
    uint8_t* entry = ZipReadEntry(path, name.empty() ? "game.a78" : name, &length);
    // A failed read gives null, which std::free accepts.
    std::free(entry);
  }
}

// ---------------------------------------------------------------- by entry name

TEST_F(ArchiveTest, FindEntry) {
  std::string longBin = "bin" + std::string(297, 'x');  // 300 characters
  std::string longTail = std::string(297, 'y') + "a78";
  // The filter "a78.bin" is two tokens split at the dot, and a name matches when it contains
  // either one anywhere, as "ma78x.txt" does. At most 255 characters of a name are kept, so a
  // longer match comes back cut.
  struct Case {
    std::vector<Entry> entries;
    std::string found;
  } cases[] = {
      {{{"readme.txt", Text("hi")}, {"game.bin", Text("x")}}, "game.bin"},
      {{{"x.a78", Text("x")}, {"y.bin", Text("y")}}, "x.a78"},
      {{{"GAME.A78", Text("x")}}, ""},  // compared with case
      {{{"notes.txt", Text("x")}, {"ma78x.txt", Text("x")}}, "ma78x.txt"},
      {{{"dir/", {}}, {"dir/sub.bin.txt", Text("x")}}, "dir/sub.bin.txt"},
      {{{longBin, Text("x")}}, longBin.substr(0, 255)},
      {{{longTail, Text("x")}}, ""},  // the token lies past the 255 characters kept
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string path = WriteZip("find" + std::to_string(n++) + ".zip", c.entries);
    // The path is passed as a variable that the call may change; one already ending in ".zip" must
    // come back as it was.
    std::string asked = path;
    EXPECT_EQ(ZipFindEntry(asked, "a78.bin"), c.found) << path;
    EXPECT_EQ(asked, path);
  }
  std::string none = dir.Write("none.zip", EmptyArchiveAfterStub());
  EXPECT_EQ(ZipFindEntry(none, "a78.bin"), "");
  std::string path = WriteZip("game.zip", {{"a.txt", {}}, {"b.rom", {}}});
  EXPECT_EQ(ZipFindEntry(path, "rom"), "b.rom");
  // a.txt comes first in the archive, so it would be found if the empty pieces around these dots
  // counted as tokens, since every name contains an empty string.
  EXPECT_EQ(ZipFindEntry(path, "..rom.."), "b.rom");
  EXPECT_EQ(ZipFindEntry(path, ""), "");

  // Without its ".zip" ending the path is completed in place.
  std::string bare = dir.File("game");
  // A const path cannot be completed in place, yet the archive is still found.
  const std::string constant = dir.File("game");
  EXPECT_EQ(ZipFindEntry(constant, "rom"), "b.rom");
  EXPECT_EQ(ZipFindEntry(bare, "rom"), "b.rom");
  EXPECT_EQ(bare, dir.File("game.zip"));

  // The ending is added whether or not the archive exists, so the missing path also comes back
  // changed.
  std::string empty, missing = dir.File("missing"), plain = dir.Write("plain.bin", Text("a78 bin"));
  EXPECT_EQ(ZipFindEntry(empty, "a78.bin"), "");
  EXPECT_EQ(ZipFindEntry(missing, "a78.bin"), "");
  EXPECT_EQ(missing, dir.File("missing.zip"));
  EXPECT_EQ(ZipFindEntry(plain, "a78.bin"), "");
}

TEST_F(ArchiveTest, ReadEntryByName) {
  std::vector<uint8_t> game = TestCartridge::Pattern(50000);  // several read chunks
  // At 304 characters this is longer than the 255 that ZipFindEntry keeps, but reading by name
  // still has to match it in full.
  std::string longName = std::string(300, 'z') + ".a78";
  std::string path = WriteZip("games.zip", {{"readme.txt", Text("read me")},
                                            {"dir/", {}},
                                            {"dir/game.a78", game},
                                            {"empty.bin", {}},
                                            {longName, Text("long")}});
  struct Case {
    std::string name;
    bool found;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"dir/game.a78", true, game},
      {"readme.txt", true, Text("read me")},
      {"empty.bin", true, {}},
      {longName, true, Text("long")},
      {"dir/GAME.a78", false, {}},
      {"game.a78", false, {}},
      {"dir/", false, {}},  // a directory holds no data
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 40));
    // A starting value no entry has: for empty.bin the call must set the size to 0 itself, and
    // return a non-null pointer to tell an empty file from a failure.
    uint32_t size = 12345;
    uint8_t* bytes = ZipReadEntry(path, c.name, &size);
    ASSERT_EQ(bytes != nullptr, c.found);
    if (bytes) {
      EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + size), c.bytes);
      std::free(bytes);
    }
  }

  std::string bare = dir.File("games"), empty, plain = dir.Write("plain.bin", game);
  uint32_t size = 0;
  uint8_t* bytes = ZipReadEntry(bare, "readme.txt", &size);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(size, 7u);
  EXPECT_EQ(bare, path);
  std::free(bytes);
  EXPECT_EQ(ZipReadEntry(empty, "readme.txt", &size), nullptr);
  EXPECT_EQ(ZipReadEntry(plain, "readme.txt", &size), nullptr);
}

// ------------------------------------------------------------ damaged data

// Patches the entry's 32-bit field at the given offsets of its local header
// and of its directory record (the archive's only entry).
void Patch(std::vector<uint8_t>& zip, size_t localOffset, size_t centralOffset, uint32_t value) {
  const uint8_t central[] = {'P', 'K', 1, 2};
  // Finds the directory record by its signature. If there is none, the search yields the end of
  // the data and the assertion leaves before anything is written.
  const size_t at = size_t(std::search(zip.begin(), zip.end(), central, central + 4) - zip.begin());
  ASSERT_LT(at, zip.size());
  // Both copies of the field are changed, so header and directory still agree with each other and
  // only the data disagrees. The local header starts the file, so its offset is used as it is.
  // Bytes go lowest first: 16445 is 0x403D, written as 3D 40 00 00.
  for (size_t offset : {localOffset, at + centralOffset})
    for (int i = 0; i < 4; ++i) zip[offset + i] = uint8_t(value >> (8 * i));
}
// Field positions of the checksum and the uncompressed size. The directory's are 2 higher because
// its record has an additional two-byte version field near the start.
constexpr size_t kLocalCrc = 14, kCentralCrc = 16, kLocalSize = 22, kCentralSize = 24;

// An archive whose data does not match its directory is damaged, and every
// read says so: a wrong checksum, data longer than the size it claims (a
// gigabyte of zeros claiming 48 KB inflated only to 48 KB, and refused), or
// data shorter than that.
TEST_F(ArchiveTest, DataThatDoesNotMatchItsDirectoryIsRefusedAsDamaged) {
  const std::vector<uint8_t> image = TestCartridge::Pattern(4096);
  // claimed is the size the archive states after patching: still 4096 when only the checksum is
  // changed, otherwise the patched value. The 1048576 zeros are read only as far as 49152, and the
  // checksum of that part differs from the one stored for the whole, hence a checksum message and
  // not one about length.
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    size_t localOffset, centralOffset;
    uint32_t value;
    uint32_t claimed;
    std::string reason;
  } const cases[] = {
      {"checksum.zip", image, kLocalCrc, kCentralCrc, 0x12345678, 4096,
       "does not match its checksum."},
      {"longer.zip", std::vector<uint8_t>(1 << 20, 0), kLocalSize, kCentralSize, 48 * 1024, 48 * 1024,
       "does not match its checksum."},
      {"shorter.zip", std::vector<uint8_t>(100, 7), kLocalSize, kCentralSize, 16445, 16445,
       "holds 100 of the 16445 bytes it claims."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string good = WriteZip(c.name, {{"game.a78", c.data}});
    std::vector<uint8_t> bytes = TestFiles::ReadFile(good);
    Patch(bytes, c.localOffset, c.centralOffset, c.value);
    const std::string path = dir.Write(c.name, bytes);
    // The size is taken from the directory without inflating, so the false claim is returned; the
    // buffer below is made to fit it.
    ASSERT_EQ(Archive::FirstEntrySize(path), c.claimed);

    std::vector<uint8_t> buffer(c.claimed);
    ErrorLog::Clear();
    EXPECT_FALSE(Archive::ReadFirstEntry(path, buffer.data(), c.claimed));
    const std::string damaged = "The zip file " + path + " is damaged: ";
    // The wording depends on the reason: one starting with "holds" follows "its first file", one
    // starting with "does" follows "the data of its first file".
    EXPECT_EQ(ErrorLog::LastMessage(), damaged + (c.reason[0] == 'h' ? "its first file " : "the data of its first file ") + c.reason);

    ErrorLog::Clear();
    // ReadEntry tells the callback the size and inflates into the memory it returns, so the
    // callback must supply at least that many bytes.
    EXPECT_FALSE(Archive::ReadEntry(path, "game.a78", [&](uint32_t size) {
      EXPECT_EQ(size, c.claimed);
      return buffer.data();
    }));
    EXPECT_EQ(ErrorLog::LastMessage().rfind(damaged, 0), 0u) << ErrorLog::LastMessage();
    uint32_t size = 0;
    EXPECT_EQ(ZipReadEntry(path, "game.a78", &size), nullptr);
  }
  // The same archive undamaged reads whole, into the caller's buffer.
  const std::string good = WriteZip("good.zip", {{"game.a78", image}});
  std::vector<uint8_t> buffer(image.size());
  // A wrong size would make the callback return null and the read fail, so this checks the size as
  // well.
  EXPECT_TRUE(Archive::ReadEntry(good, "game.a78", [&](uint32_t size) {
    return size == image.size() ? buffer.data() : nullptr;
  }));
  EXPECT_EQ(buffer, image);
  // Returning null is how a caller declines an entry; the read then fails though the archive is
  // sound.
  EXPECT_FALSE(Archive::ReadEntry(good, "game.a78", [](uint32_t) -> uint8_t* { return nullptr; }));
}

}  // namespace
