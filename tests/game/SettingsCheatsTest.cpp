// The settings file and the cheat table: reading, writing, defaults, and the
// per-pass poke into console memory.
#include <cstring>

#include "CheatTable.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "HwControl.h"
#include "MemoryMap.h"
#include "SettingsFile.h"

using namespace HostTest;

namespace {

// These tests write small settings and cheat files into the run folder, load them through
// SettingsFile and CheatTable, and check what reaches the shared HostSettings record. Settings go
// one step further, as the CPU clock must also arrive in HwControl, while cheats reach console
// memory only when Apply is called. Saving is checked the other way round, by comparing the exact
// text written from the record. The ForGame calls need the folders that MakeRunFolders creates;
// the LoadFile tests name their files directly.
class SettingsCheatsTest : public HostFixture {};

TEST_F(SettingsCheatsTest, SettingsFileKeysIgnoreCaseButNotSpaces) {
  HostSettings::Record& s = HostSettings::Get();
  // Not zero beforehand, so the zero expected below can only come from the load.
  s.skipCountdown = 3;
  WriteFile("a.set",
            "PSP_CPU_CLOCK=300\r\n"
            "# atari_view_fps=1\n"
            "atari_snd_enable = 0\n"   // spaces around "=": another key
            "atari_speed_limiter=abc\n"
            "psp_skip_max_frame=2\n"
            "unknown=5\n"
            "tapboard_trans=0\n"
            "tapboard_trans=7\n");     // the later line wins, held to 0..1
  EXPECT_TRUE(SettingsFile::LoadFile("a.set"));
  EXPECT_EQ(s.cpuClock, 300);
  EXPECT_EQ(s.appliedClock, 300);
  EXPECT_EQ(HwControl::Clock(), 300);
  EXPECT_EQ(s.viewFps, 0);
  EXPECT_EQ(s.sndEnable, 1);
  // "abc" has no digits and reads as 0; it does not leave the earlier limit in place.
  EXPECT_EQ(s.speedLimiter, 0);
  EXPECT_EQ(s.skipMaxFrame, 2);
  EXPECT_EQ(s.tapboardTrans, 1);
  EXPECT_EQ(s.skipCountdown, 0);
  // A missing file fails without touching the record, unlike a missing cheat file, which still
  // empties its table.
  EXPECT_FALSE(SettingsFile::LoadFile("missing.set"));
  EXPECT_EQ(s.cpuClock, 300);

  // A clock out of range stays in the record but is not applied.
  WriteFile("b.set", "psp_cpu_clock=500\n");
  SettingsFile::LoadFile("b.set");
  EXPECT_EQ(s.cpuClock, 500);
  EXPECT_EQ(HwControl::Clock(), 300);
}

TEST_F(SettingsCheatsTest, SavingWritesTheEightLinesInTheirOrder) {
  MakeRunFolders();
  WriteFile("set/default.set", "# old comment\natari_vsync=1\n");
  SettingsFile::LoadForGame();
  ASSERT_TRUE(SettingsFile::SaveForGame());
  // The file is rebuilt from the record, so the old comment line is gone and keys the old file
  // lacked are written with their current values.
  EXPECT_EQ(ReadFile("set/default.set"),
            "psp_cpu_clock=336\ntapboard_trans=1\npsp_skip_max_frame=0\natari_view_fps=0\n"
            "atari_snd_enable=1\natari_render_mode=0\natari_vsync=1\natari_speed_limiter=60\n");
  // A file where the folder belongs: nothing to save into.
  ASSERT_EQ(std::system("rm -rf set && echo x > set"), 0);
  EXPECT_FALSE(SettingsFile::SaveForGame());
}

TEST_F(SettingsCheatsTest, ResetDefaultsKeepsSkipFramesAndRestoresTheClock) {
  HostSettings::Record& s = HostSettings::Get();
  WriteFile("a.set", "psp_cpu_clock=400\npsp_skip_max_frame=4\natari_view_fps=1\n");
  SettingsFile::LoadFile("a.set");
  s.screenshotNumber = 6;
  SettingsFile::ResetDefaults();
  EXPECT_EQ(s.skipMaxFrame, 4);
  EXPECT_EQ(s.viewFps, 0);
  EXPECT_EQ(s.screenshotNumber, 0);
  EXPECT_EQ(s.cpuClock, 336);
  EXPECT_EQ(HwControl::Clock(), 336);
  EXPECT_EQ(s.speedLimiter, 60);
}

TEST_F(SettingsCheatsTest, CheatFileLinesAndTheirLimits) {
  WriteFile("a.cht",
            "1,1f00,ff,Lives\n"
            "0,1f01,01,status zero is skipped\n"
            "2,0x2000,7,disabled\r\n"
            "# 1,3000,1,comment line\n"
            "1,zz,1,address does not read\n"
            "1,3000,1\n"                                   // two commas only
            "1,12345,1ff,wide values keep their low bits\n"
            "1,a5,1,a comment that is longer than twenty-four characters\n"
            "1,1,1,\n1,2,2,\n1,3,3,\n1,4,4,\n1,5,5,\n1,6,6,\n1,7,7,\n");  // 7 is the eleventh
  // Lines that are skipped take no entry: four of the first eight are kept, so the short ones
  // start at c[4] and address 6 lands in c[9], the last. The line left over does not make the load
  // fail.
  EXPECT_TRUE(CheatTable::LoadFile("a.cht"));
  const HostSettings::Cheat* c = HostSettings::Get().cheats;
  EXPECT_EQ(c[0].status, 1);
  EXPECT_EQ(c[0].address, 0x1F00);
  EXPECT_EQ(c[0].value, 0xFF);
  EXPECT_STREQ(c[0].comment, "Lives");
  EXPECT_EQ(c[1].status, 2);
  EXPECT_EQ(c[1].address, 0x2000);
  // 0x12345 cut to 16 bits is 0x2345, and 0x1ff cut to 8 bits is 0xFF.
  EXPECT_EQ(c[2].address, 0x2345);
  EXPECT_EQ(c[2].value, 0xFF);
  EXPECT_STREQ(c[3].comment, "a comment that is longer");
  EXPECT_EQ(std::strlen(c[3].comment), 24u);
  EXPECT_EQ(c[9].address, 6);

  // Loading another file empties the table first.
  EXPECT_FALSE(CheatTable::LoadFile("missing.cht"));
  for (int i = 0; i < HostSettings::kCheats; ++i) EXPECT_EQ(c[i].status, 0);
}

// Every status but 0 and 1 is a disabled cheat, whatever its width.
TEST_F(SettingsCheatsTest, CheatStatusesOtherThan1AreDisabledCheats) {
  WriteFile("a.cht", "256,10,1,a\n3,11,2,b\n-1,12,3,c\n512,13,4,d\n1,14,5,e\n");
  EXPECT_TRUE(CheatTable::LoadFile("a.cht"));
  const HostSettings::Cheat* c = HostSettings::Get().cheats;
  // 256 and 512 have a zero low byte, so narrowing before the test would skip them as status 0.
  // The sixth entry is one that no line filled.
  const uint8_t statuses[] = {2, 2, 2, 2, 1, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c[i].status, statuses[i]) << i;
  EXPECT_EQ(c[3].address, 0x13);
  MemoryMap::Reset();
  CheatTable::Apply();
  for (uint16_t a = 0x10; a <= 0x13; ++a) EXPECT_EQ(MemoryMap::Ram()[a], 0) << a;
  EXPECT_EQ(MemoryMap::Ram()[0x14], 5);
}

TEST_F(SettingsCheatsTest, CheatsAreSavedInHexWithoutLeadingZerosAndAppliedWhenEnabled) {
  MakeRunFolders();
  HostSettings::Cheat* c = HostSettings::Get().cheats;
  // c[1] stays empty on purpose: the save leaves no line for it, so this cheat comes back one
  // entry lower.
  c[0] = {1, 0x00A5, 0x07, "Lives"};
  c[2] = {2, 0x1234, 0xFF, "off"};
  ASSERT_TRUE(CheatTable::SaveForGame());
  EXPECT_EQ(ReadFile("cht/default.cht"), "1,a5,7,Lives\n2,1234,ff,off\n");
  uint8_t* memory = MemoryMap::Ram();
  memory[0xA5] = 0;
  memory[0x1234] = 0;
  CheatTable::Apply();
  EXPECT_EQ(memory[0xA5], 7);
  EXPECT_EQ(memory[0x1234], 0);
  CheatTable::LoadForGame();
  EXPECT_EQ(c[0].address, 0xA5);
  // The disabled cheat from c[2] is now here, since loading fills the table from the front.
  EXPECT_EQ(c[1].status, 2);
}

}  // namespace
