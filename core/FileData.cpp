/*
 * Moves a plain file or a zip entry into memory that the caller's callback supplies once the
 * length is known. Read takes a first-entry size of zero to mean a plain file, which ReadPlain
 * measures by seeking to its end. The callback runs before any content is copied, so a refusal
 * leaves nothing to undo but closing the file.
 */
#include "FileData.h"

#include <cstdio>

#include "Archive.h"

namespace FileData {
namespace {

Result ReadPlain(const std::string& fileName, const Place& place) {
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (!file) return {Status::OpenFailed, false, 0};
  Status status = Status::Read;
  long end = -1;
  Target target = {nullptr, 0};
  size_t count = 0;
  // The first step that fails sets the status and skips the rest, then falls through to the one
  // fclose.
  if (std::fseek(file, 0, SEEK_END) != 0)
    status = Status::EndFailed;
  else if ((end = std::ftell(file)) < 0)
    status = Status::TellFailed;
  else if (std::fseek(file, 0, SEEK_SET) != 0)
    status = Status::StartFailed;
  else if (!place(static_cast<uint64_t>(end), false, target))
    status = Status::Refused;
  else if ((count = std::fread(target.buffer, 1, target.size, file)) < target.size && std::ferror(file))
    status = Status::ReadFailed;
  std::fclose(file);
  return {status, false, static_cast<uint32_t>(count)};
}

}  // namespace

Result Read(const std::string& fileName, const Place& place) {
  const uint32_t entrySize = Archive::FirstEntrySize(fileName);
  if (entrySize == 0) return ReadPlain(fileName, place);
  Target target = {nullptr, 0};
  if (!place(entrySize, true, target)) return {Status::Refused, true, 0};
  if (!Archive::ReadFirstEntry(fileName, target.buffer, target.size))
    return {Status::ArchiveFailed, true, 0};
  return {Status::Read, true, target.size};
}

Result ReadEntry(const std::string& archiveName, const std::string& entryName, const Place& place) {
  bool refused = false;
  uint32_t count = 0;
  const bool read = Archive::ReadEntry(archiveName, entryName, [&](uint32_t size) -> uint8_t* {
    Target target = {nullptr, 0};
    // Only the pointer goes back to the archive code, so the sizes must match exactly: 60 bytes
    // offered for a 100-byte entry count as a refusal.
    if (!place(size, true, target) || target.size != size) {
      refused = true;
      return nullptr;
    }
    count = size;
    return target.buffer;
  });
  if (refused) return {Status::Refused, true, 0};
  return {read ? Status::Read : Status::ArchiveFailed, true, read ? count : 0};
}

}  // namespace FileData
