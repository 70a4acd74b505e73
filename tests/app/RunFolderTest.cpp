// The staged run folder: every file the program needs beside it, at the
// sizes the front end lays out (the images are drawn by tools/assetgen).
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "FileRequester.h"
#include "PngFile.h"
#include "VirtualKeyboard.h"

using namespace HostTest;

namespace {

// Checks a run folder staged at TAVORO_RUN_DIR, a path fixed at compile time, instead of files the
// tests write themselves. It looks at what the folder holds, at the pixel sizes of its images, and
// at whether the file requester and the virtual keyboard find their files there. Each test skips
// itself when the path it looks at first is absent. The last two link roms or graphics into the
// current directory, so that relative paths lead to the staged files.
class RunFolderTest : public HostFixture {
 protected:
  const std::string run_ = TAVORO_RUN_DIR;
};

TEST_F(RunFolderTest, HoldsEveryFileAndFolderTheProgramOpens) {
  if (!FileExists(run_ + "/tavoro")) GTEST_SKIP() << "the run folder is not staged";
  for (const char* f : {"default.a78", "tavoro.dat", "help.txt", "menu.png", "help.png",
                        "thumb.png", "splash.png", "set", "kbd", "joy", "cht", "txt", "save",
                        "scr", "rec", "roms", "roms/default.a78", "graphics/default"})
    EXPECT_TRUE(FileExists(run_ + "/" + f)) << f;
}

TEST_F(RunFolderTest, ImagesHaveTheSizesTheLayoutExpects) {
  if (!FileExists(run_ + "/tavoro")) GTEST_SKIP() << "the run folder is not staged";
  const struct {
    std::string file;
    uint32_t w, h;
  } images[] = {{"menu.png", 400, 240}, {"help.png", 400, 240}, {"splash.png", 400, 240},
                {"thumb.png", 128, 89}};
  for (const auto& i : images) {
    PngFile::Image image;
    ASSERT_TRUE(PngFile::Read(run_ + "/" + i.file, 1024, 1024, image)) << i.file;
    EXPECT_EQ(image.width, i.w) << i.file;
    EXPECT_EQ(image.height, i.h) << i.file;
  }
  // In each group the images at k 0 and 1 are skins and the one at k 2 is the selection image,
  // where 3 cells of 64 pixels give 192 each way.
  for (const auto& group : VirtualKeyboard::kImageFiles)
    for (int k = 0; k < 3; ++k) {
      PngFile::Image image;
      const std::string path = run_ + "/graphics/default" + group[k];
      ASSERT_TRUE(PngFile::Read(path, 1024, 1024, image)) << path;
      // Skins are 150 by 150; a selection image holds 3 by 3 cells of 64.
      EXPECT_EQ(image.width, k == 2 ? 192u : 150u) << path;
      EXPECT_EQ(image.height, k == 2 ? 192u : 150u) << path;
    }
}

TEST_F(RunFolderTest, TheGamesRequesterOpensOnTheProjectsCartridges) {
  if (!FileExists(run_ + "/roms")) GTEST_SKIP() << "the run folder is not staged";
  // symlink fails when the name already exists, so the current directory must not hold a roms of
  // its own here.
  ASSERT_EQ(symlink((run_ + "/roms").c_str(), "roms"), 0);
  FileRequester::ListDirectory(FileRequester::StartDirectory(FileRequester::kGames),
                               FileRequester::kGames);
  std::vector<std::string> names;
  for (int i = 0; i < FileRequester::EntryCount(); ++i) names.push_back(FileRequester::EntryName(i));
  // Each name is searched for in the listing, so the order of entries and any further cartridges
  // do not matter.
  for (const char* cartridge : {"default.a78", "maria160.a78", "ports.a78", "tones.a78"})
    EXPECT_NE(std::find(names.begin(), names.end(), cartridge), names.end()) << cartridge;
}

TEST_F(RunFolderTest, TheKeyboardLoadsItsDefaultSkin) {
  if (!FileExists(run_ + "/graphics/default")) GTEST_SKIP() << "the run folder is not staged";
  ASSERT_EQ(symlink((run_ + "/graphics").c_str(), "graphics"), 0);
  VirtualKeyboard::LoadSkin();  // ends the program when a file is missing
  ASSERT_FALSE(VirtualKeyboard::Skins().empty());
  EXPECT_EQ(VirtualKeyboard::Skins()[VirtualKeyboard::CurrentSkin()], "default/");
}

}  // namespace
