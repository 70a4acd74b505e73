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
#include "Pokey.h"
#include "Riot.h"
#include "Tavoro.h"
#include "Tia.h"

namespace Tavoro {

// Byte layout, offsets in decimal. The layout is a promise to every saved
// game: a new version adds bytes, so that its size tells it from the others,
// and every older version still loads.
//
//   0      16     "TAVORO-EMU STATE", no terminator
//   16     1      the version when written (2; 1 before), not examined when
//                 read: the size says which version a state is
//   17     4      0 when written, not examined when read
//   21     32     cartridge digest, ASCII lower-case hex
//   53     5      A, X, Y, P, S
//   58     2      program counter, low byte first
//   60     1      cartridge bank
//   61     16384  memory 0x0000-0x3FFF
//   16445  103    version 2: the chips (below)
//   16548  16384  type 3 cartridges only: memory 0x4000-0x7FFF
//
// Version 1 ends at 16445, or holds the cartridge RAM there (32829 bytes):
// it loads as it always did, the chips as the reset leaves them, the
// cartridge mapped in for good. Version 2 is 16548 or 32932 bytes.
//
// The chips, every number little-endian:
//   TIA, per channel (0, then 1), 11 bytes: AUDC, AUDF, AUDV as written;
//     the samples left to the next step; 1 when the output is at its volume,
//     else 0; the POLY4, POLY5 and POLY9 positions, 2 bytes each
//   POKEY, 70 bytes: AUDF1-AUDF4 as AUDF1, AUDC1, ..., AUDF4, AUDC4; AUDCTL;
//     SKCTL; the four channels' output bits, then their levels; their counts
//     to the next event, 4 bytes each; the count to the next sample (8
//     fraction bits), 4; the clocks since the last channel event, 4; the
//     4-bit, 5-bit and noise positions, 4 each; RANDOM's clock at the start
//     of the line and the clock SKCTL let it run, 8 each
//   RIOT, 10 bytes: 1 when the timer runs, 1 when it has run out, its count
//     (signed), 4, its interval, 2; SWCHA's and SWCHB's data registers
//   bus, 1 byte: bit 2 the cartridge mapped in (else the BIOS), bit 0
//     INPTCTRL locked
//
// Memory is taken from and put into the memory array directly, without bus
// side effects and without touching the ROM map.

namespace {

constexpr const char* kSource = "Tavoro";
constexpr char kStateHeader[] = "TAVORO-EMU STATE";
constexpr uint32_t kHeaderLength = 16;
constexpr uint8_t kStateVersion = 2;
constexpr uint32_t kOffsetVersion = 16;
constexpr uint32_t kOffsetDigest = 21;
constexpr uint32_t kDigestLength = 32;
constexpr uint32_t kOffsetRegisters = 53;  // A, X, Y, P, S, PC low, PC high
constexpr uint32_t kOffsetBank = 60;
constexpr uint32_t kOffsetRam = 61;
constexpr uint32_t kRamSize = 0x4000;            // console RAM area 0x0000-0x3FFF
constexpr uint16_t kCartridgeRamAddress = 0x4000;  // type 3: cartridge RAM 0x4000-0x7FFF
constexpr uint32_t kCartridgeRamSize = 0x4000;
constexpr uint32_t kOffsetChips = kOffsetRam + kRamSize;  // 16445
constexpr uint32_t kTiaSize = 2 * 11;
constexpr uint32_t kPokeySize = 70;
constexpr uint32_t kRiotSize = 10;
constexpr uint32_t kBusSize = 1;
constexpr uint32_t kChipsSize = kTiaSize + kPokeySize + kRiotSize + kBusSize;  // 103
// Version 1, without and with cartridge RAM.
constexpr uint32_t kStateSize1 = kOffsetChips;                           // 16445
constexpr uint32_t kStateSize1WithRam = kStateSize1 + kCartridgeRamSize;  // 32829
constexpr uint32_t kStateSize = kOffsetChips + kChipsSize;               // 16548
constexpr uint32_t kStateSizeWithRam = kStateSize + kCartridgeRamSize;   // 32932
constexpr uint32_t kOffsetBus = kOffsetChips + kChipsSize - kBusSize;
constexpr uint8_t kBusCartridge = 0x04;
constexpr uint8_t kBusLocked = 0x01;
constexpr const char* kEntryName = "Save.sav";

// One working buffer for both directions, and one for reading a written
// archive back.
uint8_t stateBuffer[kStateSizeWithRam];
uint8_t verifyBuffer[kStateSizeWithRam];

// Little-endian numbers through a moving position.
struct Writer {
  uint8_t* at;
  void Byte(uint32_t v) { *at++ = static_cast<uint8_t>(v); }
  void Number(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) Byte(static_cast<uint32_t>(v >> (8 * i)));
  }
};
struct Reader {
  const uint8_t* at;
  uint8_t Byte() { return *at++; }
  uint64_t Number(int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(Byte()) << (8 * i);
    return v;
  }
};

void WriteChips(uint8_t* bytes) {
  Writer w{bytes};
  const Tia::State tia = Tia::GetState();
  for (const Tia::ChannelState& c : tia.channel) {
    w.Byte(c.audc);
    w.Byte(c.audf);
    w.Byte(c.audv);
    w.Byte(c.divideCount);
    w.Byte(c.on);
    w.Number(c.poly4Index, 2);
    w.Number(c.poly5Index, 2);
    w.Number(c.poly9Index, 2);
  }
  const Pokey::State pokey = Pokey::GetState();
  for (int c = 0; c < 4; ++c) {
    w.Byte(pokey.audf[c]);
    w.Byte(pokey.audc[c]);
  }
  w.Byte(pokey.audctl);
  w.Byte(pokey.skctl);
  for (uint8_t bit : pokey.outBit) w.Byte(bit);
  for (uint8_t level : pokey.outVol) w.Byte(level);
  for (uint32_t count : pokey.divideCount) w.Number(count, 4);
  w.Number(pokey.sampleCount, 4);
  w.Number(pokey.polyAdjust, 4);
  w.Number(pokey.poly4Index, 4);
  w.Number(pokey.poly5Index, 4);
  w.Number(pokey.poly17Index, 4);
  w.Number(pokey.lineClock, 8);
  w.Number(pokey.randomStart, 8);
  const Riot::State riot = Riot::GetState();
  w.Byte(riot.timerRunning);
  w.Byte(riot.timerExpired);
  w.Number(static_cast<uint32_t>(riot.timerCount), 4);
  w.Number(riot.timerInterval, 2);
  w.Byte(riot.output[0]);
  w.Byte(riot.output[1]);
  w.Byte((MemoryMap::IsCartridgeMapped() ? kBusCartridge : 0) | (MemoryMap::IsLocked() ? kBusLocked : 0));
}

// After the reset and the memory: the chips as the state holds them.
void ReadChips(const uint8_t* bytes) {
  Reader r{bytes};
  Tia::State tia;
  for (Tia::ChannelState& c : tia.channel) {
    c.audc = r.Byte();
    c.audf = r.Byte();
    c.audv = r.Byte();
    c.divideCount = r.Byte();
    c.on = r.Byte() != 0;
    c.poly4Index = static_cast<uint16_t>(r.Number(2));
    c.poly5Index = static_cast<uint16_t>(r.Number(2));
    c.poly9Index = static_cast<uint16_t>(r.Number(2));
  }
  Tia::SetState(tia);
  Pokey::State pokey;
  for (int c = 0; c < 4; ++c) {
    pokey.audf[c] = r.Byte();
    pokey.audc[c] = r.Byte();
  }
  pokey.audctl = r.Byte();
  pokey.skctl = r.Byte();
  for (uint8_t& bit : pokey.outBit) bit = r.Byte();
  for (uint8_t& level : pokey.outVol) level = r.Byte();
  for (uint32_t& count : pokey.divideCount) count = static_cast<uint32_t>(r.Number(4));
  pokey.sampleCount = static_cast<uint32_t>(r.Number(4));
  pokey.polyAdjust = static_cast<uint32_t>(r.Number(4));
  pokey.poly4Index = static_cast<uint32_t>(r.Number(4));
  pokey.poly5Index = static_cast<uint32_t>(r.Number(4));
  pokey.poly17Index = static_cast<uint32_t>(r.Number(4));
  pokey.lineClock = r.Number(8);
  pokey.randomStart = r.Number(8);
  Pokey::SetState(pokey);
  Riot::State riot;
  riot.timerRunning = r.Byte() != 0;
  riot.timerExpired = r.Byte() != 0;
  riot.timerCount = static_cast<int32_t>(static_cast<uint32_t>(r.Number(4)));
  riot.timerInterval = static_cast<uint16_t>(r.Number(2));
  riot.output[0] = r.Byte();
  riot.output[1] = r.Byte();
  Riot::SetState(riot);
}

// Right after the reset, before the bank and the memory (storing the
// cartridge clears its RAM): the cartridge or the BIOS as it was. The reset
// has mapped the BIOS where one is enabled, else the cartridge.
void MapAsSaved(uint8_t bus) {
  if (bus & kBusCartridge) MemoryMap::MapCartridge();
  MemoryMap::SetLocked(bus & kBusLocked);
}

bool IsVersion1(uint32_t size) { return size == kStateSize1 || size == kStateSize1WithRam; }

bool HasCartridgeRam() { return Cartridge::Info().type == Cartridge::BankedRam; }

// The machine from the state of `size` bytes in the working buffer.
void Restore(uint32_t size);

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
  WriteChips(stateBuffer + kOffsetChips);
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

bool ValidSize(uint64_t size) {
  return size == kStateSize || size == kStateSizeWithRam || size == kStateSize1 || size == kStateSize1WithRam;
}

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
  if (HasCartridgeRam() && size != kStateSizeWithRam && size != kStateSize1WithRam) {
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

  Restore(size);
  return true;
}

uint32_t StateSize() { return HasCartridgeRam() ? kStateSizeWithRam : kStateSize; }

uint32_t SaveStateTo(uint8_t* out, uint32_t capacity) {
  if (capacity < StateSize()) return 0;
  const uint32_t size = FillState();
  std::memcpy(out, stateBuffer, size);
  return size;
}

bool LoadStateFrom(const uint8_t* data, uint32_t size) {
  if (!ValidSize(size)) return false;
  std::memcpy(stateBuffer, data, size);
  if (!CheckState(size)) return false;
  Restore(size);
  return true;
}

namespace {

// The machine from the state in the working buffer, which CheckState passed.
void Restore(uint32_t size) {
  Reset();
  // A state of the first version was taken from the running cartridge:
  // with a BIOS, the reset has stored the BIOS, which makes way as its
  // hand-over would, for good.
  const bool version1 = IsVersion1(size);
  MapAsSaved(version1 ? kBusCartridge | kBusLocked : stateBuffer[kOffsetBus]);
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
  // A type 3 cartridge's RAM; a state with RAM of any other cartridge loads
  // with its last 16384 bytes ignored.
  if (HasCartridgeRam())
    std::memcpy(memory + kCartridgeRamAddress, stateBuffer + (version1 ? kStateSize1 : kStateSize),
                kCartridgeRamSize);
  if (!version1) ReadChips(stateBuffer + kOffsetChips);
  // The High Score Cartridge keeps its own RAM: a state does not roll it back.
  HighScoreCart::Restore();
}

}  // namespace

}  // namespace Tavoro
