// Placeholder until zip access is built: no file is an archive.
#include "Archive.h"
namespace Archive {
uint32_t FirstEntrySize(const std::string&) { return 0; }
bool ReadFirstEntry(const std::string&, uint8_t*, uint32_t) { return false; }
bool WriteEntry(const std::string&, const std::string&, const uint8_t*, uint32_t) { return false; }
}  // namespace Archive
std::string ZipFindEntry(const std::string&, const std::string&) { return {}; }
uint8_t* ZipReadEntry(const std::string&, const std::string&, uint32_t*) { return nullptr; }
