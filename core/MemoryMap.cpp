#include "MemoryMap.h"

#include <cstring>

#include "Bios.h"
#include "Cartridge.h"
#include "Pokey.h"
#include "Riot.h"
#include "Tia.h"

namespace MemoryMap {
namespace {

using namespace Detail;  // the memory array and the page table
uint8_t romMap[kSize];
// MARIA's view for the banksets layout: its own ROM, and a copy of the rest.
uint8_t mariaMemory[kSize];
bool mariaSeparate = false;
constexpr uint32_t kPageSize = 256;

// The pages marked by MarkPages, beside the console's own.
uint8_t pageMarks[256];

// INPTCTRL: until its lock bit is written, every write selects the BIOS
// (bit 2 clear) or the cartridge (bit 2 set) at the top of the address
// space; a reset without BIOS maps the cartridge at once. Only a change of
// the selection stores an image, so that a cartridge's own writes to
// INPTCTRL never undo its bank switches or clear its RAM.
bool cartridgeMapped = true;
bool inptctrlLocked = false;
// The machine's position within the scanline, in clock units (4 per
// processor cycle), for the registers that run on within a line.
const uint32_t* lineClock = nullptr;
constexpr uint32_t kUnitsPerCycle = 4;

constexpr uint16_t kRomStart = 0x4000;
constexpr uint8_t kInptctrlLock = 0x01;     // INPTCTRL bit 0: no later write has effect
constexpr uint8_t kCartridgeEnable = 0x04;  // INPTCTRL bit 2: the cartridge, else the BIOS
constexpr uint16_t kTimerInterruptOffset = 8;  // 0x29C-0x29F act as 0x294-0x297
// Cartridges flagged in their header carry the POKEY below 0x4000 instead of
// (or beside) 0x4000: 16 addresses at 0x0440, 0x0450 or 0x0800 reach its
// registers by their low four bits.
constexpr uint16_t kPokeyWindowMask = 0xFFF0;
struct PokeyWindow {
  uint16_t base;
  uint8_t chip;  // Cartridge::Chip
};
constexpr PokeyWindow kPokeyWindows[] = {{0x0440, Cartridge::ChipPokey0440},
                                         {0x0450, Cartridge::ChipPokey0450},
                                         {0x0800, Cartridge::ChipPokey0800}};
constexpr uint16_t kPokeyRegisterMask = 0x000F;

// The addresses of every POKEY window below 0x4000 (0x0440-0x045F and
// 0x0800-0x080F), whether the cartridge uses it or not.
constexpr bool IsPokeyWindowAddress(uint16_t address) {
  return (address & 0xFFE0) == 0x0440 || (address & kPokeyWindowMask) == 0x0800;
}

// The address lies in a POKEY window below 0x4000 that the cartridge uses.
bool InPokeyWindow(uint16_t address) {
  const uint16_t base = address & kPokeyWindowMask;
  for (const PokeyWindow& window : kPokeyWindows)
    if (base == window.base) return Cartridge::Chips() & window.chip;
  return false;
}

// The console's own pages. Reads with side effects or from a chip: page 2
// (the RIOT timer), pages 4 and 8 and 0x40 (the POKEY's windows). Writes to
// registers: page 2, 0x440-0x45F, 0x800-0x80F and page 0 below 0x40, which
// is a mirrored page's low quarter. The RAM mirrors: 0x0040-0x00FF and
// 0x0140-0x01FF appear again 0x2000 higher.
constexpr uint8_t ConsolePageAccess(uint32_t page) {
  uint8_t access = kPagePlain;
  if (page == 0x02 || page == 0x04 || page == 0x08 || page == 0x40) access |= kPageReadChecked;
  if (page == 0x02 || page == 0x04 || page == 0x08) access |= kPageWriteChecked;
  if (page == 0x00 || page == 0x01 || page == 0x20 || page == 0x21) access |= kPageWriteMirrored;
  return access;
}

// Recomputes the pages [first, last]: the console's own access, the marks,
// and the full write path wherever one byte of the page is ROM, and on every
// page while MARIA has a view of her own, which the full path keeps in step.
void UpdatePages(uint32_t first, uint32_t last) {
  for (uint32_t page = first; page <= last; ++page) {
    uint8_t access = uint8_t(ConsolePageAccess(page) | pageMarks[page]);
    if (mariaSeparate) access |= kPageWriteChecked;
    const uint8_t* rom = romMap + page * 256;
    for (uint32_t i = 0; i < 256; ++i)
      if (rom[i]) {
        access |= kPageWriteChecked;
        break;
      }
    pageAccess[page] = access;
  }
}

// 0x0440-0x045F and 0x0800-0x080F: the POKEY's registers on cartridges that
// carry it there, plain memory (without a mirror) on all others. Kept out of
// line so that the plain stores of Write need no stack frame.
[[gnu::noinline]] void WritePokeyWindow(uint16_t address, uint8_t data) {
  if (InPokeyWindow(address))
    Pokey::SetRegister(Pokey::AUDF1 + (address & kPokeyRegisterMask), data);
  else
    memory[address] = data;
}

// Registers live in page 0, page 2 and, for some cartridges, in the POKEY's
// windows at 0x0440, 0x0450 and 0x0800.
bool WriteRegister(uint16_t address, uint8_t data) {
  switch (address) {
    case INPTCTRL:
      if (inptctrlLocked) return true;
      if (data & kCartridgeEnable)
        MapCartridge();
      else
        MapBios();
      inptctrlLocked = data & kInptctrlLock;
      return true;
    case INPT0: case INPT1: case INPT2: case INPT3: case INPT4: case INPT5:
      return true;
    case AUDC0: case AUDC1: case AUDF0: case AUDF1: case AUDV0: case AUDV1:
      Tia::SetRegister(address, data);
      return true;
    case WSYNC:
      if (!(Cartridge::Info().flags & Cartridge::FlagWsyncIgnored)) memory[WSYNC] = 1;
      return true;
    case SWCHA: case CTLSWA: case SWCHB: case CTLSWB:
      Riot::WritePort(address, data);
      return true;
    case TIM1T: case TIM8T: case TIM64T: case T1024T:
      Riot::SetTimer(address, data);
      return true;
    case TIM1T + kTimerInterruptOffset: case TIM8T + kTimerInterruptOffset:
    case TIM64T + kTimerInterruptOffset: case T1024T + kTimerInterruptOffset:
      Riot::SetTimer(address - kTimerInterruptOffset, data);
      return true;
    default:
      if (!IsPokeyWindowAddress(address)) return false;
      WritePokeyWindow(address, data);
      return true;
  }
}

// The bound is tested in 64 bits: a 32-bit size near its top would wrap a
// 32-bit sum past the test.
bool Fits(uint16_t address, uint32_t size) { return uint64_t(address) + size <= kSize; }

}  // namespace

void Reset() {
  std::memset(memory, 0, sizeof memory);
  std::memset(romMap, 0, kRomStart);
  std::memset(romMap + kRomStart, 1, kSize - kRomStart);
  std::memset(pageMarks, 0, sizeof pageMarks);
  mariaSeparate = false;
  UpdatePages(0, 255);
  // The machine's reset stores the BIOS when it is enabled, else the cartridge.
  cartridgeMapped = !Bios::IsEnabled();
  inptctrlLocked = false;
}

bool IsCartridgeMapped() { return cartridgeMapped; }

void MapCartridge() {
  if (cartridgeMapped || !Cartridge::IsLoaded()) return;
  cartridgeMapped = true;
  Cartridge::Store();
}

void MapBios() {
  if (!cartridgeMapped || !Bios::IsEnabled() || !Bios::IsLoaded()) return;
  cartridgeMapped = false;
  Bios::Store();
}

bool IsLocked() { return inptctrlLocked; }
void SetLocked(bool locked) { inptctrlLocked = locked; }

void SetLineClock(const uint32_t* clockUnits) { lineClock = clockUnits; }

uint32_t LineCycles() { return lineClock ? *lineClock / kUnitsPerCycle : 0; }

// The memory array, the page table (kept in step with romMap and the marks
// by UpdatePages) and the processor's paths for the pages that need more
// than a plain access.
namespace Detail {

uint8_t memory[kSize];
uint8_t pageAccess[256];

// Pages 2, 4, 8 and 0x40, and marked pages.
uint8_t ReadChecked(uint16_t address) {
  // The timer cells 0x284-0x287: reading the value or the flag clears the flag.
  if ((address & 0xFFFC) == INTIM) {
    if (address & 1) {
      uint8_t flag = memory[TIMINT];
      memory[TIMINT] = flag & 0x7F;
      return flag;
    }
    memory[TIMINT] &= 0x7F;
    return memory[INTIM];
  }
  const Cartridge::Record& cart = Cartridge::Info();
  if (InPokeyWindow(address)) return Pokey::Read(address, LineCycles());
  // Where the cartridge has made 0x4000 RAM, the chip is out of reach.
  if ((address & kPokeyWindowMask) == Pokey::AUDF1 && cart.hasPokey && romMap[address])
    return Pokey::Read(address, LineCycles());
  return memory[address];
}

// Every write that is not a plain store: the bytes of the mirrored pages
// outside the mirrors, the register pages, ROM and marked pages.
void WriteChecked(uint16_t address, uint8_t data) {
  if (romMap[address]) {
    Cartridge::Write(address, data);
    return;
  }
  // Registers: page 0 below 0x40, page 2 (0x280-0x29F), 0x440-0x45F and
  // 0x800-0x80F.
  if ((address < 0x0040 || (address & 0xFFE0) == 0x0280 || IsPokeyWindowAddress(address)) &&
      WriteRegister(address, data))
    return;
  memory[address] = data;
  // RAM 0x0040-0x00FF and 0x0140-0x01FF appear again 0x2000 higher, and the
  // other way round: a write lands in both places.
  uint16_t low = address & ~kMirrorDistance;
  const bool mirrored = low >= 0x0040 && low < 0x0200 && (low & 0x01C0) != 0x0100;
  if (mirrored) memory[address ^ kMirrorDistance] = data;
  if (mariaSeparate) {
    mariaMemory[address] = data;
    if (mirrored) mariaMemory[address ^ kMirrorDistance] = data;
  }
}

}  // namespace Detail

const uint8_t* MariaView() { return mariaSeparate ? mariaMemory : memory; }

void SeparateMariaView() {
  if (mariaSeparate) return;
  std::memcpy(mariaMemory, memory, kSize);
  mariaSeparate = true;
  UpdatePages(0, 255);
}

void SyncMariaView() {
  if (!mariaSeparate) return;
  // Writable memory comes in whole pages (RAM, the chips' cells, cartridge RAM).
  for (uint32_t page = 0; page < kSize; page += kPageSize)
    if (!romMap[page]) std::memcpy(mariaMemory + page, memory + page, kPageSize);
}

void WriteMariaRom(uint16_t address, uint32_t size, const uint8_t* data) {
  if (!mariaSeparate || data == nullptr || !Fits(address, size)) return;
  std::memcpy(mariaMemory + address, data, size & ~3u);
}

void MarkPages(uint16_t address, uint32_t size, bool marked) {
  if (size == 0 || !Fits(address, size)) return;
  const uint32_t first = address >> 8, last = (address + size - 1) >> 8;
  for (uint32_t page = first; page <= last; ++page)
    if (page > 0x01) pageMarks[page] = marked ? uint8_t(kPageReadChecked | kPageWriteChecked) : 0;
  UpdatePages(first, last);
}

void WriteRom(uint16_t address, uint32_t size, const uint8_t* data) {
  if (data == nullptr || !Fits(address, size)) return;
  uint32_t n = size & ~3u;
  std::memcpy(memory + address, data, n);
  std::memset(romMap + address, 1, n);
  if (n) UpdatePages(address >> 8, (address + n - 1) >> 8);
}

void ClearRom(uint16_t address, uint32_t size) {
  if (!Fits(address, size)) return;
  uint32_t n = size & ~3u;
  std::memset(memory + address, 0, n);
  std::memset(romMap + address, 0, n);
  if (mariaSeparate) std::memset(mariaMemory + address, 0, n);
  if (n) UpdatePages(address >> 8, (address + n - 1) >> 8);
}

uint8_t* Ram() { return memory; }
const uint8_t* RomMap() { return romMap; }

}  // namespace MemoryMap
