// Cartridge images built in memory for tests: a recognisable image and the
// A78 header in front of it. Load one with Cartridge::LoadBuffer, then
// Tavoro::Reset (or Cartridge::Store) puts it into the address space.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace TestCartridge {

// The byte at image offset o: every 8 KB piece of an image differs from every
// other at every position, so a stored region shows which piece it came from.
inline uint8_t PatternByte(uint32_t offset) { return uint8_t((offset >> 13) * 37 + offset); }

inline std::vector<uint8_t> Pattern(uint32_t size) {
  std::vector<uint8_t> image(size);
  for (uint32_t o = 0; o < size; ++o) image[o] = PatternByte(o);
  return image;
}

struct Header {
  uint8_t typeHigh = 0;     // byte 53
  uint8_t typeLow = 0;      // byte 54: bit 0 POKEY at 0x4000, bit 6 POKEY at 0x0450
  std::string title = "Test";
  uint8_t controller1 = 1, controller2 = 1, tvStandard = 0;
  int64_t declaredSize = -1;  // bytes 49-52; -1: the image's own size
  uint8_t devices = 0;        // byte 58: bit 0 High Score Cartridge, bit 1 SaveKey
};

// The header followed by the image.
inline std::vector<uint8_t> WithHeader(const std::vector<uint8_t>& image, const Header& h = {}) {
  std::vector<uint8_t> data(128 + image.size(), 0);
  data[0] = 3;
  std::memcpy(&data[1], "ATARI7800", 9);
  std::memcpy(&data[17], h.title.data(), h.title.size() < 32 ? h.title.size() : 32);
  uint32_t size = h.declaredSize < 0 ? uint32_t(image.size()) : uint32_t(h.declaredSize);
  for (int i = 0; i < 4; ++i) data[49 + i] = uint8_t(size >> (24 - 8 * i));
  data[53] = h.typeHigh;
  data[54] = h.typeLow;
  data[55] = h.controller1;
  data[56] = h.controller2;
  data[57] = h.tvStandard;
  data[58] = h.devices;
  if (!image.empty()) std::memcpy(&data[128], image.data(), image.size());
  return data;
}

}  // namespace TestCartridge
