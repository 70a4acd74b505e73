#include "Tavoro.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Archive.h"
#include "Bios.h"
#include "Cartridge.h"
#include "Cpu6502.h"
#include "ErrorLog.h"
#include "Maria.h"
#include "MemoryMap.h"
#include "Palette.h"
#include "Pokey.h"
#include "Riot.h"
#include "Tia.h"

namespace Tavoro {
namespace {

constexpr VideoStandard kNtsc = {
    {0, 16, 319, 258},  // displayArea
    {0, 26, 319, 248},  // visibleArea
    60,                 // frequency
    262,                // scanlines
    524,                // tiaSamples
    524,                // pokeySamples
};

struct Machine {
  bool active;
  bool paused;
  uint32_t cycles;
  uint16_t scanline;
};
Machine machine = {false, false, 0, 1};

// Runs instructions until the line reaches clock unit `end`, or until a WSYNC
// halt takes the line to its end (456).
inline void RunPhase(uint32_t end, uint32_t flags, uint8_t* memory) {
  uint32_t zeroCycleRun = 0;
  while (machine.cycles < end) {
    uint32_t n = Cpu6502::ExecuteInstruction();
    machine.cycles += kClocksPerCycle * n;
    if (Riot::IsTimerRunning()) Riot::UpdateTimer(static_cast<uint8_t>(n));
    if (memory[MemoryMap::WSYNC] && !(flags & Cartridge::FlagWsyncKeepsLine)) {
      machine.cycles = kClocksPerLine;
      memory[MemoryMap::WSYNC] = 0;
      return;
    }
    if (n == 0 && ++zeroCycleRun >= kZeroCycleCap) {
      machine.cycles = end;
      return;
    }
    if (n != 0) zeroCycleRun = 0;
  }
}

}  // namespace

const VideoStandard& Standard() { return kNtsc; }
bool IsActive() { return machine.active; }
bool IsPaused() { return machine.paused; }
void SetPaused(bool paused) { machine.paused = paused; }
uint32_t Cycles() { return machine.cycles; }
uint16_t Scanline() { return machine.scanline; }
void SetScanline(uint16_t scanline) { machine.scanline = scanline; }

void Reset() {
  if (!Cartridge::IsLoaded()) return;
  machine.paused = false;
  Palette::LoadBuffer(Palette::BuiltIn());
  Tia::Clear();
  Tia::Reset();
  Pokey::Clear();
  Pokey::Reset();
  MemoryMap::Reset();
  Maria::Clear();
  Maria::Reset();
  if (Bios::IsEnabled())
    Bios::Store();
  else
    Cartridge::Store();
  // The reset sequence's 6 is taken as clock units, not processor cycles.
  machine.cycles = Cpu6502::ExecuteReset();
  machine.active = true;
}

void ExecuteFrame(const uint8_t input[ConsoleInput::Count]) {
  Riot::SetInput(input);
  uint8_t* memory = MemoryMap::Ram();
  const uint32_t flags = Cartridge::Info().flags;
  const bool pokey = Cartridge::HasPokeySound();
  const VideoStandard& standard = kNtsc;

  for (machine.scanline = 1; machine.scanline <= standard.scanlines; ++machine.scanline) {
    if (machine.scanline == standard.displayArea.top) memory[MemoryMap::MSTAT] = 0x00;
    if (machine.scanline == standard.displayArea.bottom) memory[MemoryMap::MSTAT] = 0x80;
    machine.cycles %= kClocksPerLine;

    RunPhase(kDmaStartClock, flags, memory);
    int32_t dma = Maria::RenderScanline();
    if (flags & Cartridge::FlagCycleStealing) machine.cycles += static_cast<uint32_t>(dma);
    RunPhase(kClocksPerLine, flags, memory);

    Tia::Process(2);
    if (pokey) Pokey::Process(2);
  }
}

// ---------------------------------------------------------------------------
// Save states. Byte layout, offsets in decimal; the layout is a promise to
// every saved game and never changes:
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
uint8_t stateBuffer[33000];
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

// A new file beside the target, with the permissions a plain create would
// give; its name is written into temporary. -1 when none can be made.
int CreateTemporary(const std::string& fileName, std::string& temporary) {
  std::vector<char> name(fileName.begin(), fileName.end());
  const char suffix[] = ".XXXXXX";
  name.insert(name.end(), suffix, suffix + sizeof suffix);
  int fd = mkstemp(name.data());
  if (fd < 0) return -1;
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  temporary = name.data();
  return fd;
}

bool WritePlain(int fd, uint32_t size) {
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    close(fd);
    return false;
  }
  bool written = std::fwrite(stateBuffer, 1, size, file) == size;
  written = std::fflush(file) == 0 && written;
  written = fsync(fileno(file)) == 0 && written;
  return std::fclose(file) == 0 && written;
}

// The archive code cannot tell whether its last writes reached the disk, so
// the archive is read back and compared before it replaces anything.
bool WriteZip(const std::string& temporary, uint32_t size) {
  if (!Archive::WriteEntry(temporary, kEntryName, stateBuffer, size)) return false;
  if (Archive::FirstEntrySize(temporary) != size ||
      !Archive::ReadFirstEntry(temporary, verifyBuffer, size) ||
      std::memcmp(verifyBuffer, stateBuffer, size) != 0)
    return false;
  int fd = open(temporary.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

// Reads a plain or zipped state into the working buffer; its size, or 0.
uint32_t ReadState(const std::string& fileName) {
  const uint32_t entrySize = Archive::FirstEntrySize(fileName);
  if (entrySize != 0) {
    if (entrySize != kStateSize && entrySize != kStateSizeWithRam) {
      ErrorLog::Report("Save state file has an invalid size.", kSource);
      return 0;
    }
    return Archive::ReadFirstEntry(fileName, stateBuffer, entrySize) ? entrySize : 0;
  }

  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (!file) {
    ErrorLog::Report("Failed to open the file " + fileName + " for reading.", kSource);
    return 0;
  }
  if (std::fseek(file, 0, SEEK_END) != 0) {
    std::fclose(file);
    ErrorLog::Report("Failed to find the end of the file.", kSource);
    return 0;
  }
  long end = std::ftell(file);
  if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    ErrorLog::Report("Failed to find the size of the file.", kSource);
    return 0;
  }
  if (end != kStateSize && end != kStateSizeWithRam) {
    std::fclose(file);
    ErrorLog::Report("Save state file has an invalid size.", kSource);
    return 0;
  }
  const uint32_t size = static_cast<uint32_t>(end);
  // A file that shrank since it was measured fails too: the rest of the
  // buffer would hold an older state.
  if (std::fread(stateBuffer, 1, size, file) != size) {
    std::fclose(file);
    ErrorLog::Report("Failed to read the file data.", kSource);
    return 0;
  }
  std::fclose(file);
  return size;
}

// Everything that decides whether a state can load is checked before the
// machine is touched, so a state that cannot load leaves the game running.
bool CheckState(uint32_t size) {
  if (std::memcmp(stateBuffer, kStateHeader, kHeaderLength) != 0) {
    ErrorLog::Report("File is not a valid Tavoro save state.", kSource);
    return false;
  }
  const char* digestBytes = reinterpret_cast<const char*>(stateBuffer + kOffsetDigest);
  const std::string digest(digestBytes, strnlen(digestBytes, kDigestLength));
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

bool SaveState(const std::string& fileName, bool compress) {
  if (fileName.empty()) {
    ErrorLog::Report("Filename is invalid.", kSource);
    return false;
  }
  ErrorLog::Report("Saving game state to file " + fileName + ".", kSource);
  const uint32_t size = FillState();

  // The state goes into a new file beside the old one and replaces it only
  // once complete, so a save that fails halfway keeps the previous state.
  const std::string failure =
      compress ? "Failed to compress the save state data to the file " + fileName + "."
               : "Failed to write the save state data to the file " + fileName + ".";
  std::string temporary;
  int fd = CreateTemporary(fileName, temporary);
  if (fd < 0) {
    ErrorLog::Report(compress ? failure : "Failed to open the file " + fileName + " for writing.",
                     kSource);
    return false;
  }
  bool written;
  if (compress) {
    close(fd);
    written = WriteZip(temporary, size);
  } else {
    written = WritePlain(fd, size);
  }
  if (!written || std::rename(temporary.c_str(), fileName.c_str()) != 0) {
    std::remove(temporary.c_str());
    ErrorLog::Report(failure, kSource);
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
  return true;
}

}  // namespace Tavoro
