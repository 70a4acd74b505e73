// The test cartridges of the rules that homebrew cartridges rely on, each run
// through the game loader and the frame loop. Every picture is the cartridge's
// result bytes as rows of bit blocks (roms/include/bitrows.h), worked out from
// the console's rules in each source's opening comment.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Bios.h"
#include "BitRows.h"
#include "Cartridge.h"
#include "CartridgeRun.h"
#include "GameDatabase.h"
#include "GameLoader.h"
#include "MemoryMap.h"
#include "SaveState.h"
#include "TestFiles.h"

namespace {

using CI = ConsoleInput::Index;

class HomebrewCartridges : public ::testing::Test {
 protected:
  // No database: the header (or the image's size) alone decides.
  void SetUp() override { GameDatabase::SetFileName(scratch.File("tavoro.dat")); }
  void TearDown() override {
    GameDatabase::SetFileName("./tavoro.dat");
    Bios::SetEnabled(false);
    Bios::Release();
  }
  TestFiles::ScratchDir scratch;
};

// A 16 KB image whose header says 48 KB: the bytes present are the image,
// ending at 0xFFFF, and the program runs: 0xA5, the image's first byte 0xC3
// at 0xC000, nothing (0x00) at 0x8000.
TEST_F(HomebrewCartridges, SizeFieldBeyondTheDataStillStarts) {
  ASSERT_TRUE(CartridgeRun::Load(CartridgeRun::Project("shortimage")));
  EXPECT_EQ(Cartridge::Info().imageSize, 16384u);
  CartridgeRun::Run(3);
  BitRows::Expect({0xA5, 0xC3, 0x00}, "shortimage");
}

// The 128 KB SuperGame image without its header, loaded after a flat
// cartridge with a POKEY: typed by its size, nothing inherited, it shows its
// eight banks, no banks 8-15, no RAM at 0x4000 and bank 7 fixed at 0xC000.
TEST_F(HomebrewCartridges, HeaderlessSuperGameTypedBySize) {
  ASSERT_TRUE(CartridgeRun::Load(CartridgeRun::Project("pokeyread")));
  ASSERT_TRUE(Cartridge::Info().hasPokey);
  const std::vector<uint8_t> file = TestFiles::ReadFile(CartridgeRun::Project("supergame128"));
  ASSERT_EQ(file.size(), 128u + 131072u);
  ASSERT_TRUE(GameLoader::LoadGameBuffer(file.data() + 128, 131072));
  EXPECT_EQ(Cartridge::Info().type, Cartridge::Banked);
  EXPECT_FALSE(Cartridge::HasPokeySound());
  CartridgeRun::Run(3);
  BitRows::Expect({0xFF, 0x00, 0x00, 0x07}, "supergame128 without header");

  // With its header it is the same board.
  ASSERT_TRUE(CartridgeRun::Load(CartridgeRun::Project("supergame128")));
  CartridgeRun::Run(3);
  BitRows::Expect({0xFF, 0x00, 0x00, 0x07}, "supergame128");
}

// 256 KB with the SuperGame and RAM bits and a YM2151 in byte 53: all sixteen
// banks answer through 0x8000, 0x4000 is RAM (0x5A read back), bank 15 is
// fixed at 0xC000; the YM2151 is listed and not emulated.
TEST_F(HomebrewCartridges, LargeSuperGameWithAChipBit) {
  ASSERT_TRUE(CartridgeRun::Load(CartridgeRun::Project("supergame256")));
  EXPECT_EQ(Cartridge::Info().type, Cartridge::BankedRam);
  EXPECT_EQ(Cartridge::Chips(), Cartridge::ChipYm2151);
  EXPECT_FALSE(Cartridge::HasPokeySound());
  CartridgeRun::Run(3);
  BitRows::Expect({0xFF, 0xFF, 0x5A, 0x0F}, "supergame256");
}

// A program looking for the POKEY: RANDOM reads 0xFF in reset and changes
// once SKCTL is 3; POT0 228; ALLPOT, KBCODE, IRQST and SKSTAT idle 0xFF. The
// same at 0x4000 and at 0x0450, frame after frame.
TEST_F(HomebrewCartridges, PokeyReadRegisters) {
  for (const char* name : {"pokeyread", "pokeyread450"}) {
    ASSERT_TRUE(CartridgeRun::Load(CartridgeRun::Project(name)));
    for (int round = 0; round < 3; ++round) {
      CartridgeRun::Run(round == 0 ? 3 : 20);
      BitRows::Expect({0xFF, 0xFF, 0xE4, 0xFF, 0xFF, 0xFF, 0xFF}, name);
    }
  }
}

// Ports with direction registers: written bits are seen only where the
// direction is output; the inputs read the controls at once.
TEST_F(HomebrewCartridges, PortDirections) {
  ASSERT_TRUE(CartridgeRun::Load(CartridgeRun::Project("portdirs")));
  struct Case {
    const char* label;
    std::initializer_list<CI> held;
    std::vector<uint8_t> rows;  // J, J high nibble + 0101, 0x0F, S with bit 0 = 0, J
  } cases[] = {
      {"nothing held", {}, {0xFF, 0xF5, 0x0F, 0xCA, 0xFF}},
      {"J1 UP, J2 DOWN, SELECT", {CI::J1Up, CI::J2Down, CI::Select}, {0xED, 0xE5, 0x0F, 0xC8, 0xED}},
      {"J1 RIGHT, J2 LEFT, RESET", {CI::J1Right, CI::J2Left, CI::Reset}, {0x7B, 0x75, 0x0F, 0xCA, 0x7B}},
      {"J1 LEFT, PAUSE, difficulties", {CI::J1Left, CI::Pause, CI::LeftDifficulty, CI::RightDifficulty},
       {0xBF, 0xB5, 0x0F, 0x02, 0xBF}},
  };
  for (const Case& c : cases) {
    uint8_t input[ConsoleInput::Count] = {};
    for (CI i : c.held) input[i] = 1;
    CartridgeRun::Run(2, input);
    BitRows::Expect(c.rows, c.label);
  }
}

// One-button mode after a reset, two-button mode where SWCHB bit 2 (player 1)
// or 4 (player 2) is an output driven low: each row is INPT0-INPT5's bit 7
// in bits 7-2, in the four settings of the cartridge's source.
TEST_F(HomebrewCartridges, TwoButtonJoysticks) {
  ASSERT_TRUE(CartridgeRun::Load(CartridgeRun::Project("twobutton")));
  struct Case {
    const char* label;
    std::initializer_list<CI> held;
    std::vector<uint8_t> rows;  // inputs, player 1 low, both low, both high
  } cases[] = {
      {"nothing held", {}, {0x0C, 0x0C, 0x0C, 0x0C}},
      {"J1 FIRE1", {CI::J1Fire1}, {0x84, 0x8C, 0x8C, 0x84}},
      {"J1 FIRE2 and J2 FIRE1", {CI::J1Fire2, CI::J2Fire1}, {0x60, 0x68, 0x6C, 0x60}},
      {"J2 FIRE2", {CI::J2Fire2}, {0x18, 0x18, 0x1C, 0x18}},
  };
  for (const Case& c : cases) {
    uint8_t input[ConsoleInput::Count] = {};
    for (CI i : c.held) input[i] = 1;
    CartridgeRun::Run(2, input);
    BitRows::Expect(c.rows, c.label);
  }
}

// The project's own BIOS switches the cartridge in, reads its reset vector,
// switches itself back and shows its own picture for 30 frames (its mark
// 0x78, the cartridge's vector high byte, then its own, 0xF0), a frame of
// background, hands over with the lock in frame 33, and every project
// cartridge then shows the picture it shows without a BIOS, 32 frames later.
// Once locked, the cartridge's own INPTCTRL writes leave it in.
TEST_F(HomebrewCartridges, StartedThroughTheProjectBios) {
  const std::string bios = std::string(TAVORO_ROMS_DIR) + "/bios.rom";
  ASSERT_TRUE(Bios::Load(bios));
  ASSERT_EQ(Bios::ImageSize(), 4096);
  Bios::SetEnabled(true);
  ASSERT_TRUE(CartridgeRun::Load(CartridgeRun::Project("portdirs")));  // 16 KB from 0xC000
  EXPECT_FALSE(MemoryMap::IsCartridgeMapped());
  CartridgeRun::Run(2);
  BitRows::Expect({0x78, 0xC0, 0xF0}, "the BIOS's picture");
  CartridgeRun::Run(29);
  BitRows::Expect({0x78, 0xC0, 0xF0}, "the BIOS's picture in frame 31");
  CartridgeRun::Run(1);
  BitRows::Expect({}, "the BIOS's blank frame");
  EXPECT_FALSE(MemoryMap::IsCartridgeMapped());
  CartridgeRun::Run(1);
  EXPECT_TRUE(MemoryMap::IsCartridgeMapped());
  EXPECT_TRUE(MemoryMap::IsLocked());
  MemoryMap::Write(MemoryMap::INPTCTRL, 0x02);
  EXPECT_TRUE(MemoryMap::IsCartridgeMapped());

  for (const char* name : {"maria160", "maria320", "ports", "default", "supergame256", "portdirs"}) {
    SCOPED_TRACE(name);
    Bios::SetEnabled(false);
    ASSERT_TRUE(CartridgeRun::Load(CartridgeRun::Project(name)));
    CartridgeRun::Run(30);
    std::vector<std::vector<uint8_t>> direct;
    for (uint32_t y = 0; y < CartridgeRun::kHeight; ++y) direct.push_back(CartridgeRun::Row(y));

    Bios::SetEnabled(true);
    ASSERT_TRUE(CartridgeRun::Load(CartridgeRun::Project(name)));
    CartridgeRun::Run(62);
    EXPECT_TRUE(MemoryMap::IsCartridgeMapped());
    for (uint32_t y = 0; y < CartridgeRun::kHeight; ++y) ASSERT_EQ(CartridgeRun::Row(y), direct[y]) << "row " << y;
  }
}

// A state saved in a game started through the BIOS loads into that game: the
// reset of the state load stores the BIOS, which makes way for the cartridge.
TEST_F(HomebrewCartridges, StateOfAGameStartedThroughTheBios) {
  ASSERT_TRUE(Bios::Load(std::string(TAVORO_ROMS_DIR) + "/bios.rom"));
  Bios::SetEnabled(true);
  ASSERT_TRUE(CartridgeRun::Load(CartridgeRun::Project("default")));
  CartridgeRun::Run(70);
  const std::string state = scratch.File("bios.sta");
  ASSERT_TRUE(Tavoro::SaveState(state, false));
  CartridgeRun::Run(20);
  std::vector<std::vector<uint8_t>> expected;
  for (uint32_t y = 0; y < CartridgeRun::kHeight; ++y) expected.push_back(CartridgeRun::Row(y));
  ASSERT_TRUE(Tavoro::LoadState(state));
  EXPECT_TRUE(MemoryMap::IsCartridgeMapped());
  CartridgeRun::Run(20);
  for (uint32_t y = 0; y < CartridgeRun::kHeight; ++y) ASSERT_EQ(CartridgeRun::Row(y), expected[y]) << "row " << y;
}

}  // namespace
