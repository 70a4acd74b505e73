#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Cartridge.h"
#include "ErrorLog.h"
#include "HighScoreCart.h"
#include "MemoryMap.h"
#include "SaveState.h"
#include "Tavoro.h"
#include "TestCartridge.h"
#include "TestFiles.h"

namespace {

// A device ROM of our own: its routine at 0x3000 marks the RAM (0x5A at
// 0x1000) and counts its calls in 0x1001.
std::vector<uint8_t> TestRom() {
  std::vector<uint8_t> rom(HighScoreCart::kRomSize, 0xEA);
  const uint8_t routine[] = {0xA9, 0x5A, 0x8D, 0x00, 0x10,  // LDA #$5A; STA $1000
                             0xEE, 0x01, 0x10, 0x60};        // INC $1001; RTS
  std::memcpy(rom.data(), routine, sizeof routine);
  return rom;
}

// A 16 KB game at 0xC000 that calls the routine once and stops.
std::vector<uint8_t> Game(uint8_t devices) {
  std::vector<uint8_t> image(0x4000, 0xEA);
  const uint8_t code[] = {0x20, 0x00, 0x30, 0x4C, 0x03, 0xC0};  // JSR $3000; JMP *
  std::memcpy(image.data(), code, sizeof code);
  image[0x3FFC] = 0x00;
  image[0x3FFD] = 0xC0;
  TestCartridge::Header header;
  header.devices = devices;
  return TestCartridge::WithHeader(image, header);
}

const uint8_t kNoInput[17] = {};

class HighScoreCartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<uint8_t> rom = TestRom();
    ASSERT_TRUE(HighScoreCart::SetRom(rom.data(), uint32_t(rom.size())));
    std::vector<uint8_t> blank(HighScoreCart::kRamSize, 0);
    HighScoreCart::SetRam(blank.data());
  }
  void TearDown() override { HighScoreCart::SetRom(nullptr, 0); }
  void Start(uint8_t devices) {
    const std::vector<uint8_t> game = Game(devices);
    ASSERT_TRUE(Cartridge::LoadBuffer(game.data(), uint32_t(game.size())));
    Tavoro::Reset();
  }
  const uint8_t* ram = MemoryMap::Ram();
};

TEST_F(HighScoreCartTest, TheGameCallsTheRomAndItsRamOutlivesResets) {
  Start(Cartridge::DeviceHighScore);
  EXPECT_TRUE(HighScoreCart::IsMapped());
  EXPECT_EQ(MemoryMap::RomMap()[0x3000], 1);
  Tavoro::ExecuteFrame(kNoInput);
  EXPECT_EQ(ram[0x1000], 0x5A);
  EXPECT_EQ(ram[0x1001], 1);
  // The console's reset clears its memory, not the device's.
  Tavoro::Reset();
  EXPECT_EQ(ram[0x1001], 1);
  Tavoro::ExecuteFrame(kNoInput);
  EXPECT_EQ(HighScoreCart::Ram()[1], 2);
  // The processor cannot write its ROM.
  MemoryMap::Write(0x3000, 0x00);
  EXPECT_EQ(ram[0x3000], 0xA9);
}

TEST_F(HighScoreCartTest, ASaveStateDoesNotRollTheRamBack) {
  TestFiles::ScratchDir dir;
  Start(Cartridge::DeviceHighScore);
  Tavoro::ExecuteFrame(kNoInput);
  ASSERT_TRUE(Tavoro::SaveState(dir.File("s.sta"), false));
  Tavoro::Reset();
  Tavoro::ExecuteFrame(kNoInput);  // the count is 2 now
  ASSERT_TRUE(Tavoro::LoadState(dir.File("s.sta"))) << ErrorLog::LastMessage();
  EXPECT_EQ(ram[0x1001], 2);
  EXPECT_EQ(ram[0x3000], 0xA9);
}

TEST_F(HighScoreCartTest, NothingIsMappedWithoutTheHeaderBitOrTheRom) {
  Start(Cartridge::DeviceSaveKey);
  EXPECT_FALSE(HighScoreCart::IsMapped());
  EXPECT_EQ(MemoryMap::RomMap()[0x3000], 0);

  HighScoreCart::SetRom(nullptr, 0);
  Start(Cartridge::DeviceHighScore);
  EXPECT_FALSE(HighScoreCart::IsMapped());
  EXPECT_EQ(MemoryMap::RomMap()[0x3000], 0);
  EXPECT_EQ(ram[0x3000], 0x00);

  // Only an image of exactly 4 KB is taken.
  const std::vector<uint8_t> shortRom(HighScoreCart::kRomSize - 1, 0);
  EXPECT_FALSE(HighScoreCart::SetRom(shortRom.data(), uint32_t(shortRom.size())));
  EXPECT_FALSE(HighScoreCart::HasRom());
}

}  // namespace
