// Maria: the console's graphics chip.
//
// The frame loop calls RenderScanline once per scanline at clock unit 28. On
// the display area's lines (16 to 258 in NTSC, 16 to 308 in PAL) with DMA
// on, MARIA first shows the line buffer built on the previous line as one row
// of the frame buffer, through the read mode; then it walks the current
// zone's display list and draws the objects of the next line into the line
// buffer; then it counts the zone down and, at its end, fetches the next entry
// of the display-list list (DLL), reporting the display-list interrupt when
// that entry asks for one (the frame loop raises it on the processor). The
// first DLL entry is fetched afresh on line 16 of every frame.
//
// Display-list headers: four bytes (address low, palette and width, address
// high, position) or five (address low, write mode and indirect flag, address
// high, palette and width, position); a header whose second byte has neither
// its low five bits nor bit 6 set ends the list. In direct mode the zone's
// line offset is added to the graphics address's high byte; in indirect mode
// the list names character codes, whose graphics lie at CHARBASE (plus the
// offset) in the high byte and the code in the low byte.
//
// The processor is halted while MARIA reads: the returned cost, in clock
// units, is the time the frame loop takes from the processor. Each byte read
// costs its time by where it lies, and the walk has a fixed share of the line:
// a list that needs more is cut where the time runs out, as on the console.
#include "Maria.h"

#include <cstring>

#include "MemoryMap.h"

namespace Maria {
namespace {

// CTRL bits.
constexpr uint8_t kCtrlDmaMask = 0x60;    // bits 6-5: DMA mode
constexpr uint8_t kCtrlDmaOn = 0x40;      // ... of which 10 means DMA on
constexpr uint8_t kCtrlWideChars = 0x10;  // characters are two bytes wide
constexpr uint8_t kCtrlKangaroo = 0x04;   // transparent pixels overwrite with 0
constexpr uint8_t kCtrlReadMode = 0x03;   // read mode, see the read-mode tables

// DLL entry byte 0.
constexpr uint8_t kDllInterrupt = 0x80;  // raise the display-list interrupt
constexpr uint8_t kDllHoles8 = 0x40;     // graphics with address bit 12 set are holes
constexpr uint8_t kDllHoles16 = 0x20;    // graphics with address bit 11 set are holes
constexpr uint8_t kDllZoneOffset = 0x0F;  // zone height - 1
constexpr uint16_t kDllEntrySize = 3;

// Display-list header byte 1 (and byte 3 of a five-byte header).
constexpr uint8_t kHeaderWidth = 0x1F;      // 32 - width
constexpr uint8_t kHeaderPalette = 0xE0;    // palette number in bits 7-5
constexpr uint8_t kHeaderExtended = 0x40;   // five-byte header (when the width bits are 0)
constexpr uint8_t kHeaderWriteMode = 0x80;  // five-byte header: 160B-style write mode
constexpr uint8_t kHeaderIndirect = 0x20;   // five-byte header: character mode

// Holes only exist in the upper half of the address space.
constexpr uint16_t kHoleArea = 0x8000;
constexpr uint16_t kHole8Bit = 0x1000;
constexpr uint16_t kHole16Bit = 0x0800;

// DMA time, in clock units (MARIA's clock, 4 per processor cycle; a line is
// 456). The processor is halted from the DMA point until MARIA is done: the
// walk starts 5 to 12 clocks in and its end takes 9 to 23 (23 on a zone's last
// line, which also fetches the next DLL entry), so 417 clocks are sure to be
// left for the walk itself. Start and end are charged at their longest, so that
// a program that keeps its frame here keeps it on the console.
constexpr int32_t kWalkStartCost = 12;
constexpr int32_t kLineEndCost = 9;
constexpr int32_t kZoneEndCost = 23;  // the end of a zone's last line, with the next entry's fetch
// Line 16 fetches the first DLL entry before its walk, as a zone's end does.
constexpr int32_t kFirstEntryCost = kZoneEndCost - kLineEndCost;
constexpr int32_t kWalkBudget = 417;
// Every byte the walk reads, header or graphics or character pointer, takes 3
// clocks from the cartridge (0x4000 on) and 2 from the console's RAM below.
constexpr int32_t kRamReadCost = 2;
constexpr uint32_t kCartridgeSpace = 0x4000;
constexpr uint16_t kShortHeader = 4;
constexpr uint16_t kLongHeader = 5;

// The headers after a walk ran out of time are counted as dropped, up to the
// end of the list; a list without an end is counted this far.
constexpr uint16_t kDroppedCountLimit = 255;

constexpr uint32_t kLineLength = 160;  // line-buffer positions that are shown
// Positions are 8-bit and wrap at 256; writes at 160-255 go to this unseen
// tail of the buffer instead of being tested one by one.
constexpr uint32_t kLineBufferSize = 256;
constexpr uint32_t kLineValues = 32;  // line-buffer values are 5 bits

// Pixel values and write masks of one graphics byte, in line-buffer order.
// Kept as bytes so that a 4- or 2-byte copy into a word keeps the order on
// hosts of either endianness.
struct Write4 {
  alignas(4) uint8_t value[4];
  alignas(4) uint8_t mask[4];  // 0xFF where the pixel is not transparent
};
struct Write2 {
  alignas(2) uint8_t value[2];
  alignas(2) uint8_t mask[2];
};

struct Tables {
  Write4 mode0[256];   // write mode 0: four two-bit pixels
  Write2 mode80[256];  // write mode 0x80: two four-bit pixels
  uint8_t read[4][kLineValues][2];  // read mode: line-buffer value -> colour indices (left, right)
};

constexpr Tables MakeTables() {
  Tables t{};
  for (uint32_t d = 0; d < 256; ++d) {
    for (uint32_t i = 0; i < 4; ++i) {
      uint8_t p = static_cast<uint8_t>((d >> (6 - 2 * i)) & 3);
      t.mode0[d].value[i] = p;
      t.mode0[d].mask[i] = p ? 0xFF : 0;
    }
    uint8_t first = static_cast<uint8_t>((d >> 6) | (d & 0x0C));
    uint8_t second = static_cast<uint8_t>(((d & 0x03) << 2) | ((d & 0x30) >> 4));
    t.mode80[d].value[0] = first;
    t.mode80[d].value[1] = second;
    t.mode80[d].mask[0] = first ? 0xFF : 0;
    t.mode80[d].mask[1] = second ? 0xFF : 0;
  }
  for (uint32_t b = 0; b < kLineValues; ++b) {
    // 0: 160A/160B, both halves the byte's colour.
    uint8_t a = (b & 3) ? static_cast<uint8_t>(b) : 0;
    t.read[0][b][0] = a;
    t.read[0][b][1] = a;
    // 1 writes nothing; its entries are never used.
    // 2: 320B/320D.
    uint8_t bit3 = static_cast<uint8_t>((b >> 3) & 1);
    t.read[2][b][0] = (b & 0x0A) ? static_cast<uint8_t>((b & 0x10) | (b & 0x02) | bit3) : 0;
    t.read[2][b][1] = (b & 0x09) ? static_cast<uint8_t>((b & 0x10) | ((b & 1) << 1) | bit3) : 0;
    // 3: 320A/320C.
    t.read[3][b][0] = (b & 0x02) ? static_cast<uint8_t>(b & 0x1E) : 0;
    t.read[3][b][1] = (b & 0x01) ? static_cast<uint8_t>((b & 0x1C) | 0x02) : 0;
  }
  return t;
}
constexpr Tables kTables = MakeTables();

// What one graphics byte leaves in the line buffer, for each palette: `bits`
// its pixels with the palette (0 where transparent), `keep` 0xFF where the
// old byte stays (transparent, outside kangaroo mode). In line-buffer order,
// as the write tables.
struct Paint4 {
  alignas(4) uint8_t bits[4];
  alignas(4) uint8_t keep[4];
};
struct Paint2 {
  alignas(2) uint8_t bits[2];
  alignas(2) uint8_t keep[2];
};
constexpr uint32_t kPalettes = 8;
struct PaintTables {
  Paint4 mode0[kPalettes][256];  // by palette number
  Paint2 mode80[2][256];         // by the palette's bit 2, the only one write mode 0x80 keeps
};

constexpr PaintTables MakePaintTables() {
  PaintTables t{};
  for (uint32_t d = 0; d < 256; ++d) {
    for (uint32_t palette = 0; palette < kPalettes; ++palette)
      for (uint32_t i = 0; i < 4; ++i) {
        const uint8_t value = kTables.mode0[d].value[i];
        t.mode0[palette][d].bits[i] = value ? static_cast<uint8_t>(value | palette << 2) : 0;
        t.mode0[palette][d].keep[i] = value ? 0 : 0xFF;
      }
    for (uint32_t high = 0; high < 2; ++high)
      for (uint32_t i = 0; i < 2; ++i) {
        const uint8_t value = kTables.mode80[d].value[i];
        t.mode80[high][d].bits[i] = value ? static_cast<uint8_t>(value | high << 4) : 0;
        t.mode80[high][d].keep[i] = value ? 0 : 0xFF;
      }
  }
  return t;
}
constexpr PaintTables kPaint = MakePaintTables();

// The colour cells among 0x20-0x3F: BACKGRND and bytes 1-3 of every group of
// four (byte 0 of the others is a register such as WSYNC or CTRL).
constexpr uint32_t kColourWords = 8;
alignas(4) constexpr uint8_t kFirstColourWord[4] = {0xFF, 0xFF, 0xFF, 0xFF};
alignas(4) constexpr uint8_t kColourWord[4] = {0x00, 0xFF, 0xFF, 0xFF};

struct State {
  alignas(4) uint8_t frameBuffer[kFrameSize];
  alignas(4) uint8_t lineBuffer[kLineBufferSize];  // 5-bit pixel values; 0 is background
  bool lineDrawn;       // some header drew into lineBuffer since it was cleared
  uint16_t dllPointer;  // current DLL entry
  uint8_t holes16;      // 0 or kDllHoles16, from the current DLL entry
  uint8_t holes8;       // 0 or kDllHoles8
  int8_t zoneOffset;    // lines left in the zone; added to graphics addresses
  uint16_t dlPointer;   // current display-list header
  uint16_t zone;        // DLL entries fetched since the frame's first
  uint8_t writeMode;    // 0 or kHeaderWriteMode; kept until the next five-byte header
  // The read mode's colour pairs for each line-buffer value, as the first and
  // as the second half of a frame-buffer word; rebuilt when the colour cells
  // or the read mode change.
  uint32_t rowLeft[kLineValues];
  uint32_t rowRight[kLineValues];
  uint32_t coloursSeen[kColourWords];  // the colour cells they were built from
  uint8_t readModeSeen;                // their read mode; 0xFF: not built
};
State state;

// One object's drawing context.
struct Pen {
  const uint8_t* memory;
  uint8_t* line;
  uint8_t palette;     // palette bits, already cut to 0x10 in write mode 0x80
  const Paint4* paint4;  // the palette's row of kPaint, write mode 0
  const Paint2* paint2;  // write mode 0x80
  uint16_t holeBits;   // address bits that make a hole in the upper half
  uint8_t horizontal;  // next line-buffer position
};

inline bool IsHole(const Pen& pen, uint16_t address) {
  return (address & kHoleArea) && (address & pen.holeBits);
}

// One graphics byte, position by position with the 8-bit wrap: for objects
// that run past position 255 or whose graphics cross a page.
inline void StoreAnywhere(Pen& pen, uint8_t d, bool mode80, bool kangaroo) {
  const uint8_t* value = mode80 ? kTables.mode80[d].value : kTables.mode0[d].value;
  const uint32_t pixels = mode80 ? 2 : 4;
  for (uint32_t i = 0; i < pixels; ++i) {
    uint8_t& cell = pen.line[static_cast<uint8_t>(pen.horizontal + i)];
    if (value[i])
      cell = value[i] | pen.palette;
    else if (kangaroo)
      cell = 0;
  }
  pen.horizontal = static_cast<uint8_t>(pen.horizontal + pixels);
}

// Write mode 0: four pixels of two bits into one word of the line buffer.
template <bool kKangaroo>
inline void Store4(uint8_t* at, uint8_t d, const Paint4* paint) {
  const Paint4& p = paint[d];
  uint32_t bits;
  std::memcpy(&bits, p.bits, 4);
  if (!kKangaroo) {
    uint32_t keep, old;
    std::memcpy(&keep, p.keep, 4);
    std::memcpy(&old, at, 4);
    bits |= old & keep;
  }
  std::memcpy(at, &bits, 4);
}

// Write mode 0x80: two pixels of four bits.
template <bool kKangaroo>
inline void Store2(uint8_t* at, uint8_t d, const Paint2* paint) {
  const Paint2& p = paint[d];
  uint16_t bits;
  std::memcpy(&bits, p.bits, 2);
  if (!kKangaroo) {
    uint16_t keep, old;
    std::memcpy(&keep, p.keep, 2);
    std::memcpy(&old, at, 2);
    bits = static_cast<uint16_t>(bits | (old & keep));
  }
  std::memcpy(at, &bits, 2);
}

template <bool kMode80, bool kKangaroo>
inline void StoreAt(uint8_t* at, uint8_t d, const Pen& pen) {
  if (!kKangaroo && d == 0) return;  // all transparent
  if (kMode80)
    Store2<kKangaroo>(at, d, pen.paint2);
  else
    Store4<kKangaroo>(at, d, pen.paint4);
}

// Draws a direct-mode object: `count` graphics bytes from `address` upwards.
template <bool kMode80, bool kKangaroo>
inline void StoreDirect(Pen& pen, uint16_t address, uint32_t count) {
  constexpr uint32_t kPixels = kMode80 ? 2 : 4;
  const uint32_t span = kPixels * count;
  if (pen.horizontal + span > kLineBufferSize || (address & 0xFF) + count > 256) {
    // Runs past position 255 or crosses a page (16-bit address wrap included).
    for (uint32_t i = 0; i < count; ++i, ++address)
      StoreAnywhere(pen, IsHole(pen, address) ? 0 : pen.memory[address], kMode80, kKangaroo);
    return;
  }
  // One page of graphics: the hole test holds for the whole run.
  uint8_t* at = pen.line + pen.horizontal;
  pen.horizontal = static_cast<uint8_t>(pen.horizontal + span);
  if (IsHole(pen, address)) {
    if (kKangaroo) std::memset(at, 0, span);
    return;
  }
  // The palette's table held in a register through the run.
  const uint8_t* graphics = pen.memory + address;
  const Paint4* const paint4 = pen.paint4;
  const Paint2* const paint2 = pen.paint2;
  for (const uint8_t* const end = graphics + count; graphics != end; ++graphics, at += kPixels) {
    const uint8_t d = *graphics;
    if (!kKangaroo && d == 0) continue;  // all transparent
    if (kMode80)
      Store2<kKangaroo>(at, d, paint2);
    else
      Store4<kKangaroo>(at, d, paint4);
  }
}

// Draws an indirect-mode object: `count` character codes from `codes`
// upwards, each naming `bytes` (1 or 2) graphics bytes in page `base`.
template <bool kMode80, bool kKangaroo>
inline void StoreIndirect(Pen& pen, uint16_t codes, uint32_t count, uint32_t bytes, uint8_t base) {
  constexpr uint32_t kPixels = kMode80 ? 2 : 4;
  const uint32_t span = kPixels * bytes * count;
  const uint8_t* memory = pen.memory;
  if (pen.horizontal + span > kLineBufferSize) {
    for (uint32_t i = 0; i < count; ++i, ++codes) {
      uint16_t address = static_cast<uint16_t>(base << 8 | memory[codes]);
      for (uint32_t j = 0; j < bytes; ++j, ++address)
        StoreAnywhere(pen, IsHole(pen, address) ? 0 : memory[address], kMode80, kKangaroo);
    }
    return;
  }
  uint8_t* at = pen.line + pen.horizontal;
  pen.horizontal = static_cast<uint8_t>(pen.horizontal + span);
  const uint16_t page = static_cast<uint16_t>(base << 8);
  if (bytes == 1) {
    if (IsHole(pen, page)) {
      if (kKangaroo) std::memset(at, 0, span);
      return;
    }
    const uint8_t* graphics = memory + page;
    for (uint32_t i = 0; i < count; ++i, ++codes, at += kPixels)
      StoreAt<kMode80, kKangaroo>(at, graphics[memory[codes]], pen);
    return;
  }
  for (uint32_t i = 0; i < count; ++i, ++codes) {
    // The second byte of character 0xFF lies in the next page.
    const uint16_t first = static_cast<uint16_t>(page | memory[codes]);
    const uint16_t second = static_cast<uint16_t>(first + 1);
    StoreAt<kMode80, kKangaroo>(at, IsHole(pen, first) ? 0 : memory[first], pen);
    at += kPixels;
    StoreAt<kMode80, kKangaroo>(at, IsHole(pen, second) ? 0 : memory[second], pen);
    at += kPixels;
  }
}

inline void FetchDllEntry(const uint8_t* memory) {
  const uint8_t entry = memory[state.dllPointer];
  state.holes16 = entry & kDllHoles16;
  state.holes8 = entry & kDllHoles8;
  state.zoneOffset = static_cast<int8_t>(entry & kDllZoneOffset);
}

inline bool DllEntryInterrupts(const uint8_t* memory) {
  return memory[state.dllPointer] & kDllInterrupt;
}

inline uint16_t Address(const uint8_t* memory, uint16_t at) {
  return static_cast<uint16_t>(memory[at] << 8 | memory[static_cast<uint16_t>(at + 1)]);
}

// Rebuilds the colour pairs when the colour cells or the read mode changed.
void UpdateRowColours(const uint8_t* memory, uint8_t readMode) {
  uint32_t cells[kColourWords];
  bool same = readMode == state.readModeSeen;
  for (uint32_t i = 0; i < kColourWords; ++i) {
    uint32_t word, mask;
    std::memcpy(&word, memory + MemoryMap::BACKGRND + 4 * i, 4);
    std::memcpy(&mask, i ? kColourWord : kFirstColourWord, 4);
    cells[i] = word & mask;
    same = same && cells[i] == state.coloursSeen[i];
  }
  if (same) return;
  std::memcpy(state.coloursSeen, cells, sizeof cells);
  state.readModeSeen = readMode;
  for (uint32_t b = 0; b < kLineValues; ++b) {
    const uint8_t left = memory[MemoryMap::BACKGRND + kTables.read[readMode][b][0]];
    const uint8_t right = memory[MemoryMap::BACKGRND + kTables.read[readMode][b][1]];
    const uint8_t first[4] = {left, right, 0, 0};
    const uint8_t second[4] = {0, 0, left, right};
    std::memcpy(&state.rowLeft[b], first, 4);
    std::memcpy(&state.rowRight[b], second, 4);
  }
}

// Shows the line buffer as one frame-buffer row: each line-buffer byte gives
// two colour bytes, each pair of line-buffer bytes one 32-bit word. Rows start
// on a word boundary (the buffer is aligned and its rows are 320 bytes).
void WriteRow(const uint8_t* memory, uint8_t readMode, uint8_t* rowBytes) {
  UpdateRowColours(memory, readMode);
  const uint32_t* left = state.rowLeft;
  const uint32_t* right = state.rowRight;
  const uint32_t background = left[0] | right[0];
  uint8_t* row = static_cast<uint8_t*>(__builtin_assume_aligned(rowBytes, 4));
  if (!state.lineDrawn) {
    for (uint32_t x = 0; x < kLineLength; x += 2, row += 4) std::memcpy(row, &background, 4);
    return;
  }
  const uint8_t* line = state.lineBuffer;
  for (const uint8_t* const end = line + kLineLength; line != end; line += 8, row += 16) {
    // Much of a line is usually background: eight positions at a time.
    uint32_t first, second;
    std::memcpy(&first, __builtin_assume_aligned(line, 4), 4);
    std::memcpy(&second, __builtin_assume_aligned(line + 4, 4), 4);
    if ((first | second) == 0) {
      std::memcpy(row, &background, 4);
      std::memcpy(row + 4, &background, 4);
      std::memcpy(row + 8, &background, 4);
      std::memcpy(row + 12, &background, 4);
      continue;
    }
    // Every value written into the line buffer is below 32.
    const uint32_t w0 = left[line[0]] | right[line[1]];
    const uint32_t w1 = left[line[2]] | right[line[3]];
    const uint32_t w2 = left[line[4]] | right[line[5]];
    const uint32_t w3 = left[line[6]] | right[line[7]];
    std::memcpy(row, &w0, 4);
    std::memcpy(row + 4, &w1, 4);
    std::memcpy(row + 8, &w2, 4);
    std::memcpy(row + 12, &w3, 4);
  }
}

// What one line's walk took and drew.
struct Walk {
  int32_t clocks;
  uint16_t objects;
  uint16_t dropped;
  bool overrun;
};

// Clocks to read `count` bytes (at most a few dozen) from `address` upwards;
// past 0xFFFF the run wraps into RAM.
inline int32_t ReadCost(uint16_t address, uint32_t count) {
  const uint32_t end = uint32_t(address) + count;
  const uint32_t first = address > kCartridgeSpace ? address : kCartridgeSpace;
  const uint32_t last = end < MemoryMap::kSize ? end : MemoryMap::kSize;
  return static_cast<int32_t>(kRamReadCost * count + (last > first ? last - first : 0));
}
inline int32_t ByteCost(uint16_t address) { return ReadCost(address, 1); }

// The graphics reads of `count` characters of `bytes` bytes in page `base`:
// all in one page, but for the second byte of character 0xFF, which lies in
// the next (the only place where RAM and cartridge can meet).
inline int32_t CharGraphicsCost(const uint8_t* memory, uint8_t base, uint16_t codes, uint32_t count,
                                uint32_t bytes) {
  const uint16_t page = static_cast<uint16_t>(base << 8);
  int32_t cost = static_cast<int32_t>(bytes * count) * ByteCost(page);
  const uint16_t next = static_cast<uint16_t>(page + 0x100);
  if (bytes == 2 && ByteCost(next) != ByteCost(page))
    for (uint32_t i = 0; i < count; ++i)
      if (memory[static_cast<uint16_t>(codes + i)] == 0xFF) cost += ByteCost(next) - ByteCost(page);
  return cost;
}

// The headers from `dl` to the end of the list (at most kDroppedCountLimit).
uint16_t CountHeaders(const uint8_t* memory, uint16_t dl) {
  uint16_t count = 0;
  for (; count < kDroppedCountLimit; ++count) {
    const uint8_t mode = memory[static_cast<uint16_t>(dl + 1)];
    if (mode & kHeaderWidth)
      dl = static_cast<uint16_t>(dl + kShortHeader);
    else if (mode & kHeaderExtended)
      dl = static_cast<uint16_t>(dl + kLongHeader);
    else
      break;
  }
  return count;
}

template <bool kKangaroo>
inline void DrawDirect(Pen& pen, bool mode80, uint16_t address, uint32_t count) {
  if (mode80)
    StoreDirect<true, kKangaroo>(pen, address, count);
  else
    StoreDirect<false, kKangaroo>(pen, address, count);
}

template <bool kKangaroo>
inline void DrawIndirect(Pen& pen, bool mode80, uint16_t codes, uint32_t count, uint32_t bytes, uint8_t base) {
  if (mode80)
    StoreIndirect<true, kKangaroo>(pen, codes, count, bytes, base);
  else
    StoreIndirect<false, kKangaroo>(pen, codes, count, bytes, base);
}

// Walks the display list at state.dlPointer into the line buffer, reading in
// the chip's order (header, then the object's bytes, or each character's
// pointer and then its graphics) for as long as the line's walk time lasts:
// the byte whose read would not end in time, and everything after it, is
// left out.
template <bool kKangaroo>
Walk WalkDisplayList(const uint8_t* memory, uint8_t ctrl) {
  Pen pen;
  pen.memory = memory;
  pen.line = state.lineBuffer;
  pen.holeBits = static_cast<uint16_t>((state.holes8 ? kHole8Bit : 0) |
                                       (state.holes16 ? kHole16Bit : 0));
  const bool wideChars = ctrl & kCtrlWideChars;
  const uint8_t offset = static_cast<uint8_t>(state.zoneOffset);
  const uint8_t charBase = static_cast<uint8_t>(memory[MemoryMap::CHARBASE] + offset);
  Walk walk = {0, 0, 0, false};
  int32_t left = kWalkBudget;
  uint16_t dl = state.dlPointer;

  for (;;) {
    const uint8_t low = memory[dl];
    const uint8_t mode = memory[static_cast<uint16_t>(dl + 1)];
    const uint8_t high = memory[static_cast<uint16_t>(dl + 2)];
    uint16_t length;
    if (mode & kHeaderWidth)
      length = kShortHeader;
    else if (mode & kHeaderExtended)
      length = kLongHeader;
    else
      break;  // end of the list
    const int32_t headerCost = ReadCost(dl, length);
    if (headerCost > left) {
      walk.overrun = true;
      walk.dropped = CountHeaders(memory, dl);
      break;
    }
    left -= headerCost;
    uint8_t paletteWidth;
    bool indirect = false;
    if (length == kShortHeader) {
      paletteWidth = mode;
      pen.horizontal = memory[static_cast<uint16_t>(dl + 3)];
    } else {
      paletteWidth = memory[static_cast<uint16_t>(dl + 3)];
      pen.horizontal = memory[static_cast<uint16_t>(dl + 4)];
      state.writeMode = mode & kHeaderWriteMode;
      indirect = mode & kHeaderIndirect;
    }
    dl = static_cast<uint16_t>(dl + length);
    ++walk.objects;
    state.lineDrawn = true;
    const uint32_t width = 32 - (paletteWidth & kHeaderWidth);
    const bool mode80 = state.writeMode;
    const uint8_t palette = static_cast<uint8_t>((paletteWidth & kHeaderPalette) >> 3);
    // Write mode 0x80 keeps only the palette's high bit.
    pen.palette = mode80 ? (palette & 0x10) : palette;
    pen.paint4 = kPaint.mode0[palette >> 2];
    pen.paint2 = kPaint.mode80[(palette & 0x10) >> 4];

    if (!indirect) {
      const uint16_t address = static_cast<uint16_t>(static_cast<uint8_t>(high + offset) << 8 | low);
      const int32_t cost = ReadCost(address, width);
      if (cost <= left) {
        left -= cost;
        DrawDirect<kKangaroo>(pen, mode80, address, width);
        continue;
      }
      uint32_t count = 0;
      for (; count < width && ByteCost(static_cast<uint16_t>(address + count)) <= left; ++count)
        left -= ByteCost(static_cast<uint16_t>(address + count));
      DrawDirect<kKangaroo>(pen, mode80, address, count);
    } else {
      const uint16_t codes = static_cast<uint16_t>(high << 8 | low);
      const uint32_t bytes = wideChars ? 2 : 1;
      const int32_t cost = ReadCost(codes, width) + CharGraphicsCost(memory, charBase, codes, width, bytes);
      if (cost <= left) {
        left -= cost;
        DrawIndirect<kKangaroo>(pen, mode80, codes, width, bytes, charBase);
        continue;
      }
      // Character by character: its pointer, then its graphics bytes.
      uint32_t whole = 0;
      bool firstByteOnly = false;
      for (; whole < width; ++whole) {
        const uint16_t pointer = static_cast<uint16_t>(codes + whole);
        const uint16_t graphics = static_cast<uint16_t>(charBase << 8 | memory[pointer]);
        if (ByteCost(pointer) > left) break;
        left -= ByteCost(pointer);
        if (ByteCost(graphics) > left) break;
        left -= ByteCost(graphics);
        if (bytes == 2) {
          const uint16_t second = static_cast<uint16_t>(graphics + 1);
          if (ByteCost(second) > left) {
            firstByteOnly = true;
            break;
          }
          left -= ByteCost(second);
        }
      }
      DrawIndirect<kKangaroo>(pen, mode80, codes, whole, bytes, charBase);
      if (firstByteOnly) DrawIndirect<kKangaroo>(pen, mode80, static_cast<uint16_t>(codes + whole), 1, 1, charBase);
    }
    // Only an object cut short gets here.
    walk.overrun = true;
    walk.dropped = CountHeaders(memory, dl);
    break;
  }
  walk.clocks = kWalkBudget - left;
  return walk;
}

}  // namespace

Line RenderScanline(uint16_t scanline, const Tavoro::VideoStandard& standard) {
  const uint8_t* memory = MemoryMap::MariaView();
  const uint8_t ctrl = memory[MemoryMap::CTRL];
  const Tavoro::DisplayRect& display = standard.displayArea;
  const Tavoro::DisplayRect& visible = standard.visibleArea;

  Line line{};
  line.zone = state.zone;
  if ((ctrl & kCtrlDmaMask) != kCtrlDmaOn || scanline < display.top || scanline > display.bottom)
    return line;
  line.dmaCycles = kWalkStartCost;

  if (scanline == display.top) {
    state.dllPointer = static_cast<uint16_t>(memory[MemoryMap::DPPH] << 8 | memory[MemoryMap::DPPL]);
    state.zone = 0;
    line.zone = 0;
    FetchDllEntry(memory);
    line.dmaCycles += kFirstEntryCost;
    state.dlPointer = Address(memory, static_cast<uint16_t>(state.dllPointer + 1));
    line.interrupt = DllEntryInterrupts(memory);
  } else if (scanline >= visible.top && scanline <= visible.bottom) {
    const uint8_t readMode = ctrl & kCtrlReadMode;
    const uint32_t rowLength = display.right + 1 - display.left;
    if (readMode != 1)
      WriteRow(memory, readMode, state.frameBuffer + (scanline - display.top) * rowLength);
  }

  if (scanline == display.bottom) {
    line.dmaCycles += kLineEndCost;
    return line;
  }

  state.dlPointer = Address(memory, static_cast<uint16_t>(state.dllPointer + 1));
  if (state.lineDrawn) {
    std::memset(state.lineBuffer, 0, kLineLength);
    state.lineDrawn = false;
  }
  const Walk walk = (ctrl & kCtrlKangaroo) ? WalkDisplayList<true>(memory, ctrl) : WalkDisplayList<false>(memory, ctrl);
  line.dmaCycles += walk.clocks;
  line.objects = walk.objects;
  line.dropped = walk.dropped;
  line.overrun = walk.overrun;

  if (--state.zoneOffset < 0) {
    state.dllPointer = static_cast<uint16_t>(state.dllPointer + kDllEntrySize);
    ++state.zone;
    FetchDllEntry(memory);
    line.dmaCycles += kZoneEndCost;
    // On line 16 of a one-line first zone both entries may ask; the processor
    // takes the interrupt once.
    line.interrupt = line.interrupt || DllEntryInterrupts(memory);
  } else {
    line.dmaCycles += kLineEndCost;
  }
  return line;
}

void Reset() {
  // The chip's own state starts afresh too, so that a reset (and the state
  // loader, which resets first) does not depend on what ran before.
  std::memset(&state, 0, sizeof state);
  state.readModeSeen = 0xFF;
}

void Clear() { std::memset(state.frameBuffer, 0, sizeof state.frameBuffer); }

const uint8_t* FrameBuffer() { return state.frameBuffer; }

}  // namespace Maria
