// The cheat menu: the memory search, its items and the import list, driven by
// scripted button words under the virtual clock, with the screen read back
// glyph by glyph.
#include <cstring>
#include <string>
#include <vector>

#include "ButtonInput.h"
#include "CheatEngine.h"
#include "DrawKit.h"
#include "Font.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "MemoryMap.h"
#include "Platform.h"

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
    std::memset(MemoryMap::Ram(), 0, MemoryMap::kSize);
    table = HostSettings::Get().cheats;
  }
  // Taps each word in turn, 200 ms apart (beyond the key repeat), and leaves
  // with Y unless told otherwise. The menu first waits for all buttons up.
  void Run(std::initializer_list<uint32_t> words, bool leave = true) {
    Platform::ScriptHold(10);
    for (uint32_t w : words) {
      Platform::ScriptTap(w);
      Platform::ScriptHold(200);
    }
    if (leave) Platform::ScriptTap(Y);
    CheatEngine::Run();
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

}  // namespace
