// Cartridges built in memory for the save-state and game-loader tests: one
// program in three layouts. It draws a 16-pixel sprite from 16 pages of
// graphics in every zone, and once a frame, in the vertical blank, moves the
// sprite, counts the frame, sets the background to the count and writes RAM.
// Between frames it waits on WSYNC, so at the end of every frame it sits at
// the same instruction at the start of a line whatever the cycle count: the
// machine after a state load then runs exactly as the saved one did.
//
//   Flat       16 KB at 0xC000, graphics 0xD000-0xDFFF in ROM
//   Banked     128 KB, type 1; selects bank (frame count AND 7) at 0x8000
//              each frame and draws from 0x8000-0x8FFF of that bank
//   BankedRam  128 KB, type 3; first fills its RAM 0x4000-0x7FFF with a
//              pattern, draws from there, writes one byte of it a frame and
//              selects banks as Banked does
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

namespace SaveStateCartridges {

enum class Layout { Flat, Banked, BankedRam };

// A little 6502 emitter: bytes at an origin, backward branches to labels.
class Code {
 public:
  explicit Code(uint16_t origin) : origin_(origin) {}
  Code& operator()(std::initializer_list<uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes);
    return *this;
  }
  uint16_t Here() const { return uint16_t(origin_ + bytes_.size()); }
  void Branch(uint8_t opcode, uint16_t target) {
    int offset = int(target) - int(Here() + 2);
    (*this)({opcode, uint8_t(int8_t(offset))});
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  uint16_t origin_;
  std::vector<uint8_t> bytes_;
};

constexpr uint16_t kCode = 0xC000;
constexpr uint16_t kDll = 0xF000;
constexpr uint16_t kRti = 0xF100;
constexpr uint16_t kDisplayList = 0x1900;
constexpr uint8_t kCounter = 0x80;  // zero-page frame count
constexpr uint32_t kTopBank = 0x4000;  // 16 KB at 0xC000: the flat image, or bank 7

// The 16 KB that sit at 0xC000-0xFFFF.
inline std::vector<uint8_t> TopBank(Layout layout) {
  std::vector<uint8_t> rom(kTopBank, 0);
  const uint8_t graphics = layout == Layout::Flat ? 0xD0 : layout == Layout::Banked ? 0x80 : 0x40;
  Code c(kCode);
  c({0x78, 0xD8, 0xA2, 0xFF, 0x9A});      // SEI CLD LDX #$FF TXS
  c({0xA9, 0x00, 0x85, kCounter});        // counter = 0
  c({0xA9, 0x00, 0x8D, 0x00, 0x19});      // display list: graphics low
  c({0xA9, 0x3C, 0x8D, 0x01, 0x19});      //   palette 1, 4 bytes wide
  c({0xA9, graphics, 0x8D, 0x02, 0x19});  //   graphics high
  c({0xA9, 0x10, 0x8D, 0x03, 0x19});      //   horizontal position
  c({0xA9, 0x00, 0x8D, 0x04, 0x19, 0x8D, 0x05, 0x19});  // end of list
  c({0xA9, 0xF0, 0x85, 0x2C, 0xA9, 0x00, 0x85, 0x30});  // DPPH/DPPL = $F000
  c({0xA9, 0x34, 0x85, 0x25, 0xA9, 0x86, 0x85, 0x26, 0xA9, 0x0F, 0x85, 0x27});  // palette 1
  if (layout == Layout::BankedRam) {
    c({0xA9, 0x00, 0x85, 0xF0, 0xA9, 0x40, 0x85, 0xF1, 0xA0, 0x00});  // ($F0) = $4000, Y = 0
    uint16_t fill = c.Here();
    c({0x98, 0x45, 0xF1, 0x91, 0xF0, 0xC8});  // TYA EOR $F1 STA ($F0),Y INY
    c.Branch(0xD0, fill);                     // BNE fill
    c({0xE6, 0xF1, 0xA5, 0xF1, 0xC9, 0x80});  // INC $F1 LDA $F1 CMP #$80
    c.Branch(0xD0, fill);                     // BNE fill
  }
  c({0xA9, 0x40, 0x85, 0x3C});  // CTRL: DMA on, 160A
  uint16_t loop = c.Here();
  c({0x85, 0x24, 0x24, 0x28});  // STA WSYNC  BIT MSTAT
  c.Branch(0x10, loop);         // BPL: wait for the vertical blank
  c({0xE6, kCounter, 0xA5, kCounter, 0x85, 0x20});  // INC count  LDA count  STA BACKGRND
  c({0xEE, 0x03, 0x19});                            // INC sprite position
  if (layout != Layout::Flat) c({0x29, 0x07, 0x8D, 0x00, 0x80});  // AND #7  STA $8000
  if (layout == Layout::BankedRam) c({0xA6, kCounter, 0x9D, 0x00, 0x50});  // LDX  STA $5000,X
  c({0xA6, kCounter, 0x8A, 0x49, 0x5A, 0xA8, 0x9D, 0x00, 0x18});  // LDX TXA EOR #$5A TAY STA $1800,X
  uint16_t wait = c.Here();
  c({0x85, 0x24, 0x24, 0x28});  // STA WSYNC  BIT MSTAT
  c.Branch(0x30, wait);         // BMI: wait for the display
  c({0x4C, uint8_t(loop), uint8_t(loop >> 8)});  // JMP loop
  std::memcpy(rom.data(), c.Bytes().data(), c.Bytes().size());

  for (uint32_t i = 0; i < 0x1000; ++i) rom[0x1000 + i] = uint8_t(i * 29 + (i >> 8));  // $D000
  for (uint32_t zone = 0; zone < 16; ++zone) {  // 16 zones of 16 lines, all one display list
    rom[kDll - kCode + 3 * zone] = 0x0F;
    rom[kDll - kCode + 3 * zone + 1] = kDisplayList >> 8;
    rom[kDll - kCode + 3 * zone + 2] = kDisplayList & 0xFF;
  }
  rom[kRti - kCode] = 0x40;
  const uint16_t vectors[3] = {kRti, kCode, kRti};  // NMI, RESET, IRQ
  for (int v = 0; v < 3; ++v) {
    rom[0x3FFA + 2 * v] = uint8_t(vectors[v]);
    rom[0x3FFB + 2 * v] = uint8_t(vectors[v] >> 8);
  }
  return rom;
}

// The image with its A78 header.
// variant makes another game: one byte of the image, so another digest.
inline std::vector<uint8_t> Build(Layout layout, uint8_t variant = 0) {
  std::vector<uint8_t> image;
  if (layout == Layout::Flat) {
    image = TopBank(layout);
    image[0x2000] = variant;  // 0xE000, never read
  } else {
    image.assign(8 * kTopBank, 0);
    for (uint32_t bank = 0; bank < 7; ++bank)
      for (uint32_t i = 0; i < kTopBank; ++i)
        image[bank * kTopBank + i] = uint8_t(bank * 37 + i * 11 + (i >> 8));
    std::vector<uint8_t> top = TopBank(layout);
    top[0x2000] = variant;
    std::memcpy(image.data() + 7 * kTopBank, top.data(), top.size());
  }
  uint8_t header[128] = {};
  std::memcpy(header + 1, "ATARI7800", 9);
  std::memcpy(header + 17, "state test", 10);
  const uint32_t size = uint32_t(image.size());
  header[49] = uint8_t(size >> 24);
  header[50] = uint8_t(size >> 16);
  header[51] = uint8_t(size >> 8);
  header[52] = uint8_t(size);
  header[54] = layout == Layout::Flat ? 0 : layout == Layout::Banked ? 2 : 4;
  image.insert(image.begin(), header, header + 128);
  return image;
}

}  // namespace SaveStateCartridges
