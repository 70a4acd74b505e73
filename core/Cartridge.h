// Cartridge: the one cartridge image of the console. Reads it from a file
// (plain or the first entry of a zip archive) or from memory, takes the
// optional 128-byte A78 header off it, decides the type, computes the digest,
// places the image into the address space by type, and reacts to processor
// writes to ROM: bank switching and the POKEY's registers.
#pragma once
#include <cstdint>
#include <string>

namespace Cartridge {

enum Type : uint8_t {
  Flat = 0,             // image ends at 0xFFFF
  Banked = 1,           // 16 KB banks at 0x8000, last bank fixed at 0xC000
  Banked144 = 2,        // 144 KB: bank 8 at 0xC000, bank 0 at 0x4000
  BankedRam = 3,        // as Banked, 16 KB of RAM at 0x4000
  BankedFixed4000 = 4,  // as Banked, bank 6 fixed at 0x4000
  Bank4000 = 5,         // banks at 0x4000
  BankA000 = 6,         // banks at 0xA000, 8 KB pieces around them
};

// Timing options. A load sets FlagCycleStealing alone, the console's timing;
// a database entry replaces them all.
enum Flags : uint32_t {
  FlagCycleStealing = 1,    // MARIA's DMA cycles are charged to the processor
  FlagWsyncKeepsLine = 2,   // a WSYNC halt does not end the line
  FlagWsyncIgnored = 128,   // writes to WSYNC do nothing
};

// Sound chips a cartridge can carry. One POKEY is emulated, reached at every
// place the cartridge names; the YM2151 is not, and a cartridge with one plays
// without its sound.
enum Chip : uint8_t {
  ChipPokey4000 = 1,  // header byte 54 bit 0; the database's "pokey"
  ChipPokey0450 = 2,  // header byte 54 bit 6; the database's "pokey450"
  ChipPokey0440 = 4,  // header byte 53 bit 2
  ChipYm2151 = 8,     // header byte 53 bit 3, at 0x0460
  ChipPokey0800 = 16, // header byte 53 bit 7
};
constexpr uint8_t kPokeyChips = ChipPokey4000 | ChipPokey0450 | ChipPokey0440 | ChipPokey0800;
constexpr uint8_t kEmulatedChips = kPokeyChips;

// Save devices a cartridge asks for (header byte 58).
enum Device : uint8_t {
  DeviceHighScore = 1,  // the High Score Cartridge between console and game
  DeviceSaveKey = 2,    // the SaveKey (or AtariVox) memory on port 2
};

constexpr uint32_t kHeaderSize = 128;
constexpr uint32_t kBankSize = 16384;
// SuperGame images of this size and more switch all their banks through
// 0x8000, the last one fixed at 0xC000.
constexpr uint32_t kLargeSuperGame = 16 * kBankSize;  // 256 KB

struct Record {
  const uint8_t* image;  // without header; null when none is loaded
  uint32_t imageSize;
  std::string title;
  std::string digest;    // 32 lower-case hex digits, MD5 of the image
  std::string fileName;  // empty after a load from memory
  uint8_t type;          // Type; 7..255 store nothing
  bool hasPokey;         // a POKEY at 0x4000
  bool hasPokey450;      // a POKEY at 0x0450 (header byte 54 bit 6, or the database)
  uint8_t controller1, controller2;
  uint8_t tvStandard;
  uint32_t flags;        // Flags
  uint8_t bank;          // the 16 KB bank StoreBank stored last
  uint16_t headerType;   // header bytes 53 (high) and 54 (low) as read; 0 without header
  uint8_t devices;       // Device bits from header byte 58; 0 without header
  // The banksets layout (header byte 53 bit 5): the image's first half is the
  // processor's, its second half MARIA's, seen at the same addresses and each
  // laid out and bank-switched by the type as a whole image of that size.
  bool banksets;
};

// Failures report their reason last: a file too small for an image, one
// above the 8 MB that the largest image has, a damaged archive.
bool Load(const std::string& fileName);
// The entry of that name of a zip archive, inflated straight into the
// cartridge's own memory (an 8 MB image is held once).
bool LoadEntry(const std::string& archiveName, const std::string& entryName);
bool LoadBuffer(const uint8_t* data, uint32_t size);
bool Parse(const uint8_t* data, uint32_t size);
bool IsLoaded();
void Release();

// Places the image into the address space by type.
void Store();
void StoreBank(uint8_t bank);
// The hook for processor writes to ROM addresses.
void Write(uint16_t address, uint8_t data);

// A POKEY at any place: the frame loop runs it and the sound output mixes it.
bool HasPokeySound();
// The sound chips the cartridge carries (Chip bits), emulated or not.
uint8_t Chips();
// The bits of headerType that the loader does not honour: layouts it does not
// have and chips it does not emulate. 0 for a cartridge without header.
uint16_t IgnoredHeaderBits();

// The record: read by the machine, bus, save states and audio; the game
// database writes title, type, hasPokey, hasPokey450, controllers, tvStandard
// and flags.
const Record& Info();
void SetTitle(const std::string& title);
void SetType(uint8_t type);
void SetPokey(bool hasPokey);
void SetPokey450(bool hasPokey450);
void SetControllers(uint8_t controller1, uint8_t controller2);
void SetTvStandard(uint8_t tvStandard);
void SetFlags(uint32_t flags);

}  // namespace Cartridge
