#include <gtest/gtest.h>

#include "Cartridge.h"
#include "MemoryMap.h"
#include "Pokey.h"
#include "TestCartridge.h"

namespace {

class MemoryMapTest : public ::testing::Test {
 protected:
  void SetUp() override { MemoryMap::Reset(); }
  uint8_t* ram = MemoryMap::Ram();
};

TEST_F(MemoryMapTest, ResetClearsMemoryAndMarksRom) {
  ram[0x1234] = 7;
  MemoryMap::Reset();
  EXPECT_EQ(ram[0x1234], 0);
  EXPECT_EQ(MemoryMap::RomMap()[0x3FFF], 0);
  EXPECT_EQ(MemoryMap::RomMap()[0x4000], 1);
  EXPECT_EQ(MemoryMap::RomMap()[0xFFFF], 1);
}

TEST_F(MemoryMapTest, RamWindowsMirrorBothWays) {
  struct Case { uint16_t address, mirror; } cases[] = {
      {0x2145, 0x0145}, {0x01FF, 0x21FF}, {0x21FF, 0x01FF}, {0x0040, 0x2040},
      {0x00FF, 0x20FF}, {0x2040, 0x0040}, {0x0140, 0x2140}};
  for (const Case& c : cases) {
    MemoryMap::Reset();
    MemoryMap::Write(c.address, 0x5A);
    EXPECT_EQ(ram[c.address], 0x5A) << std::hex << c.address;
    EXPECT_EQ(ram[c.mirror], 0x5A) << std::hex << c.address;
  }
  // Outside the windows a write lands once.
  for (uint16_t address : {0x013F, 0x0100, 0x2100, 0x213F, 0x2200, 0x0200, 0x1800, 0x2000}) {
    MemoryMap::Reset();
    MemoryMap::Write(address, 0xA5);
    int copies = 0;
    for (uint32_t a = 0; a < 0x4000; ++a) copies += ram[a] == 0xA5;
    EXPECT_EQ(copies, 1) << std::hex << address;
  }
}

TEST_F(MemoryMapTest, WritesToRomAreNotStored) {
  for (uint32_t a = 0x4000; a <= 0xFFFF; a += 0x0FFF) {
    MemoryMap::Write(uint16_t(a), 0x77);
    EXPECT_EQ(ram[a], 0) << std::hex << a;
  }
}

TEST_F(MemoryMapTest, RegisterWrites) {
  MemoryMap::Write(MemoryMap::WSYNC, 0xAB);
  EXPECT_EQ(ram[MemoryMap::WSYNC], 1);
  MemoryMap::Write(MemoryMap::INPTCTRL, 0x16);  // never stored
  EXPECT_EQ(ram[MemoryMap::INPTCTRL], 0);
  for (uint16_t a = MemoryMap::INPT0; a <= MemoryMap::INPT5; ++a) {
    MemoryMap::Write(a, 0xFF);
    EXPECT_EQ(ram[a], 0);
  }
  for (uint16_t a = MemoryMap::AUDC0; a <= MemoryMap::AUDV1; ++a) {
    MemoryMap::Write(a, 0xFF);
    EXPECT_EQ(ram[a], 0);
  }
  // The ports' direction registers start as inputs, so port writes are not
  // seen (Riot tests the directions).
  MemoryMap::Write(MemoryMap::SWCHB, 0x12);
  MemoryMap::Write(MemoryMap::SWCHA, 0x12);
  EXPECT_EQ(ram[MemoryMap::SWCHB], 0);
  EXPECT_EQ(ram[MemoryMap::SWCHA], 0);
  for (uint16_t a : {0x0294, 0x0297, 0x029C, 0x029F}) {
    MemoryMap::Write(a, 0x33);
    EXPECT_EQ(ram[a], 0) << std::hex << a;
  }
  MemoryMap::Write(MemoryMap::BACKGRND, 0x0F);  // MARIA's registers are plain cells
  EXPECT_EQ(ram[MemoryMap::BACKGRND], 0x0F);
}

TEST_F(MemoryMapTest, TimerCellsClearTheFlagOnRead) {
  ram[MemoryMap::INTIM] = 0x42;
  ram[MemoryMap::TIMINT] = 0x80;
  EXPECT_EQ(MemoryMap::Read(0x0285), 0x80);
  EXPECT_EQ(MemoryMap::Read(0x0285), 0x00);
  ram[MemoryMap::TIMINT] = 0x80;
  EXPECT_EQ(MemoryMap::Read(0x0287), 0x80);
  EXPECT_EQ(ram[MemoryMap::TIMINT], 0x00);
  ram[MemoryMap::TIMINT] = 0x80;
  EXPECT_EQ(MemoryMap::Read(0x0286), 0x42);
  EXPECT_EQ(ram[MemoryMap::TIMINT], 0x00);
  ram[MemoryMap::TIMINT] = 0x80;
  EXPECT_EQ(MemoryMap::Read(0x0284), 0x42);
  EXPECT_EQ(ram[MemoryMap::TIMINT], 0x00);
  ram[MemoryMap::TIMINT] = 0x80;
  EXPECT_EQ(MemoryMap::Read(0x0288), 0x00);  // no side effect beyond 0x287
  EXPECT_EQ(ram[MemoryMap::TIMINT], 0x80);
}

TEST_F(MemoryMapTest, WriteRomBoundsAndRounding) {
  static uint8_t data[0x4000];
  for (uint32_t i = 0; i < sizeof data; ++i) data[i] = uint8_t(i + 1);
  MemoryMap::WriteRom(0xC001, 0x4000, data);  // would pass 65536
  EXPECT_EQ(ram[0xC001], 0);
  MemoryMap::WriteRom(0xC000, 0x4000, data);
  EXPECT_EQ(ram[0xC000], 1);
  EXPECT_EQ(ram[0xFFFF], data[0x3FFF]);
  MemoryMap::WriteRom(0x1000, 7, data);  // rounded down to 4 bytes
  EXPECT_EQ(ram[0x1003], 4);
  EXPECT_EQ(ram[0x1004], 0);
  EXPECT_EQ(MemoryMap::RomMap()[0x1003], 1);
  EXPECT_EQ(MemoryMap::RomMap()[0x1004], 0);
  MemoryMap::WriteRom(0x1000, 4, nullptr);  // absent data: nothing
  // Sizes whose sum with the address wraps 32 bits pass 65536 too.
  for (uint32_t size : {0xFFFF4001u, 0xFFFFFFFFu}) {
    MemoryMap::WriteRom(0xC000, size, data);
    MemoryMap::ClearRom(0xC000, size);
    EXPECT_EQ(ram[0xC000], 1) << size;
    EXPECT_EQ(MemoryMap::RomMap()[0xC000], 1) << size;
  }
  MemoryMap::ClearRom(0xC000, 0x4000);
  EXPECT_EQ(ram[0xC000], 0);
  EXPECT_EQ(MemoryMap::RomMap()[0xFFFF], 0);
  MemoryMap::Write(0xC000, 9);
  EXPECT_EQ(ram[0xC000], 9);
}

// ROM placed or cleared within a page of RAM (and RAM made of ROM pages)
// changes where processor writes land, byte by byte, whatever the page held
// before: the stack and zero page mirrors included.
TEST_F(MemoryMapTest, RomPlacedOrClearedInRamPagesTakesEffectAtOnce) {
  static const uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  struct Case { uint16_t rom, ramBeside; } cases[] = {
      {0x1804, 0x1808}, {0x0180, 0x0184}, {0x2044, 0x2048}, {0x3FFC, 0x3FF8}};
  for (const Case& c : cases) {
    MemoryMap::Reset();
    MemoryMap::WriteRom(c.rom, 4, data);
    MemoryMap::Write(uint16_t(c.rom + 3), 0xEE);
    MemoryMap::Write(c.ramBeside, 0xEE);
    EXPECT_EQ(ram[c.rom + 3], 4) << std::hex << c.rom;
    EXPECT_EQ(ram[c.ramBeside], 0xEE) << std::hex << c.rom;
    MemoryMap::ClearRom(c.rom, 4);
    MemoryMap::Write(uint16_t(c.rom + 3), 0xEE);
    EXPECT_EQ(ram[c.rom + 3], 0xEE) << std::hex << c.rom;
  }
  // A 16 KB bank of ROM cleared to RAM, as a cartridge with RAM at 0x4000.
  MemoryMap::ClearRom(0x4000, 0x4000);
  MemoryMap::Write(0x40FF, 0x12);
  MemoryMap::Write(0x7F00, 0x34);
  EXPECT_EQ(ram[0x40FF], 0x12);
  EXPECT_EQ(ram[0x7F00], 0x34);
  MemoryMap::Write(0x8000, 0x56);
  EXPECT_EQ(ram[0x8000], 0);
}

TEST_F(MemoryMapTest, PokeyAt0450FollowsTheHeaderFlag) {
  // Header byte 54 bit 6 puts the POKEY at 0x0450-0x045F, registers by the
  // low four bits. Bit 0 alone (the chip at 0x4000) leaves 0x0450 as RAM.
  struct Case { uint8_t typeLow; bool reaches; } cases[] = {{0x40, true}, {0x41, true}, {0x01, false}};
  for (const Case& c : cases) {
    TestCartridge::Header header;
    header.typeLow = c.typeLow;
    ASSERT_TRUE(Cartridge::LoadBuffer(TestCartridge::WithHeader(TestCartridge::Pattern(0x4000), header).data(),
                                      0x4000 + Cartridge::kHeaderSize));
    MemoryMap::Reset();
    Pokey::Clear();
    Pokey::Reset();
    MemoryMap::Write(0x0458, 0x40);  // AUDCTL: channel 1 at the machine clock
    MemoryMap::Write(0x0450, 51);    // AUDF1: 55 clocks, a steady level
    MemoryMap::Write(0x0451, 0xAF);  // AUDC1: pure tone, volume 15
    MemoryMap::Write(0x0457, 0x13);  // AUDC4: volume only, 3
    for (uint16_t a = 0x0459; a <= 0x045F; ++a) MemoryMap::Write(a, 0xFF);
    Pokey::Process(524, 524);
    const uint8_t expected = c.reaches ? (15 + 3) * 4 + 8 : Pokey::kSilence;
    for (uint32_t i = 0; i < 524; ++i)
      ASSERT_EQ(Pokey::Buffer()[i], expected) << "byte 54 " << std::hex << int(c.typeLow) << " sample " << i;
    EXPECT_EQ(ram[0x0450], c.reaches ? 0 : 51);
    EXPECT_EQ(ram[0x0458], c.reaches ? 0 : 0x40);
    EXPECT_EQ(ram[0x045F], c.reaches ? 0 : 0xFF);
    // The window's neighbours stay plain memory.
    MemoryMap::Write(0x044F, 1);
    MemoryMap::Write(0x0460, 2);
    EXPECT_EQ(ram[0x044F], 1);
    EXPECT_EQ(ram[0x0460], 2);
  }
}

// With MARIA's own view (the banksets layout), what the processor writes
// during a frame reaches MARIA at once: display lists live in RAM and change
// line by line (in a display-list interrupt, say).
TEST_F(MemoryMapTest, ProcessorWritesReachMariasOwnViewAtOnce) {
  MemoryMap::SeparateMariaView();
  struct Case { uint16_t address, mirror; } cases[] = {
      {0x1800, 0x1800}, {0x27FF, 0x27FF}, {0x2150, 0x0150}, {0x2040, 0x0040}};
  for (const Case& c : cases) {
    MemoryMap::Write(c.address, 0x3C);
    EXPECT_EQ(MemoryMap::MariaView()[c.address], 0x3C) << std::hex << c.address;
    EXPECT_EQ(MemoryMap::MariaView()[c.mirror], 0x3C) << std::hex << c.address;
  }
  MemoryMap::Reset();
  EXPECT_EQ(MemoryMap::MariaView(), MemoryMap::Ram());
}

}  // namespace
