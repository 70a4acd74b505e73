#include <gtest/gtest.h>

#include <minizip/zip.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "Archive.h"
#include "Cartridge.h"
#include "ErrorLog.h"
#include "Md5Digest.h"
#include "MemoryMap.h"
#include "Pokey.h"
#include "TestCartridge.h"
#include "TestFiles.h"

namespace {

using TestCartridge::Header;
using TestCartridge::Pattern;
using TestCartridge::PatternByte;
using TestCartridge::WithHeader;

constexpr uint32_t K = 1024;
constexpr uint8_t kSentinel = 0xEE;  // what the address space held before a store

class CartridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Cartridge::Release();
    Cartridge::SetType(Cartridge::Flat);
    Cartridge::SetPokey(false);
    Cartridge::SetFlags(0);
    Cartridge::SetTitle("");
    ErrorLog::Clear();
    ClearMemory();
  }
  void TearDown() override { Cartridge::Release(); }

  // A reset address space whose bytes are all kSentinel, so that a store that
  // should not happen shows.
  static void ClearMemory() {
    MemoryMap::Reset();
    std::memset(MemoryMap::Ram(), kSentinel, MemoryMap::kSize);
  }

  static void LoadImage(const std::vector<uint8_t>& data, uint8_t type) {
    ASSERT_TRUE(Cartridge::LoadBuffer(data.data(), uint32_t(data.size())));
    Cartridge::SetType(type);
  }

  // True when [address, address + length) holds image bytes from offset on,
  // zeros where the offset passes imageSize, and counts as ROM.
  static ::testing::AssertionResult HoldsImage(uint32_t address, uint32_t offset, uint32_t length) {
    const uint8_t* ram = MemoryMap::Ram();
    uint32_t size = Cartridge::Info().imageSize;
    for (uint32_t i = 0; i < length; ++i) {
      uint8_t expected = offset + i < size ? PatternByte(offset + i) : 0;
      if (ram[address + i] != expected || !MemoryMap::RomMap()[address + i])
        return ::testing::AssertionFailure()
               << (::testing::Message() << std::hex << "at 0x" << address + i << ": 0x"
                                        << int(ram[address + i]) << ", expected 0x" << int(expected)
                                        << " from image offset 0x" << offset + i);
    }
    return ::testing::AssertionSuccess();
  }

  static ::testing::AssertionResult Untouched(uint32_t address, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i)
      if (MemoryMap::Ram()[address + i] != kSentinel)
        return ::testing::AssertionFailure()
               << (::testing::Message() << std::hex << "0x" << address + i << " was written");
    return ::testing::AssertionSuccess();
  }

  static void ExpectReport(const std::string& message) {
    EXPECT_EQ(ErrorLog::LastMessage(), message);
    EXPECT_EQ(ErrorLog::LastSource(), "Cartridge");
  }
};

// ---------------------------------------------------------------- header

TEST_F(CartridgeTest, HeaderDecidesType) {
  struct Case {
    uint8_t high, low;
    uint32_t size;
    uint8_t type;
    bool pokey, pokey450;
  } cases[] = {
      {0, 0x00, 48 * K, Cartridge::Flat, false, false},
      {0, 0x01, 48 * K, Cartridge::Flat, true, false},
      {0, 0x02, 128 * K, Cartridge::Banked, false, false},
      {0, 0x03, 128 * K, Cartridge::Banked, true, false},
      {0, 0x02, 131072, Cartridge::Banked, false, false},  // 128 KB is not above the 144 KB test
      {0, 0x04, 128 * K, Cartridge::BankedRam, false, false},
      {0, 0x05, 128 * K, Cartridge::BankedRam, true, false},
      {0, 0x07, 128 * K, Cartridge::BankedRam, true, false},
      {0, 0x0A, 128 * K, Cartridge::BankedFixed4000, false, false},
      {0, 0x0B, 128 * K, Cartridge::BankedFixed4000, true, false},
      // Without bit 1 (no bank switching) ROM from 0x4000 is a flat image: a
      // 48 KB game's header says 8.
      {0, 0x08, 48 * K, Cartridge::Flat, false, false},
      {0, 0x09, 128 * K, Cartridge::Flat, true, false},
      {0, 0x0C, 128 * K, Cartridge::Flat, false, false},
      {0, 0x0F, 48 * K, Cartridge::Flat, true, false},
      {0, 0x00, 144 * K, Cartridge::Banked144, false, false},  // size decides, whatever byte 54 says
      {0, 0x09, 144 * K, Cartridge::Banked144, true, false},
      {0, 0x00, 131073, Cartridge::Banked144, false, false},
      // Newer headers: only bits 0-3 choose the type; bit 6 is the POKEY at 0x0450.
      {0, 0x46, 128 * K, Cartridge::BankedRam, false, true},
      {0, 0x47, 128 * K, Cartridge::BankedRam, true, true},
      {0, 0x42, 128 * K, Cartridge::Banked, false, true},
      {0, 0x40, 48 * K, Cartridge::Flat, false, true},
      {0, 0x90, 48 * K, Cartridge::Flat, false, false},
      {1, 0x00, 64 * K, Cartridge::Bank4000, false, false},
      {1, 0x03, 64 * K, Cartridge::Bank4000, true, false},
      {2, 0x00, 128 * K, Cartridge::BankA000, false, false},
      {2, 0x01, 144 * K, Cartridge::BankA000, true, false},
      {3, 0x02, 128 * K, Cartridge::Flat, false, false},
      {0xFF, 0x01, 48 * K, Cartridge::Flat, true, false},
      // Byte 53's chip bits (2: POKEY at 0x0440, 3: YM2151, 7: POKEY at
      // 0x0800) leave the decision as if they were clear.
      {0x08, 0x02, 128 * K, Cartridge::Banked, false, false},
      {0x84, 0x06, 128 * K, Cartridge::BankedRam, false, false},
      {0x8C, 0x00, 48 * K, Cartridge::Flat, false, false},
      {0x09, 0x00, 64 * K, Cartridge::Bank4000, false, false},
      {0x86, 0x00, 128 * K, Cartridge::BankA000, false, false},
      // Banksets: each half typed by its own size.
      {0x20, 0x02, 256 * K, Cartridge::Banked, false, false},
      {0x20, 0x06, 256 * K, Cartridge::BankedRam, false, false},
      {0x20, 0x00, 288 * K, Cartridge::Banked144, false, false},
      {0x20, 0x00, 96 * K, Cartridge::Flat, false, false},
      // From 256 KB on, the SuperGame bit keeps the banked types; 144 KB up
      // to 256 KB stays the 144 KB layout.
      {0, 0x02, 256 * K, Cartridge::Banked, false, false},
      {0x08, 0x06, 512 * K, Cartridge::BankedRam, false, false},
      {0, 0x0A, 256 * K, Cartridge::BankedFixed4000, false, false},
      {0, 0x02, 256 * K - 1, Cartridge::Banked144, false, false},
      {0, 0x00, 256 * K, Cartridge::Flat, false, false},
  };
  for (const Case& c : cases) {
    Header h;
    h.typeHigh = c.high;
    h.typeLow = c.low;
    std::vector<uint8_t> data = WithHeader(Pattern(c.size), h);
    ASSERT_TRUE(Cartridge::LoadBuffer(data.data(), uint32_t(data.size())));
    const Cartridge::Record& r = Cartridge::Info();
    SCOPED_TRACE(testing::Message() << "byte 53 " << int(c.high) << ", byte 54 0x" << std::hex
                                    << int(c.low) << ", size " << std::dec << c.size);
    EXPECT_EQ(r.type, c.type);
    EXPECT_EQ(r.hasPokey, c.pokey);
    EXPECT_EQ(r.hasPokey450, c.pokey450);
    EXPECT_EQ(r.imageSize, c.size);
  }
}

TEST_F(CartridgeTest, HeaderFieldsAndTheirLifetime) {
  Cartridge::SetFlags(Cartridge::FlagWsyncIgnored | Cartridge::FlagCycleStealing);
  Header h;
  h.typeHigh = 0;
  h.typeLow = 0x43;
  h.title = "A title of exactly thirty-two ch";  // fills the field, no zero after it
  h.controller1 = 2;
  h.controller2 = 3;
  h.tvStandard = 1;
  std::vector<uint8_t> data = WithHeader(Pattern(128 * K), h);
  ASSERT_TRUE(Cartridge::LoadBuffer(data.data(), uint32_t(data.size())));
  const Cartridge::Record& r = Cartridge::Info();
  EXPECT_EQ(r.title, h.title);
  EXPECT_EQ(r.controller1, 2);
  EXPECT_EQ(r.controller2, 3);
  EXPECT_EQ(r.tvStandard, 1);
  // A load gives the console's timing, whatever came before.
  EXPECT_EQ(r.flags, uint32_t(Cartridge::FlagCycleStealing));
  EXPECT_TRUE(r.fileName.empty());

  // A headerless image takes nothing from the one before: no title, no
  // POKEY at either place, joysticks, NTSC, the console's timing, and its size alone
  // gives the type (128 KB SuperGame, 144 KB the 144 KB layout, any other
  // size flat).
  struct Plain {
    uint32_t size;
    uint8_t type;
  } plains[] = {{129, Cartridge::Flat},          {48 * K, Cartridge::Flat},
                {64 * K, Cartridge::Flat},       {128 * K - 1, Cartridge::Flat},
                {128 * K, Cartridge::Banked},    {128 * K + 1, Cartridge::Flat},
                {144 * K, Cartridge::Banked144}, {256 * K, Cartridge::Flat}};
  for (const Plain& p : plains) {
    SCOPED_TRACE(p.size);
    data = WithHeader(Pattern(128 * K), h);
    ASSERT_TRUE(Cartridge::LoadBuffer(data.data(), uint32_t(data.size())));
    Cartridge::SetFlags(Cartridge::FlagWsyncKeepsLine);
    std::vector<uint8_t> plain = Pattern(p.size);
    ASSERT_TRUE(Cartridge::LoadBuffer(plain.data(), uint32_t(plain.size())));
    EXPECT_EQ(r.imageSize, p.size);
    EXPECT_EQ(r.type, p.type);
    EXPECT_FALSE(r.hasPokey);
    EXPECT_FALSE(r.hasPokey450);
    EXPECT_EQ(r.title, "");
    EXPECT_EQ(r.controller1, 1);
    EXPECT_EQ(r.controller2, 1);
    EXPECT_EQ(r.tvStandard, 0);
    EXPECT_EQ(r.flags, uint32_t(Cartridge::FlagCycleStealing));
    EXPECT_EQ(r.headerType, 0);
  }

  // A shorter title ends at its first zero byte.
  h.title = "Short";
  data = WithHeader(Pattern(16 * K), h);
  ASSERT_TRUE(Cartridge::LoadBuffer(data.data(), uint32_t(data.size())));
  EXPECT_EQ(r.title, "Short");
}

TEST_F(CartridgeTest, DigestCoversOnlyTheImage) {
  std::vector<uint8_t> image = Pattern(48 * K);
  const std::string expected = Md5Digest::Compute(image.data(), uint32_t(image.size()));
  std::vector<uint8_t> data = WithHeader(image);
  ASSERT_TRUE(Cartridge::LoadBuffer(data.data(), uint32_t(data.size())));
  EXPECT_EQ(Cartridge::Info().digest, expected);
  ASSERT_TRUE(Cartridge::LoadBuffer(image.data(), uint32_t(image.size())));
  EXPECT_EQ(Cartridge::Info().digest, expected);
  ASSERT_EQ(Cartridge::Info().image[0], image[0]);

  // A size field below the data: only that many bytes form image and digest.
  Header h;
  h.declaredSize = 16 * K;
  data = WithHeader(image, h);
  ASSERT_TRUE(Cartridge::LoadBuffer(data.data(), uint32_t(data.size())));
  EXPECT_EQ(Cartridge::Info().imageSize, 16 * K);
  EXPECT_EQ(Cartridge::Info().digest, Md5Digest::Compute(image.data(), 16 * K));

  // "ATARI7800" at byte 0 is no header: all the bytes are image.
  data = WithHeader(image);
  data.erase(data.begin());
  ASSERT_TRUE(Cartridge::LoadBuffer(data.data(), uint32_t(data.size())));
  EXPECT_EQ(Cartridge::Info().imageSize, data.size());
  EXPECT_EQ(Cartridge::Info().digest, Md5Digest::Compute(data.data(), uint32_t(data.size())));
}

TEST_F(CartridgeTest, InvalidData) {
  std::vector<uint8_t> image = Pattern(32 * K);
  ASSERT_TRUE(Cartridge::LoadBuffer(image.data(), uint32_t(image.size())));

  // Parse itself rejects short data before it touches the held image.
  EXPECT_FALSE(Cartridge::Parse(image.data(), 128));
  ExpectReport("Cartridge data is invalid.");
  EXPECT_TRUE(Cartridge::IsLoaded());
  EXPECT_FALSE(Cartridge::Parse(nullptr, 4096));
  EXPECT_TRUE(Cartridge::IsLoaded());

  // A load always lets the old image go first.
  EXPECT_FALSE(Cartridge::LoadBuffer(image.data(), 128));
  ExpectReport("Cartridge data is invalid.");
  EXPECT_FALSE(Cartridge::IsLoaded());
  EXPECT_EQ(Cartridge::Info().imageSize, 0u);
  EXPECT_EQ(Cartridge::Info().image, nullptr);

}

// The console never sees the header: a size field larger than the data (a
// 16 KB music demo whose header says 48 KB) or 0 leaves the bytes that are
// there as the image, typed and placed by the usual rules.
TEST_F(CartridgeTest, SizeFieldBeyondTheDataGivesTheBytesPresent) {
  struct Case {
    uint32_t present;
    int64_t declared;
    uint8_t typeLow;
    uint8_t type;
  } cases[] = {
      {16 * K, 48 * K, 0x00, Cartridge::Flat},
      {16 * K, 0, 0x00, Cartridge::Flat},
      {16 * K, 0xFFFFFFFF, 0x01, Cartridge::Flat},
      {16 * K, 0x80000000, 0x00, Cartridge::Flat},
      {32 * K, 32 * K + 1, 0x00, Cartridge::Flat},
      // The type follows the image present: 144 KB declared, 128 KB there.
      {128 * K, 144 * K, 0x02, Cartridge::Banked},
      {1, 4, 0x00, Cartridge::Flat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.present << " bytes, field " << c.declared);
    Header h;
    h.declaredSize = c.declared;
    h.typeLow = c.typeLow;
    std::vector<uint8_t> data = WithHeader(Pattern(c.present), h);
    ASSERT_TRUE(Cartridge::LoadBuffer(data.data(), uint32_t(data.size())));
    EXPECT_EQ(Cartridge::Info().imageSize, c.present);
    EXPECT_EQ(Cartridge::Info().type, c.type);
    EXPECT_EQ(Cartridge::Info().digest, Md5Digest::Compute(data.data() + 128, c.present));
  }
  // The 16 KB demo ends at 0xFFFF, its vectors where the processor reads them.
  Header h;
  h.declaredSize = 48 * K;
  std::vector<uint8_t> data = WithHeader(Pattern(16 * K), h);
  ASSERT_TRUE(Cartridge::LoadBuffer(data.data(), uint32_t(data.size())));
  Cartridge::Store();
  EXPECT_TRUE(HoldsImage(0xC000, 0, 16 * K));
  EXPECT_TRUE(Untouched(0x4000, 32 * K));
}

// Random headers and header-sized garbage: each gives true or false as the
// bytes say, a message when false, and the stores of every type stay inside
// the image (the sanitizer build checks that).
TEST_F(CartridgeTest, RandomAndTruncatedHeaders) {
  std::mt19937 random(7800);
  for (int round = 0; round < 400; ++round) {
    uint32_t size = 129 + random() % (round % 8 == 0 ? 200 * K : 2 * K);
    std::vector<uint8_t> data(size);
    for (uint8_t& b : data) b = uint8_t(random());
    if (round % 4 != 3) std::memcpy(&data[1], "ATARI7800", 9);
    if (round % 2 == 0) {  // a size field that often fits
      uint32_t declared = random() % (size + 16);
      for (int i = 0; i < 4; ++i) data[49 + i] = uint8_t(declared >> (24 - 8 * i));
    }
    uint32_t declared = uint32_t(data[49]) << 24 | uint32_t(data[50]) << 16 | uint32_t(data[51]) << 8 | data[52];
    bool header = std::memcmp(&data[1], "ATARI7800", 9) == 0;
    uint32_t present = header ? size - 128 : size;
    ASSERT_TRUE(Cartridge::LoadBuffer(data.data(), size)) << round;
    EXPECT_EQ(Cartridge::Info().imageSize, declared != 0 && declared < present && header ? declared : present);
    for (uint8_t type = 0; type <= 7; ++type) {
      Cartridge::SetType(type);
      Cartridge::Store();
      for (uint16_t address : {0x8000, 0x9FFF, 0xBFFF, 0xFF80, 0xFFFF})
        Cartridge::Write(address, uint8_t(random()));
    }
  }

  // A header cut short: 128 bytes or fewer are no cartridge; past them, the
  // bytes present are the image whatever the size field asks for.
  std::vector<uint8_t> full = WithHeader(Pattern(48 * K));
  for (uint32_t length : {0u, 1u, 10u, 53u, 127u, 128u}) {
    ErrorLog::Clear();
    EXPECT_FALSE(Cartridge::LoadBuffer(full.data(), length)) << length;
    ExpectReport("Cartridge data is invalid.");
  }
  for (uint32_t length : {129u, 130u, 4096u, 48u * K, 48u * K + 127}) {
    ASSERT_TRUE(Cartridge::LoadBuffer(full.data(), length)) << length;
    EXPECT_EQ(Cartridge::Info().imageSize, length - 128);
  }
}

// ---------------------------------------------------------------- layouts

TEST_F(CartridgeTest, FlatImageEndsAtTop) {
  struct Case {
    uint32_t size;
    uint32_t address;  // where the image starts; 0x10000 for nothing stored
  } cases[] = {{16 * K, 0xC000}, {32 * K, 0x8000}, {48 * K, 0x4000}, {64 * K, 0x10000},
               {80 * K, 0xC000}, {129, 0xFF7F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ClearMemory();
    LoadImage(Pattern(c.size), Cartridge::Flat);
    Cartridge::Store();
    uint32_t count = 0x10000 - c.address;
    // The bus stores whole groups of 4 bytes: a 129-byte image lacks its last byte.
    EXPECT_TRUE(HoldsImage(c.address, 0, count & ~3u));
    EXPECT_TRUE(Untouched(0x4000, c.address - 0x4000));
    // No bank switching, ever.
    Cartridge::Write(0x8000, 1);
    Cartridge::Write(0xFFFF, 1);
    Cartridge::StoreBank(0);
    EXPECT_TRUE(Untouched(0x4000, c.address - 0x4000));
    EXPECT_EQ(Cartridge::Info().bank, 0);
  }
  EXPECT_EQ(MemoryMap::Ram()[0xFFFF], kSentinel);
}

TEST_F(CartridgeTest, BankedSwitchesAt8000) {
  for (uint8_t type : {Cartridge::Banked, Cartridge::BankedRam, Cartridge::BankedFixed4000}) {
    SCOPED_TRACE(int(type));
    ClearMemory();
    LoadImage(Pattern(128 * K), type);
    Cartridge::Store();
    EXPECT_TRUE(HoldsImage(0xC000, 7 * 16 * K, 16 * K));
    EXPECT_TRUE(Untouched(0x8000, 16 * K));
    if (type == Cartridge::Banked) {
      EXPECT_TRUE(Untouched(0x4000, 16 * K));
    } else if (type == Cartridge::BankedFixed4000) {
      EXPECT_TRUE(HoldsImage(0x4000, 6 * 16 * K, 16 * K));
    }

    Cartridge::Write(0x9000, 3);
    EXPECT_TRUE(HoldsImage(0x8000, 3 * 16 * K, 16 * K));
    EXPECT_EQ(Cartridge::Info().bank, 3);
    Cartridge::Write(0xBFFF, 0);
    EXPECT_TRUE(HoldsImage(0x8000, 0, 16 * K));
    EXPECT_EQ(Cartridge::Info().bank, 0);
    // Values of 9 and above, addresses outside 0x8000-0xBFFF and banks past
    // the image's end store nothing.
    Cartridge::Write(0x8000, 9);
    Cartridge::Write(0x8000, 0xFF);
    Cartridge::Write(0xC000, 5);
    Cartridge::Write(0x7FFF, 5);
    Cartridge::Write(0x8000, 8);  // bank 8 starts at 128 KB, the image's end
    EXPECT_TRUE(HoldsImage(0x8000, 0, 16 * K));
    EXPECT_TRUE(HoldsImage(0xC000, 7 * 16 * K, 16 * K));
    EXPECT_EQ(Cartridge::Info().bank, 0);
  }
}

TEST_F(CartridgeTest, BankedRamTurns4000IntoRam) {
  Header h;
  h.typeLow = 0x05;  // RAM at 0x4000, with the POKEY bit
  std::vector<uint8_t> data = WithHeader(Pattern(128 * K), h);
  ASSERT_TRUE(Cartridge::LoadBuffer(data.data(), uint32_t(data.size())));
  ASSERT_EQ(Cartridge::Info().type, Cartridge::BankedRam);
  ASSERT_TRUE(Cartridge::Info().hasPokey);
  Cartridge::Store();
  for (uint32_t a = 0x4000; a < 0x8000; ++a) {
    ASSERT_EQ(MemoryMap::Ram()[a], 0) << std::hex << a;
    ASSERT_EQ(MemoryMap::RomMap()[a], 0) << std::hex << a;
  }
  // The program's writes to 0x4000-0x4008 now land in RAM, not in the POKEY.
  MemoryMap::Write(0x4000, 0x5A);
  MemoryMap::Write(0x4008, 0xA5);
  EXPECT_EQ(MemoryMap::Ram()[0x4000], 0x5A);
  EXPECT_EQ(MemoryMap::Ram()[0x4008], 0xA5);
}

TEST_F(CartridgeTest, Banked144) {
  LoadImage(Pattern(144 * K), Cartridge::Banked144);
  Cartridge::Store();
  EXPECT_TRUE(HoldsImage(0xC000, 8 * 16 * K, 16 * K));
  EXPECT_TRUE(HoldsImage(0x4000, 0, 16 * K));
  EXPECT_TRUE(Untouched(0x8000, 16 * K));
  Cartridge::Write(0x8000, 0);  // bank value + 1
  EXPECT_TRUE(HoldsImage(0x8000, 16 * K, 16 * K));
  EXPECT_EQ(Cartridge::Info().bank, 1);
  Cartridge::Write(0xA000, 7);
  EXPECT_TRUE(HoldsImage(0x8000, 8 * 16 * K, 16 * K));
  EXPECT_EQ(Cartridge::Info().bank, 8);
  Cartridge::Write(0x8000, 8);  // bank 9 lies beyond 144 KB
  EXPECT_TRUE(HoldsImage(0x8000, 8 * 16 * K, 16 * K));
  EXPECT_EQ(Cartridge::Info().bank, 8);
}

// From 256 KB on, a SuperGame board switches every bank through 0x8000
// (values below the bank count) with the last bank fixed at 0xC000; RAM at
// 0x4000, or the bank before the last, as the type says.
TEST_F(CartridgeTest, LargeSuperGameSwitchesAllBanks) {
  for (uint32_t size : {256 * K, 512 * K}) {
    const uint32_t banks = size / (16 * K);
    for (uint8_t type : {Cartridge::Banked, Cartridge::BankedRam, Cartridge::BankedFixed4000}) {
      SCOPED_TRACE(testing::Message() << size << " bytes, type " << int(type));
      ClearMemory();
      LoadImage(Pattern(size), type);
      Cartridge::Store();
      EXPECT_TRUE(HoldsImage(0xC000, (banks - 1) * 16 * K, 16 * K));
      EXPECT_TRUE(Untouched(0x8000, 16 * K));
      if (type == Cartridge::Banked) {
        EXPECT_TRUE(Untouched(0x4000, 16 * K));
      } else if (type == Cartridge::BankedRam) {
        EXPECT_EQ(MemoryMap::RomMap()[0x4000], 0);
      } else {
        EXPECT_TRUE(HoldsImage(0x4000, (banks - 2) * 16 * K, 16 * K));
      }
      for (uint32_t bank : {0u, 9u, 15u, banks - 1}) {
        Cartridge::Write(0x8000 + bank, uint8_t(bank));
        EXPECT_TRUE(HoldsImage(0x8000, bank * 16 * K, 16 * K)) << "bank " << bank;
        EXPECT_EQ(Cartridge::Info().bank, bank);
      }
      Cartridge::Write(0x9000, uint8_t(banks));  // no such bank
      Cartridge::Write(0xC000, 3);
      EXPECT_TRUE(HoldsImage(0x8000, (banks - 1) * 16 * K, 16 * K));
    }
  }
}

// Banksets (header byte 53 bit 5): the image's first half at the processor's
// addresses, the second half at the same addresses for MARIA, each laid out
// and switched by the type as an image of half the size.
TEST_F(CartridgeTest, BanksetsGiveMariaTheSecondHalf) {
  auto holds = [](const uint8_t* view, uint32_t address, uint32_t offset, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i)
      if (view[address + i] != PatternByte(offset + i))
        return ::testing::AssertionFailure() << std::hex << "at 0x" << address + i << " not image offset 0x"
                                             << offset + i;
    return ::testing::AssertionSuccess();
  };
  const uint8_t* cpu = MemoryMap::Ram();
  const struct {
    const char* what;
    uint8_t low;
    uint32_t size;
  } cases[] = {{"SuperGame halves of 64 KB", 0x02, 128 * K},
               {"... with RAM at 0x4000", 0x06, 128 * K},
               {"flat halves of 48 KB", 0x00, 96 * K}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMemory();
    Header h;
    h.typeHigh = 0x20;
    h.typeLow = c.low;
    std::vector<uint8_t> data = WithHeader(Pattern(c.size), h);
    ASSERT_TRUE(Cartridge::LoadBuffer(data.data(), uint32_t(data.size())));
    ASSERT_TRUE(Cartridge::Info().banksets);
    const uint32_t half = c.size / 2;
    Cartridge::Store();
    const uint8_t* maria = MemoryMap::MariaView();
    ASSERT_NE(maria, cpu);
    if (c.low == 0x00) {
      EXPECT_TRUE(holds(cpu, 0x4000, 0, half));
      EXPECT_TRUE(holds(maria, 0x4000, half, half));
      continue;
    }
    // The last of four banks at 0xC000, bank n at 0x8000 for a write of n.
    EXPECT_TRUE(holds(cpu, 0xC000, 3 * 16 * K, 16 * K));
    EXPECT_TRUE(holds(maria, 0xC000, half + 3 * 16 * K, 16 * K));
    Cartridge::Write(0x8000, 1);
    EXPECT_TRUE(holds(cpu, 0x8000, 16 * K, 16 * K));
    EXPECT_TRUE(holds(maria, 0x8000, half + 16 * K, 16 * K));
    Cartridge::Write(0x8000, 4);  // no such bank in a half
    EXPECT_EQ(Cartridge::Info().bank, 1);
    EXPECT_TRUE(holds(maria, 0x8000, half + 16 * K, 16 * K));
    if (c.low & 0x04) {
      // The cartridge's RAM is one for both.
      MemoryMap::Write(0x4123, 0x5A);
      EXPECT_EQ(cpu[0x4123], 0x5A);
      EXPECT_EQ(maria[0x4123], 0x5A);
    }
  }
  // The processor's RAM writes reach MARIA as they happen, direct ones with
  // the next sync; a reset gives MARIA the one memory again.
  MemoryMap::Write(0x1850, 0x77);
  MemoryMap::Ram()[0x1851] = 0x78;
  const uint8_t* maria = MemoryMap::MariaView();
  EXPECT_EQ(maria[0x1850], 0x77);
  MemoryMap::Write(0x2050, 0x79);  // and their mirror
  EXPECT_EQ(maria[0x0050], 0x79);
  EXPECT_NE(maria[0x1851], 0x78);
  MemoryMap::SyncMariaView();
  EXPECT_EQ(maria[0x1851], 0x78);
  MemoryMap::Reset();
  EXPECT_EQ(MemoryMap::MariaView(), MemoryMap::Ram());
}

// What the header says about sound chips, and which of its type bits the
// loader does not honour.
TEST_F(CartridgeTest, HeaderChipsAndIgnoredBits) {
  using C = Cartridge::Chip;
  struct Case {
    uint8_t high, low;
    uint8_t chips;
    uint16_t ignored;
  } cases[] = {
      {0x00, 0x00, 0, 0},
      {0x00, 0x41, C::ChipPokey4000 | C::ChipPokey0450, 0},
      {0x00, 0x0F, C::ChipPokey4000, 0},
      {0x08, 0x02, C::ChipYm2151, 0x0800},
      {0x84, 0x00, C::ChipPokey0440 | C::ChipPokey0800, 0},
      {0x20, 0x02, 0, 0},        // banksets, of SuperGame halves
      {0x30, 0x00, 0, 0x1000},   // banksets beside souper
      {0x01, 0x02, 0, 0x0002},   // byte 53's bank scheme wins over byte 54's
      {0x00, 0xB2, 0, 0x00B0},   // bank 6 at 0x4000, banked RAM, mirrored RAM
      {0x10, 0x00, 0, 0x1000},   // souper
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "bytes 0x" << int(c.high) << " 0x" << int(c.low));
    Header h;
    h.typeHigh = c.high;
    h.typeLow = c.low;
    std::vector<uint8_t> data = WithHeader(Pattern(48 * K), h);
    ASSERT_TRUE(Cartridge::LoadBuffer(data.data(), uint32_t(data.size())));
    EXPECT_EQ(Cartridge::Info().headerType, c.high << 8 | c.low);
    EXPECT_EQ(Cartridge::Chips(), c.chips);
    EXPECT_EQ(Cartridge::IgnoredHeaderBits(), c.ignored);
  }
}

TEST_F(CartridgeTest, Bank4000) {
  LoadImage(Pattern(64 * K), Cartridge::Bank4000);
  Cartridge::Store();
  EXPECT_TRUE(HoldsImage(0x4000, 0, 16 * K));
  EXPECT_TRUE(HoldsImage(0x8000, 32 * K, 32 * K));
  Cartridge::Write(0x8000, 2);
  EXPECT_TRUE(HoldsImage(0x4000, 16 * K, 16 * K));
  EXPECT_EQ(Cartridge::Info().bank, 1);
  for (auto [address, value] : {std::pair<uint16_t, uint8_t>{0x8001, 1}, {0x8000, 0}, {0x8000, 3},
                                {0x4000, 1}, {0xC000, 1}})
    Cartridge::Write(address, value);
  EXPECT_TRUE(HoldsImage(0x4000, 16 * K, 16 * K));
  Cartridge::Write(0x8000, 1);
  EXPECT_TRUE(HoldsImage(0x4000, 0, 16 * K));
  EXPECT_EQ(Cartridge::Info().bank, 0);
}

TEST_F(CartridgeTest, BankA000) {
  LoadImage(Pattern(128 * K), Cartridge::BankA000);
  Cartridge::Store();
  EXPECT_TRUE(HoldsImage(0xA000, 0, 16 * K));
  EXPECT_TRUE(HoldsImage(0x4000, 0x1A000, 8 * K));
  EXPECT_TRUE(HoldsImage(0x6000, 0x18000, 8 * K));
  EXPECT_TRUE(HoldsImage(0x8000, 0x1E000, 8 * K));
  EXPECT_TRUE(HoldsImage(0xE000, 0x1C000, 8 * K));
  Cartridge::Write(0xFF83, 0);
  EXPECT_TRUE(HoldsImage(0xA000, 3 * 16 * K, 16 * K));
  EXPECT_EQ(Cartridge::Info().bank, 3);
  Cartridge::Write(0xFF7F, 0);
  Cartridge::Write(0x8000, 1);
  EXPECT_EQ(Cartridge::Info().bank, 3);
  Cartridge::Write(0xFFFF, 0);  // the address's low 3 bits choose
  EXPECT_TRUE(HoldsImage(0xA000, 7 * 16 * K, 16 * K));
  EXPECT_EQ(Cartridge::Info().bank, 7);
  EXPECT_TRUE(HoldsImage(0xE000, 0x1C000, 8 * K));
}

// Below its size threshold a type stores nothing; type 7 and above never do.
TEST_F(CartridgeTest, SizeThresholds) {
  struct Case {
    uint8_t type;
    uint32_t size;
  } cases[] = {{Cartridge::Banked, 114688},          {Cartridge::BankedRam, 114688},
               {Cartridge::BankedFixed4000, 114688}, {Cartridge::Banked144, 131072},
               {Cartridge::BankA000, 122880},        {7, 144 * K},
               {0xFF, 144 * K}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << ", size " << c.size);
    ClearMemory();
    LoadImage(Pattern(c.size), c.type);
    Cartridge::Store();
    EXPECT_TRUE(Untouched(0, MemoryMap::kSize));
    for (uint32_t a = 0x4000; a < 0x10000; a += 0x1000) EXPECT_EQ(MemoryMap::RomMap()[a], 1);
  }
  // Type 7 switches nothing either.
  Cartridge::Write(0x8000, 1);
  Cartridge::Write(0xFF81, 1);
  Cartridge::StoreBank(1);
  EXPECT_TRUE(Untouched(0, MemoryMap::kSize));
}

// A piece that reaches past the image's end gets the bytes present and zeros.
TEST_F(CartridgeTest, PiecesPastTheImageEndArePaddedWithZeros) {
  // Type 1 of 120 KB: bank 7 has 8 KB of image.
  LoadImage(Pattern(120 * K), Cartridge::Banked);
  Cartridge::Store();
  EXPECT_TRUE(HoldsImage(0xC000, 7 * 16 * K, 16 * K));
  EXPECT_EQ(MemoryMap::Ram()[0xE000], 0);

  // A bank at the end of an image that is no multiple of 16 KB.
  LoadImage(Pattern(3 * 16 * K + 100), Cartridge::Banked);
  Cartridge::StoreBank(3);
  EXPECT_TRUE(HoldsImage(0x8000, 3 * 16 * K, 16 * K));
  EXPECT_EQ(Cartridge::Info().bank, 3);

  // Type 5 stores always, even from a tiny image.
  ClearMemory();
  LoadImage(Pattern(129), Cartridge::Bank4000);
  Cartridge::Store();
  EXPECT_TRUE(HoldsImage(0x4000, 0, 48 * K));
  EXPECT_EQ(MemoryMap::Ram()[0x4081], 0);

  // Type 6 just over its threshold: the pieces above 120 KB are zeros.
  LoadImage(Pattern(122881), Cartridge::BankA000);
  Cartridge::Store();
  EXPECT_TRUE(HoldsImage(0x8000, 0x1E000, 8 * K));
  EXPECT_TRUE(HoldsImage(0xE000, 0x1C000, 8 * K));
  EXPECT_TRUE(HoldsImage(0x4000, 0x1A000, 8 * K));
}

TEST_F(CartridgeTest, BankSurvivesReleaseAndReload) {
  std::vector<uint8_t> image = Pattern(128 * K);
  LoadImage(image, Cartridge::Banked);
  Cartridge::StoreBank(5);
  Cartridge::Release();
  ClearMemory();
  EXPECT_FALSE(Cartridge::IsLoaded());
  EXPECT_EQ(Cartridge::Info().bank, 5);
  Cartridge::StoreBank(2);  // no image: nothing to store
  EXPECT_EQ(Cartridge::Info().bank, 5);
  Cartridge::Store();
  EXPECT_TRUE(Untouched(0, MemoryMap::kSize));
  LoadImage(image, Cartridge::Banked);
  EXPECT_EQ(Cartridge::Info().bank, 5);
}

// The bus hands every write to a ROM address to the cartridge, stored bytes or
// not. Without a BIOS the cartridge counts as mapped from the reset on, so
// INPTCTRL stores nothing (it would undo the bank switches).
TEST_F(CartridgeTest, ThroughTheBus) {
  LoadImage(Pattern(128 * K), Cartridge::Banked);
  EXPECT_TRUE(MemoryMap::IsCartridgeMapped());
  MemoryMap::Write(MemoryMap::INPTCTRL, 0x16);
  EXPECT_TRUE(Untouched(0x4000, 48 * K));
  Cartridge::Store();
  EXPECT_TRUE(HoldsImage(0xC000, 7 * 16 * K, 16 * K));
  MemoryMap::Write(0x9000, 3);
  EXPECT_TRUE(HoldsImage(0x8000, 3 * 16 * K, 16 * K));
  EXPECT_EQ(Cartridge::Info().bank, 3);
}

// ---------------------------------------------------------------- files

class CartridgeFileTest : public CartridgeTest {
 protected:
  TestFiles::ScratchDir dir;
};

TEST_F(CartridgeFileTest, PlainAndZippedLoads) {
  std::vector<uint8_t> image = Pattern(48 * K);
  const std::string digest = Md5Digest::Compute(image.data(), uint32_t(image.size()));
  Header h;
  h.typeLow = 1;
  std::vector<uint8_t> a78 = WithHeader(image, h);
  std::string plain = dir.Write("game.a78", a78);
  std::string zipped = dir.File("game.zip");
  ASSERT_TRUE(Archive::WriteEntry(zipped, "game.a78", a78.data(), uint32_t(a78.size())));

  for (const std::string& file : {plain, zipped}) {
    SCOPED_TRACE(file);
    Cartridge::SetPokey(false);
    ErrorLog::Clear();
    ASSERT_TRUE(Cartridge::Load(file));
    const Cartridge::Record& r = Cartridge::Info();
    EXPECT_EQ(r.fileName, file);
    EXPECT_EQ(r.imageSize, 48 * K);
    EXPECT_EQ(r.digest, digest);
    EXPECT_TRUE(r.hasPokey);
    EXPECT_EQ(r.title, "Test");
    ClearMemory();
    Cartridge::Store();
    EXPECT_TRUE(HoldsImage(0x4000, 0, 48 * K));
  }
  // A load from memory forgets the file name.
  ASSERT_TRUE(Cartridge::LoadBuffer(image.data(), uint32_t(image.size())));
  EXPECT_TRUE(Cartridge::Info().fileName.empty());
}

// A zip whose first entry is empty reads as a plain file: the archive's own
// bytes become a headerless image.
TEST_F(CartridgeFileTest, ZipWithEmptyFirstEntryIsReadAsPlainFile) {
  uint8_t none = 0;
  std::string zipped = dir.File("empty.zip");
  ASSERT_TRUE(Archive::WriteEntry(zipped, std::string(100, 'e'), &none, 0));
  std::vector<uint8_t> bytes = TestFiles::ReadFile(zipped);
  ASSERT_GT(bytes.size(), 128u);
  ASSERT_TRUE(Cartridge::Load(zipped));
  EXPECT_EQ(Cartridge::Info().imageSize, bytes.size());
  EXPECT_EQ(Cartridge::Info().digest, Md5Digest::Compute(bytes.data(), uint32_t(bytes.size())));
}

TEST_F(CartridgeFileTest, FailedLoads) {
  std::vector<uint8_t> image = Pattern(32 * K);
  ASSERT_TRUE(Cartridge::LoadBuffer(image.data(), uint32_t(image.size())));

  // An empty name fails before anything else and keeps the image.
  EXPECT_FALSE(Cartridge::Load(""));
  ExpectReport("Cartridge filename is invalid.");
  EXPECT_TRUE(Cartridge::IsLoaded());

  std::string missing = dir.File("missing.a78");
  ErrorLog::Clear();
  EXPECT_FALSE(Cartridge::Load(missing));
  ExpectReport("Failed to open the cartridge file " + missing + " for reading.");
  EXPECT_FALSE(Cartridge::IsLoaded());
  EXPECT_EQ(ErrorLog::Count(), 3u);  // opening, no zip, no file

  // A directory opens but yields nothing that could be a cartridge.
  ErrorLog::Clear();
  EXPECT_FALSE(Cartridge::Load(dir.Path()));
  EXPECT_EQ(ErrorLog::LastSource(), "Cartridge");
  EXPECT_FALSE(Cartridge::IsLoaded());

  // A file of 128 bytes or less, and one above the largest image: the last
  // report says why.
  std::string tiny = dir.Write("tiny.bin", Pattern(128));
  ErrorLog::Clear();
  EXPECT_FALSE(Cartridge::Load(tiny));
  EXPECT_EQ(ErrorLog::Message(1), "Failed to load the cartridge data into memory.");
  ExpectReport("The cartridge file " + tiny + " holds 128 bytes: too few for a cartridge image.");
  std::string huge = dir.File("huge.bin");
  ASSERT_EQ(truncate(dir.Write("huge.bin", {}).c_str(), (8 << 20) + 1), 0);
  ErrorLog::Clear();
  EXPECT_FALSE(Cartridge::Load(huge));
  ExpectReport("The cartridge file " + huge +
               " holds 8388609 bytes: more than the 8388608 of the largest cartridge image.");
  std::vector<uint8_t> large((8 << 20) + 1, 0);
  std::string zipped = dir.File("huge.zip");
  ASSERT_TRUE(Archive::WriteEntry(zipped, "huge.a78", large.data(), uint32_t(large.size())));
  ErrorLog::Clear();
  EXPECT_FALSE(Cartridge::Load(zipped));
  ExpectReport("The first file within the zip file " + zipped +
               " holds 8388609 bytes: more than the 8388608 of the largest cartridge image.");
}

// Every file size from 0 to 300 KB (densely where types change): up to 128
// bytes fails, above loads as a headerless image, and the stores and bank
// switches of every type stay inside the image.
TEST_F(CartridgeFileTest, EverySize) {
  std::vector<uint32_t> sizes;
  for (uint32_t s = 0; s <= 260; ++s) sizes.push_back(s);
  for (uint32_t s = 261; s <= 300 * K; s += 1531) sizes.push_back(s);
  for (uint32_t edge : {16 * K, 32 * K, 48 * K, 64 * K, 112 * K, 120 * K, 128 * K, 144 * K, 300 * K})
    for (uint32_t s : {edge - 1, edge, edge + 1}) sizes.push_back(s);
  std::vector<uint8_t> all = Pattern(300 * K + 1);
  std::string file = dir.File("size.bin");
  for (uint32_t size : sizes) {
    SCOPED_TRACE(size);
    dir.Write("size.bin", std::vector<uint8_t>(all.begin(), all.begin() + size));
    ErrorLog::Clear();
    bool loaded = Cartridge::Load(file);
    ASSERT_EQ(loaded, size > 128);
    if (!loaded) {
      ExpectReport("The cartridge file " + file + " holds " + std::to_string(size) +
                   " bytes: too few for a cartridge image.");
      continue;
    }
    ASSERT_EQ(Cartridge::Info().imageSize, size);
    ASSERT_EQ(Cartridge::Info().digest, Md5Digest::Compute(all.data(), size));
    for (uint8_t type = 0; type <= 7; ++type) {
      Cartridge::SetType(type);
      Cartridge::Store();
      Cartridge::Write(0x8000, 2);
      Cartridge::Write(0x9000, 8);
      Cartridge::Write(0xFF87, 0);
      Cartridge::StoreBank(255);
    }
  }
}

// Archives that are no use as cartridges fail with a message, and never make
// the loader read or allocate what the archive merely claims.
TEST_F(CartridgeFileTest, BrokenArchives) {
  std::vector<uint8_t> a78 = WithHeader(Pattern(32 * K));
  std::string good = dir.File("good.zip");
  ASSERT_TRUE(Archive::WriteEntry(good, "game.a78", a78.data(), uint32_t(a78.size())));
  std::vector<uint8_t> zip = TestFiles::ReadFile(good);

  // The central directory's uncompressed size (offset 24 of its entry).
  size_t central = 0;
  for (size_t i = zip.size() - 22; i-- > 0;)
    if (zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 1 && zip[i + 3] == 2) {
      central = i;
      break;
    }
  ASSERT_NE(central, 0u);
  for (uint32_t claim : {0xFFFFFFFFu, 0xFFFFFFFEu, 0x80000000u, 1u << 20, uint32_t(a78.size() + 1)}) {
    SCOPED_TRACE(claim);
    std::vector<uint8_t> lying = zip;
    for (int i = 0; i < 4; ++i) lying[central + 24 + i] = uint8_t(claim >> (8 * i));
    std::string file = dir.Write("lying.zip", lying);
    ErrorLog::Clear();
    EXPECT_FALSE(Cartridge::Load(file));
    EXPECT_FALSE(Cartridge::IsLoaded());
    EXPECT_FALSE(ErrorLog::LastMessage().empty());
  }

  // A zip whose deflated data is damaged: the read comes up short.
  std::vector<uint8_t> damaged = zip;
  for (size_t i = 60; i < 160; ++i) damaged[i] ^= 0x5A;
  ErrorLog::Clear();
  EXPECT_FALSE(Cartridge::Load(dir.Write("damaged.zip", damaged)));
  EXPECT_EQ(ErrorLog::LastSource(), "Archive");

  // An empty file and an archive with no entries are no zip files for
  // the archive code, and as plain files too short to be cartridges.
  std::string noEntries = dir.File("none.zip");
  zipClose(zipOpen(noEntries.c_str(), APPEND_STATUS_CREATE), nullptr);
  for (const std::string& file : {dir.Write("empty.zip", {}), noEntries}) {
    ErrorLog::Clear();
    EXPECT_FALSE(Cartridge::Load(file)) << file;
    EXPECT_EQ(ErrorLog::Message(1), "Failed to load the cartridge data into memory.");
    EXPECT_NE(ErrorLog::LastMessage().find("bytes: too few for a cartridge image."), std::string::npos);
  }

  // A truncated archive is no archive; what is left loads as a plain image.
  for (size_t length = 0; length < zip.size(); length += 97) {
    std::string file = dir.Write("cut.zip", std::vector<uint8_t>(zip.begin(), zip.begin() + long(length)));
    EXPECT_EQ(Cartridge::Load(file), length > 128) << length;
    if (length > 128) {
      EXPECT_EQ(Cartridge::Info().digest, Md5Digest::Compute(zip.data(), uint32_t(length)));
    }
  }
}

// ---------------------------------------------------------------- real cartridges

TEST(CartridgeRealTest, LoadsThePublishedImages) {
  const std::string dir = std::string(TAVORO_TESTDATA) + "/carts/";
  if (access((dir + "README.md").c_str(), R_OK) != 0) GTEST_SKIP() << "no real cartridges in " << dir;
  struct Case {
    const char* a78;
    const char* bin;
    const char* a78FileDigest;  // the README's digests, of the .a78 file
    uint32_t size;
  } cases[] = {
      {"20010804_color.a78", "20010804_color.bin", "c4fd615e7a1038cc7032a51bed2492a6", 32 * K},
      {"20241130_color.a78", "20241130_color.bin", "0f865ea5089f54ba3eb2d21560868649", 48 * K},
      {"simple.bas.a78", "simple.bas.bin", "188f04a423c4f305bfccb6c385843c5e", 32 * K},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a78);
    std::vector<uint8_t> a78 = TestFiles::ReadFile(dir + c.a78);
    ASSERT_EQ(Md5Digest::Compute(a78.data(), uint32_t(a78.size())), c.a78FileDigest);
    ASSERT_TRUE(Cartridge::Load(dir + c.a78));
    EXPECT_EQ(Cartridge::Info().imageSize, c.size);
    std::string digest = Cartridge::Info().digest;
    // The header never counts: the .bin beside it is the image, and its image
    // digest is the digest of the whole file.
    std::vector<uint8_t> bin = TestFiles::ReadFile(dir + c.bin);
    ASSERT_TRUE(Cartridge::Load(dir + c.bin));
    EXPECT_EQ(Cartridge::Info().digest, digest);
    EXPECT_EQ(digest, Md5Digest::Compute(bin.data(), uint32_t(bin.size())));
    EXPECT_EQ(digest, Md5Digest::Compute(a78.data() + 128, uint32_t(a78.size() - 128)));
  }
  // The 2001 header: no POKEY, flat, and a title padded with blanks.
  ASSERT_TRUE(Cartridge::Load(dir + "20010804_color.a78"));
  EXPECT_EQ(Cartridge::Info().type, Cartridge::Flat);
  EXPECT_FALSE(Cartridge::Info().hasPokey);
  EXPECT_EQ(Cartridge::Info().title, "32 kilobytes header" + std::string(13, ' '));

  ASSERT_TRUE(Cartridge::Load(dir + "a78-devcartbios.BIN"));
  EXPECT_EQ(Cartridge::Info().digest, "17dc4b2ca4c0d9165df11088445bdea2");
  EXPECT_EQ(Cartridge::Info().imageSize, 16 * K);
  Cartridge::Release();
}

}  // namespace

namespace {

// The processor reads and writes the POKEY's registers where the cartridge
// carries one: at 0x4000-0x400F over whatever ROM lies there, and at 0x0440,
// 0x0450 or 0x0800 over RAM; elsewhere, and where the cartridge has made 0x4000
// RAM, plain memory.
TEST_F(CartridgeTest, PokeyRegistersThroughTheBus) {
  struct Case {
    uint8_t typeHigh, typeLow;
    bool at4000, at0450, at0440, at0800;
  } cases[] = {{0x00, 0x00, false, false, false, false}, {0x00, 0x01, true, false, false, false},
               {0x00, 0x40, false, true, false, false},  {0x00, 0x41, true, true, false, false},
               {0x04, 0x00, false, false, true, false},  {0x80, 0x00, false, false, false, true},
               {0x8C, 0x40, false, true, true, true},
               {0x00, 0x05, false, false, false, false}};  // RAM at 0x4000 (128 KB SuperGame): out of reach
  // No machine runs: the SKCTL writes come at cycle 0 of the line, before
  // the reads below.
  MemoryMap::SetLineClock(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bytes 53, 54: 0x" << std::hex << int(c.typeHigh) << " 0x" << int(c.typeLow));
    Header h;
    h.typeHigh = c.typeHigh;
    h.typeLow = c.typeLow;
    std::vector<uint8_t> data = WithHeader(Pattern(c.typeLow == 0x05 ? 128 * K : 48 * K), h);
    ASSERT_TRUE(Cartridge::LoadBuffer(data.data(), uint32_t(data.size())));
    // The chip runs wherever the header names it, reachable or not.
    EXPECT_EQ(Cartridge::HasPokeySound(), (c.typeLow & 0x41) || (c.typeHigh & 0x84));
    ClearMemory();
    Cartridge::Store();
    const uint8_t rom400A = MemoryMap::Ram()[0x400A];
    // SKCTL = 0 holds the chip in reset: RANDOM reads 0xFF; POT1 228.
    for (uint16_t base : {0x4000, 0x0450, 0x0440, 0x0800}) MemoryMap::Write(uint16_t(base + 0x0F), 0);
    EXPECT_EQ(MemoryMap::Read(0x400A), c.at4000 ? 0xFF : rom400A);
    EXPECT_EQ(MemoryMap::Read(0x4000), c.at4000 ? 228 : MemoryMap::Ram()[0x4000]);
    const struct {
      uint16_t base;
      bool present;
    } windows[] = {{0x0450, c.at0450}, {0x0440, c.at0440}, {0x0800, c.at0800}};
    for (const auto& w : windows) {
      SCOPED_TRACE(testing::Message() << "window 0x" << std::hex << w.base);
      EXPECT_EQ(MemoryMap::Read(uint16_t(w.base + 0x0A)), w.present ? 0xFF : kSentinel);
      EXPECT_EQ(MemoryMap::Read(uint16_t(w.base + 0x01)), w.present ? 228 : kSentinel);
      EXPECT_EQ(MemoryMap::Read(uint16_t(w.base + 0x0F)), w.present ? 0xFF : 0);  // the SKCTL write stored
      if (w.present) {  // SKCTL = 3 written here lets RANDOM run
        MemoryMap::Write(uint16_t(w.base + 0x0F), 3);
        uint8_t all = 0xFF;
        for (uint32_t clock = 0; clock < 32; ++clock) all &= Pokey::Read(0x400A, clock);
        EXPECT_NE(all, 0xFF);
        MemoryMap::Write(uint16_t(w.base + 0x0F), 0);
      }
      // The sixteen addresses past the window are plain memory.
      MemoryMap::Write(uint16_t(w.base + 0x10 + (w.base == 0x0440 ? 0x10 : 0)), 0x77);
      EXPECT_EQ(MemoryMap::Read(uint16_t(w.base + 0x10 + (w.base == 0x0440 ? 0x10 : 0))), 0x77);
    }
  }
}

}  // namespace
