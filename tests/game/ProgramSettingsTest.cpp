// ProgramSettings: the volume and the game to resume, kept across starts.
#include "ProgramSettings.h"

#include "HostFixture.h"
#include "HwControl.h"

using namespace HostTest;

namespace {

class ProgramSettingsTest : public HostFixture {};

TEST_F(ProgramSettingsTest, TheVolumeAndTheLastGameComeBackAtTheNextStart) {
  EXPECT_FALSE(ProgramSettings::Load());  // none yet: the defaults
  EXPECT_EQ(HwControl::Volume(), 50);
  EXPECT_TRUE(ProgramSettings::Resume());
  for (int i = 0; i < 5; ++i) HwControl::VolumeUp();
  ProgramSettings::SetLastGame("./roms/mine/Green.a78");
  ASSERT_TRUE(ProgramSettings::Save());
  EXPECT_EQ(ReadFile("tavoro.cfg"), "volume=60\nresume=1\nlast_game=./roms/mine/Green.a78\n");

  // The next start.
  HwControl::Reset();
  HwControl::SetMixerPath(dir_.File("mixer"));
  WriteFile("mixer", "");
  ProgramSettings::Reset();
  ASSERT_TRUE(ProgramSettings::Load());
  EXPECT_EQ(HwControl::Volume(), 60);
  EXPECT_EQ(HwControl::LastMixerValue(), 60 | 60 << 8);  // the mixer follows at once
  EXPECT_EQ(ProgramSettings::LastGame(), "./roms/mine/Green.a78");
}

TEST_F(ProgramSettingsTest, ValuesAreHeldToTheirRangeAndAnUnchangedFileIsNotWritten) {
  WriteFile("tavoro.cfg", "# mine\nVOLUME=207\nresume=0\nlast_game=/a b/c=d.a78\n");
  ASSERT_TRUE(ProgramSettings::Load());
  EXPECT_EQ(HwControl::Volume(), 100);
  EXPECT_FALSE(ProgramSettings::Resume());
  EXPECT_EQ(ProgramSettings::LastGame(), "/a b/c=d.a78");
  WriteFile("tavoro.cfg", "volume=100\nresume=0\nlast_game=/a b/c=d.a78\n");
  ASSERT_TRUE(ProgramSettings::Save());  // the same text: the file is left as it is
  EXPECT_EQ(ReadFile("tavoro.cfg"), "volume=100\nresume=0\nlast_game=/a b/c=d.a78\n");
  WriteFile("tavoro.cfg", "volume=33\n");
  ASSERT_TRUE(ProgramSettings::Load());
  EXPECT_EQ(HwControl::Volume(), 32);  // the volume moves in steps of 2
  // A name that would break the file into two lines is not kept.
  ProgramSettings::SetLastGame("./roms/a\nvolume=0.a78");
  HwControl::VolumeDown();
  ASSERT_TRUE(ProgramSettings::Save());
  EXPECT_EQ(ReadFile("tavoro.cfg"), "volume=30\nresume=0\n");
}

}  // namespace
