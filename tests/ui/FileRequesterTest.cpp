// FileRequester: listings of real folders, the requester driven by scripted
// button words under the virtual clock, the screen by pixels, and what each
// kind of picked file loads.
#include "FileRequester.h"

#include <SDL.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "Archive.h"
#include "ButtonInput.h"
#include "Cartridge.h"
#include "DrawKit.h"
#include "Font.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "KeyMapping.h"
#include "MainMenu.h"
#include "MenuScreen.h"
#include "Platform.h"
#include "SaveSlots.h"
#include "TestCartridge.h"
#include "VirtualKeyboard.h"

using namespace HostTest;
using namespace ButtonInput;
using FileRequester::Kind;

namespace {

constexpr uint32_t kCyan = 0x00FCF8, kPlain = 0x8080F8, kYellow = 0xF8FC00, kMagenta = 0xF800F8;

void Dir(const std::string& path) { mkdir(path.c_str(), 0755); }

std::vector<uint8_t> Cartridge16K(const std::string& title) {
  TestCartridge::Header header;
  header.title = title;
  return TestCartridge::WithHeader(TestCartridge::Pattern(0x4000), header);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

void WriteZip(const std::string& path, const std::string& entry, const std::string& title) {
  const std::vector<uint8_t> cart = Cartridge16K(title);
  ASSERT_TRUE(Archive::WriteEntry(path, entry, cart.data(), uint32_t(cart.size())));
}

std::vector<std::string> Listed() {
  std::vector<std::string> names;
  for (int i = 0; i < FileRequester::EntryCount(); ++i) names.push_back(FileRequester::EntryName(i));
  return names;
}

class FileRequesterTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    FileRequester::Reset();
    MainMenu::Reset();
    MakeRunFolders();
  }
  // Taps each word 200 ms after the last (beyond the key repeat).
  static void Script(const std::vector<uint32_t>& words) { MenuScreen::ScriptWords(words, 0); }
  // The requester of that kind with the words, then cancelled with Y.
  static bool BrowseThenCancel(Kind kind, std::initializer_list<uint32_t> words) {
    Script(words);
    Platform::ScriptTap(Y);
    std::string path;
    return FileRequester::Browse(kind, path);
  }
  static uint32_t GlyphColour(int x, int y, char c) {
    for (int r = 0; r < Font::kHeight; ++r)
      for (int col = 0; col < Font::kWidth; ++col)
        if (Font::Row(uint8_t(c), r) & (0x20 >> col)) return ScreenRgb(x + col, y + r);
    return 0;
  }
};

TEST_F(FileRequesterTest, EachKindListsParentThenFoldersThenItsOwnFilesInFoldedOrder) {
  for (const char* d : {"roms/sub", "roms/Abc", "roms/.git"}) Dir(d);
  for (const char* f : {"zeta.a78", "Alpha.BIN", "beta.rom", "Gamma.zip", "keys.kbd", "pad.JOY",
                        "codes.cht", "mine.set", "notes.txt", "noext", ".hidden.a78",
                        "zeta.a78.tavoro-tmp-a1B2c3"})
    WriteFile(std::string("roms/") + f, "x");
  struct Case {
    Kind kind;
    std::vector<std::string> order;
  } const cases[] = {
      {FileRequester::kGames, {"..", "Abc/", "sub/", "Alpha.BIN", "beta.rom", "Gamma.zip", "zeta.a78"}},
      {FileRequester::kKeyMaps, {"..", "Abc/", "sub/", "keys.kbd"}},  // no archives
      {FileRequester::kJoystick, {"..", "Abc/", "sub/", "pad.JOY"}},
      {FileRequester::kCheats, {"..", "Abc/", "sub/", "codes.cht", "Gamma.zip"}},
      {FileRequester::kSettings, {"..", "Abc/", "sub/", "Gamma.zip", "mine.set"}},
  };
  for (const Case& c : cases) {
    FileRequester::ListDirectory("./roms/", c.kind);
    EXPECT_EQ(Listed(), c.order) << "kind " << c.kind;
  }
  EXPECT_TRUE(FileRequester::EntryIsDirectory(0));
  EXPECT_FALSE(FileRequester::EntryIsDirectory(3));
  // The home directory: no way up.
  FileRequester::ListDirectory("./", FileRequester::kGames);
  ASSERT_GT(FileRequester::EntryCount(), 0);
  EXPECT_NE(FileRequester::EntryName(0), "..");
  // A folder that cannot be opened shows the way back alone.
  EXPECT_EQ(FileRequester::ListDirectory("./roms/missing/", FileRequester::kGames), 1);
}

TEST_F(FileRequesterTest, NamesFoldLettersKeepTwoByteCharactersAndCompareSigned) {
  struct Case {
    const char* a;
    const char* b;
    bool aFirst;
  } const cases[] = {
      {"abc", "ABD", true},
      {"B", "a", false},
      {"aB", "a_", true},          // 'B' 0x42 before '_' 0x5F once folded
      {"ab", "abc", true},         // the end of a name before any character
      {"\x82" "A", "\x82" "a", true},  // a two-byte character is not folded...
      {"\x82" "a", "\x82" "A", false},
      {"\x81" "B", "\x81" "a", true},  // ...so 'a' stays above 'B'
      {"\xEF" "B", "\xEF" "a", true},
      {"\xF0" "a", "\xF0" "B", true},  // 0xF0 leads nothing: 'a' folds to 'A'
      {"\xC3\xA9t\xC3\xA9", "Abc", true},  // bytes from 0x80 up are negative
      {"Zz", "\xC3\xA9", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileRequester::ListsBefore(c.a, false, c.b, false), c.aFirst) << c.a << " / " << c.b;
  EXPECT_TRUE(FileRequester::ListsBefore("zz/", true, "aa", false));
  EXPECT_FALSE(FileRequester::ListsBefore("aa", false, "zz/", true));
}

TEST_F(FileRequesterTest, SubdirectoriesAreTheVisibleFoldersSortedAndCapped) {
  for (const char* d : {"graphics", "graphics/zebra", "graphics/Default", "graphics/apple",
                        "graphics/.cache"})
    Dir(d);
  WriteFile("graphics/readme.txt", "x");
  std::vector<std::string> names = {"stale"};
  EXPECT_EQ(FileRequester::ListSubdirectories("./graphics/", 128, names), 3);
  EXPECT_EQ(names, (std::vector<std::string>{"apple/", "Default/", "zebra/"}));
  EXPECT_EQ(FileRequester::ListSubdirectories("./graphics/", 2, names), 2);
  EXPECT_EQ(FileRequester::ListSubdirectories("./nothing/", 128, names), 0);
  EXPECT_TRUE(names.empty());
}

TEST_F(FileRequesterTest, EnterParentAndThePickedFoldersStartDirectory) {
  // "..", a00/ .. a09/, sub/ (11), z00/ .. z19/: 32 entries.
  char name[32];
  for (int i = 0; i < 10; ++i) std::snprintf(name, sizeof name, "roms/a%02d", i), Dir(name);
  for (int i = 0; i < 20; ++i) std::snprintf(name, sizeof name, "roms/z%02d", i), Dir(name);
  Dir("roms/sub");
  WriteGame("roms/sub/game.a78", "Sub");
  EXPECT_EQ(FileRequester::StartDirectory(FileRequester::kGames), "./roms/");
  EXPECT_EQ(FileRequester::StartDirectory(FileRequester::kSettings), "./set/");

  // Into sub/ and back, with B on ".." and with X: the cursor on sub/, three
  // lines below the top.
  for (uint32_t back : {B, X}) {
    FileRequester::SetCursor(11);
    EXPECT_FALSE(BrowseThenCancel(FileRequester::kGames, {B, back}));
    EXPECT_EQ(FileRequester::Cursor(), 11);
    EXPECT_EQ(FileRequester::Top(), 8);
    EXPECT_EQ(FileRequester::EntryName(11), "sub/");
  }
  // A cancel leaves the start directory; a pick makes it the picked folder's.
  FileRequester::SetCursor(11);
  EXPECT_FALSE(BrowseThenCancel(FileRequester::kGames, {B}));
  EXPECT_EQ(FileRequester::StartDirectory(FileRequester::kGames), "./roms/");
  FileRequester::SetCursor(11);
  Script({B, DOWN, B});
  std::string path;
  ASSERT_TRUE(FileRequester::Browse(FileRequester::kGames, path));
  EXPECT_EQ(path, "./roms/sub/game.a78");
  EXPECT_EQ(FileRequester::StartDirectory(FileRequester::kGames), "./roms/sub/");
  EXPECT_EQ(FileRequester::StartDirectory(FileRequester::kCheats), "./cht/");
  // The next opening is there, and the parent of ./roms/sub/ is ./roms/.
  EXPECT_FALSE(BrowseThenCancel(FileRequester::kGames, {}));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"..", "game.a78"}));
  EXPECT_FALSE(BrowseThenCancel(FileRequester::kGames, {X}));
  EXPECT_EQ(FileRequester::EntryName(FileRequester::Cursor()), "sub/");

  // X in the home directory does nothing.
  ASSERT_TRUE(FileRequester::SetStartDirectory(FileRequester::kGames, "./"));
  FileRequester::SetCursor(0);
  EXPECT_FALSE(BrowseThenCancel(FileRequester::kGames, {X, X}));
  for (const std::string& n : Listed()) EXPECT_NE(n, "..");
}

TEST_F(FileRequesterTest, TheCursorClampsWithoutWrapAndTheListScrollsToKeepIt) {
  char name[32];
  for (int i = 0; i < 30; ++i) std::snprintf(name, sizeof name, "roms/f%02d.a78", i), WriteFile(name, "x");
  // 31 entries: ".." and f00 .. f29.
  struct Step {
    std::vector<uint32_t> words;
    int cursor, top;
  } const steps[] = {
      {{UP}, 0, 0},
      {std::vector<uint32_t>(19, DOWN), 19, 0},
      {{DOWN}, 20, 1},
      {{RIGHT}, 30, 11},  // the last entry, on the last line
      {{RIGHT}, 30, 11},
      {{DOWN}, 30, 11},
      {{LEFT}, 20, 11},
      {{LEFT, LEFT}, 0, 0},
  };
  for (const Step& s : steps) {
    MenuScreen::ScriptWords(s.words, Y);
    std::string path;
    EXPECT_FALSE(FileRequester::Browse(FileRequester::kGames, path));
    EXPECT_EQ(FileRequester::Cursor(), s.cursor);
    EXPECT_EQ(FileRequester::Top(), s.top);
  }
  // A cursor beyond a shorter list starts at the top.
  FileRequester::SetCursor(25);
  ASSERT_TRUE(FileRequester::SetStartDirectory(FileRequester::kGames, "./set/"));
  EXPECT_FALSE(BrowseThenCancel(FileRequester::kGames, {}));
  EXPECT_EQ(FileRequester::Cursor(), 0);
}

TEST_F(FileRequesterTest, HoldingDownRepeatsOncePerMoreThanAHundredFiftyMs) {
  char name[32];
  for (int i = 0; i < 30; ++i) std::snprintf(name, sizeof name, "roms/f%02d.a78", i), WriteFile(name, "x");
  Platform::ScriptHold(10);
  Platform::ScriptWord(DOWN);
  Platform::ScriptHold(1000);
  Platform::ScriptWord(0);
  Platform::ScriptTap(Y);
  std::string path;
  FileRequester::Browse(FileRequester::kGames, path);
  EXPECT_GE(FileRequester::Cursor(), 6);
  EXPECT_LE(FileRequester::Cursor(), 7);
}

TEST_F(FileRequesterTest, TheSameLetterTwiceOnTheKeyboardWalksTheEntriesThatBeginWithIt) {
  MakeSkin("default");
  VirtualKeyboard::LoadSkin();
  for (const char* f : {"apple.a78", "Galaxy.a78", "gold.a78", "hat.a78"})
    WriteFile(std::string("roms/") + f, "x");
  // "..", apple, Galaxy (2), gold (3), hat. Letters map: g is Y with Up and Right held.
  const uint32_t g = UP | RIGHT | Y;
  struct Case {
    int taps;
    int cursor;
  } const cases[] = {{1, 2}, {2, 3}, {3, 2}};
  for (const Case& c : cases) {
    FileRequester::SetCursor(0);
    Platform::ScriptHold(10);
    Platform::ScriptTap(START);
    Platform::ScriptHold(200);
    for (int i = 0; i < c.taps; ++i) {
      Platform::ScriptTap(g);
      Platform::ScriptHold(200);
    }
    Platform::ScriptTap(SELECT);  // hides the keyboard
    Platform::ScriptHold(200);
    Platform::ScriptTap(Y);
    std::string path;
    EXPECT_FALSE(FileRequester::Browse(FileRequester::kGames, path));
    EXPECT_EQ(FileRequester::Cursor(), c.cursor) << c.taps << " taps";
  }
  // A letter no entry begins with changes nothing; a space picks as B does.
  FileRequester::SetCursor(1);
  Platform::ScriptHold(10);
  Platform::ScriptTap(START);
  Platform::ScriptHold(200);
  Platform::ScriptTap(UP | RIGHT | A);  // i
  Platform::ScriptHold(200);
  Platform::ScriptTap(B);  // space: picks apple.a78
  std::string path;
  ASSERT_TRUE(FileRequester::Browse(FileRequester::kGames, path));
  EXPECT_EQ(path, "./roms/apple.a78");
}

TEST_F(FileRequesterTest, DeleteNeedsBAndClosesTheListUp) {
  for (const char* f : {"a.a78", "b.a78"}) WriteFile(std::string("roms/") + f, "x");
  Dir("roms/keep");
  // "..", keep/, a.a78, b.a78.
  FileRequester::SetCursor(2);
  EXPECT_FALSE(BrowseThenCancel(FileRequester::kGames, {RTRIGGER, A}));
  EXPECT_TRUE(FileExists("roms/a.a78"));
  EXPECT_EQ(FileRequester::EntryCount(), 4);
  EXPECT_FALSE(BrowseThenCancel(FileRequester::kGames, {RTRIGGER, B}));
  EXPECT_FALSE(FileExists("roms/a.a78"));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"..", "keep/", "b.a78"}));
  EXPECT_EQ(FileRequester::EntryName(FileRequester::Cursor()), "b.a78");
  // The last entry goes: the cursor follows the shorter list. A folder is never deleted.
  EXPECT_FALSE(BrowseThenCancel(FileRequester::kGames, {RTRIGGER, B, RTRIGGER}));
  EXPECT_FALSE(FileExists("roms/b.a78"));
  EXPECT_TRUE(FileExists("roms/keep"));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"..", "keep/"}));
}

TEST_F(FileRequesterTest, AFileTheCardKeepsSaysSoAndKeepsItsName) {
  WriteFile("roms/a.a78", "x");
  // Once listed, the name becomes a folder that is not empty, which no one
  // can delete as a file (not even root, for whom permissions are no bar).
  bool swapped = false;
  std::vector<std::string> messages;
  Platform::SetDelayHook([&swapped, &messages](uint32_t ms) {
    if (ms == 1000) messages.push_back(MenuScreen::TextAt(170, 80, 19));
    if (swapped) return;
    swapped = true;
    std::remove("roms/a.a78");
    Dir("roms/a.a78");
    WriteFile("roms/a.a78/inside", "x");
  });
  FileRequester::SetCursor(1);
  EXPECT_FALSE(BrowseThenCancel(FileRequester::kGames, {RTRIGGER, B}));
  Platform::SetDelayHook(nullptr);
  ASSERT_TRUE(swapped);
  EXPECT_EQ(messages, std::vector<std::string>{"Can't delete file !"});
  EXPECT_EQ(Listed(), (std::vector<std::string>{"..", "a.a78"}));
}

TEST_F(FileRequesterTest, TheScreenShowsTheCursorLineThumbnailAndComment) {
  WriteGame("roms/Game.a78", "Game");
  WriteGame("roms/other.a78", "Other");
  Dir("roms/dir");
  ASSERT_TRUE(WriteSolidPng("save/sav_game_0.png", 128, 89, 0xFF00FF));  // any case
  WriteFile("txt/GAME.txt", "The first line\r\nthe second\n");
  // "..", dir/, Game.a78 (2), other.a78.
  FileRequester::SetCursor(2);
  EXPECT_FALSE(BrowseThenCancel(FileRequester::kGames, {}));
  EXPECT_EQ(GlyphColour(0, 15 + 20, 'G'), kCyan);
  EXPECT_EQ(GlyphColour(0, 15 + 10, 'd'), kPlain);
  EXPECT_EQ(GlyphColour(0, 15 + 30, 'o'), kPlain);
  EXPECT_EQ(ScreenRgb(170, 125), kMagenta);
  EXPECT_EQ(ScreenRgb(297, 213), kMagenta);
  EXPECT_NE(ScreenRgb(298, 214), kMagenta);
  EXPECT_EQ(GlyphColour(10 + 6, 230, 'T'), kYellow);  // " The first line "
  EXPECT_EQ(GlyphColour(10 + 6 * 14, 230, 'e'), kYellow);
  // Neither preview for another game or a folder.
  for (int cursor : {1, 3}) {
    FileRequester::SetCursor(cursor);
    EXPECT_FALSE(BrowseThenCancel(FileRequester::kGames, {}));
    EXPECT_NE(ScreenRgb(170, 125), kMagenta) << cursor;
    EXPECT_EQ(GlyphColour(10 + 6, 230, 'T'), 0u) << cursor;
  }
  // Twenty lines at most, each cut to 28 characters, the last one the mark
  // that says the name goes on.
  char name[64];
  for (int i = 0; i < 25; ++i)
    std::snprintf(name, sizeof name, "roms/x%02d_a_name_longer_than_the_line.a78", i), WriteFile(name, "x");
  FileRequester::SetCursor(0);
  EXPECT_FALSE(BrowseThenCancel(FileRequester::kGames, {}));
  EXPECT_EQ(GlyphColour(0, 15 + 190, 'x'), kPlain);   // line 19
  EXPECT_EQ(GlyphColour(0, 15 + 200, 'x'), 0u);       // no line 20
  EXPECT_EQ(MenuScreen::TextAt(6 * 3, 15 + 50, 24), "_a_name_longer_than_the_");
  EXPECT_EQ(GlyphColour(6 * 27, 15 + 50, '\xBB'), kPlain);
  EXPECT_EQ(GlyphColour(6 * 28, 15 + 50, 'i'), 0u);
  // The folder shown is named above the list.
  EXPECT_EQ(MenuScreen::TextAt(0, 4, 8), "./roms/ ");
}

TEST_F(FileRequesterTest, AFolderOfMoreNamesThanShownSaysSoAndShowsTheFirstOnes) {
  Dir("roms/big");
  const int names = FileRequester::kMaxEntries + 52;  // 2100, with ".." 2101
  char name[32];
  for (int i = 0; i < names; ++i) {
    std::snprintf(name, sizeof name, "roms/big/g%04d.a78", (i * 7919) % names);  // any order
    WriteFile(name, "");
  }
  ASSERT_TRUE(FileRequester::SetStartDirectory(FileRequester::kGames, "./roms/big/"));
  FileRequester::SetCursor(0);
  EXPECT_FALSE(BrowseThenCancel(FileRequester::kGames, {}));
  ASSERT_EQ(FileRequester::EntryCount(), FileRequester::kMaxEntries);
  EXPECT_EQ(FileRequester::EntryName(0), "..");
  for (int i = 1; i < FileRequester::kMaxEntries; ++i) {
    std::snprintf(name, sizeof name, "g%04d.a78", i - 1);
    ASSERT_EQ(FileRequester::EntryName(i), name) << i;
  }
  EXPECT_EQ(MenuScreen::TextAt(0, 4, 32), "./roms/big/  first 2048 of 2101 ");
}

TEST_F(FileRequesterTest, AFolderThatCannotBeEnteredSaysWhy) {
  // 238 characters, and a folder in it that would make 261.
  const std::string deep = "./roms/" + std::string(230, 'd') + "/";
  Dir(deep);
  Dir(deep + "subdirectory_long_name");
  ASSERT_TRUE(FileRequester::SetStartDirectory(FileRequester::kGames, deep));
  std::vector<std::string> messages;
  Platform::SetDelayHook([&messages](uint32_t ms) {
    if (ms == 1000) messages.push_back(MenuScreen::TextAt(190, 70, 15));
  });
  FileRequester::SetCursor(1);
  EXPECT_FALSE(BrowseThenCancel(FileRequester::kGames, {B}));
  Platform::SetDelayHook(nullptr);
  EXPECT_EQ(messages, std::vector<std::string>{"Path too long !"});
  EXPECT_EQ(FileRequester::EntryName(FileRequester::Cursor()), "subdirectory_long_name/");
  // The long folder is shown by its end, the cut mark first.
  EXPECT_EQ(GlyphColour(0, 4, '\xBB'), 0xF8FCF8u);
  EXPECT_EQ(MenuScreen::TextAt(6 * 62, 4, 4), "ddd/");
}

TEST_F(FileRequesterTest, EachFileKindLoadsWhatItIs) {
  WriteGame("roms/plain.a78", "Plain");
  WriteZip("roms/zipped.zip", "inside.a78", "Zipped");
  WriteZip("roms/upper.zip", "game.A78", "Upper");  // neither "a78" nor "bin" with their case
  WriteGame("roms/sav_Name_3.a78", "Slot");
  WriteBytes("roms/broken.a78", TestCartridge::WithHeader({}));
  WriteZip("cht/pack.zip", "pack.a78", "Pack");
  WriteFile("roms/readme.txt", "x");
  WriteFile("kbd/x.kbd", "UP=5\n");
  WriteFile("joy/x.joy", "atari_auto_fire_period=7\n");
  WriteFile("cht/x.cht", "1,1234,56,Life\n");
  WriteFile("set/x.set", "atari_speed_limiter=50\n");
  const HostSettings::Record& s = HostSettings::Get();
  struct Case {
    Kind kind;
    const char* path;
    int result;
    const char* game;   // the current game after it
    const char* title;  // the cartridge then loaded
  } const cases[] = {
      {FileRequester::kGames, "./roms/plain.a78", 1, "plain", "Plain"},
      {FileRequester::kGames, "./roms/zipped.zip", 1, "zipped", "Zipped"},
      {FileRequester::kGames, "./roms/upper.zip", -1, "zipped", "Zipped"},
      {FileRequester::kGames, "./roms/sav_Name_3.a78", 1, "Name", "Slot"},
      {FileRequester::kGames, "./roms/broken.a78", -1, "Name", nullptr},
      {FileRequester::kGames, "./roms/missing.a78", -1, "Name", nullptr},
      {FileRequester::kCheats, "./cht/pack.zip", 1, "Name", nullptr},  // loads nothing
      {FileRequester::kGames, "./roms/readme.txt", 1, "Name", nullptr},
      {FileRequester::kKeyMaps, "./kbd/x.kbd", 1, "Name", nullptr},
      {FileRequester::kJoystick, "./joy/x.joy", 1, "Name", nullptr},
      {FileRequester::kCheats, "./cht/x.cht", 1, "Name", nullptr},
      {FileRequester::kSettings, "./set/x.set", 1, "Name", nullptr},
      {FileRequester::kKeyMaps, "./kbd/missing.kbd", -1, "Name", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileRequester::Dispatch(c.kind, c.path), c.result) << c.path;
    EXPECT_STREQ(s.gameName, c.game) << c.path;
    if (c.title) {
      EXPECT_EQ(Cartridge::Info().title, c.title) << c.path;
    }
  }
  EXPECT_EQ(KeyMapping::Table(0)[0], 5);
  EXPECT_EQ(s.autoFirePeriod, 7);
  EXPECT_EQ(s.cheats[0].address, 0x1234);
  EXPECT_EQ(s.speedLimiter, 50);
  EXPECT_EQ(FileRequester::Classify("a.ROM"), FileRequester::kGameImage);
  EXPECT_EQ(FileRequester::Classify("dir.zip/name"), FileRequester::kNoKind);
  EXPECT_EQ(FileRequester::Classify("noext"), FileRequester::kNoKind);
}

TEST_F(FileRequesterTest, AGameBringsItsOwnFilesAndKeepsTheKeyMapOfTheOneBefore) {
  WriteGame("roms/first.a78", "First");
  WriteGame("roms/second.a78", "Second");
  WriteFile("kbd/first.kbd", "UP=7\n");
  WriteFile("joy/first.joy", "atari_auto_fire_period=3\n");
  WriteFile("set/first.set", "atari_speed_limiter=40\n");
  WriteFile("cht/first.cht", "1,2000,1,One\n");
  HostSettings::Record& s = HostSettings::Get();
  ASSERT_EQ(FileRequester::Dispatch(FileRequester::kGames, "./roms/first.a78"), 1);
  EXPECT_EQ(KeyMapping::Table(0)[0], 7);
  EXPECT_EQ(s.autoFirePeriod, 3);
  EXPECT_EQ(s.speedLimiter, 40);
  EXPECT_EQ(s.cheats[0].address, 0x2000);
  s.speedLimiter = 55;
  ASSERT_EQ(FileRequester::Dispatch(FileRequester::kGames, "./roms/second.a78"), 1);
  EXPECT_EQ(KeyMapping::Table(0)[0], 7);  // no second.kbd: kept
  EXPECT_EQ(s.autoFirePeriod, 3);
  EXPECT_EQ(s.speedLimiter, 55);          // no second.set: kept
  EXPECT_EQ(s.cheats[0].status, 0);       // no second.cht: emptied
}

TEST_F(FileRequesterTest, AFailedLoadKeepsTheRunningGamesNameAndSlots) {
  WriteGame("roms/keep.a78", "Keep");
  WriteBytes("roms/new.a78", TestCartridge::WithHeader({}));
  WriteZip("roms/empty.zip", "readme.txt", "None");
  ASSERT_EQ(FileRequester::Dispatch(FileRequester::kGames, "./roms/keep.a78"), 1);
  WriteFile("save/sav_keep_0.sta", "x");
  SaveSlots::Refresh();
  for (const char* bad : {"./roms/new.a78", "./roms/empty.zip"}) {
    EXPECT_EQ(FileRequester::Dispatch(FileRequester::kGames, bad), -1) << bad;
    EXPECT_STREQ(HostSettings::Get().gameName, "keep") << bad;
    EXPECT_TRUE(HostSettings::Get().slots[0].used) << bad;
    EXPECT_EQ(SaveSlots::StatePath(0), "./save/sav_keep_0.sta");
  }
}

TEST_F(FileRequesterTest, PathsLongerThanTheirRoomAreRefusedNotCut) {
  const std::string deep = "./roms/" + std::string(230, 'd') + "/";  // 238 characters
  Dir(deep);
  const std::string sub = "subdirectory_long_name";
  Dir(deep + sub);
  WriteGame(deep + "a_game_with_a_long_name.a78", "Deep");  // 265 with the folder
  ASSERT_TRUE(FileRequester::SetStartDirectory(FileRequester::kGames, deep));
  EXPECT_FALSE(FileRequester::SetStartDirectory(FileRequester::kGames, std::string(256, 'x')));
  // "..", the folder (not entered: 261 characters), the game.
  FileRequester::SetCursor(1);
  EXPECT_FALSE(BrowseThenCancel(FileRequester::kGames, {B}));
  EXPECT_EQ(Listed(), (std::vector<std::string>{"..", sub + "/", "a_game_with_a_long_name.a78"}));
  // Picked, it does not load, and the game keeps its name.
  Script({DOWN, B});
  EXPECT_EQ(FileRequester::Open(FileRequester::kGames), -1);
  EXPECT_STREQ(HostSettings::Get().gameName, "default");
}

TEST_F(FileRequesterTest, APathFromOutsideLoadsAsAPickAndMovesTheStartDirectoryOnlyWhenLoaded) {
  Dir("roms/x");
  WriteGame("roms/x/Given.a78", "Given");
  WriteGame(dir_.File("Absolute.bin"), "Absolute");
  EXPECT_EQ(FileRequester::LoadPath(FileRequester::kGames, "roms/x/missing.a78"), -1);
  EXPECT_EQ(FileRequester::StartDirectory(FileRequester::kGames), "./roms/");
  EXPECT_STREQ(HostSettings::Get().gameName, "default");
  EXPECT_EQ(FileRequester::LoadPath(FileRequester::kGames, "roms/x/Given.a78"), 1);
  EXPECT_EQ(FileRequester::StartDirectory(FileRequester::kGames), "./roms/x/");
  EXPECT_STREQ(HostSettings::Get().gameName, "Given");
  EXPECT_EQ(FileRequester::LoadPath(FileRequester::kGames, dir_.File("Absolute.bin")), 1);
  EXPECT_EQ(FileRequester::StartDirectory(FileRequester::kGames), dir_.Path() + "/");
  EXPECT_EQ(Cartridge::Info().title, "Absolute");
  // The requester opens there.
  EXPECT_FALSE(BrowseThenCancel(FileRequester::kGames, {}));
  EXPECT_EQ(FileRequester::EntryName(0), "..");
}

TEST_F(FileRequesterTest, LoadRomInTheMainMenuLoadsAndLeavesOrSaysItFailed) {
  WriteGame("roms/good.a78", "Good");
  WriteBytes("roms/bad.a78", TestCartridge::WithHeader({}));
  // "..", bad.a78, good.a78; the menu's cursor starts on "Load Rom".
  FileRequester::SetCursor(1);
  Script({B, B});  // open, pick bad.a78: the message, and the menu stays
  Platform::ScriptHold(1200);
  Platform::ScriptTap(Y);
  MainMenu::Run();
  EXPECT_STREQ(HostSettings::Get().gameName, "default");
  EXPECT_TRUE(Platform::ScriptDone());

  Script({B, DOWN, B});  // open, pick good.a78: the menu closes
  MainMenu::Run();
  EXPECT_STREQ(HostSettings::Get().gameName, "good");
  EXPECT_EQ(Cartridge::Info().title, "Good");
  EXPECT_EQ(ScreenPixel(200, 120), 0);  // the menu left the screen black

  Script({B, Y});  // cancelled: back in the menu, which Y leaves
  Platform::ScriptTap(Y);
  MainMenu::Run();
  EXPECT_TRUE(Platform::ScriptDone());
  EXPECT_STREQ(HostSettings::Get().gameName, "good");
}

TEST_F(FileRequesterTest, AGameWithAChipThatIsNotEmulatedSaysSoOnceAsItLoads) {
  TestCartridge::Header ym;
  ym.title = "Ym";
  ym.typeHigh = 0x08;  // a YM2151 at 0x0460
  WriteBytes("roms/ym.a78", TestCartridge::WithHeader(TestCartridge::Pattern(0x4000), ym));
  WriteGame("roms/plain.a78", "Plain");
  MenuScreen::Messages messages(MainMenu::kMessageX, MainMenu::kMessageY, 34);
  // The menu's first run, as at start-up, with the plain default game; then
  // load ym.a78 ("..", plain.a78, ym.a78), open the menu again and leave it,
  // load plain.a78 and ym.a78 once more.
  Script({});
  Platform::ScriptTap(Y);
  MainMenu::Run();
  FileRequester::SetCursor(2);
  Script({B, B});
  MainMenu::Run();
  ASSERT_EQ(Cartridge::Info().title, "Ym");
  Script({});
  Platform::ScriptTap(Y);
  MainMenu::Run();
  FileRequester::SetCursor(1);
  Script({B, B});
  MainMenu::Run();
  FileRequester::SetCursor(2);
  Script({B, B});
  MainMenu::Run();
  const std::string notice = "No YM2151 sound (not emulated) !";
  EXPECT_EQ(messages.Texts(),
            (std::vector<std::string>{"File loaded !", notice, "File loaded !", "File loaded !", notice}));
  EXPECT_EQ(messages.Seen()[1].colour, MenuScreen::kYellow);

  // A game that has the chip from the start says so as the menu first opens.
  MainMenu::Reset();
  Script({});
  Platform::ScriptTap(Y);
  MainMenu::Run();
  EXPECT_EQ(messages.Texts().back(), notice);
  EXPECT_EQ(messages.Texts().size(), 6u);
}

}  // namespace
