/*
 * Prints a text report on a loaded cartridge and counts its warnings. Print looks for the A78 mark
 * in the file's bytes, has PrintHeader decode the header from those bytes if it is there, then has
 * PrintLoader report what the loader made of the image. The second half takes no bytes from the
 * caller: it reads the state held by Cartridge, Tavoro and MemoryMap, so the same file must have
 * been loaded and the machine reset before the call. Both halves share one Report, which carries
 * the output stream and the warning count that Print returns.
 */
#include "CartridgeInfo.h"

#include <cstring>

#include "Cartridge.h"
#include "MemoryMap.h"
#include "Tavoro.h"

namespace CartridgeInfo {

// The index is the bit number in the combined type word, so entry 0 is bit 0 of byte 54 and entry
// 8 is bit 0 of byte 53. Both the header's type bits and the loader's ignored bits are looked up
// here, so the order must stay as it is.
const char* const kHeaderBits[16] = {
    "a POKEY at 0x4000", "SuperGame bank switching", "RAM at 0x4000", "ROM at 0x4000",
    "bank 6 at 0x4000", "banked RAM", "a POKEY at 0x0450", "RAM mirrored at 0x4000",
    "bank scheme 1 (banks at 0x4000)", "bank scheme 2 (banks at 0xA000)", "a POKEY at 0x0440",
    "a YM2151 at 0x0460", "the SOUPER layout", "the banksets layout", "halt-banked RAM",
    "a POKEY at 0x0800",
};

namespace {

// A78 header offsets.
constexpr size_t kVersion = 0, kMagic = 1, kMagicField = 16, kTitle = 17, kTitleSize = 32, kSize = 49,
                 kTypeHigh = 53, kTypeLow = 54, kController1 = 55, kController2 = 56, kTv = 57,
                 kSaveDevice = 58, kExpansion = 63, kEndText = 100;
// Print compares the nine letters without the terminating zero; the rest of the field may be zeros
// or spaces.
const char kMark[] = "ATARI7800";
// Its 28 letters fill bytes 100-127 exactly, which leaves no room for a terminator, so the
// comparison uses sizeof less one.
const char kEnd[] = "ACTUAL CART DATA STARTS HERE";  // bytes 100-127

const char* const kControllers[] = {
    "none", "joystick", "light gun", "paddle", "trak-ball", "2600 joystick", "2600 driving controller",
    "2600 keypad", "ST mouse", "Amiga mouse", "AtariVox or SaveKey", "SNES adapter", "Mega7800 pad"};
// Taken from the table, so a name added at its end becomes valid by itself. With 13 names the
// highest accepted value is 12.
constexpr uint8_t kControllerCount = sizeof kControllers / sizeof kControllers[0];

// Indexed by the loader's type number, so the order must follow the type constants of Cartridge.
// PrintLoader checks the range before it looks a name up.
const char* const kTypeNames[] = {"flat",         "SuperGame",           "SuperGame 144 KB",
                                  "SuperGame with RAM at 0x4000", "SuperGame with bank 6 at 0x4000",
                                  "banks at 0x4000",               "banks at 0xA000"};

// Byte 57: bit 0 PAL, bit 1 composite video, bit 2 made for both regions.
constexpr uint8_t kTvBits = 0x07;
// Byte 58: bit 0 the High Score Cartridge, bit 1 a SaveKey or AtariVox.
constexpr uint8_t kSaveBits = 0x03;
// Byte 63: bit 0 the expansion module (XM).
constexpr uint8_t kExpansionBits = 0x01;

struct Report {
  // Borrowed from the caller of Print and not closed here.
  std::FILE* out;
  uint32_t warnings = 0;
  // Warnings must go through here, since the printed total and the return value of Print come from
  // this counter and not from the lines written.
  void Warn(const std::string& text) {
    std::fprintf(out, "warning: %s\n", text.c_str());
    ++warnings;
  }
};

// The digits are a minimum width: Hex(5, 2) gives 0x05, while a larger value prints in full. The
// longest result, 0x and eight digits, fits the buffer.
std::string Hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

// The range test comes before the table lookup because the value is a raw header byte: 1 gives "1
// (joystick)", 13 gives "13 (names nothing)".
std::string Controller(uint8_t value) {
  return std::to_string(value) + " (" + (value < kControllerCount ? kControllers[value] : "names nothing") + ")";
}

// The lowest address of the cartridge's ROM after a reset, for its type and
// size: 0x10000 when the type stores nothing at that size.
uint32_t RomStart(uint8_t type, uint32_t size) {
  switch (type) {
    // A flat image ends at 0xFFFF, so its start follows from its size: 49152 bytes (0xC000) start
    // at 0x4000, 32768 at 0x8000. A size whose low 16 bits are zero gives 0x10000.
    case Cartridge::Flat: return (size & 0xFFFF) ? 0x10000 - (size & 0xFFFF) : 0x10000;
    case Cartridge::Banked:
    // Here the limit is passed with the first byte of an eighth bank; exactly seven banks still
    // count as no ROM stored.
    case Cartridge::BankedRam: return size > 7 * Cartridge::kBankSize ? 0x8000 : 0x10000;
    case Cartridge::BankedFixed4000: return size > 7 * Cartridge::kBankSize ? 0x4000 : 0x10000;
    case Cartridge::Banked144: return size > 8 * Cartridge::kBankSize ? 0x4000 : 0x10000;
    case Cartridge::Bank4000: return 0x4000;
    case Cartridge::BankA000: return size > 7 * Cartridge::kBankSize + 8192 ? 0x4000 : 0x10000;
    default: return 0x10000;
  }
}

// The boards the loader knows, by the sizes they hold; "" when the size fits.
std::string BoardProblem(uint8_t type, uint32_t size) {
  // Sizes are compared in whole banks of 16 KB, so 8 banks are 131072 bytes and 9 are 147456.
  // Apart from the flat board, which takes anything up to its limit, a size between two boards
  // gets a message.
  const uint32_t bank = Cartridge::kBankSize;
  switch (type) {
    case Cartridge::Flat:
      return size > 3 * bank ? "a flat image holds at most 48 KB (49152 bytes), this one " + std::to_string(size)
                             : "";
    case Cartridge::Banked:
    case Cartridge::BankedRam:
    case Cartridge::BankedFixed4000:
      if (size == 8 * bank || (size >= Cartridge::kLargeSuperGame && size % bank == 0)) return "";
      return "a SuperGame board holds 128 KB or a multiple of 16 KB from 256 KB on, this image " +
             std::to_string(size) + " bytes";
    case Cartridge::Banked144:
      return size == 9 * bank ? "" : "the 144 KB board holds 147456 bytes, this image " + std::to_string(size);
    case Cartridge::Bank4000:
      return size == 4 * bank ? "" : "the board with banks at 0x4000 holds 64 KB, this image " + std::to_string(size) +
                                         " bytes";
    case Cartridge::BankA000:
      return size == 8 * bank ? "" : "the board with banks at 0xA000 holds 128 KB, this image " +
                                         std::to_string(size) + " bytes";
    default:
      return "type " + std::to_string(type) + " is no board the loader knows";
  }
}

// Takes the whole file, since the header leads it and header offsets are then file offsets. The
// fields are read without bounds checks, which relies on Print calling this for files longer than
// the header. The present argument is the number of bytes after the header.
void PrintHeader(const std::vector<uint8_t>& h, uint32_t present, Report& r) {
  std::FILE* out = r.out;
  std::fprintf(out, "header: version %u\n", h[kVersion]);
  // A title that fills its 32 bytes has no terminating zero, so the length is bounded by the
  // field.
  const char* title = reinterpret_cast<const char*>(&h[kTitle]);
  std::fprintf(out, "header title: %s\n", std::string(title, strnlen(title, kTitleSize)).c_str());
  // The size is stored high byte first: 00 00 C0 00 gives 49152. The casts come before the shifts
  // so that a high byte of 0x80 or more does not shift into the sign of an int.
  const uint32_t declared = uint32_t(h[kSize]) << 24 | uint32_t(h[kSize + 1]) << 16 | uint32_t(h[kSize + 2]) << 8 |
                            h[kSize + 3];
  std::fprintf(out, "header size: %u bytes, %u after the header\n", declared, present);
  if (declared != present)
    r.Warn("the size field says " + std::to_string(declared) + " bytes, the file holds " + std::to_string(present) +
           " after the header" + (declared < present ? " (the rest is ignored)" : ""));

  const uint16_t bits = uint16_t(h[kTypeHigh] << 8 | h[kTypeLow]);
  std::fprintf(out, "header type: %s (byte 53 %s, byte 54 %s)\n", Hex(bits, 4).c_str(), Hex(h[kTypeHigh], 2).c_str(),
               Hex(h[kTypeLow], 2).c_str());
  // Runs from bit 15 down, so byte 53 is listed before byte 54. Bit 11, for example, prints as
  // byte 53 bit 3.
  for (int bit = 15; bit >= 0; --bit)
    if (bits >> bit & 1)
      std::fprintf(out, "header type bit: byte %d bit %d, %s\n", bit >= 8 ? 53 : 54, bit & 7, kHeaderBits[bit]);

  std::fprintf(out, "header controller 1: %s\n", Controller(h[kController1]).c_str());
  std::fprintf(out, "header controller 2: %s\n", Controller(h[kController2]).c_str());
  // The two fields are neighbours, so the offset difference plus one is the controller's number, 1
  // or 2.
  for (size_t at : {kController1, kController2})
    if (h[at] >= kControllerCount)
      r.Warn("controller " + std::to_string(at - kController1 + 1) + " is " + std::to_string(h[at]) +
             ", which names no controller");

  const uint8_t tv = h[kTv];
  std::fprintf(out, "header tv: %u (%s%s%s)\n", tv, tv & 1 ? "PAL" : "NTSC", tv & 2 ? ", composite" : "",
               tv & 4 ? ", both regions" : "");
  if (tv & ~kTvBits) r.Warn("TV byte 57 is " + Hex(tv, 2) + ": bits above bit 2 name nothing");

  const uint8_t save = h[kSaveDevice];
  // Both bits may be set: a value of 3 lists the two devices with a comma between them.
  std::string devices;
  if (save & 1) devices += "High Score Cartridge";
  if (save & 2) devices += std::string(devices.empty() ? "" : ", ") + "SaveKey or AtariVox";
  std::fprintf(out, "header save device: %u (%s)\n", save, devices.empty() ? "none" : devices.c_str());
  if (save & ~kSaveBits) r.Warn("save-device byte 58 is " + Hex(save, 2) + ": bits above bit 1 name nothing");

  const uint8_t expansion = h[kExpansion];
  std::fprintf(out, "header expansion: %u (%s)\n", expansion, expansion & 1 ? "expansion module" : "none");
  if (expansion & ~kExpansionBits)
    r.Warn("expansion byte 63 is " + Hex(expansion, 2) + ": bits above bit 0 name nothing");

  // Bytes the header defines nothing for: the rest of the mark's field, and
  // 59-62 and 64-99 (newer headers put their mapper fields from 64 on).
  auto unused = [&](size_t from, size_t to) {
    // Both ends are included. Spaces are accepted in the mark's field alone, recognised by its
    // starting offset.
    for (size_t i = from; i <= to; ++i)
      if (h[i] != 0 && !(from == kMagic + 9 && h[i] == ' ')) {
        r.Warn("header bytes " + std::to_string(from) + "-" + std::to_string(to) +
               " hold values where the header defines nothing (byte " + std::to_string(i) + " is " +
               Hex(h[i], 2) + ")");
        // Stops at the first stray byte, so a range adds one warning at most however many bytes
        // are set.
        return;
      }
  };
  unused(kMagic + 9, kMagicField);
  unused(59, 62);
  // From version 4 on, bytes 64-69 carry fields and are printed raw instead of being warned about.
  if (h[kVersion] < 4) unused(64, kEndText - 1);
  else
    std::fprintf(out, "header version 4 fields (64-69): %s %s %s %s %s %s\n", Hex(h[64], 2).c_str(),
                 Hex(h[65], 2).c_str(), Hex(h[66], 2).c_str(), Hex(h[67], 2).c_str(), Hex(h[68], 2).c_str(),
                 Hex(h[69], 2).c_str());

  const bool ended = std::memcmp(&h[kEndText], kEnd, sizeof kEnd - 1) == 0;
  std::fprintf(out, "header end text: %s\n", ended ? "present" : "missing");
  if (!ended) r.Warn("the header does not end with \"" + std::string(kEnd) + "\" (bytes 100-127)");
}

// Works for images with and without a header, because it asks the loader for the result and not
// the file.
void PrintLoader(Report& r) {
  std::FILE* out = r.out;
  const Cartridge::Record& cart = Cartridge::Info();
  std::fprintf(out, "type: %u (%s)\n", cart.type,
               cart.type < sizeof kTypeNames / sizeof kTypeNames[0] ? kTypeNames[cart.type] : "stores nothing");
  std::fprintf(out, "chips: %s\n", ChipsLine().c_str());
  std::fprintf(out, "video: %s\n", Tavoro::Standard().name);
  std::fprintf(out, "image: %u bytes\n", cart.imageSize);
  std::fprintf(out, "digest: %s\n", cart.digest.c_str());
  const uint16_t ignored = Cartridge::IgnoredHeaderBits();
  std::string missing;
  for (int bit = 15; bit >= 0; --bit)
    if (ignored >> bit & 1) missing += std::string(missing.empty() ? "" : ", ") + kHeaderBits[bit];
  std::fprintf(out, "not emulated: %s\n", missing.empty() ? "none" : missing.c_str());

  const std::string board = BoardProblem(cart.type, cart.imageSize);
  if (!board.empty()) r.Warn(board);

  // The vectors as the reset left them: the processor reads them there.
  const uint8_t* memory = MemoryMap::Ram();
  const uint32_t romStart = RomStart(cart.type, cart.imageSize);
  struct Vector {
    const char* name;
    uint16_t at;
  } const vectors[] = {{"NMI", 0xFFFA}, {"reset", 0xFFFC}, {"IRQ", 0xFFFE}};
  std::string line;
  for (const Vector& v : vectors) {
    // Vectors are stored low byte first: 00 at 0xFFFC and 80 at 0xFFFD make the reset vector
    // 0x8000.
    const uint32_t target = memory[v.at] | memory[v.at + 1] << 8;
    line += std::string(line.empty() ? "" : ", ") + v.name + " " + Hex(target, 4).substr(2);
    // When no ROM is stored, romStart is 0x10000, above any 16-bit target, so all three vectors
    // warn.
    if (target < romStart || romStart > 0xFFFF)
      r.Warn(std::string(v.name) + " vector " + Hex(target, 4) + " points outside the cartridge's ROM" +
             (romStart > 0xFFFF ? " (the loader stores no ROM for this image)"
                                : " (" + Hex(romStart, 4) + "-0xFFFF)"));
  }
  std::fprintf(out, "vectors: %s\n", line.c_str());
}

}  // namespace

std::string ChipsLine() {
  struct Name {
    uint8_t chip;
    const char* text;
  } const names[] = {
      {Cartridge::ChipPokey4000, "POKEY at 0x4000"}, {Cartridge::ChipPokey0450, "POKEY at 0x0450"},
      {Cartridge::ChipPokey0440, "POKEY at 0x0440"}, {Cartridge::ChipYm2151, "YM2151 at 0x0460"},
      {Cartridge::ChipPokey0800, "POKEY at 0x0800"},
  };
  // A bit mask, so several chips can be listed; they appear in the order of the table above, not
  // of their bits.
  const uint8_t chips = Cartridge::Chips();
  std::string line;
  for (const Name& name : names) {
    if (!(chips & name.chip)) continue;
    if (!line.empty()) line += ", ";
    line += name.text;
    if (!(name.chip & Cartridge::kEmulatedChips)) line += " (not emulated)";
  }
  return line.empty() ? "none" : line;
}

uint32_t Print(const std::vector<uint8_t>& file, std::FILE* out) {
  Report r{out};
  // The length test must come first: it keeps the comparison inside the file. A file no longer
  // than the header is reported as having none.
  const bool header = file.size() > Cartridge::kHeaderSize && std::memcmp(&file[kMagic], kMark, 9) == 0;
  if (header)
    PrintHeader(file, static_cast<uint32_t>(file.size() - Cartridge::kHeaderSize), r);
  else
    std::fputs("header: none (typed by its size and the game database)\n", out);
  PrintLoader(r);
  std::fprintf(out, "warnings: %u\n", r.warnings);
  return r.warnings;
}

}  // namespace CartridgeInfo
