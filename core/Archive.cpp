// Archive: zip access over minizip. Each operation opens the archive, works
// and closes it again; nothing is kept between calls. Entry names come out of
// minizip as counted bytes, not always terminated, so every name is read
// whole by its length; ZipFindEntry hands out at most kMaxNameLength of it.
#include "Archive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <vector>

#include "ErrorLog.h"

namespace {

const char kSource[] = "Archive";
constexpr uint32_t kMaxNameLength = 255;     // longest entry name handed out
constexpr uint32_t kMaxReadCall = 1u << 30;  // unzReadCurrentFile counts in an int
constexpr int kCompressionLevel = 9;
// MS-DOS date and time of every written entry, date in the high half:
// 1980-01-01 00:00, (year - 1980) << 9 | month << 5 | day.
constexpr uLong kDosDate = uLong(0 << 9 | 1 << 5 | 1) << 16;
const char kComment[] = "Comment";
const char kFailedComment[] = "Failed to compress.";
const char kZipEnding[] = ".zip";

void Report(const std::string& message) { ErrorLog::Report(message, kSource); }
void ReportResult(long result) { Report("Result: " + std::to_string(result)); }

// The current entry's whole name (a zip name has at most 65535 bytes); false
// when minizip fails. The name is read by its length: minizip terminates it
// only when the buffer has room to spare.
bool CurrentName(unzFile zip, std::string* name) {
  unz_file_info info;
  if (unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  name->assign(info.size_filename + 1, '\0');
  if (unzGetCurrentFileInfo(zip, &info, &(*name)[0], uLong(name->size()), nullptr, 0, nullptr, 0) !=
      UNZ_OK)
    return false;
  name->resize(info.size_filename);
  return true;
}

// Makes the entry of exactly that name (compared with case) the current one.
// Walks the directory itself: unzLocateFile refuses names of 256 characters
// or more and compares the others through a buffer it may leave unterminated.
bool Locate(unzFile zip, const std::string& entryName) {
  std::string name;
  for (int result = unzGoToFirstFile(zip); result == UNZ_OK; result = unzGoToNextFile(zip)) {
    if (!CurrentName(zip, &name)) return false;
    if (name == entryName) return true;
  }
  return false;
}

// The current entry's uncompressed size, at most the largest 32-bit value.
uint32_t Clamp(uLong size) { return size > UINT32_MAX ? UINT32_MAX : uint32_t(size); }

bool TooLarge(uLong size) { return size > Archive::kMaxEntrySize; }

// Opens the path, or the path with ".zip" appended (which then stays on it).
unzFile OpenWithEnding(std::string& path) {
  unzFile zip = unzOpen(path.c_str());
  if (zip) return zip;
  path += kZipEnding;
  return unzOpen(path.c_str());
}

// The archive opened at its first entry, with that entry's info; null, with
// the failure reported (notFound when there is no first entry), when the
// name is empty or the archive or its first entry cannot be read.
unzFile OpenFirstEntry(const std::string& archiveName, const std::string& notFound,
                       unz_file_info& info) {
  if (archiveName.empty()) {
    Report("Zip filename is invalid.");
    return nullptr;
  }
  unzFile zip = unzOpen(archiveName.c_str());
  if (!zip) {
    Report("Filename " + archiveName + " is not a valid zip file.");
    return nullptr;
  }
  int result = unzGoToFirstFile(zip);
  if (result != UNZ_OK) {
    Report(notFound);
    ReportResult(result);
    unzClose(zip);
    return nullptr;
  }
  result = unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
  if (result != UNZ_OK) {
    Report("Failed to retrieve the current zipped file info.");
    ReportResult(result);
    unzClose(zip);
    return nullptr;
  }
  return zip;
}

// Inflates the current entry's first size bytes (the whole entry when size
// is its size) into buffer and closes it. The entry's checksum is checked
// whenever it is read whole: an archive whose data is damaged, or whose
// directory claims a size its data does not have, is refused with a reason.
bool ReadCurrent(unzFile zip, const std::string& archiveName, const std::string& what,
                 const unz_file_info& info, uint8_t* buffer, uint32_t size) {
  // One read of size bytes, in pieces that fit minizip's int count.
  uint32_t total = 0;
  int count = 0;
  while (total < size) {
    uint32_t piece = size - total < kMaxReadCall ? size - total : kMaxReadCall;
    count = unzReadCurrentFile(zip, buffer + total, piece);
    if (count <= 0) break;
    total += uint32_t(count);
    if (uint32_t(count) < piece) break;
  }
  const bool claimed = size <= info.uncompressed_size;
  if (total != size) {
    Report("Failed to read " + what + " data within the zip file " + archiveName + ".");
    ReportResult(count < 0 ? long(count) : long(total));
    if (claimed)
      Report(count < 0 ? "The zip file " + archiveName + " is damaged: the data of its " + what +
                             " does not inflate."
                       : "The zip file " + archiveName + " is damaged: its " + what + " holds " +
                             std::to_string(total) + " of the " +
                             std::to_string(info.uncompressed_size) + " bytes it claims.");
    unzCloseCurrentFile(zip);
    return false;
  }
  // minizip compares the checksum once the whole entry has been read.
  if (unzCloseCurrentFile(zip) == UNZ_CRCERROR) {
    Report("The zip file " + archiveName + " is damaged: the data of its " + what +
           " does not match its checksum.");
    return false;
  }
  return true;
}

// The entry of exactly that name, whole, into the buffer place gives for its
// size (its path completed with ".zip" when the name alone does not open);
// false, reported, when it cannot be read or is larger than any image.
bool ReadNamed(std::string& archivePath, const std::string& entryName,
               const std::function<uint8_t*(uint32_t size)>& place, uint8_t*& buffer, uint32_t& size) {
  if (archivePath.empty()) return false;
  unzFile zip = OpenWithEnding(archivePath);
  if (!zip) {
    Report("Filename " + archivePath + " is not a valid zip file.");
    return false;
  }
  // A directory entry (nothing after the last separator) holds no data.
  const size_t separator = entryName.find_last_of("/\\");
  const bool directory =
      separator == std::string::npos ? entryName.empty() : separator + 1 == entryName.size();
  const std::string what = "file " + entryName;
  unz_file_info info;
  if (directory || !Locate(zip, entryName) ||
      unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    Report("The zip file " + archivePath + " holds no " + what + ".");
    unzClose(zip);
    return false;
  }
  if (TooLarge(info.uncompressed_size)) {
    Report("The " + what + " within the zip file " + archivePath + " is larger than " +
           std::to_string(Archive::kMaxEntrySize) + " bytes.");
    unzClose(zip);
    return false;
  }
  size = uint32_t(info.uncompressed_size);
  buffer = place(size);
  if (!buffer) {
    unzClose(zip);
    return false;
  }
  const int opened = unzOpenCurrentFile(zip);
  if (opened != UNZ_OK) {
    Report("Failed to open the " + what + " within the zip file " + archivePath + ".");
    ReportResult(opened);
    unzClose(zip);
    return false;
  }
  const bool read = ReadCurrent(zip, archivePath, what, info, buffer, size);
  unzClose(zip);
  return read;
}

// An archive being written, in memory: minizip goes back to complete each
// entry's local header, and some FAT drivers refuse a write at the end of a
// small file after one inside it, so the archive reaches its file in one
// sequential write.
struct MemoryArchive {
  std::vector<uint8_t> bytes;
  size_t at = 0;
  bool failed = false;
};

MemoryArchive& Memory(voidpf opaque) { return *static_cast<MemoryArchive*>(opaque); }

zlib_filefunc_def MemoryFunctions(MemoryArchive& memory) {
  zlib_filefunc_def f;
  f.zopen_file = [](voidpf opaque, const char*, int) -> voidpf { return opaque; };
  f.zread_file = [](voidpf opaque, voidpf, void* buffer, uLong size) -> uLong {
    MemoryArchive& m = Memory(opaque);
    const size_t n = m.at < m.bytes.size() ? std::min<size_t>(size, m.bytes.size() - m.at) : 0;
    std::memcpy(buffer, m.bytes.data() + m.at, n);
    m.at += n;
    return uLong(n);
  };
  f.zwrite_file = [](voidpf opaque, voidpf, const void* buffer, uLong size) -> uLong {
    MemoryArchive& m = Memory(opaque);
    if (m.at + size > m.bytes.size()) m.bytes.resize(m.at + size);
    std::memcpy(m.bytes.data() + m.at, buffer, size);
    m.at += size;
    return size;
  };
  f.ztell_file = [](voidpf opaque, voidpf) -> long { return long(Memory(opaque).at); };
  f.zseek_file = [](voidpf opaque, voidpf, uLong offset, int origin) -> long {
    MemoryArchive& m = Memory(opaque);
    const size_t base = origin == ZLIB_FILEFUNC_SEEK_CUR ? m.at
                        : origin == ZLIB_FILEFUNC_SEEK_END ? m.bytes.size() : 0;
    if (base + offset > m.bytes.size()) {
      m.failed = true;
      return -1;
    }
    m.at = base + offset;
    return 0;
  };
  f.zclose_file = [](voidpf, voidpf) -> int { return 0; };
  f.zerror_file = [](voidpf opaque, voidpf) -> int { return Memory(opaque).failed ? 1 : 0; };
  f.opaque = &memory;
  return f;
}

}  // namespace

namespace Archive {

uint32_t FirstEntrySize(const std::string& archiveName) {
  unz_file_info info;
  unzFile zip = OpenFirstEntry(archiveName, "Failed to find the first file within the zip file.", info);
  if (!zip) return 0;
  unzClose(zip);
  return Clamp(info.uncompressed_size);
}

bool ReadFirstEntry(const std::string& archiveName, uint8_t* buffer, uint32_t size) {
  if (!archiveName.empty() && !buffer) {
    Report("Data parameter is invalid.");
    return false;
  }
  unz_file_info info;
  unzFile zip = OpenFirstEntry(
      archiveName, "Failed to find the first file within the zip file " + archiveName + ".", info);
  if (!zip) return false;
  if (TooLarge(info.uncompressed_size) || size > Archive::kMaxEntrySize) {
    Report("The first file within the zip file " + archiveName + " is larger than " +
           std::to_string(Archive::kMaxEntrySize) + " bytes.");
    unzClose(zip);
    return false;
  }
  const int result = unzOpenCurrentFile(zip);
  if (result != UNZ_OK) {
    Report("Failed to open the first file within the zip file " + archiveName + ".");
    ReportResult(result);
    unzClose(zip);
    return false;
  }
  const bool read = ReadCurrent(zip, archiveName, "first file", info, buffer, size);
  unzClose(zip);
  return read;
}

bool ReadEntry(const std::string& archiveName, const std::string& entryName,
               const std::function<uint8_t*(uint32_t size)>& place) {
  std::string path = archiveName;
  uint8_t* buffer = nullptr;
  uint32_t size = 0;
  return ReadNamed(path, entryName, place, buffer, size);
}

bool WriteEntry(const std::string& archiveName, const std::string& entryName,
                const uint8_t* data, uint32_t size) {
  if (archiveName.empty()) {
    Report("Zip filename is invalid.");
    return false;
  }
  if (entryName.empty()) {
    Report("Filename is invalid.");
    return false;
  }
  if (!data) {
    Report("Data parameter is invalid.");
    return false;
  }
  std::FILE* file = std::fopen(archiveName.c_str(), "wb");
  MemoryArchive memory;
  zlib_filefunc_def functions = MemoryFunctions(memory);
  zipFile zip = file ? zipOpen2(archiveName.c_str(), APPEND_STATUS_CREATE, nullptr, &functions) : nullptr;
  if (!zip) {
    if (file) std::fclose(file);
    Report("Failed to create the zip file " + archiveName + ".");
    return false;
  }
  zip_fileinfo info;
  std::memset(&info, 0, sizeof info);
  info.dosDate = kDosDate;
  bool built = false;
  int result = zipOpenNewFileInZip(zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   Z_DEFLATED, kCompressionLevel);
  if (result != ZIP_OK) {
    Report("Failed to open a new file within the zip file " + entryName + ".");
    ReportResult(result);
    zipClose(zip, kFailedComment);
  } else if (zipWriteInFileInZip(zip, data, size) != ZIP_OK) {
    Report("Failed to write data to the zip file " + entryName + ".");
    zipCloseFileInZip(zip);
    zipClose(zip, kFailedComment);
  } else {
    zipCloseFileInZip(zip);
    zipClose(zip, kComment);
    built = !memory.failed;
  }
  // The archive goes to the file in one sequential write.
  bool written = std::fwrite(memory.bytes.data(), 1, memory.bytes.size(), file) == memory.bytes.size();
  written = std::fclose(file) == 0 && written;
  if (built && !written) Report("Failed to write the zip file " + archiveName + ".");
  return built && written;
}

}  // namespace Archive

std::string ZipFindEntry(std::string& archivePath, const std::string& extensions) {
  if (archivePath.empty()) return {};
  // The "."-separated tokens; empty ones (as in "a78..bin") match nothing.
  std::vector<std::string> tokens;
  for (size_t start = 0; start <= extensions.size();) {
    size_t end = extensions.find('.', start);
    if (end == std::string::npos) end = extensions.size();
    if (end > start) tokens.push_back(extensions.substr(start, end - start));
    start = end + 1;
  }
  unzFile zip = OpenWithEnding(archivePath);
  if (!zip) {
    Report("Filename " + archivePath + " is not a valid zip file.");
    return {};
  }
  std::string wanted;
  for (const std::string& token : tokens) wanted += (wanted.empty() ? "" : " or ") + token;
  const std::string none = "The zip file " + archivePath + " holds no file whose name contains " +
                           (wanted.empty() ? std::string("anything asked for") : wanted) + ".";
  unz_global_info global;
  if (unzGetGlobalInfo(zip, &global) != UNZ_OK || global.number_entry == 0) {
    Report(none);
    unzClose(zip);
    return {};
  }
  std::string name;
  bool positioned = unzGoToFirstFile(zip) == UNZ_OK;
  for (uLong examined = 0; positioned && examined < global.number_entry; ++examined) {
    if (!CurrentName(zip, &name)) break;
    if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
    for (const std::string& token : tokens) {
      if (name.find(token) != std::string::npos) {
        unzClose(zip);
        return name;
      }
    }
    positioned = unzGoToNextFile(zip) == UNZ_OK;
  }
  Report(none);
  unzClose(zip);
  return {};
}

uint8_t* ZipReadEntry(std::string& archivePath, const std::string& entryName, uint32_t* size) {
  uint8_t* buffer = nullptr;
  uint32_t length = 0;
  // Allocated once at the size the directory gives: the inflated data never
  // holds more (minizip stops there), and a shorter one fails its checksum.
  const bool read = ReadNamed(
      archivePath, entryName,
      [](uint32_t bytes) { return static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1)); }, buffer, length);
  if (!read) {
    std::free(buffer);
    return nullptr;
  }
  if (size) *size = length;
  return buffer;
}

std::string ZipFindEntry(const std::string& archivePath, const std::string& extensions) {
  std::string path = archivePath;
  return ZipFindEntry(path, extensions);
}

uint8_t* ZipReadEntry(const std::string& archivePath, const std::string& entryName, uint32_t* size) {
  std::string path = archivePath;
  return ZipReadEntry(path, entryName, size);
}
