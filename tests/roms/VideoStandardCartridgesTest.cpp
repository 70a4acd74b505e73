// The two PAL test cartridges in both standards: framelines measures the
// frame it runs in, blankwork does 25 lines of vertical-blank work in a
// display-list interrupt on line 255 (roms/framelines.asm, roms/blankwork.asm).
// Their pictures are BCD and binary bytes as rows of bit blocks
// (roms/include/bitrows.h), worked out from the console's two frames: 262
// lines with the vertical blank from line 258, 313 lines with it from 309.
// Run as NTSC, each is given a game database entry that says so.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "BitRows.h"
#include "Cartridge.h"
#include "CartridgeRun.h"
#include "Frame.h"
#include "GameDatabase.h"
#include "GameLoader.h"
#include "Md5Digest.h"
#include "Tavoro.h"
#include "TestFiles.h"

namespace {


class VideoStandardCartridges : public ::testing::Test {
 protected:
  void SetUp() override { GameDatabase::SetFileName(scratch.File("tavoro.dat")); }
  void TearDown() override { GameDatabase::SetFileName("./tavoro.dat"); }

  // Loads a project cartridge as PAL (its header) or as NTSC (a database
  // entry with region 0 for its digest).
  void Load(const char* name, bool pal) {
    const std::string path = CartridgeRun::Project(name);
    const std::vector<uint8_t> file = TestFiles::ReadFile(path);
    ASSERT_GT(file.size(), 128u) << path;
    ASSERT_EQ(file[57], 1) << name << " is made for PAL";
    std::ofstream database(scratch.File("tavoro.dat"), std::ios::trunc);
    if (!pal)
      database << "[" << Md5Digest::Compute(file.data() + 128, uint32_t(file.size() - 128)) << "] "
               << name << "\ntitle=" << name
               << "\ntype=0\npokey=false\ncontroller1=1\ncontroller2=1\nregion=0\nflags=0\n";
    database.close();
    ASSERT_TRUE(CartridgeRun::Load(path));
    ASSERT_STREQ(Tavoro::Standard().name, pal ? "PAL" : "NTSC");
  }

  TestFiles::ScratchDir scratch;
};

// Lines per frame and the line on which MSTAT bit 7 rises, in BCD, shown
// from frame 4 on; the picture is the standard's visible area, 273 or 223
// rows, and every frame makes two samples a line.
TEST_F(VideoStandardCartridges, FrameLinesMeasuresTheFrameItRunsIn) {
  const struct {
    bool pal;
    std::vector<uint8_t> rows;  // lines per frame, rise line
    uint32_t height, samples, rate;
  } cases[] = {
      {true, {0x03, 0x13, 0x03, 0x09}, 273, 626, 31300},
      {false, {0x02, 0x62, 0x02, 0x58}, 223, 524, 31440},
  };
  for (const auto& c : cases) {
    const char* label = c.pal ? "PAL" : "NTSC";
    Load("framelines", c.pal);
    CartridgeRun::Run(3);
    BitRows::Expect({0, 0, 0, 0}, std::string(label) + ", frame 3");
    CartridgeRun::Run(1);
    BitRows::Expect(c.rows, std::string(label) + ", frame 4");
    CartridgeRun::Run(20);
    BitRows::Expect(c.rows, std::string(label) + ", frame 24");
    EXPECT_EQ(Frame::Last().picture.height, c.height) << label;
    EXPECT_EQ(CartridgeRun::TiaSamples().size(), c.samples) << label;
    EXPECT_EQ(Frame::Last().sound.count, c.samples) << label;
    EXPECT_EQ(Frame::Last().sound.rate, c.rate) << label;
  }
}

// Ten frames released, then twenty with the joystick held right. In PAL the
// main loop reads in every vertical blank; in NTSC the interrupt's work
// covers the whole blank and the loop reads only once, in frame 1.
TEST_F(VideoStandardCartridges, BlankWorkReadsTheJoystickEveryFrameOnlyInPal) {
  uint8_t right[ConsoleInput::Count] = {};
  right[ConsoleInput::J1Right] = 1;
  // After frame 30: interrupts 28 and reads 28 (PAL) or 1 (NTSC), in BCD;
  // right held in frames 11 to 28 of those reads: 18.
  const struct {
    bool pal;
    std::vector<uint8_t> rows;
  } cases[] = {
      {true, {0x00, 0x28, 0x00, 0x28, 18}},
      {false, {0x00, 0x28, 0x00, 0x01, 0}},
  };
  for (const auto& c : cases) {
    const char* label = c.pal ? "PAL" : "NTSC";
    Load("blankwork", c.pal);
    CartridgeRun::Run(10);
    CartridgeRun::Run(20, right);
    BitRows::Expect(c.rows, label);
  }

  // A save state holds nothing of the standard: loaded, the game is PAL
  // again and goes on reading every frame.
  Load("blankwork", true);
  CartridgeRun::Run(10, right);
  const std::string state = scratch.File("blankwork.sta");
  ASSERT_TRUE(GameLoader::SaveState(state));
  CartridgeRun::Run(5);
  ASSERT_TRUE(GameLoader::LoadState(state));
  EXPECT_STREQ(Tavoro::Standard().name, "PAL");
  CartridgeRun::Run(10, right);
  // The state was saved after frame 10 (interrupts 9, reads 10, right 10);
  // ten frames on, frame 19's handler shows interrupts, reads and right 18,
  // as if the run had never stopped.
  BitRows::Expect({0x00, 0x18, 0x00, 0x18, 18}, "PAL after a state");
}

}  // namespace
