#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Archive.h"
#include "Bios.h"
#include "Cartridge.h"
#include "ErrorLog.h"
#include "MemoryMap.h"
#include "Tavoro.h"
#include "TestFiles.h"

namespace {

std::vector<uint8_t> Pattern(uint32_t size) {
  std::vector<uint8_t> bytes(size);
  for (uint32_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 13 + 5);
  return bytes;
}

class BiosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Bios::Release();
    Bios::SetEnabled(false);
    MemoryMap::Reset();
  }
  void TearDown() override {
    Bios::Release();
    Bios::SetEnabled(false);
  }
  std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    return scratch.Write(name, bytes);
  }
  const uint8_t* ram = MemoryMap::Ram();
  TestFiles::ScratchDir scratch;
};

TEST_F(BiosTest, StoredSoThatItEndsAt0xFFFF) {
  for (uint32_t size : {4096u, 16384u}) {
    const std::vector<uint8_t> image = Pattern(size);
    ASSERT_TRUE(Bios::Load(WriteFile("bios.rom", image))) << size;
    EXPECT_TRUE(Bios::IsLoaded());
    EXPECT_EQ(Bios::ImageSize(), size);
    MemoryMap::Reset();
    Bios::SetEnabled(true);
    Bios::Store();
    const uint32_t start = 65536 - size;
    EXPECT_EQ(0, std::memcmp(ram + start, image.data(), size)) << size;
    EXPECT_EQ(ram[start - 1], 0) << size;
    EXPECT_EQ(MemoryMap::RomMap()[start], 1);
  }
}

TEST_F(BiosTest, StoresNothingWhileDisabled) {
  ASSERT_TRUE(Bios::Load(WriteFile("bios.rom", Pattern(4096))));
  Bios::Store();
  for (uint32_t a = 0xF000; a <= 0xFFFF; ++a) ASSERT_EQ(ram[a], 0) << a;
}

TEST_F(BiosTest, FileOf65536BytesLoadsAsEmpty) {
  ASSERT_TRUE(Bios::Load(WriteFile("bios-64k.rom", Pattern(65536))));
  EXPECT_EQ(Bios::ImageSize(), 0);
  Bios::SetEnabled(true);
  Bios::Store();
  for (uint32_t a = 0; a < MemoryMap::kSize; ++a) ASSERT_EQ(ram[a], 0) << a;
}

TEST_F(BiosTest, LoadsTheFirstEntryOfAZipArchive) {
  const std::vector<uint8_t> image = Pattern(4096);
  const std::string path = scratch.File("bios.zip");
  ASSERT_TRUE(Archive::WriteEntry(path, "7800.rom", image.data(), uint32_t(image.size())));
  ASSERT_TRUE(Bios::Load(path));
  EXPECT_EQ(Bios::ImageSize(), 4096);
  EXPECT_EQ(Bios::FileName(), path);
  Bios::SetEnabled(true);
  Bios::Store();
  EXPECT_EQ(0, std::memcmp(ram + 0xF000, image.data(), image.size()));
}

// An archive gives its entry, its size taken modulo 65536 as a plain file's
// is, or nothing: never the archive's own bytes.
TEST_F(BiosTest, AZippedBiosLoadsItsEntryWhateverItsSize) {
  struct Case {
    uint32_t entrySize;
    bool loads;
    uint16_t imageSize;
  } cases[] = {
      {65536, true, 0},
      {65536 + 4096, true, 4096},           // the entry's first 4096 bytes
      {Archive::kMaxEntrySize + 1, false, 0},  // refused before it is inflated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entrySize);
    const std::vector<uint8_t> entry = Pattern(c.entrySize);
    const std::string path = scratch.File("bios.zip");
    ASSERT_TRUE(Archive::WriteEntry(path, "7800.rom", entry.data(), c.entrySize));
    ASSERT_EQ(Bios::Load(path), c.loads);
    EXPECT_EQ(Bios::IsLoaded(), c.loads);
    EXPECT_EQ(Bios::ImageSize(), c.imageSize);
    MemoryMap::Reset();
    Bios::SetEnabled(true);
    Bios::Store();
    const uint32_t start = 65536 - c.imageSize;
    EXPECT_EQ(0, std::memcmp(ram + start, entry.data(), c.imageSize));
    for (uint32_t a = 0x4000; a < start; ++a) ASSERT_EQ(ram[a], 0) << a;
  }
}

// With the BIOS enabled a reset stores the BIOS only. Until the lock bit
// (bit 0) is written, every INPTCTRL write selects the cartridge (bit 2
// set) or the BIOS (bit 2 clear); a write that keeps the selection stores
// nothing, and after the lock no write has any effect until the next reset.
TEST_F(BiosTest, InptctrlSwitchesBetweenBiosAndCartridgeUntilLocked) {
  const std::vector<uint8_t> cart = Pattern(16384);  // headerless, flat: 0xC000-0xFFFF
  Cartridge::SetType(Cartridge::Flat);
  ASSERT_TRUE(Cartridge::LoadBuffer(cart.data(), uint32_t(cart.size())));
  const std::vector<uint8_t> bios(4096, 0xB1);
  ASSERT_TRUE(Bios::Load(WriteFile("bios.rom", bios)));
  Bios::SetEnabled(true);
  const auto biosMapped = [&] {
    return std::memcmp(ram + 0xF000, bios.data(), bios.size()) == 0 && !MemoryMap::IsCartridgeMapped();
  };
  const auto cartMapped = [&] {
    return std::memcmp(ram + 0xC000, cart.data(), cart.size()) == 0 && MemoryMap::IsCartridgeMapped();
  };
  Tavoro::Reset();
  EXPECT_EQ(ram[0xC000], 0);
  EXPECT_TRUE(biosMapped());
  EXPECT_FALSE(MemoryMap::IsLocked());

  struct Step {
    uint8_t value;
    bool cartridge, locked;
  } steps[] = {
      {0x02, false, false}, {0x12, false, false},  // bit 2 clear: the BIOS stays
      {0x06, true, false},  {0x16, true, false},   // the cartridge in, to be checked
      {0x02, false, false}, {0xFA, false, false},  // and out again
      {0x04, true, false},  {0x00, false, false},
      {0x07, true, true},                          // handed over and locked
      {0x02, true, true},   {0x00, true, true},   {0x06, true, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "INPTCTRL 0x" << std::hex << int(step.value));
    MemoryMap::Write(MemoryMap::INPTCTRL, step.value);
    EXPECT_TRUE(step.cartridge ? cartMapped() : biosMapped());
    EXPECT_EQ(MemoryMap::IsLocked(), step.locked);
    EXPECT_EQ(ram[MemoryMap::INPTCTRL], 0);  // never stored
  }
  // A write that keeps the cartridge in stores nothing: a byte the bus could
  // not change stays changed.
  Tavoro::Reset();
  MemoryMap::Write(MemoryMap::INPTCTRL, 0x06);
  MemoryMap::Ram()[0xC000] ^= 0xFF;
  MemoryMap::Write(MemoryMap::INPTCTRL, 0x07);
  EXPECT_EQ(ram[0xC000], uint8_t(cart[0] ^ 0xFF));
  // The BIOS locked out with its own image in (bit 2 clear with the lock).
  Tavoro::Reset();
  MemoryMap::Write(MemoryMap::INPTCTRL, 0x03);
  MemoryMap::Write(MemoryMap::INPTCTRL, 0x06);
  EXPECT_TRUE(biosMapped());

  // Without a BIOS the cartridge is in from the reset on, and a write with
  // bit 2 clear has nothing to bring in.
  Bios::SetEnabled(false);
  Tavoro::Reset();
  MemoryMap::Write(MemoryMap::INPTCTRL, 0x02);
  EXPECT_TRUE(cartMapped());
  Bios::SetEnabled(true);

  // A BIOS file of 64 KB holds nothing to store, and the cartridge waits for
  // the switch: the reset stores neither.
  ASSERT_TRUE(Bios::Load(WriteFile("bios-64k.rom", Pattern(65536))));
  Tavoro::Reset();
  for (uint32_t a = 0x4000; a < MemoryMap::kSize; ++a) ASSERT_EQ(ram[a], 0) << a;
}

TEST_F(BiosTest, FailuresReportAndReturnFalse) {
  ASSERT_TRUE(Bios::Load(WriteFile("bios.rom", Pattern(4096))));
  // An empty name keeps the image held.
  EXPECT_FALSE(Bios::Load(""));
  EXPECT_EQ(ErrorLog::LastMessage(), "Bios filename is invalid.");
  EXPECT_EQ(ErrorLog::LastSource(), "Bios");
  EXPECT_TRUE(Bios::IsLoaded());
  // Any other failure comes after the old image was released.
  const std::string missing = scratch.File("no-such-bios.rom");
  EXPECT_FALSE(Bios::Load(missing));
  EXPECT_EQ(ErrorLog::LastMessage(), "Failed to open the bios file " + missing + " for reading.");
  EXPECT_FALSE(Bios::IsLoaded());
  EXPECT_EQ(Bios::ImageSize(), 0);
  Bios::Release();  // safe with no image
  Bios::SetEnabled(true);
  Bios::Store();
  EXPECT_EQ(ram[0xFFFF], 0);
}

}  // namespace
