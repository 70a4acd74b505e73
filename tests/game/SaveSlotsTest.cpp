// SaveSlots: game names, slot files and thumbnails.
#include "SaveSlots.h"

#include <SDL.h>

#include "DrawKit.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "Platform.h"
#include "Tavoro.h"

using namespace HostTest;

namespace {

class SaveSlotsTest : public HostFixture {
 protected:
  // The project's own cartridge, so that states can be saved.
  bool LoadCartridge() { return LoadProjectCartridge("tones"); }
};

TEST_F(SaveSlotsTest, GameNameComesFromTheFileNameOnly) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"./roms/jungle/Jungle", "Jungle"},
      {"sav_Jungle_2", "Jungle"},        // a slot's file gives its game
      {"SAV_Jungle_2", "Jungle"},        // prefix without regard to case
      {"sav_x_9", "sav_x_9"},            // 9 is no slot digit
      {"sav_x_5", "x"},
      {"sav_a_b_3", "a_b"},              // up to the last "_"
      {"sav_", "sav_"},
      {"dir/sav_x", "sav_x"},            // no "_" after the prefix
      {"", "default"},
      {"dir/", "default"},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveSlots::GameNameOf(c.path), c.name) << c.path;
  EXPECT_EQ(SaveSlots::GameNameOf(std::string(300, 'n')).size(), 255u);
}

TEST_F(SaveSlotsTest, SetCurrentGameNamesItsFilesAndReadsTheTable) {
  MakeRunFolders();
  WriteFile("save/sav_Jungle_3.sta", "state");
  ASSERT_TRUE(WriteSolidPng("save/sav_Jungle_3.png", 128, 89, 0x00FF00));
  WriteFile("save/sav_Jungle_1.sta", "state");           // no thumbnail
  ASSERT_TRUE(WriteSolidPng("save/sav_Jungle_4.png", 128, 89, 0xFF0000));  // no state
  WriteFile("txt/Jungle.txt", "notes");
  SaveSlots::SetCurrentSlot(2);
  SaveSlots::SetCurrentGame("./roms/jungle/Jungle");
  const HostSettings::Record& s = HostSettings::Get();
  EXPECT_STREQ(s.gameName, "Jungle");
  EXPECT_EQ(SaveSlots::StatePath(3), "./save/sav_Jungle_3.sta");
  EXPECT_EQ(SaveSlots::ThumbnailPath(3), "./save/sav_Jungle_3.png");
  EXPECT_EQ(SaveSlots::GameFile("set", "set"), "./set/Jungle.set");
  const bool used[5] = {false, true, false, true, false};
  const bool thumb[5] = {false, false, false, true, false};
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(s.slots[n].used, used[n]) << n;
    EXPECT_EQ(s.slots[n].hasThumbnail, thumb[n]) << n;
  }
  EXPECT_EQ(SurfacePixel(s.slots[3].thumbnail, 5, 5), DrawKit::MapColor(0, 255, 0));
  EXPECT_TRUE(s.commentPresent);
  EXPECT_EQ(SaveSlots::CurrentSlot(), 2);  // kept across games
}

TEST_F(SaveSlotsTest, SlotsAboveFourAreErrorsWithoutFileAccess) {
  MakeRunFolders();
  WriteFile("save/sav_default_5.sta", "x");
  for (int n : {5, 6, 100}) {
    EXPECT_FALSE(SaveSlots::Load(n));
    EXPECT_FALSE(SaveSlots::Save(n));
    EXPECT_FALSE(SaveSlots::Delete(n));
  }
  EXPECT_TRUE(FileExists("save/sav_default_5.sta"));
  EXPECT_FALSE(SaveSlots::LoadCurrent());  // slot 0 empty: refused before any file
}

TEST_F(SaveSlotsTest, DeleteRemovesStateAndThumbnail) {
  MakeRunFolders();
  WriteFile("save/sav_default_1.sta", "state");
  ASSERT_TRUE(WriteSolidPng("save/sav_default_1.png", 128, 89, 0));
  SaveSlots::SetCurrentGame("");
  ASSERT_TRUE(HostSettings::Get().slots[1].used);
  EXPECT_TRUE(SaveSlots::Delete(1));
  EXPECT_FALSE(FileExists("save/sav_default_1.sta"));
  EXPECT_FALSE(FileExists("save/sav_default_1.png"));
  EXPECT_FALSE(HostSettings::Get().slots[1].used);
  EXPECT_FALSE(HostSettings::Get().slots[1].hasThumbnail);
  EXPECT_FALSE(SaveSlots::Delete(1));  // nothing left to remove
}

TEST_F(SaveSlotsTest, SaveWritesStateAndThumbnailAndLoadReadsItBack) {
  if (!LoadCartridge()) GTEST_SKIP() << "roms/tones.a78 is not built";
  MakeRunFolders();
  SaveSlots::SetCurrentGame("tones");
  ASSERT_TRUE(SaveSlots::Save(2));
  EXPECT_TRUE(FileExists("save/sav_tones_2.sta"));
  EXPECT_TRUE(FileExists("save/sav_tones_2.png"));
  EXPECT_TRUE(HostSettings::Get().slots[2].used);
  EXPECT_TRUE(HostSettings::Get().slots[2].hasThumbnail);
  EXPECT_TRUE(SaveSlots::Load(2));
  // A save folder the player never made is made by the first save.
  ASSERT_EQ(std::system("rm -rf save"), 0);
  ASSERT_TRUE(SaveSlots::Save(3));
  EXPECT_TRUE(FileExists("save/sav_tones_3.sta"));
  EXPECT_TRUE(FileExists("save/sav_tones_3.png"));
  // A file in its place is no folder to save into.
  ASSERT_EQ(std::system("rm -rf save && echo x > save"), 0);
  EXPECT_FALSE(SaveSlots::Save(4));
  EXPECT_FALSE(HostSettings::Get().slots[4].used);
}

// "File saved !" means the state and its picture: a thumbnail that cannot
// be written fails the save and takes the old state's picture away.
TEST_F(SaveSlotsTest, ASaveWithoutItsThumbnailFailsAndKeepsNoStalePicture) {
  if (!LoadCartridge()) GTEST_SKIP() << "roms/tones.a78 is not built";
  MakeRunFolders();
  SaveSlots::SetCurrentGame("tones");
  ASSERT_TRUE(SaveSlots::Save(1));
  ASSERT_TRUE(FileExists("save/sav_tones_1.png"));
  WriteFile("save/sav_tones_1.sta", "the old state");
  HostSettings::Slot& slot = HostSettings::Get().slots[1];
  SDL_Surface* const surface = slot.thumbnail;
  slot.thumbnail = nullptr;  // the picture cannot be made
  const bool saved = SaveSlots::Save(1);
  slot.thumbnail = surface;
  EXPECT_FALSE(saved);
  EXPECT_NE(ReadFile("save/sav_tones_1.sta"), "the old state");  // the new state is in place
  EXPECT_FALSE(FileExists("save/sav_tones_1.png"));
  EXPECT_TRUE(slot.used);
  EXPECT_FALSE(slot.hasThumbnail);
  EXPECT_TRUE(SaveSlots::Load(1));
}

// Two cartridges of one image name share the slots: a slot is told apart
// by the digest its state was saved from.
TEST_F(SaveSlotsTest, ASlotOfAnotherCartridgeIsToldApart) {
  if (!LoadCartridge() || !LoadProjectCartridge("default")) GTEST_SKIP() << "roms/ are not built";
  MakeRunFolders();
  SaveSlots::SetCurrentGame("X");
  ASSERT_TRUE(SaveSlots::Save(0));  // roms/default.a78 as X
  WriteFile("save/sav_X_2.sta", "no state at all");
  EXPECT_FALSE(SaveSlots::HoldsOtherGame(0));
  ASSERT_TRUE(LoadCartridge());     // roms/tones.a78 as X
  SaveSlots::SetCurrentGame("X");
  EXPECT_TRUE(SaveSlots::HoldsOtherGame(0));
  EXPECT_FALSE(SaveSlots::HoldsOtherGame(1));  // empty
  EXPECT_FALSE(SaveSlots::HoldsOtherGame(2));  // no state: nothing of anyone's to keep
  EXPECT_FALSE(SaveSlots::Load(0));
  ASSERT_TRUE(SaveSlots::Save(0));
  EXPECT_FALSE(SaveSlots::HoldsOtherGame(0));  // now it is this cartridge's
  ASSERT_TRUE(LoadProjectCartridge("default"));
  EXPECT_TRUE(SaveSlots::HoldsOtherGame(0));   // told at once, without a refresh
}

TEST_F(SaveSlotsTest, AStateKeepsTheDifficultySwitchesAsTheConsoleHadThem) {
  if (!LoadCartridge()) GTEST_SKIP() << "roms/tones.a78 is not built";
  MakeRunFolders();
  SaveSlots::SetCurrentGame("tones");
  uint8_t* input = HostSettings::Get().consoleInput;
  input[ConsoleInput::LeftDifficulty] = 1;  // B
  input[ConsoleInput::RightDifficulty] = 0;  // A
  Tavoro::ExecuteFrame(input);              // the console's SWCHB now shows them
  ASSERT_TRUE(SaveSlots::Save(0));
  input[ConsoleInput::LeftDifficulty] = 0;
  input[ConsoleInput::RightDifficulty] = 1;
  Tavoro::ExecuteFrame(input);
  ASSERT_TRUE(SaveSlots::Load(0));
  EXPECT_EQ(input[ConsoleInput::LeftDifficulty], 1);
  EXPECT_EQ(input[ConsoleInput::RightDifficulty], 0);
}

}  // namespace
