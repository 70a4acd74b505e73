// CheatEngine: the cheat menu. It finds the address of a game's counter by
// comparing a saved copy of the console's memory with the memory now: a byte
// that held the old value then and holds the new value now is a match.
// Matches become cheats; cheats are enabled, changed and deleted there,
// imported from the free-form list "%s/cheat.txt" ("ADDRESS-VALUE comment"
// lines among headings and notes), loaded and saved. The table, its file and
// the per-pass poke are CheatTable's.
#pragma once
#include <cstdint>
#include <string>

namespace CheatEngine {

// The cheat menu; returns when the user leaves it.
void Run();

// The menu's items, top to bottom.
enum Item {
  kScanOld, kScanNew, kPokeValue, kAddCheat, kSaveRam, kEnable, kAll, kValue, kImport,
  kEdit, kDelete, kLoadCheat, kSaveCheat, kResetCheat, kBackToMenu,
  kItems  // 15
};
constexpr int kLabelX = 50, kValueX = 130;
constexpr int kItemY[kItems] = {15, 25, 35, 45, 55, 75, 85, 95, 105, 115, 135, 185, 195, 205, 225};
constexpr int kEntryY = 65;  // entry i at kEntryY + 10 * i
constexpr int kMessageX = 190, kMessageY = 180;

// The search: how many addresses hold the old value in the snapshot and the
// new value in memory, and the first ten of them in ascending order.
constexpr int kShownMatches = 10;
struct Matches {
  uint32_t count;
  uint16_t first[kShownMatches];
};
// One straight pass over the two 64 KB arrays.
void Scan(const uint8_t* snapshot, const uint8_t* memory, uint8_t oldValue, uint8_t newValue,
          Matches& out);

// "%s/cheat.txt", read as the import list: every line that is not blank,
// cut at its line end, at most kImportLines from the first kImportBytes of
// the file (far more than a list of that many lines holds); "no cheat file
// found !" alone when the file does not open.
constexpr int kImportLines = 8192;
constexpr uint32_t kImportBytes = 1u << 20;
constexpr int kImportPage = 22;  // lines on the list screen
void ReadImportList();
int ImportLineCount();
const std::string& ImportLine(int index);

// The menu and the import list screen as Run draws them (without flipping).
void Draw();
void DrawImportList();

// The menu's state, kept for the process; Reset puts it back as at start.
int Cursor();
void SetCursor(int item);
int Selected();
void SetSelected(int entry);
uint8_t OldValue();
uint8_t NewValue();
uint8_t PokeValue();
const Matches& CurrentMatches();
int ImportCursor();
void Reset();

}  // namespace CheatEngine
