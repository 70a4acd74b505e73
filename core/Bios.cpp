// Bios: the console's boot ROM, optional. The host loads it once at start-up
// (a plain file or the first entry of a zip archive) and enables it; from then
// on every machine reset stores it so that it ends at 0xFFFF, in place of the
// cartridge. The BIOS checks the cartridge and hands over to it by writing
// 0x16 to INPTCTRL, which makes the bus store the cartridge; writing 2 there
// stores the BIOS again.
#include "Bios.h"

#include <cstdio>
#include <vector>

#include "Archive.h"
#include "ErrorLog.h"
#include "MemoryMap.h"

namespace Bios {
namespace {

constexpr const char* kSource = "Bios";

struct Image {
  std::vector<uint8_t> bytes;
  uint16_t size = 0;  // bytes to store; a file's size modulo 65536
  bool loaded = false;
  std::string fileName;
  bool enabled = false;
};
Image bios;

bool LoadPlain(const std::string& fileName) {
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (!file) {
    ErrorLog::Report("Failed to open the bios file " + fileName + " for reading.", kSource);
    return false;
  }
  if (std::fseek(file, 0, SEEK_END) != 0) {
    std::fclose(file);
    ErrorLog::Report("Failed to find the end of the bios file.", kSource);
    return false;
  }
  long end = std::ftell(file);
  if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    ErrorLog::Report("Failed to find the size of the bios file.", kSource);
    return false;
  }
  bios.size = static_cast<uint16_t>(end);
  // Zero-filled, so a file that yields fewer bytes than it measured leaves
  // zeros behind rather than old memory.
  bios.bytes.assign(bios.size, 0);
  size_t count = std::fread(bios.bytes.data(), 1, bios.size, file);
  if (count < bios.size && std::ferror(file)) {
    std::fclose(file);
    ErrorLog::Report("Failed to read the bios data.", kSource);
    Release();
    return false;
  }
  std::fclose(file);
  return true;
}

}  // namespace

bool Load(const std::string& fileName) {
  if (fileName.empty()) {
    ErrorLog::Report("Bios filename is invalid.", kSource);
    return false;
  }
  Release();
  ErrorLog::Report("Opening bios file " + fileName + ".", kSource);

  // An archive loads its entry or fails, whatever the entry's size modulo
  // 65536: a 64 KB entry gives an empty image, never the archive's own bytes.
  const uint32_t entrySize = Archive::FirstEntrySize(fileName);
  if (entrySize != 0) {
    bios.size = static_cast<uint16_t>(entrySize);
    bios.bytes.assign(bios.size, 0);
    uint8_t none = 0;  // the read still checks the archive when nothing is kept
    if (!Archive::ReadFirstEntry(fileName, bios.size ? bios.bytes.data() : &none, bios.size)) {
      Release();
      return false;
    }
  } else if (!LoadPlain(fileName)) {
    return false;
  }
  bios.loaded = true;
  bios.fileName = fileName;
  return true;
}

bool IsLoaded() { return bios.loaded; }

void Release() {
  std::vector<uint8_t>().swap(bios.bytes);
  bios.size = 0;
  bios.loaded = false;
}

void Store() {
  if (!bios.loaded || !bios.enabled) return;
  uint16_t address = static_cast<uint16_t>(MemoryMap::kSize - bios.size);
  MemoryMap::WriteRom(address, bios.size, bios.bytes.data());
}

bool IsEnabled() { return bios.enabled; }
void SetEnabled(bool enabled) { bios.enabled = enabled; }

uint16_t ImageSize() { return bios.size; }
const std::string& FileName() { return bios.fileName; }

}  // namespace Bios
