// MemoryMap: the console's 64 KB address space. One flat array holds every byte
// the processor or MARIA can see (RAM, register cells, the stored ROM images);
// a second array marks which addresses count as ROM. The processor goes through
// Read and Write, which add the hardware side effects (sound and timer register
// writes, the ports and their direction registers, WSYNC, the BIOS/cartridge
// switch, two RAM mirrors, writes to ROM handed to the cartridge, the timer's
// and the POKEY's read registers). MARIA, the input ports and the timer's cells,
// save states and the cheat engine use the array directly, without side
// effects.
#pragma once
#include <cstdint>

namespace MemoryMap {

// Addresses with a role on the bus.
constexpr uint16_t INPTCTRL = 0x0001;  // W: bit 2 cartridge / BIOS, bit 0 lock; never stored
constexpr uint16_t INPT0 = 0x0008;     // R: paddle/fire latch, player 1 (Riot)
constexpr uint16_t INPT1 = 0x0009;     // R: second fire latch, player 1
constexpr uint16_t INPT2 = 0x000A;     // R: fire latch, player 2
constexpr uint16_t INPT3 = 0x000B;     // R: second fire latch, player 2
constexpr uint16_t INPT4 = 0x000C;     // R: one-button fire, player 1
constexpr uint16_t INPT5 = 0x000D;     // R: one-button fire, player 2
constexpr uint16_t AUDC0 = 0x0015;     // W: TIA channel 0 control
constexpr uint16_t AUDC1 = 0x0016;     // W: TIA channel 1 control
constexpr uint16_t AUDF0 = 0x0017;     // W: TIA channel 0 frequency
constexpr uint16_t AUDF1 = 0x0018;     // W: TIA channel 1 frequency
constexpr uint16_t AUDV0 = 0x0019;     // W: TIA channel 0 volume
constexpr uint16_t AUDV1 = 0x001A;     // W: TIA channel 1 volume
constexpr uint16_t BACKGRND = 0x0020;  // MARIA: colour of pixel value 0
constexpr uint16_t WSYNC = 0x0024;     // W: halt the processor to the end of the line
constexpr uint16_t MSTAT = 0x0028;     // R: bit 7 vertical blank, written by the frame loop
constexpr uint16_t DPPH = 0x002C;      // MARIA: display-list list, high byte
constexpr uint16_t DPPL = 0x0030;      // MARIA: display-list list, low byte
constexpr uint16_t CHARBASE = 0x0034;  // MARIA: character graphics, high byte
constexpr uint16_t CTRL = 0x003C;      // MARIA: DMA, character width, kangaroo, read mode
constexpr uint16_t SWCHA = 0x0280;     // R/W: joystick directions; bits set in CTLSWA are outputs
constexpr uint16_t CTLSWA = 0x0281;    // R/W: SWCHA direction, 1 = output
constexpr uint16_t SWCHB = 0x0282;     // R/W: console switches; bits set in CTLSWB are outputs
constexpr uint16_t CTLSWB = 0x0283;    // R/W: SWCHB direction, 1 = output
constexpr uint16_t INTIM = 0x0284;     // R: RIOT timer value; reading clears the timer flag
constexpr uint16_t TIMINT = 0x0285;    // R: bit 7 set when the timer ran out; reading clears it
constexpr uint16_t TIM1T = 0x0294;     // W: start the timer, 1 cycle per step
constexpr uint16_t TIM8T = 0x0295;     // W: 8 cycles per step
constexpr uint16_t TIM64T = 0x0296;    // W: 64 cycles per step
constexpr uint16_t T1024T = 0x0297;    // W: 1024 cycles per step
constexpr uint16_t NMI_VECTOR = 0xFFFA;
constexpr uint16_t RESET_VECTOR = 0xFFFC;
constexpr uint16_t IRQ_VECTOR = 0xFFFE;

constexpr uint32_t kSize = 65536;

// All bytes 0; 0x0000-0x3FFF writable, 0x4000-0xFFFF ROM. The cartridge
// counts as mapped unless the BIOS is enabled (the reset then stores the BIOS).
void Reset();
// The cartridge has replaced the BIOS (or there was none).
bool IsCartridgeMapped();
// Maps the cartridge in as an INPTCTRL write with bit 2 set does, if it is
// not yet; MapBios the BIOS, as one with bit 2 clear does, where there is
// an enabled BIOS and it is not mapped yet.
void MapCartridge();
void MapBios();
// INPTCTRL's lock (bit 0): once written, no write changes the mapping until
// the next reset.
bool IsLocked();
void SetLocked(bool locked);
// The machine's position in the scanline in clock units, 4 per processor
// cycle: read for chip registers that change within a line (POKEY RANDOM).
void SetLineClock(const uint32_t* clockUnits);
// The processor cycles since the start of the scanline (0 before a clock is
// set).
uint32_t LineCycles();

// The processor's accesses, with the bus side effects. A table of the 256
// pages says which pages need more than a plain access: the chips' register
// pages, the RAM mirrors, every page with a byte of ROM (kept in step by
// WriteRom and ClearRom), and the pages marked with MarkPages; every other
// access is a plain index into the memory array.
// They are defined in line below, so that the processor's plain accesses
// cost an index, a test and the access itself; IsPlainRead, IsPlainWrite and
// WritePlain below are their plain halves.
inline uint8_t Read(uint16_t address);
// The processor's fetches of opcodes and operands, stack pulls and zero-page
// pointers: none of them reaches a register with read side effects (no
// program runs code or keeps its stack there), so they are plain reads.
inline uint8_t Fetch(uint16_t address);
inline void Write(uint16_t address, uint8_t data);

// Marks (or unmarks) the pages that hold [address, address + size) as having
// side effects for the processor, for a region whose reads or writes Read and
// Write handle beyond the console's own registers (cartridge hardware mapped
// below 0x4000): its accesses then take the checked paths, whose default is
// the plain access. Only when address + size <= 65536; pages 0 and 1, the
// console's own (see IsMirroredRam), are left as they are. Reset unmarks
// every page.
void MarkPages(uint16_t address, uint32_t size, bool marked);

// Stores image bytes and marks them ROM / zeroes bytes and marks them writable
// (in MARIA's own view too, where there is one). Only when address + size <=
// 65536 (and data is present); size is rounded down to a multiple of 4.
void WriteRom(uint16_t address, uint32_t size, const uint8_t* data);
void ClearRom(uint16_t address, uint32_t size);

// What MARIA reads (65536 bytes): the memory array itself, but for a
// cartridge of the banksets layout, whose ROM MARIA sees from an image of its
// own at the processor's addresses. That view is made when the cartridge is
// stored (SeparateMariaView); processor writes to RAM reach both, and
// SyncMariaView copies every writable page again for what went into the
// array directly (a loaded state, a cheat).
const uint8_t* MariaView();
void SeparateMariaView();
void SyncMariaView();
// Stores image bytes into MARIA's own view, as WriteRom does into memory;
// nothing without a view of its own.
void WriteMariaRom(uint16_t address, uint32_t size, const uint8_t* data);

// The memory array itself (65536 bytes), for direct access without side effects.
uint8_t* Ram();
// The ROM map: 1 per address that counts as ROM.
const uint8_t* RomMap();

// ---- The processor's paths, in line ----

// MemoryMap.cpp's own: the memory array, the page table and the paths for
// the pages that need more than a plain access. Only the functions below
// use them.
namespace Detail {
extern uint8_t memory[kSize];
// Per 256-byte page, what a processor access needs beyond the plain array.
enum PageAccess : uint8_t {
  kPagePlain = 0,
  kPageReadChecked = 1,    // reads through ReadChecked
  kPageWriteChecked = 2,   // writes through WriteChecked
  kPageWriteMirrored = 4,  // bytes 0x40-0xFF stored 0x2000 away as well; below them WriteChecked
};
constexpr uint16_t kMirrorDistance = 0x2000;
extern uint8_t pageAccess[256];
uint8_t ReadChecked(uint16_t address);
void WriteChecked(uint16_t address, uint8_t data);
}  // namespace Detail

// Always in line: the compilers' own weighing keeps them out of the
// processor's larger instructions otherwise.
#define TAVORO_BUS_INLINE [[gnu::always_inline]] inline

TAVORO_BUS_INLINE uint8_t Fetch(uint16_t address) { return Detail::memory[address]; }

// The access is a plain one: no side effect, nothing beyond the array.
TAVORO_BUS_INLINE bool IsPlainRead(uint16_t address) {
  return !(Detail::pageAccess[address >> 8] & Detail::kPageReadChecked);
}
TAVORO_BUS_INLINE bool IsPlainWrite(uint16_t address) {
  using namespace Detail;
  const uint8_t access = pageAccess[address >> 8] & ~kPageReadChecked;
  return access == kPagePlain || (access == kPageWriteMirrored && (address & 0x00C0));
}
// A write where IsPlainWrite: into the array, and into the mirror too.
TAVORO_BUS_INLINE void WritePlain(uint16_t address, uint8_t data) {
  using namespace Detail;
  memory[address] = data;
  if (pageAccess[address >> 8] & kPageWriteMirrored) memory[address ^ kMirrorDistance] = data;
}

// Zero page and the stack page are the console's own and never change: RAM
// at 0x40-0xFF of each, seen again 0x2000 higher, and below it registers
// (page 0) or RAM without a mirror (page 1). The processor's writes to the
// RAM of the two (IsMirroredRam) are stored twice without the page table.
TAVORO_BUS_INLINE bool IsMirroredRam(uint16_t address) { return address < 0x0200 && (address & 0x00C0); }
TAVORO_BUS_INLINE void WriteMirroredRam(uint16_t address, uint8_t data) {
  Detail::memory[address] = data;
  Detail::memory[address ^ Detail::kMirrorDistance] = data;
}

TAVORO_BUS_INLINE uint8_t Read(uint16_t address) {
  if (!IsPlainRead(address)) return Detail::ReadChecked(address);
  return Detail::memory[address];
}

TAVORO_BUS_INLINE void Write(uint16_t address, uint8_t data) {
  if (IsPlainWrite(address))
    WritePlain(address, data);
  else
    Detail::WriteChecked(address, data);
}

#undef TAVORO_BUS_INLINE

}  // namespace MemoryMap
