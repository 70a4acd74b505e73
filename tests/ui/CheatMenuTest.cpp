// The cheat menu: the memory search, its items and the import list, driven by
// scripted button words under the virtual clock, with the screen read back
// glyph by glyph.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "ButtonInput.h"
#include "CheatEngine.h"
#include "CheatTable.h"
#include "DrawKit.h"
#include "FileRequester.h"
#include "Font.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "KeyboardMenu.h"
#include "MainMenu.h"
#include "MemoryMap.h"
#include "MenuScreen.h"
#include "Platform.h"
#include "TextEditor.h"

using namespace HostTest;
using namespace ButtonInput;
using HostSettings::Cheat;

namespace {

constexpr uint32_t kCyan = 0x00FCF8, kPlain = 0x8080F8, kPink = 0xF80080, kYellow = 0xF8FC00;

// The character drawn in the 6 by 10 cell at (x, y) over a black background:
// the first glyph whose set pixels are exactly the lit ones ('?' for none).
char CharAt(int x, int y) {
  for (int c = 32; c < 256; ++c) {
    bool same = true;
    for (int r = 0; r < Font::kHeight && same; ++r)
      for (int col = 0; col < Font::kWidth && same; ++col) {
        const bool set = Font::Row(uint8_t(c), r) & (0x20 >> col);
        same = set == (ScreenPixel(x + col, y + r) != 0);
      }
    if (same) return char(c);
  }
  return '?';
}

// n characters from (x, y), trailing spaces removed.
std::string TextAt(int x, int y, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += CharAt(x + Font::kWidth * i, y);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// The colour of the first lit pixel of the cell at (x, y).
uint32_t ColourAt(int x, int y) {
  for (int r = 0; r < Font::kHeight; ++r)
    for (int col = 0; col < Font::kWidth; ++col)
      if (ScreenPixel(x + col, y + r)) return ScreenRgb(x + col, y + r);
  return 0;
}

class CheatMenuTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    CheatEngine::Reset();
    MainMenu::Reset();
    FileRequester::Reset();
    TextEditor::Reset();
    std::memset(MemoryMap::Ram(), 0, MemoryMap::kSize);
    table = HostSettings::Get().cheats;
  }
  // Taps each word in turn, 200 ms apart (beyond the key repeat), and leaves
  // with Y unless told otherwise. The menu first waits for all buttons up.
  void Run(std::initializer_list<uint32_t> words, bool leave = true) {
    MenuScreen::ScriptWords(words, leave ? uint32_t(Y) : 0);
    CheatEngine::Run();
  }
  // Opens the import list from the "Import" item, plays the words in it,
  // cancels it with Select unless a word imported a line (which closes it),
  // and leaves the menu.
  void RunList(std::initializer_list<uint32_t> words, bool cancel = true) {
    CheatEngine::SetCursor(CheatEngine::kImport);
    std::vector<uint32_t> script = {B};
    script.insert(script.end(), words);
    if (cancel) script.push_back(SELECT);
    MenuScreen::ScriptWords(script, Y);
    CheatEngine::Run();
  }
  void ExpectCheat(int i, uint8_t status, uint16_t address, uint8_t value, const char* comment) {
    EXPECT_EQ(table[i].status, status) << "entry " << i;
    EXPECT_EQ(table[i].address, address) << "entry " << i;
    EXPECT_EQ(table[i].value, value) << "entry " << i;
    EXPECT_STREQ(table[i].comment, comment) << "entry " << i;
  }
  Cheat* table = nullptr;
};

TEST(CheatScan, CountsEveryMatchAndKeepsTheFirstTenInOrder) {
  static uint8_t snap[MemoryMap::kSize], memory[MemoryMap::kSize];
  struct Case {
    const char* what;
    std::vector<uint32_t> both;  // addresses set to old in snap, new in memory
    std::vector<uint32_t> onlyOld, onlyNew;
    uint8_t oldValue, newValue;
    uint32_t count;
    std::vector<uint16_t> first;
  };
  const std::vector<Case> cases = {
      {"none", {}, {0x10}, {0x20}, 1, 2, 0, {}},
      {"the ends of memory", {0xFFFF, 0}, {}, {}, 5, 6, 2, {0x0000, 0xFFFF}},
      {"old equals new", {0x1F00}, {}, {}, 9, 9, 1, {0x1F00}},
      {"twelve", {0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x2000}, {0x30},
       {0x31}, 0, 1, 12, {0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49}},
  };
  for (const Case& c : cases) {
    // Background values that never match either side.
    std::memset(snap, 0xEE, sizeof snap);
    std::memset(memory, 0xDD, sizeof memory);
    for (uint32_t a : c.both) snap[a] = c.oldValue, memory[a] = c.newValue;
    for (uint32_t a : c.onlyOld) snap[a] = c.oldValue;
    for (uint32_t a : c.onlyNew) memory[a] = c.newValue;
    CheatEngine::Matches m;
    std::memset(&m, 0xAB, sizeof m);
    CheatEngine::Scan(snap, memory, c.oldValue, c.newValue, m);
    EXPECT_EQ(m.count, c.count) << c.what;
    for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(m.first[i], c.first[i]) << c.what << i;
  }
}

TEST_F(CheatMenuTest, TheScreen) {
  table[0] = {1, 0x1F00, 0xFF, "Lives"};
  table[1] = {2, 0x00A5, 0x07, "a comment of 24 letters."};
  table[9] = {7, 0x0001, 0x00, ""};  // any status but 1 shows unticked
  CheatEngine::SetSelected(1);
  CheatEngine::Draw();
  // At start: cursor on "Load cheat", scan values 3, no scan yet.
  const char* values[][2] = {{"Scan Old   :", "03"}, {"Scan New   :", "03"},
                             {"Poke Value :", "03"}, {"Add Cheat  :", "No match"}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(TextAt(50, CheatEngine::kItemY[i], 12), values[i][0]);
    EXPECT_EQ(TextAt(130, CheatEngine::kItemY[i], 38), values[i][1]);
  }
  const char* labels[] = {"Save RAM", "Enable :", "All    :", "Value  :", "Import :", "Edit   :",
                          "Delete :", "Load cheat", "Save cheat", "Reset cheat", "Back to Menu"};
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(TextAt(50, CheatEngine::kItemY[CheatEngine::kSaveRam + i], 12), labels[i]);
  EXPECT_EQ(ColourAt(50, 185), kCyan);    // the cursor
  EXPECT_EQ(ColourAt(50, 195), kPlain);
  EXPECT_EQ(ColourAt(50, 135), kYellow);  // "Delete : " off the cursor
  EXPECT_EQ(TextAt(130, 65, 40), "[X] 1F00-FF Lives");
  EXPECT_EQ(TextAt(130, 75, 40), "[ ] 00A5-07 a comment of 24 letters.");
  EXPECT_EQ(TextAt(130, 85, 40), "[ ]     -   Empty");
  EXPECT_EQ(TextAt(130, 155, 40), "[ ] 0001-00");
  EXPECT_EQ(ColourAt(130, 75), kPink);  // the selected entry
  EXPECT_EQ(ColourAt(130, 65), kPlain);
  CheatEngine::SetCursor(CheatEngine::kDelete);
  CheatEngine::Draw();
  EXPECT_EQ(ColourAt(50, 135), kCyan);
}

TEST_F(CheatMenuTest, TwoScansFindTheByteThatWentFromOldToNewAndAddCheatPokesIt) {
  uint8_t* memory = MemoryMap::Ram();
  CheatEngine::SetCursor(CheatEngine::kSaveRam);
  Run({B});  // the snapshot: all zero
  memory[0x5A] = 1;  // a counter that went from 0 to 1
  memory[0x80] = 1;
  memory[0x90] = 2;
  CheatEngine::SetCursor(CheatEngine::kScanOld);
  // Old 3 -> 0, new 3 -> 1, poke 3 -> 9 (Left and Right wrap within a byte).
  Run({LEFT, LEFT, LEFT, DOWN, LEFT, LEFT, DOWN, RIGHT, RIGHT, RIGHT, RIGHT, RIGHT, RIGHT});
  EXPECT_EQ(CheatEngine::OldValue(), 0);
  EXPECT_EQ(CheatEngine::NewValue(), 1);
  EXPECT_EQ(CheatEngine::PokeValue(), 9);
  ASSERT_EQ(CheatEngine::CurrentMatches().count, 2u);
  CheatEngine::Draw();
  EXPECT_EQ(TextAt(130, 45, 38), "005A,0080");
  EXPECT_EQ(TextAt(130, 55, 38), "");

  CheatEngine::SetCursor(CheatEngine::kAddCheat);
  Run({B});
  ExpectCheat(0, 1, 0x5A, 9, "Cheat 005A");
  ExpectCheat(1, 1, 0x80, 9, "Cheat 0080");
  EXPECT_EQ(table[2].status, 0);
  CheatTable::Apply();
  EXPECT_EQ(memory[0x5A], 9);

  // "Save RAM" takes the memory as it is now: nothing went from 0 to 1 since.
  CheatEngine::SetCursor(CheatEngine::kSaveRam);
  Run({B});
  EXPECT_EQ(CheatEngine::CurrentMatches().count, 0u);
}

TEST_F(CheatMenuTest, ScanValuesWrapWithinAByte) {
  CheatEngine::SetCursor(CheatEngine::kScanOld);
  Run({LEFT, LEFT, LEFT, LEFT});
  EXPECT_EQ(CheatEngine::OldValue(), 0xFF);
  Run({RIGHT});
  EXPECT_EQ(CheatEngine::OldValue(), 0x00);
}

TEST_F(CheatMenuTest, AddCheatFillsTheEmptyEntriesInAddressOrderOrElseTheSelectedOne) {
  // Twelve addresses hold 3, the start value of both scan values, in the
  // snapshot (taken at the first opening) and now.
  const uint16_t at[12] = {0x2000, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A};
  for (uint16_t a : at) MemoryMap::Ram()[a] = 3;
  for (int i : {0, 2, 4, 6, 8, 9}) table[i] = {2, uint16_t(0x100 + i), 0, "kept"};
  CheatEngine::SetCursor(CheatEngine::kAddCheat);
  Run({});
  ASSERT_EQ(CheatEngine::CurrentMatches().count, 12u);
  CheatEngine::Draw();
  EXPECT_EQ(TextAt(130, 45, 38), "0040,0041,0042,0043,0044");
  EXPECT_EQ(TextAt(130, 55, 38), "0045,0046,0047,0048,0049 ... (12)");

  Run({B});  // four empty entries: exactly those four, lowest addresses first
  ExpectCheat(1, 1, 0x40, 3, "Cheat 0040");
  ExpectCheat(3, 1, 0x41, 3, "Cheat 0041");
  ExpectCheat(5, 1, 0x42, 3, "Cheat 0042");
  ExpectCheat(7, 1, 0x43, 3, "Cheat 0043");
  for (int i : {0, 2, 4, 6, 8, 9}) EXPECT_STREQ(table[i].comment, "kept") << i;

  // A full table: only the selected entry, with the lowest address.
  CheatEngine::SetSelected(6);
  Run({B});
  ExpectCheat(6, 1, 0x40, 3, "Cheat 0040");
  EXPECT_STREQ(table[4].comment, "kept");
  EXPECT_EQ(table[7].address, 0x43);
}

TEST_F(CheatMenuTest, AddCheatWithOneMatchOrNone) {
  MemoryMap::Ram()[0x1234] = 3;
  CheatEngine::SetCursor(CheatEngine::kAddCheat);
  Run({B});
  ExpectCheat(0, 1, 0x1234, 3, "Cheat 1234");
  EXPECT_EQ(table[1].status, 0);

  MemoryMap::Ram()[0x1234] = 0;  // now nothing matches: a message, no entry
  const uint32_t t0 = Platform::Ticks();
  Run({B});
  EXPECT_EQ(CheatEngine::CurrentMatches().count, 0u);
  EXPECT_EQ(table[1].status, 0);
  EXPECT_GE(Platform::Ticks() - t0, 1000u);  // "No address to add !" stays a second
}

TEST_F(CheatMenuTest, AllFollowsTheFirstCheat) {
  struct Case {
    std::vector<uint8_t> before;
    uint8_t after;
  };
  for (const Case& c : std::vector<Case>{{{2, 1, 2}, 1}, {{1, 2, 5}, 2}, {{0, 0, 7}, 1}}) {
    std::memset(table, 0, sizeof(Cheat) * HostSettings::kCheats);
    for (size_t i = 0; i < c.before.size(); ++i) table[2 * i].status = c.before[i];
    CheatEngine::SetCursor(CheatEngine::kAll);
    Run({A});
    for (size_t i = 0; i < c.before.size(); ++i)
      EXPECT_EQ(table[2 * i].status, c.before[i] ? c.after : 0) << i;
    EXPECT_EQ(table[1].status, 0);
  }
  // An empty table stays empty.
  std::memset(table, 0, sizeof(Cheat) * HostSettings::kCheats);
  Run({B});
  for (int i = 0; i < HostSettings::kCheats; ++i) EXPECT_EQ(table[i].status, 0);
}

TEST_F(CheatMenuTest, EnableValueAndDeleteActOnTheSelectedEntry) {
  table[0] = {1, 0x10, 0xFF, "a"};
  table[1] = {7, 0x11, 0x00, "b"};
  CheatEngine::SetSelected(9);
  CheatEngine::SetCursor(CheatEngine::kEnable);
  Run({RIGHT});  // from 9 to 0
  EXPECT_EQ(CheatEngine::Selected(), 0);
  Run({A});
  EXPECT_EQ(table[0].status, 2);
  Run({B, RIGHT, A});  // 2 -> 1; entry 1's 7 -> 1
  EXPECT_EQ(table[0].status, 1);
  EXPECT_EQ(table[1].status, 1);
  Run({LEFT, LEFT});  // 1 -> 0 -> 9
  EXPECT_EQ(CheatEngine::Selected(), 9);
  Run({A});  // empty: "Cheat is empty !", nothing else
  EXPECT_EQ(table[9].status, 0);

  CheatEngine::SetCursor(CheatEngine::kValue);
  Run({RIGHT, A});  // entry 0: FF + 1
  EXPECT_EQ(table[0].value, 0x00);
  Run({RIGHT, B, B});  // entry 1: 00 - 2
  EXPECT_EQ(table[1].value, 0xFE);

  CheatEngine::SetCursor(CheatEngine::kDelete);
  Run({LEFT, B});
  EXPECT_EQ(table[0].status, 0);
  EXPECT_EQ(table[0].address, 0);
  EXPECT_STREQ(table[0].comment, "");
  EXPECT_EQ(table[1].status, 1);
}

TEST_F(CheatMenuTest, ImportReadsAddressValueAndCommentFromTheListFile) {
  WriteFile("cheat.txt",
            "Default cartridge\n"
            "\n"
            "    \n"
            "5A-09 Stars held at nine\r\n"
            "0x60-1f\n"
            "1F00-FF   Lives and a comment longer than the table keeps\n"
            "12345-1FF wide\n"
            "Level codes - from the manual\n"
            "70 - 01 spaced\n"
            "7F-80 \xE9t\xE9");  // no line end at the end of the file
  CheatEngine::ReadImportList();
  ASSERT_EQ(CheatEngine::ImportLineCount(), 8);
  EXPECT_EQ(CheatEngine::ImportLine(1), "5A-09 Stars held at nine");

  RunList({DOWN, A}, false);  // the list closes on a line that reads
  ExpectCheat(0, 1, 0x5A, 9, "Stars held at nine");
  RunList({DOWN, B}, false);
  ExpectCheat(1, 1, 0x60, 0x1F, "");
  RunList({DOWN, A}, false);
  RunList({DOWN, A}, false);
  ExpectCheat(2, 1, 0x1F00, 0xFF, "Lives and a comment long");
  ExpectCheat(3, 1, 0x2345, 0xFF, "wide");
  // Lines that do not read import nothing and leave the list open.
  RunList({DOWN, A, DOWN, A, UP, UP, UP, UP, UP, UP, A});
  EXPECT_EQ(table[4].status, 0);
  RunList({DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, A}, false);
  ExpectCheat(4, 1, 0x7F, 0x80, "\xE9t\xE9");

  // A full table: the selected entry.
  for (int i = 5; i < HostSettings::kCheats; ++i) table[i] = {2, 1, 1, "x"};
  CheatEngine::SetSelected(8);
  RunList({UP, UP, UP, UP, UP, UP, A}, false);
  ExpectCheat(8, 1, 0x5A, 9, "Stars held at nine");
}

// A list file goes on past any real one (a damaged card, a device): the list
// holds what its first megabyte gives and the rest is never read.
TEST_F(CheatMenuTest, TheListIsReadNoFurtherThanItsFirstMegabyte) {
  WriteFile("cheat.txt", "5A-09 kept\n" + std::string(2u << 20, 'x') + "\n7F-80 never read\n");
  CheatEngine::ReadImportList();
  ASSERT_EQ(CheatEngine::ImportLineCount(), 1);
  EXPECT_EQ(CheatEngine::ImportLine(0), "5A-09 kept");

  unlink("cheat.txt");
  ASSERT_EQ(symlink("/dev/zero", "cheat.txt"), 0);
  CheatEngine::ReadImportList();
  EXPECT_EQ(CheatEngine::ImportLineCount(), 1);  // the empty list's one line
  size_t characters = 0;
  for (int i = 0; i < CheatEngine::ImportLineCount(); ++i) characters += CheatEngine::ImportLine(i).size();
  EXPECT_LE(characters, CheatEngine::kImportBytes);
}

TEST_F(CheatMenuTest, AMissingListFileShowsOneLineThatImportsNothing) {
  RunList({A, B});
  ASSERT_EQ(CheatEngine::ImportLineCount(), 1);
  CheatEngine::DrawImportList();
  EXPECT_EQ(TextAt(40, 0, 52), "no cheat file found !");
  EXPECT_EQ(ColourAt(40, 0), kPink);
  for (int i = 0; i < HostSettings::kCheats; ++i) EXPECT_EQ(table[i].status, 0);
}

TEST_F(CheatMenuTest, TheListPagesByTwentyTwo) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += std::to_string(i) + "-1 line " + std::to_string(i) + "\n";
  WriteFile("cheat.txt", text);
  RunList({RIGHT, RIGHT});
  EXPECT_EQ(CheatEngine::ImportCursor(), 44);
  // The cursor on the last of the 22 lines shown: the first shown is 44 - 21.
  CheatEngine::DrawImportList();
  EXPECT_EQ(TextAt(40, 0, 52), "23-1 line 23");
  EXPECT_EQ(TextAt(40, 210, 52), "44-1 line 44");
  EXPECT_EQ(ColourAt(40, 210), kPink);
  EXPECT_EQ(ColourAt(40, 200), kPlain);
  RunList({RIGHT});  // 44 + 23 is past the end: the last line
  EXPECT_EQ(CheatEngine::ImportCursor(), 59);
  RunList({DOWN});
  EXPECT_EQ(CheatEngine::ImportCursor(), 59);
  RunList({LEFT, LEFT});
  EXPECT_EQ(CheatEngine::ImportCursor(), 15);
  CheatEngine::DrawImportList();  // the first shown follows the cursor up
  EXPECT_EQ(TextAt(40, 0, 52), "15-1 line 15");
  RunList({LEFT});  // above line 23: the first line
  EXPECT_EQ(CheatEngine::ImportCursor(), 0);
  RunList({UP, LEFT});
  EXPECT_EQ(CheatEngine::ImportCursor(), 0);
}

TEST_F(CheatMenuTest, TheListIsReadAgainAfterTheEditorSavedIt) {
  WriteFile("cheat.txt", "10-01 before\n");
  RunList({});
  EXPECT_EQ(CheatEngine::ImportLine(0), "10-01 before");
  // In the editor a space (A) goes before "10-01"; SELECT saves and leaves.
  CheatEngine::SetCursor(CheatEngine::kEdit);
  Platform::ScriptHold(10);
  Platform::ScriptTap(B);  // the cheat menu: "Edit"
  Platform::ScriptHold(200);
  Platform::ScriptTap(A);  // the editor: a space before "10-01"
  Platform::ScriptHold(200);
  Platform::ScriptTap(SELECT);
  Platform::ScriptHold(200);
  Platform::ScriptTap(Y);
  CheatEngine::Run();
  ASSERT_EQ(ReadFile("cheat.txt").substr(0, 13), " 10-01 before");
  RunList({});
  EXPECT_EQ(CheatEngine::ImportLine(0), " 10-01 before");
}

TEST_F(CheatMenuTest, StartAndBothTriggersEndTheProgramFromTheMenuAndTheList) {
  // The buttons arrive one by one: R first resets the cheats, L last quits.
  Platform::ScriptHold(10);
  Platform::ScriptWord(START | RTRIGGER);
  Platform::ScriptHold(10);
  Platform::ScriptWord(START | RTRIGGER | LTRIGGER);
  EXPECT_EQ(ExitStatusOf([] { CheatEngine::Run(); }), 0);
  EXPECT_EQ(Platform::QuitSdlCalls(), 1u);

  WriteFile("cheat.txt", "10-01 a\n");
  CheatEngine::SetCursor(CheatEngine::kImport);
  Platform::ScriptHold(10);
  Platform::ScriptTap(B);
  Platform::ScriptHold(200);
  Platform::ScriptWord(START | RTRIGGER);
  Platform::ScriptHold(10);
  Platform::ScriptWord(START | RTRIGGER | LTRIGGER);
  EXPECT_EQ(ExitStatusOf([] { CheatEngine::Run(); }), 0);
  EXPECT_EQ(table[0].status, 0);
}

TEST_F(CheatMenuTest, TriggersResetTheTableOrLeaveThroughTheKeyboardMenu) {
  table[3] = {1, 0x10, 1, "x"};
  Run({RTRIGGER});
  EXPECT_EQ(table[3].status, 0);
  EXPECT_EQ(CheatEngine::Cursor(), CheatEngine::kLoadCheat);
  // Each of these leaves the menu by itself (no Y in the script), black.
  // L: the keyboard menu (a cursor move there, Y out of it), then out.
  DrawKit::FillScreen(0xFFFF);
  KeyboardMenu::Reset();
  const int keyboardCursor = KeyboardMenu::Cursor();
  Run({LTRIGGER, DOWN, Y}, false);
  EXPECT_NE(KeyboardMenu::Cursor(), keyboardCursor);
  EXPECT_EQ(ScreenPixel(200, 120), 0);
  CheatEngine::SetCursor(CheatEngine::kBackToMenu);
  Run({A}, false);
  Run({SELECT}, false);
}

TEST_F(CheatMenuTest, SaveResetAndLoadTheGamesCheatFile) {
  MakeRunFolders();
  table[0] = {1, 0x00A5, 0x07, "Lives"};
  table[4] = {2, 0x1F00, 0xFF, "a comment, with commas"};
  CheatEngine::SetCursor(CheatEngine::kSaveCheat);
  Run({B});
  EXPECT_EQ(ReadFile("cht/default.cht"), "1,a5,7,Lives\n2,1f00,ff,a comment, with commas\n");
  CheatEngine::SetCursor(CheatEngine::kResetCheat);
  Run({A});
  for (int i = 0; i < HostSettings::kCheats; ++i) EXPECT_EQ(table[i].status, 0);
  CheatTable::LoadForGame();
  ExpectCheat(0, 1, 0xA5, 7, "Lives");
  ExpectCheat(1, 2, 0x1F00, 0xFF, "a comment, with commas");

  // With a file in the folder's place the save fails and writes nothing.
  ASSERT_EQ(std::system("rm -rf cht && echo x > cht"), 0);
  CheatEngine::SetCursor(CheatEngine::kSaveCheat);
  Run({B});
  EXPECT_EQ(ReadFile("cht"), "x\n");
  EXPECT_EQ(table[0].status, 1);
}

TEST_F(CheatMenuTest, TheMainMenusCheatsItemOpensTheMenu) {
  MainMenu::SetCursor(MainMenu::kCheats);
  Platform::ScriptHold(10);
  Platform::ScriptTap(B);     // main menu: "Cheats"
  Platform::ScriptHold(200);
  Platform::ScriptTap(DOWN);  // cheat menu: "Load cheat" -> "Save cheat"
  Platform::ScriptHold(200);
  Platform::ScriptTap(Y);     // out of the cheat menu
  Platform::ScriptHold(200);
  Platform::ScriptTap(Y);     // out of the main menu
  MainMenu::Run();
  EXPECT_EQ(CheatEngine::Cursor(), CheatEngine::kSaveCheat);
  EXPECT_EQ(MainMenu::Cursor(), MainMenu::kCheats);
}

TEST_F(CheatMenuTest, LinesThatDoNotFitAreCutNeverReadPastTheirEnd) {
  const std::string longText(3000, 'x');
  // The cheat file: numbers far beyond 32 bits, a 3000-character comment,
  // bytes from 0x80, and no line end at the end of the file.
  WriteFile("a.cht", "1,123456789abcdef0123,fffffffffffffffffffff," + longText + "\n"
                     "1,10,1,\xC3\xA9\xFF\x80" + std::string(40, '\xE9') + "\n"
                     "1,20,2,last");
  CheatTable::LoadFile("a.cht");
  EXPECT_EQ(table[0].status, 1);
  EXPECT_EQ(std::strlen(table[0].comment), 24u);
  EXPECT_EQ(std::strlen(table[1].comment), 24u);
  EXPECT_EQ(uint8_t(table[1].comment[2]), 0xFF);
  ExpectCheat(2, 1, 0x20, 2, "last");

  // The import list: the same in "ADDRESS-VALUE comment" lines.
  WriteFile("cheat.txt", "123456789abcdef1234-1ff " + longText + "\n" + longText + "\n" +
                             "30-3 \xE9\xE9\xE9");
  CheatEngine::ReadImportList();
  ASSERT_EQ(CheatEngine::ImportLineCount(), 3);
  EXPECT_EQ(CheatEngine::ImportLine(1).size(), 3000u);
  RunList({A}, false);
  ExpectCheat(3, 1, 0x1234, 0xFF, "xxxxxxxxxxxxxxxxxxxxxxxx");
  RunList({DOWN, A, DOWN, A}, false);  // the line of x's does not read
  ExpectCheat(4, 1, 0x30, 3, "\xE9\xE9\xE9");
  // Long lines are cut to the screen's width, not wrapped onto the rows below.
  CheatEngine::DrawImportList();
  EXPECT_EQ(TextAt(40, 10, 60), std::string(59, 'x'));
  int lit = 0;
  for (int y = 30; y < DrawKit::kScreenHeight; ++y)
    for (int x = 0; x < DrawKit::kScreenWidth; ++x) lit += ScreenPixel(x, y) != 0;
  EXPECT_EQ(lit, 0);
}

TEST_F(CheatMenuTest, LoadCheatPicksAFileInTheCheatFolder) {
  MakeRunFolders();
  WriteFile("cht/other.cht", "1,44,5,from another game\n");
  table[0] = {1, 0x10, 1, "replaced"};
  // The requester lists ".." first, then the file.
  Platform::ScriptHold(10);
  Platform::ScriptTap(B);
  Platform::ScriptHold(200);
  Platform::ScriptTap(DOWN);
  Platform::ScriptHold(200);
  Platform::ScriptTap(B);
  Platform::ScriptHold(200);
  const uint32_t t0 = Platform::Ticks();
  Platform::ScriptTap(Y);
  CheatEngine::Run();
  ExpectCheat(0, 1, 0x44, 5, "from another game");
  EXPECT_EQ(table[1].status, 0);
  EXPECT_GE(Platform::Ticks() - t0, 1000u);  // "File loaded !" stays a second
}

}  // namespace
