#include "MemoryMap.h"

#include <cstring>

#include "Bios.h"
#include "Cartridge.h"
#include "Pokey.h"
#include "Riot.h"
#include "Tia.h"

namespace MemoryMap {
namespace {

uint8_t memory[kSize];
uint8_t romMap[kSize];

constexpr uint16_t kRomStart = 0x4000;
constexpr uint8_t kSwitchToCartridge = 0x16;  // INPTCTRL value that maps the cartridge in
constexpr uint8_t kSwitchToBios = 0x02;       // INPTCTRL value that maps the BIOS in
constexpr uint16_t kTimerInterruptOffset = 8;  // 0x29C-0x29F act as 0x294-0x297
constexpr uint16_t kMirrorDistance = 0x2000;
// Cartridges flagged in their header carry the POKEY here instead of at
// 0x4000: 0x0450-0x045F reach its registers by the low four bits.
constexpr uint16_t kPokey450 = 0x0450;
constexpr uint16_t kPokey450Mask = 0xFFF0;
constexpr uint16_t kPokeyRegisterMask = 0x000F;

// 0x0450-0x045F: the POKEY's registers on cartridges that carry it there,
// plain memory (without a mirror) on all others. Kept out of line so that
// the plain stores of Write need no stack frame.
[[gnu::noinline]] void WritePokeyWindow(uint16_t address, uint8_t data) {
  if (Cartridge::Info().hasPokey450)
    Pokey::SetRegister(Pokey::AUDF1 + (address & kPokeyRegisterMask), data);
  else
    memory[address] = data;
}

// Registers live in page 0, page 2 and, for some cartridges, at 0x0450.
bool WriteRegister(uint16_t address, uint8_t data) {
  switch (address) {
    case INPTCTRL:
      if (data == kSwitchToCartridge && Cartridge::IsLoaded())
        Cartridge::Store();
      else if (data == kSwitchToBios && Bios::IsEnabled())
        Bios::Store();
      return true;
    case INPT0: case INPT1: case INPT2: case INPT3: case INPT4: case INPT5:
      return true;
    case AUDC0: case AUDC1: case AUDF0: case AUDF1: case AUDV0: case AUDV1:
      Tia::SetRegister(address, data);
      return true;
    case WSYNC:
      if (!(Cartridge::Info().flags & Cartridge::FlagWsyncIgnored)) memory[WSYNC] = 1;
      return true;
    case SWCHB: case CTLSWB:
      return true;
    case TIM1T: case TIM8T: case TIM64T: case T1024T:
      Riot::SetTimer(address, data);
      return true;
    case TIM1T + kTimerInterruptOffset: case TIM8T + kTimerInterruptOffset:
    case TIM64T + kTimerInterruptOffset: case T1024T + kTimerInterruptOffset:
      Riot::SetTimer(address - kTimerInterruptOffset, data);
      return true;
    default:
      if ((address & kPokey450Mask) != kPokey450) return false;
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
}

uint8_t Read(uint16_t address) {
  // Only the timer cells 0x284-0x287 have read side effects.
  if ((address & 0xFFFC) == INTIM) {
    if (address & 1) {
      uint8_t flag = memory[TIMINT];
      memory[TIMINT] = flag & 0x7F;
      return flag;
    }
    memory[TIMINT] &= 0x7F;
    return memory[INTIM];
  }
  return memory[address];
}

void Write(uint16_t address, uint8_t data) {
  if (romMap[address]) {
    Cartridge::Write(address, data);
    return;
  }
  // Registers: page 0 below 0x40, page 2 (0x280-0x29F) and 0x450-0x45F.
  if ((address < 0x0040 || (address & 0xFFE0) == 0x0280 || (address & kPokey450Mask) == kPokey450) &&
      WriteRegister(address, data))
    return;
  memory[address] = data;
  // RAM 0x0040-0x00FF and 0x0140-0x01FF appear again 0x2000 higher, and the
  // other way round: a write lands in both places.
  uint16_t low = address & ~kMirrorDistance;
  if (low >= 0x0040 && low < 0x0200 && (low & 0x01C0) != 0x0100)
    memory[address ^ kMirrorDistance] = data;
}

void WriteRom(uint16_t address, uint32_t size, const uint8_t* data) {
  if (data == nullptr || !Fits(address, size)) return;
  uint32_t n = size & ~3u;
  std::memcpy(memory + address, data, n);
  std::memset(romMap + address, 1, n);
}

void ClearRom(uint16_t address, uint32_t size) {
  if (!Fits(address, size)) return;
  uint32_t n = size & ~3u;
  std::memset(memory + address, 0, n);
  std::memset(romMap + address, 0, n);
}

uint8_t* Ram() { return memory; }
const uint8_t* RomMap() { return romMap; }

}  // namespace MemoryMap
