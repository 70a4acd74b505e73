// The SaveKey cartridges (roms/savekey.asm, roms/savekeyrestart.asm): their
// rows of blocks follow from what a 24LC256 on port 2 does with the writes
// and reads their sources describe.
#include <gtest/gtest.h>

#include <vector>

#include "BitRows.h"
#include "CartridgeRun.h"
#include "DeviceFiles.h"
#include "SaveKey.h"

namespace {

// What the cartridges read: eight bytes from 0x7E3C (four of the pattern,
// four of the next page) and the four the page write wrapped to 0x7E00.
const std::vector<uint8_t> kReadBack = {0x81, 0x42, 0x24, 0x18, 0xFF, 0xFF, 0xFF,
                                        0xFF, 0xC3, 0xA5, 0x5A, 0x3C};

std::vector<uint8_t> Rows(uint8_t checks, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> rows(1 + bytes.size(), checks);
  for (size_t i = 0; i < bytes.size(); ++i) rows[1 + i] = bytes[i];
  return rows;
}

class SaveKeyCartridges : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DeviceFiles::UseSaveKeyFile(""));  // a new chip, kept nowhere
    SaveKey::AdvanceLines(SaveKey::kWriteCycleLines);
  }
  void TearDown() override { SaveKey::Attach(false); }
  // Loaded as the player loads it, the device plugged in as its header asks.
  void Play(const char* name, bool plugged = true) {
    ASSERT_TRUE(CartridgeRun::Load(CartridgeRun::Project(name)));
    DeviceFiles::Step(false, 0);
    ASSERT_TRUE(SaveKey::IsAttached());
    if (!plugged) SaveKey::Attach(false);
    // Without the device the polls run out: 255 of them take seven frames.
    CartridgeRun::Run(plugged ? 3 : 10);
  }
};

TEST_F(SaveKeyCartridges, WritesAcrossThePageEndPollsAndReadsBack) {
  Play("savekey");
  // Every check passed: device answered, page write answered, the chip busy
  // right after the stop and ready later, the detection's byte read back.
  BitRows::Expect(Rows(0xF8, kReadBack), "savekey");
  EXPECT_EQ(SaveKey::Memory()[0x7E80], 0x3C);
}

TEST_F(SaveKeyCartridges, WithoutTheDeviceNothingAnswers) {
  Play("savekey", false);
  BitRows::Expect(Rows(0x00, std::vector<uint8_t>(12, 0xFF)), "savekey without the device");
}

TEST_F(SaveKeyCartridges, TheRestartCartridgeFindsWhatItWroteBefore) {
  Play("savekeyrestart");
  BitRows::Expect(Rows(0xA0, std::vector<uint8_t>(12, 0xFF)), "first start");
  Play("savekeyrestart");
  BitRows::Expect(Rows(0xC0, kReadBack), "second start");
}

// The score-table game (roms/scoretable.asm): a round is the frames the fire
// button is held, one point each; the table of five is kept in the SaveKey
// at 0x7D00 ("HS", then each score's two decimal bytes, high first).
TEST_F(SaveKeyCartridges, TheScoreTableGameKeepsItsTableThroughARestart) {
  auto round = [](uint32_t frames) {
    uint8_t input[ConsoleInput::Count] = {};
    input[ConsoleInput::J1Fire1] = 1;
    CartridgeRun::Run(frames, input);
    CartridgeRun::Run(2);
  };
  auto table = [] {
    const uint8_t* memory = SaveKey::Memory() + 0x7D00;
    return std::vector<uint8_t>(memory, memory + 12);
  };
  Play("scoretable");
  round(99);
  round(39);
  round(200);
  EXPECT_EQ(table(), (std::vector<uint8_t>{'H', 'S', 0x02, 0x00, 0x00, 0x99, 0x00, 0x39, 0, 0, 0, 0}));
  // After a restart the game reads the table back and ranks a new score in it.
  Play("scoretable");
  round(50);
  EXPECT_EQ(table(), (std::vector<uint8_t>{'H', 'S', 0x02, 0x00, 0x00, 0x99, 0x00, 0x50, 0x00, 0x39, 0, 0}));
}

}  // namespace
