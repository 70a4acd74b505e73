// Archive: zip access over minizip. The core reads the first entry of an
// archive (cartridges, BIOS, save states) and writes one-entry archives (save
// states); the front end finds and reads entries by name.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Archive {

// The largest entry any operation reads: the largest image the program
// accepts (a cartridge of 8 MB). A larger entry is refused before anything is
// inflated, so a small archive cannot fill the handheld's 32 MB.
constexpr uint32_t kMaxEntrySize = 8u << 20;

// The core's operations; each reports its failures with the source "Archive".
// Uncompressed size of the first entry; 0 when the file is no readable archive
// (callers then read it as a plain file). Sizes that do not fit 32 bits come
// out as the largest 32-bit value, so they are never taken for small ones.
uint32_t FirstEntrySize(const std::string& archiveName);
// Exactly size bytes of the first entry into buffer; false, before inflating
// anything, when the entry holds more than kMaxEntrySize bytes, and false,
// reported as a damaged archive, when the whole entry is read and its data
// does not match its checksum or falls short of its size.
bool ReadFirstEntry(const std::string& archiveName, uint8_t* buffer, uint32_t size);
// The entry of exactly that name, whole, into the buffer that place returns
// for its size (null refuses it): so a cartridge is inflated straight into
// its own memory. False when it cannot be read, holds more than
// kMaxEntrySize bytes, or its data is damaged (a checksum or a size that
// does not match), each with its reason reported.
bool ReadEntry(const std::string& archiveName, const std::string& entryName,
               const std::function<uint8_t*(uint32_t size)>& place);
// Creates (or replaces) the archive with one entry deflated at level 9, dated
// 1980-01-01 00:00 (the earliest date a zip entry can carry), and the archive
// comment "Comment".
bool WriteEntry(const std::string& archiveName, const std::string& entryName,
                const uint8_t* data, uint32_t size);

}  // namespace Archive

// The front end's operations by entry name. Both open archivePath and, when
// that fails, append ".zip" to the caller's path and try once more.
//
// The first entry, in archive order, whose name (cut to 255 characters)
// contains one of the "."-separated tokens of extensions, compared with case;
// empty, reported, when none does.
std::string ZipFindEntry(std::string& archivePath, const std::string& extensions);
// The entry of exactly that name, whole, in a buffer the caller releases with
// free, its length in *size; null when it cannot be read, holds more than
// Archive::kMaxEntrySize bytes or is damaged (as Archive::ReadEntry).
uint8_t* ZipReadEntry(std::string& archivePath, const std::string& entryName, uint32_t* size);

// The same for a caller that does not want its path completed.
std::string ZipFindEntry(const std::string& archivePath, const std::string& extensions);
uint8_t* ZipReadEntry(const std::string& archivePath, const std::string& entryName, uint32_t* size);
