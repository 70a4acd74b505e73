// Cartridge: the one cartridge image of the console and its bank switching.
//
// An image may start with the 128-byte A78 header ("ATARI7800" at bytes 1-9),
// which gives the title, the image size, the type and the sound chips; the
// image itself follows and the digest covers only it. The console never sees
// the header: the image is the bytes present, and an image without header is
// typed by its size alone (the database may say otherwise). Cartridge::Store lays the
// image into the address space by type at every reset (or when the program
// switches from BIOS to cartridge), and every processor write to a ROM address
// comes to Cartridge::Write, which switches 16 KB banks and passes the POKEY's
// registers on. A bank store copies 16 KB in the middle of a frame, so Write
// and StoreBank never allocate: a piece that reaches past the end of the image
// is assembled, padded with zeros, in a fixed staging buffer.
#include "Cartridge.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>

#include "ErrorLog.h"
#include "FileData.h"
#include "HighScoreCart.h"
#include "Md5Digest.h"
#include "MemoryMap.h"
#include "Pokey.h"

namespace Cartridge {
namespace {

const char kSource[] = "Cartridge";

// A78 header layout.
const char kMagic[] = "ATARI7800";
constexpr uint32_t kMagicOffset = 1;
constexpr uint32_t kMagicSize = 9;
constexpr uint32_t kTitleOffset = 17;
constexpr uint32_t kTitleSize = 32;        // zero-padded ASCII
constexpr uint32_t kSizeOffset = 49;       // image size, 4 bytes big-endian, header not counted
constexpr uint32_t kTypeHighOffset = 53;
constexpr uint32_t kTypeLowOffset = 54;
constexpr uint32_t kController1Offset = 55;
constexpr uint32_t kController2Offset = 56;
constexpr uint32_t kTvStandardOffset = 57;
constexpr uint32_t kDevicesOffset = 58;
constexpr uint8_t kDeviceBits = DeviceHighScore | DeviceSaveKey;
constexpr uint8_t kJoystick = 1;           // controller type of a headerless image

// Bits of header byte 54. Only bits 0-3 take part in the type decision.
constexpr uint8_t kPokey4000Bit = 0x01;    // POKEY at 0x4000
constexpr uint8_t kPokey450Bit = 0x40;     // POKEY at 0x0450
constexpr uint8_t kTypeBits = 0x0F;        // SuperGame, RAM at 0x4000, ROM at 0x4000
// Bits 4, 5 and 7 (bank 6 at 0x4000, banked RAM, mirrored RAM) name layouts
// the console here does not have.
constexpr uint8_t kIgnoredLowBits = 0x10 | 0x20 | 0x80;

// Bits of header byte 53. Besides the two bank schemes (values 1 and 2) it
// names extra chips, which do not take part in the type decision.
constexpr uint8_t kPokey440Bit = 0x04;     // POKEY at 0x0440
constexpr uint8_t kYm2151Bit = 0x08;       // YM2151 at 0x0460
constexpr uint8_t kPokey800Bit = 0x80;     // POKEY at 0x0800
constexpr uint8_t kChipBits = kPokey440Bit | kYm2151Bit | kPokey800Bit;
constexpr uint8_t kBanksetsBit = 0x20;     // the image in two halves, the processor's and MARIA's

// Image sizes above which the banked types store their fixed layout.
constexpr uint32_t kBankedMinimum = 7 * kBankSize;              // 114688
constexpr uint32_t kBanked144Minimum = 8 * kBankSize;           // 131072, also the header's type 2 test
constexpr uint32_t kBankA000Minimum = 7 * kBankSize + 8192;     // 122880

// A headerless image is typed by its size alone.
constexpr uint32_t kPlainSuperGameSize = 8 * kBankSize;         // 128 KB: type 1
constexpr uint32_t kPlain144Size = 9 * kBankSize;               // 144 KB: type 2

// BankA000 keeps four 8 KB pieces from the top of its 128 KB image around the
// switched bank at 0xA000-0xDFFF.
constexpr uint32_t kPieceSize = 8192;
struct FixedPiece {
  uint16_t address;
  uint32_t offset;
};
constexpr FixedPiece kBankA000Pieces[] = {
    {0x4000, 0x1A000}, {0x6000, 0x18000}, {0x8000, 0x1E000}, {0xE000, 0x1C000}};

// Bank-switching addresses.
constexpr uint16_t kBankWindowStart = 0x8000;   // types 1-4: writes here select a bank
constexpr uint16_t kBankWindowEnd = 0xBFFF;
constexpr uint8_t kBankLimit = 9;               // types 1-4: values below this select
constexpr uint16_t kBank4000Select = 0x8000;    // type 5: the one select address
constexpr uint16_t kBankA000Select = 0xFF80;    // type 6: writes from here to 0xFFFF select
constexpr uint16_t kPokeyFirst = 0x4000;        // POKEY registers on the cartridge
constexpr uint16_t kPokeyLast = 0x400F;

// Where each type's switched bank goes.
constexpr uint16_t kBankAddress8000 = 0x8000;
constexpr uint16_t kBankAddress4000 = 0x4000;
constexpr uint16_t kBankAddressA000 = 0xA000;
constexpr uint16_t kFixedBankAddress = 0xC000;

// No cartridge comes near this; it keeps a size that an archive's directory
// merely claims (or a file that is no cartridge) from being allocated.
constexpr uint32_t kMaxFileSize = 8u << 20;

struct State {
  Record record{};
  // The image the type lays out: all of it, or each half of a banksets image.
  uint32_t layoutSize;
  uint32_t bankCount;          // 16 KB banks of the layout, the last one partial

  std::unique_ptr<uint8_t[]> image;
  uint8_t staging[kBankSize];  // a piece that reaches past the end of the image
};
State cart;

void Report(const std::string& message) { ErrorLog::Report(message, kSource); }

std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
  return text;
}

std::unique_ptr<uint8_t[]> Allocate(uint32_t size) {
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size ? size : 1]());
}

uint8_t DecideType(uint8_t high, uint8_t low, uint32_t imageSize) {
  switch (high & ~kChipBits) {
    case 0:
      if (imageSize > kBanked144Minimum && imageSize < kLargeSuperGame) return Banked144;
      switch (low & kTypeBits) {
        case 2: case 3: return Banked;
        case 4: case 5: case 6: case 7: return BankedRam;
        case 10: case 11: return BankedFixed4000;
        // 8 and 9 lack bit 1, the mark of a bank-switched board: headers write
        // them for a flat image with ROM from 0x4000 (a 48 KB game says 8),
        // of which a banked layout would store nothing.
        default: return Flat;
      }
    case 1: return Bank4000;
    case 2: return BankA000;
    default: return Flat;
  }
}

// Types 1, 3 and 4 of 256 KB and more, and in the banksets layout of every
// size: every bank switches through 0x8000 and the last one is fixed at 0xC000.
bool IsLargeSuperGame() {
  const uint8_t type = cart.record.type;
  return (type == Banked || type == BankedRam || type == BankedFixed4000) &&
         (cart.layoutSize >= kLargeSuperGame || cart.record.banksets);
}

// Stores length bytes (at most one bank when they reach past the layout)
// from layout offset at address through store; the bytes past the layout's
// end are zeros.
void StoreFrom(const uint8_t* layout, void (*store)(uint16_t, uint32_t, const uint8_t*), uint16_t address,
               uint32_t offset, uint32_t length) {
  const uint32_t size = cart.layoutSize;
  if (offset <= size && length <= size - offset) {
    store(address, length, layout + offset);
    return;
  }
  if (length > kBankSize) return;
  uint32_t present = offset < size ? size - offset : 0;
  if (present) std::memcpy(cart.staging, layout + offset, present);
  std::memset(cart.staging + present, 0, length - present);
  store(address, length, cart.staging);
}

// The processor's piece, and in the banksets layout MARIA's at the same place.
void StorePiece(uint16_t address, uint32_t offset, uint32_t length) {
  StoreFrom(cart.record.image, MemoryMap::WriteRom, address, offset, length);
  if (cart.record.banksets)
    StoreFrom(cart.record.image + cart.layoutSize, MemoryMap::WriteMariaRom, address, offset, length);
}

void StoreFixedBank(uint16_t address, uint32_t bank) { StorePiece(address, bank * kBankSize, kBankSize); }

}  // namespace

namespace {

// Takes a whole file's bytes (size more than kHeaderSize) as the image: the
// header is read in place and the image is the bytes after it, so a
// cartridge is held once, never copied.
void Adopt(std::unique_ptr<uint8_t[]> buffer, uint32_t size) {
  const uint8_t* data = buffer.get();
  Record& r = cart.record;
  const uint8_t* start = data;
  uint32_t imageSize = size;
  if (std::memcmp(data + kMagicOffset, kMagic, kMagicSize) == 0) {
    const uint8_t* h = data;
    // The console never sees the header: the image is the bytes that are
    // there, however many the size field claims (0 claims nothing).
    const uint32_t declared = uint32_t(h[kSizeOffset]) << 24 | uint32_t(h[kSizeOffset + 1]) << 16 |
                              uint32_t(h[kSizeOffset + 2]) << 8 | h[kSizeOffset + 3];
    imageSize = size - kHeaderSize;
    if (declared != 0 && declared < imageSize) imageSize = declared;
    const char* title = reinterpret_cast<const char*>(h + kTitleOffset);
    r.title.assign(title, strnlen(title, kTitleSize));
    // Each half of a banksets image is typed as an image of its own.
    r.banksets = h[kTypeHighOffset] & kBanksetsBit;
    r.type = DecideType(h[kTypeHighOffset] & ~kBanksetsBit, h[kTypeLowOffset],
                        r.banksets ? imageSize / 2 : imageSize);
    r.hasPokey = h[kTypeLowOffset] & kPokey4000Bit;
    r.hasPokey450 = h[kTypeLowOffset] & kPokey450Bit;
    r.controller1 = h[kController1Offset];
    r.controller2 = h[kController2Offset];
    r.tvStandard = h[kTvStandardOffset];
    r.headerType = uint16_t(h[kTypeHighOffset] << 8 | h[kTypeLowOffset]);
    r.devices = h[kDevicesOffset] & kDeviceBits;
    start = data + kHeaderSize;
  } else {
    // Nothing comes from the cartridge before: the size alone gives the
    // type, and the database (consulted next) may correct it.
    r.title.clear();
    r.type = size == kPlainSuperGameSize ? Banked : size == kPlain144Size ? Banked144 : Flat;
    r.hasPokey = false;
    r.hasPokey450 = false;
    r.controller1 = r.controller2 = kJoystick;
    r.tvStandard = 0;
    r.headerType = 0;
    r.banksets = false;
    r.devices = 0;
  }
  // The console's own timing: MARIA's DMA halts the processor. Only a
  // database entry, which sets every flag, can say otherwise.
  r.flags = FlagCycleStealing;
  cart.image = std::move(buffer);
  r.image = start;
  r.imageSize = imageSize;
  cart.layoutSize = r.banksets ? imageSize / 2 : imageSize;
  cart.bankCount = (cart.layoutSize + kBankSize - 1) / kBankSize;
  r.digest = Md5Digest::Compute(r.image, imageSize);
}

// The file's bytes into a buffer of their own size, which becomes the image.
// name(zipped) names the file in the reasons given ("the cartridge file X").
bool LoadFrom(const std::function<std::string(bool zipped)>& name,
              const std::function<FileData::Result(const FileData::Place&)>& read) {
  std::unique_ptr<uint8_t[]> buffer;
  uint64_t measured = 0;
  const FileData::Result result = read([&](uint64_t size, bool, FileData::Target& target) {
    measured = size;
    if (size <= kHeaderSize || size > kMaxFileSize || !(buffer = Allocate(uint32_t(size)))) return false;
    target = {buffer.get(), uint32_t(size)};
    return true;
  });
  const std::string what = name(result.zipped);
  switch (result.status) {
    case FileData::Status::Read:
      // A short read without a stream error is accepted; the rest stays zero.
      break;
    case FileData::Status::OpenFailed:
      Report("Failed to open " + what + " for reading.");
      return false;
    case FileData::Status::EndFailed:
    case FileData::Status::TellFailed:
      Report("Failed to find the end of the cartridge file.");
      return false;
    case FileData::Status::StartFailed:
      Report("Failed to find the size of the cartridge file.");
      return false;
    case FileData::Status::Refused:
      Report("Failed to load the cartridge data into memory.");
      if (measured <= kHeaderSize)
        Report(Capitalised(what) + " holds " + std::to_string(measured) +
               " bytes: too few for a cartridge image.");
      else if (measured > kMaxFileSize)
        Report(Capitalised(what) + " holds " + std::to_string(measured) + " bytes: more than the " +
               std::to_string(kMaxFileSize) + " of the largest cartridge image.");
      return false;
    case FileData::Status::ReadFailed:
      Report("Failed to read the cartridge data.");
      return false;
    case FileData::Status::ArchiveFailed:
      return false;  // the archive code gave the reason
  }
  Adopt(std::move(buffer), uint32_t(measured));
  return true;
}

}  // namespace

bool Parse(const uint8_t* data, uint32_t size) {
  if (data == nullptr || size <= kHeaderSize) {
    Report("Cartridge data is invalid.");
    return false;
  }
  Release();
  std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[size]);
  if (!copy) {
    Report("Failed to load the cartridge data into memory.");
    return false;
  }
  std::memcpy(copy.get(), data, size);
  Adopt(std::move(copy), size);
  return true;
}

bool LoadBuffer(const uint8_t* data, uint32_t size) {
  Release();
  if (!Parse(data, size)) return false;
  cart.record.fileName.clear();
  return true;
}

bool Load(const std::string& fileName) {
  if (fileName.empty()) {
    Report("Cartridge filename is invalid.");
    return false;
  }
  Release();
  Report("Opening cartridge file " + fileName + ".");
  const auto name = [&](bool zipped) {
    return (zipped ? "the first file within the zip file " : "the cartridge file ") + fileName;
  };
  if (!LoadFrom(name, [&](const FileData::Place& place) { return FileData::Read(fileName, place); }))
    return false;
  cart.record.fileName = fileName;
  return true;
}

bool LoadEntry(const std::string& archiveName, const std::string& entryName) {
  Release();
  Report("Opening cartridge file " + entryName + " within the zip file " + archiveName + ".");
  const auto name = [&](bool) { return "the file " + entryName + " within the zip file " + archiveName; };
  if (!LoadFrom(name, [&](const FileData::Place& place) {
        return FileData::ReadEntry(archiveName, entryName, place);
      }))
    return false;
  cart.record.fileName = archiveName;
  return true;
}

bool IsLoaded() { return cart.image != nullptr; }

void Release() {
  cart.image.reset();
  cart.record.image = nullptr;
  cart.record.imageSize = 0;
}

void Store() {
  if (!cart.image) return;
  if (cart.record.banksets) MemoryMap::SeparateMariaView();
  // The High Score Cartridge's RAM and ROM lie below 0x4000, clear of the
  // image's places.
  if (cart.record.devices & DeviceHighScore) HighScoreCart::Store();
  const uint32_t size = cart.layoutSize;
  if (IsLargeSuperGame()) {
    StoreFixedBank(kFixedBankAddress, cart.bankCount - 1);
    // RAM at 0x4000, or the bank before the last there, as for 128 KB.
    if (cart.record.type == BankedRam) MemoryMap::ClearRom(kBankAddress4000, kBankSize);
    if (cart.record.type == BankedFixed4000) StoreFixedBank(kBankAddress4000, cart.bankCount - 2);
    return;
  }
  switch (cart.record.type) {
    case Flat: {
      // The image ends at 0xFFFF; a 64 KB image wraps to a count of 0.
      uint32_t count = size & 0xFFFF;
      if (count) StorePiece(uint16_t(0x10000 - count), 0, count);
      break;
    }
    case Banked:
      if (size > kBankedMinimum) StoreFixedBank(kFixedBankAddress, 7);
      break;
    case Banked144:
      if (size > kBanked144Minimum) {
        StoreFixedBank(kFixedBankAddress, 8);
        StoreFixedBank(kBankAddress4000, 0);
      }
      break;
    case BankedRam:
      if (size > kBankedMinimum) {
        StoreFixedBank(kFixedBankAddress, 7);
        MemoryMap::ClearRom(kBankAddress4000, kBankSize);
      }
      break;
    case BankedFixed4000:
      if (size > kBankedMinimum) {
        StoreFixedBank(kFixedBankAddress, 7);
        StoreFixedBank(kBankAddress4000, 6);
      }
      break;
    case Bank4000:
      // Bank 0 at 0x4000, then the 32 KB from offset 32768 (banks 2 and 3) at 0x8000.
      StoreFixedBank(kBankAddress4000, 0);
      StoreFixedBank(kBankAddress8000, 2);
      StoreFixedBank(kFixedBankAddress, 3);
      break;
    case BankA000:
      if (size > kBankA000Minimum) {
        StoreFixedBank(kBankAddressA000, 0);
        for (const FixedPiece& piece : kBankA000Pieces) StorePiece(piece.address, piece.offset, kPieceSize);
      }
      break;
    default:
      break;  // types 7-255 store nothing
  }
}

void StoreBank(uint8_t bank) {
  uint16_t address;
  switch (cart.record.type) {
    case Banked: case Banked144: case BankedRam: case BankedFixed4000:
      address = kBankAddress8000;
      break;
    case Bank4000:
      address = kBankAddress4000;
      break;
    case BankA000:
      address = kBankAddressA000;
      break;
    default:
      return;
  }
  uint32_t offset = uint32_t(bank) * kBankSize;
  if (!cart.image || offset >= cart.layoutSize) return;
  StorePiece(address, offset, kBankSize);
  cart.record.bank = bank;
}

void Write(uint16_t address, uint8_t data) {
  switch (cart.record.type) {
    case Banked: case BankedRam: case BankedFixed4000: {
      const uint32_t limit = IsLargeSuperGame() ? cart.bankCount : kBankLimit;
      if (address >= kBankWindowStart && address <= kBankWindowEnd && data < limit) StoreBank(data);
      break;
    }
    case Banked144:
      if (address >= kBankWindowStart && address <= kBankWindowEnd && data < kBankLimit)
        StoreBank(uint8_t(data + 1));
      break;
    case Bank4000:
      if (address == kBank4000Select && (data == 1 || data == 2)) StoreBank(uint8_t(data - 1));
      break;
    case BankA000:
      if (address >= kBankA000Select) StoreBank(uint8_t(address & 7));
      break;
    default:
      break;
  }
  if (cart.record.hasPokey && address >= kPokeyFirst && address <= kPokeyLast)
    Pokey::SetRegister(address, data);
}

bool HasPokeySound() { return Chips() & kPokeyChips; }

uint8_t Chips() {
  const uint8_t high = uint8_t(cart.record.headerType >> 8);
  return uint8_t((cart.record.hasPokey ? ChipPokey4000 : 0) | (cart.record.hasPokey450 ? ChipPokey0450 : 0) |
                 (high & kPokey440Bit ? ChipPokey0440 : 0) | (high & kYm2151Bit ? ChipYm2151 : 0) |
                 (high & kPokey800Bit ? ChipPokey0800 : 0));
}

uint16_t IgnoredHeaderBits() {
  const uint8_t high = uint8_t(cart.record.headerType >> 8);
  const uint8_t low = uint8_t(cart.record.headerType);
  const uint8_t scheme = high & ~(kChipBits | kBanksetsBit);
  // Byte 53 without its chips is 0, 1 or 2, or it gives nothing at all; with
  // a bank scheme from byte 53, byte 54's layout bits play no part.
  uint8_t ignoredHigh = high & kYm2151Bit;
  if (scheme > 2) ignoredHigh |= scheme;
  uint8_t ignoredLow = low & kIgnoredLowBits;
  if (scheme != 0) ignoredLow |= low & (kTypeBits & ~kPokey4000Bit);
  return uint16_t(ignoredHigh << 8 | ignoredLow);
}

const Record& Info() { return cart.record; }
void SetTitle(const std::string& title) { cart.record.title = title; }
void SetType(uint8_t type) { cart.record.type = type; }
void SetPokey(bool hasPokey) { cart.record.hasPokey = hasPokey; }
void SetPokey450(bool hasPokey450) { cart.record.hasPokey450 = hasPokey450; }
void SetControllers(uint8_t controller1, uint8_t controller2) {
  cart.record.controller1 = controller1;
  cart.record.controller2 = controller2;
}
void SetTvStandard(uint8_t tvStandard) { cart.record.tvStandard = tvStandard; }
void SetFlags(uint32_t flags) { cart.record.flags = flags; }

}  // namespace Cartridge
