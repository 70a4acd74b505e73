// Archive: zip access over minizip. The core reads the first entry of an
// archive (cartridges, BIOS, save states) and writes one-entry archives (save
// states); the front end finds and reads entries by name.
#pragma once
#include <cstdint>
#include <string>

namespace Archive {

// Uncompressed size of the first entry; 0 when the file is no readable archive.
uint32_t FirstEntrySize(const std::string& archiveName);
// Exactly size bytes of the first entry into buffer.
bool ReadFirstEntry(const std::string& archiveName, uint8_t* buffer, uint32_t size);
// Creates the archive with one deflated entry.
bool WriteEntry(const std::string& archiveName, const std::string& entryName,
                const uint8_t* data, uint32_t size);

}  // namespace Archive

// The first entry whose name contains one of the "."-separated tokens of
// extensions; empty when none does. Names are cut to 255 characters.
std::string ZipFindEntry(const std::string& archivePath, const std::string& extensions);
// The entry of exactly that name, whole, in a buffer the caller releases with
// free; null when it cannot be read.
uint8_t* ZipReadEntry(const std::string& archivePath, const std::string& entryName,
                      uint32_t* size);
