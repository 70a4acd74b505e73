// FileData: reads a whole file, or the first entry of a zip archive, into a
// buffer its caller chooses once the size is known. The cartridge, BIOS and
// save-state loaders share it; each turns the result into its own messages,
// so this module reports nothing itself (the archive code reports its own
// failures).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace FileData {

enum class Status {
  Read,           // the bytes are in the buffer (count may fall short, see Result)
  OpenFailed,     // the plain file cannot be opened
  EndFailed,      // seeking to its end failed
  TellFailed,     // its position there cannot be told
  StartFailed,    // seeking back to its start failed
  Refused,        // the caller refused the size
  ReadFailed,     // the stream reported an error while reading
  ArchiveFailed,  // the archive's first entry cannot be read
};

// Where a file's bytes go: size bytes into buffer.
struct Target {
  uint8_t* buffer;
  uint32_t size;
};

// Called once the size is known (a plain file's measured length, or the first
// entry's uncompressed size when zipped): fills target and returns true, or
// returns false to refuse the file.
using Place = std::function<bool(uint64_t size, bool zipped, Target& target)>;

struct Result {
  Status status;
  bool zipped;
  // Bytes that arrived. A plain file that yields fewer bytes than it measured
  // without a stream error reads as Read with a short count.
  uint32_t count;
};

Result Read(const std::string& fileName, const Place& place);
// The entry of that name of a zip archive (zipped is true; the archive code
// reports why it cannot be read, ArchiveFailed).
Result ReadEntry(const std::string& archiveName, const std::string& entryName, const Place& place);

}  // namespace FileData
