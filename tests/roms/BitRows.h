// BitRows: the pictures of the test cartridges that show bytes as rows of bit
// blocks (roms/include/bitrows.h). Row r of blocks covers picture rows
// 16r..16r+7, its block i columns 16i..16i+7, in colour 0x0F for a 1 bit and
// 0x04 for a 0 bit; everything else of the visible picture is background (0).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CartridgeRun.h"
#include "Tavoro.h"

namespace BitRows {

constexpr uint8_t kOne = 0x0F, kZero = 0x04, kBackground = 0x00;

// Every pixel of the standard's visible picture against the bytes.
inline void Expect(const std::vector<uint8_t>& bytes, const std::string& label) {
  const Tavoro::DisplayRect& visible = Tavoro::Standard().visibleArea;
  const uint32_t height = visible.bottom + 1 - visible.top;
  for (uint32_t y = 0; y < height; ++y) {
    const uint32_t r = y / 16;
    const bool blockRow = r < bytes.size() && y % 16 < 8;
    for (uint32_t x = 0; x < CartridgeRun::kWidth; ++x) {
      uint8_t expected = kBackground;
      if (blockRow && x < 128 && x % 16 < 8) expected = (bytes[r] >> (7 - x / 16)) & 1 ? kOne : kZero;
      ASSERT_EQ(CartridgeRun::Pixel(x, y), expected)
          << label << ": row " << y << " column " << x << " (byte " << r << ")";
    }
  }
}

}  // namespace BitRows
