#include "SaveState.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Archive.h"
#include "AtomicFile.h"
#include "Cartridge.h"
#include "Cpu6502.h"
#include "ErrorLog.h"
#include "FileData.h"
#include "HighScoreCart.h"
#include "MemoryMap.h"
#include "Tavoro.h"

namespace Tavoro {

// Byte layout, offsets in decimal; the layout is a promise to every saved game
// and never changes:
//
//   0      16     "TAVORO-EMU STATE", no terminator
//   16     1      1 when written, not examined when read
//   17     4      0 when written, not examined when read
//   21     32     cartridge digest, ASCII lower-case hex
//   53     5      A, X, Y, P, S
//   58     2      program counter, low byte first
//   60     1      cartridge bank
//   61     16384  memory 0x0000-0x3FFF
//   16445  16384  type 3 cartridges only: memory 0x4000-0x7FFF
//
// Memory is taken from and put into the memory array directly, without bus
// side effects and without touching the ROM map.

namespace {

constexpr const char* kSource = "Tavoro";
constexpr char kStateHeader[] = "TAVORO-EMU STATE";
constexpr uint32_t kHeaderLength = 16;
constexpr uint8_t kStateVersion = 1;
constexpr uint32_t kOffsetVersion = 16;
constexpr uint32_t kOffsetDigest = 21;
constexpr uint32_t kDigestLength = 32;
constexpr uint32_t kOffsetRegisters = 53;  // A, X, Y, P, S, PC low, PC high
constexpr uint32_t kOffsetBank = 60;
constexpr uint32_t kOffsetRam = 61;
constexpr uint32_t kRamSize = 0x4000;            // console RAM area 0x0000-0x3FFF
constexpr uint16_t kCartridgeRamAddress = 0x4000;  // type 3: cartridge RAM 0x4000-0x7FFF
constexpr uint32_t kCartridgeRamSize = 0x4000;
constexpr uint32_t kStateSize = kOffsetRam + kRamSize;                 // 16445
constexpr uint32_t kStateSizeWithRam = kStateSize + kCartridgeRamSize;  // 32829
constexpr const char* kEntryName = "Save.sav";

// One working buffer for both directions, and one for reading a written
// archive back.
uint8_t stateBuffer[kStateSizeWithRam];
uint8_t verifyBuffer[kStateSizeWithRam];

bool HasCartridgeRam() { return Cartridge::Info().type == Cartridge::BankedRam; }

uint32_t FillState() {
  const Cartridge::Record& cart = Cartridge::Info();
  const uint8_t* memory = MemoryMap::Ram();
  std::memset(stateBuffer, 0, kOffsetRam);
  std::memcpy(stateBuffer, kStateHeader, kHeaderLength);
  stateBuffer[kOffsetVersion] = kStateVersion;
  std::memcpy(stateBuffer + kOffsetDigest, cart.digest.data(),
              std::min<size_t>(cart.digest.size(), kDigestLength));
  const Cpu6502::Registers r = Cpu6502::GetRegisters();
  uint8_t* regs = stateBuffer + kOffsetRegisters;
  regs[0] = r.a;
  regs[1] = r.x;
  regs[2] = r.y;
  regs[3] = r.p;
  regs[4] = r.s;
  regs[5] = static_cast<uint8_t>(r.pc & 0xFF);
  regs[6] = static_cast<uint8_t>(r.pc >> 8);
  stateBuffer[kOffsetBank] = cart.bank;
  std::memcpy(stateBuffer + kOffsetRam, memory, kRamSize);
  if (!HasCartridgeRam()) return kStateSize;
  std::memcpy(stateBuffer + kStateSize, memory + kCartridgeRamAddress, kCartridgeRamSize);
  return kStateSizeWithRam;
}

// The plain form through an open stream, so that a failed open and a failed
// write keep their own messages.
enum class PlainFailure { None, Open, Write };

bool WritePlain(const std::string& temporary, uint32_t size, PlainFailure& failure) {
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    failure = PlainFailure::Open;
    return false;
  }
  bool written = std::fwrite(stateBuffer, 1, size, file) == size;
  written = std::fflush(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (!written) failure = PlainFailure::Write;
  return written;
}

// The archive code cannot tell whether its last writes reached the disk, so
// the archive is read back and compared before it replaces anything.
bool WriteZip(const std::string& temporary, uint32_t size) {
  return Archive::WriteEntry(temporary, kEntryName, stateBuffer, size) &&
         Archive::FirstEntrySize(temporary) == size &&
         Archive::ReadFirstEntry(temporary, verifyBuffer, size) &&
         std::memcmp(verifyBuffer, stateBuffer, size) == 0;
}

std::string DigestOf(const uint8_t* state) {
  const char* digestBytes = reinterpret_cast<const char*>(state + kOffsetDigest);
  return std::string(digestBytes, strnlen(digestBytes, kDigestLength));
}

bool ValidSize(uint64_t size) { return size == kStateSize || size == kStateSizeWithRam; }

// Reads a plain or zipped state into the working buffer; its size, or 0.
uint32_t ReadState(const std::string& fileName) {
  const FileData::Result read =
      FileData::Read(fileName, [](uint64_t size, bool, FileData::Target& target) {
        if (!ValidSize(size)) return false;
        target = {stateBuffer, static_cast<uint32_t>(size)};
        return true;
      });
  switch (read.status) {
    case FileData::Status::Read:
      break;
    case FileData::Status::OpenFailed:
      ErrorLog::Report("Failed to open the file " + fileName + " for reading.", kSource);
      return 0;
    case FileData::Status::EndFailed:
      ErrorLog::Report("Failed to find the end of the file.", kSource);
      return 0;
    case FileData::Status::TellFailed:
    case FileData::Status::StartFailed:
      ErrorLog::Report("Failed to find the size of the file.", kSource);
      return 0;
    case FileData::Status::Refused:
      ErrorLog::Report("Save state file has an invalid size.", kSource);
      return 0;
    case FileData::Status::ReadFailed:
    case FileData::Status::ArchiveFailed:
      if (!read.zipped) ErrorLog::Report("Failed to read the file data.", kSource);
      return 0;
  }
  // A file that shrank since it was measured fails too: the rest of the
  // buffer would hold an older state.
  if (!ValidSize(read.count)) {
    ErrorLog::Report("Failed to read the file data.", kSource);
    return 0;
  }
  return read.count;
}

// Everything that decides whether a state can load is checked before the
// machine is touched, so a state that cannot load leaves the game running.
bool CheckState(uint32_t size) {
  if (std::memcmp(stateBuffer, kStateHeader, kHeaderLength) != 0) {
    ErrorLog::Report("File is not a valid Tavoro save state.", kSource);
    return false;
  }
  const std::string digest = DigestOf(stateBuffer);
  // A cartridge whose load failed keeps its digest but no image: nothing to
  // restore a state into.
  const std::string cartDigest = Cartridge::IsLoaded() ? Cartridge::Info().digest : std::string();
  if (digest != cartDigest) {
    ErrorLog::Report("Load state digest [" + digest + "] does not match loaded cartridge digest [" +
                         cartDigest + "].",
                     kSource);
    return false;
  }
  if (HasCartridgeRam() && size != kStateSizeWithRam) {
    ErrorLog::Report("Save state file has an invalid size.", kSource);
    return false;
  }
  return true;
}

}  // namespace

std::string StateDigest(const std::string& fileName) {
  // The verification buffer is free outside a save.
  const FileData::Result read =
      FileData::Read(fileName, [](uint64_t size, bool, FileData::Target& target) {
        if (!ValidSize(size)) return false;
        target = {verifyBuffer, static_cast<uint32_t>(size)};
        return true;
      });
  if (read.status != FileData::Status::Read || !ValidSize(read.count) ||
      std::memcmp(verifyBuffer, kStateHeader, kHeaderLength) != 0)
    return std::string();
  return DigestOf(verifyBuffer);
}

bool SaveState(const std::string& fileName, bool compress) {
  if (fileName.empty()) {
    ErrorLog::Report("Filename is invalid.", kSource);
    return false;
  }
  ErrorLog::Report("Saving game state to file " + fileName + ".", kSource);
  const uint32_t size = FillState();

  // AtomicFile writes into a new file beside the old one and replaces it only
  // once complete, so a save that fails halfway keeps the previous state.
  if (compress) {
    if (!AtomicFile::WriteWith(fileName, [size](const std::string& temporary) {
          return WriteZip(temporary, size);
        })) {
      ErrorLog::Report("Failed to compress the save state data to the file " + fileName + ".",
                       kSource);
      return false;
    }
    return true;
  }
  // A temporary file that cannot even be made counts as a failed open.
  PlainFailure failure = PlainFailure::Open;
  if (!AtomicFile::WriteWith(fileName, [size, &failure](const std::string& temporary) {
        failure = PlainFailure::None;
        return WritePlain(temporary, size, failure);
      })) {
    ErrorLog::Report(failure == PlainFailure::Open
                         ? "Failed to open the file " + fileName + " for writing."
                         : "Failed to write the save state data to the file " + fileName + ".",
                     kSource);
    return false;
  }
  return true;
}

bool LoadState(const std::string& fileName) {
  if (fileName.empty()) {
    ErrorLog::Report("Filename is invalid.", kSource);
    return false;
  }
  ErrorLog::Report("Loading game state from file " + fileName + ".", kSource);
  const uint32_t size = ReadState(fileName);
  if (size == 0 || !CheckState(size)) return false;

  Reset();
  // A state is taken from the running cartridge: with a BIOS, the reset has
  // stored the BIOS, which has to make way as its hand-over would.
  MemoryMap::MapCartridge();
  const uint8_t* regs = stateBuffer + kOffsetRegisters;
  Cpu6502::Registers r;
  r.a = regs[0];
  r.x = regs[1];
  r.y = regs[2];
  r.p = regs[3];
  r.s = regs[4];
  r.pc = static_cast<uint16_t>(regs[5] | regs[6] << 8);
  Cpu6502::SetRegisters(r);
  Cartridge::StoreBank(stateBuffer[kOffsetBank]);
  uint8_t* memory = MemoryMap::Ram();
  std::memcpy(memory, stateBuffer + kOffsetRam, kRamSize);
  // A type 3 cartridge's RAM; a 32829-byte state of any other cartridge
  // loads with its last 16384 bytes ignored.
  if (HasCartridgeRam())
    std::memcpy(memory + kCartridgeRamAddress, stateBuffer + kStateSize, kCartridgeRamSize);
  // The High Score Cartridge keeps its own RAM: a state does not roll it back.
  HighScoreCart::Restore();
  return true;
}

}  // namespace Tavoro
