// Bios: the console's boot ROM, optional. The host loads it once at start-up
// (a plain file or the first entry of a zip archive) and enables it; from then
// on every machine reset stores it so that it ends at 0xFFFF, in place of the
// cartridge. The BIOS switches the cartridge in to check it (INPTCTRL bit 2
// set makes the bus store the cartridge), back out (bit 2 clear stores the
// BIOS again) and finally hands over with the lock bit set.
#include "Bios.h"

#include <vector>

#include "ErrorLog.h"
#include "FileData.h"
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

}  // namespace

bool Load(const std::string& fileName) {
  if (fileName.empty()) {
    ErrorLog::Report("Bios filename is invalid.", kSource);
    return false;
  }
  Release();
  ErrorLog::Report("Opening bios file " + fileName + ".", kSource);

  // The stored size is the file's size modulo 65536; the bytes are
  // zero-filled, so a file that yields fewer bytes than it measured leaves
  // zeros behind rather than old memory.
  const FileData::Result read =
      FileData::Read(fileName, [](uint64_t size, bool, FileData::Target& target) {
        bios.size = static_cast<uint16_t>(size);
        bios.bytes.assign(bios.size + 1u, 0);  // never empty, so the buffer is never null
        target = {bios.bytes.data(), bios.size};
        return true;
      });
  switch (read.status) {
    case FileData::Status::Read:
      break;
    case FileData::Status::OpenFailed:
      ErrorLog::Report("Failed to open the bios file " + fileName + " for reading.", kSource);
      return false;
    case FileData::Status::EndFailed:
      ErrorLog::Report("Failed to find the end of the bios file.", kSource);
      return false;
    case FileData::Status::TellFailed:
    case FileData::Status::StartFailed:
      ErrorLog::Report("Failed to find the size of the bios file.", kSource);
      return false;
    case FileData::Status::ReadFailed:
      ErrorLog::Report("Failed to read the bios data.", kSource);
      Release();
      return false;
    case FileData::Status::Refused:
    case FileData::Status::ArchiveFailed:
      Release();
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
