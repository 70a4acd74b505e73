// CheatEngine: the cheat menu with its memory search and the import list.
#include "CheatEngine.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ButtonInput.h"
#include "CheatTable.h"
#include "DrawKit.h"
#include "FileRequester.h"
#include "Font.h"
#include "HostSettings.h"
#include "KeyboardMenu.h"
#include "MemoryMap.h"
#include "MenuKit.h"
#include "Shutdown.h"
#include "TextEditor.h"

namespace CheatEngine {
namespace {

using namespace ButtonInput;
using HostSettings::Cheat;

// Empty must stay zero, because ResetCheat clears the table by zeroing its bytes.
constexpr uint8_t kEmpty = 0, kEnabled = 1, kDisabled = 2;
constexpr uint8_t kStartValue = 3;
// Quitting takes the three buttons together. It contains both triggers, so it has to be tested
// before either of them alone.
constexpr uint32_t kQuit = START | LTRIGGER | RTRIGGER;
constexpr int kCommentChars = HostSettings::kCommentSize - 1;
constexpr int kAllEmptyMessageX = 150;
// Five addresses with their commas take 24 characters, which leaves 14 for the tail " ... (65536)"
// of 12.
constexpr int kMatchChars = 38, kEntryChars = 36;
// DrawMatches has two lines for the addresses, so kShownMatches must not exceed twice this number.
constexpr int kMatchesPerLine = 5;
// The import list screen.
constexpr int kListX = 40, kListChars = 52;
// Text wraps at the screen's right edge: lines are cut to what fits.
constexpr int kListFitChars = (DrawKit::kScreenWidth - Font::kWidth - kListX) / Font::kWidth;
constexpr const char* kNoListFile = "no cheat file found !";

const char* const kLabels[kItems] = {
    "Scan Old   :", "Scan New   :", "Poke Value :", "Add Cheat  :", "Save RAM",
    "Enable : ",    "All    : ",    "Value  : ",    "Import : ",    "Edit   : ",
    "Delete : ",    "Load cheat",   "Save cheat",   "Reset cheat",  "Back to Menu"};

struct State {
  int cursor = kLoadCheat;
  int selected = 0;
  uint8_t oldValue = kStartValue, newValue = kStartValue, pokeValue = kStartValue;
  bool snapshotTaken = false;
  // The count covers the whole scan, while the address array holds just the first kShownMatches of
  // them.
  Matches matches = {};
  MenuKit::Repeat repeat;
  std::vector<std::string> importList;
  bool importListRead = false;  // read again after the list file was edited
  int importCursor = 0, importTop = 0;
};
State state;

// The copy of the console's memory the search compares against: one per
// process, taken at the first opening of the menu and by "Save RAM". Static,
// so the menu can always scan.
uint8_t snapshot[MemoryMap::kSize];

// The cheats live in the host settings and not in State, so Reset leaves them as they are.
Cheat* Table() { return HostSettings::Get().cheats; }

using MenuKit::Plain;
using MenuKit::Red;
using MenuKit::Yellow;
uint16_t Pink() { return DrawKit::MapColor(255, 0, 128); }

// Reads a hexadecimal number as "%x" does (leading blanks, an optional 0x),
// without a sign; digits beyond 32 bits keep the low bits. False without a
// digit.
bool ReadHex(const char*& p, uint32_t& out) {
  // Works on a copy of the pointer: the caller's p moves past the number on success and stays put
  // on failure.
  const char* q = p;
  while (*q == ' ' || *q == '\t') ++q;
  // The prefix is skipped only when a digit follows it. "0x-" therefore reads as the number 0 and
  // stops at the x.
  if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X') && std::isxdigit(uint8_t(q[2]))) q += 2;
  if (!std::isxdigit(uint8_t(*q))) return false;
  uint32_t v = 0;
  for (; std::isxdigit(uint8_t(*q)); ++q) {
    const char c = *q;
    // Setting bit 20 hex turns a capital into its small letter, so 'B' and 'b' both give 11. "1F"
    // goes from 1 to 1 << 4 | 15, which is 31.
    v = v << 4 | uint32_t(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  out = v;
  p = q;
  return true;
}

void CopyComment(char* to, const char* from) {
  std::snprintf(to, HostSettings::kCommentSize, "%.*s", kCommentChars, from);
}

void TakeSnapshot() {
  std::memcpy(snapshot, MemoryMap::Ram(), sizeof snapshot);
  state.snapshotTaken = true;
}

// The match list is not kept up to date by itself. Call this after changing the old value, the new
// value or the snapshot, or the menu shows and adds addresses from the previous search.
void ScanNow() { Scan(snapshot, MemoryMap::Ram(), state.oldValue, state.newValue, state.matches); }

// The first empty entry, or -1.
int FirstEmpty() {
  for (int i = 0; i < HostSettings::kCheats; ++i)
    if (Table()[i].status == kEmpty) return i;
  return -1;
}

void SelectNext(int d) {
  // Adding kCheats keeps the sum from going negative: a step of -1 from entry 0 lands on the last
  // entry instead of on index -1.
  state.selected = (state.selected + d + HostSettings::kCheats) % HostSettings::kCheats;
}

// ---- Drawing -----------------------------------------------------------------

void DrawMatches(uint16_t colour) {
  const Matches& m = state.matches;
  // Zeroed, because the loop appends at strlen and the second line may receive no address at all.
  char line[2][kMatchChars + 1] = {};
  if (m.count == 0) {
    std::snprintf(line[0], sizeof line[0], "No match");
  } else {
    const int shown = m.count < uint32_t(kShownMatches) ? int(m.count) : kShownMatches;
    for (int i = 0; i < shown; ++i) {
      char* l = line[i / kMatchesPerLine];
      const size_t used = std::strlen(l);
      // The first address of each line goes without a comma, so index 5 starts the second line
      // cleanly.
      std::snprintf(l + used, sizeof line[0] - used, i % kMatchesPerLine ? ",%04X" : "%04X",
                    m.first[i]);
    }
    if (m.count >= uint32_t(kShownMatches)) {
      // The total follows the last address shown: with ten shown, (10 - 1) / 5 puts it on the
      // second line. Dividing ten itself would point past the array.
      char* l = line[(shown - 1) / kMatchesPerLine];
      const size_t used = std::strlen(l);
      std::snprintf(l + used, sizeof line[0] - used, " ... (%u)", unsigned(m.count));
    }
  }
  char padded[kMatchChars + 1];
  for (int n = 0; n < 2; ++n) {
    std::snprintf(padded, sizeof padded, "%-*.*s", kMatchChars, kMatchChars, line[n]);
    DrawKit::Text(kValueX, kItemY[kAddCheat] + 10 * n, padded, colour);
  }
}

void Message(const char* text, bool failure, int x = kMessageX) {
  MenuKit::Message(Draw, x, kMessageY, text, failure ? Red() : Yellow());
}

// ---- Items -------------------------------------------------------------------

void AddCheat() {
  if (state.matches.count == 0) {
    Message("No address to add !", false);
    return;
  }
  int empty = 0;
  for (int i = 0; i < HostSettings::kCheats; ++i) empty += Table()[i].status == kEmpty;
  // Counted before the loop, since each added cheat uses up an empty entry. With three empty
  // entries and seven matches, three cheats are added and nothing is overwritten. With a full
  // table one match is added, over the selected entry.
  const int n = empty ? empty : 1;
  const int shown = state.matches.count < uint32_t(kShownMatches) ? int(state.matches.count)
                                                                  : kShownMatches;
  for (int k = 0; k < n && k < shown; ++k) {
    const int target = FirstEmpty();
    Cheat& c = Table()[target >= 0 ? target : state.selected];
    c = Cheat{};
    c.status = kEnabled;
    c.address = state.matches.first[k];
    c.value = state.pokeValue;
    std::snprintf(c.comment, sizeof c.comment, "Cheat %04X", c.address);
  }
}

void ToggleAll() {
  Cheat* first = nullptr;
  for (int i = 0; i < HostSettings::kCheats && !first; ++i)
    if (Table()[i].status != kEmpty) first = &Table()[i];
  if (!first) {
    Message("Cheats are empty !", false, kAllEmptyMessageX);
    return;
  }
  // The first used entry decides for the rest, so a mixed table becomes uniform: enabled,
  // disabled, disabled turns into three disabled, and the next press enables the three.
  const uint8_t status = first->status == kEnabled ? kDisabled : kEnabled;
  for (int i = 0; i < HostSettings::kCheats; ++i)
    if (Table()[i].status != kEmpty) Table()[i].status = status;
}

// The selected entry, or null after saying it is empty.
Cheat* SelectedCheat() {
  Cheat& c = Table()[state.selected];
  if (c.status != kEmpty) return &c;
  Message("Cheat is empty !", false);
  return nullptr;
}

void ResetCheat() {
  // Clearing raw bytes requires Cheat to remain a plain structure without owning members.
  std::memset(Table(), 0, sizeof(Cheat) * HostSettings::kCheats);
  Message("Reset cheat !", false);  // over the emptied list
}

// "ADDRESS-VALUE comment": true when both numbers read.
bool ImportLineInto(const std::string& line, Cheat& target) {
  const char* p = line.c_str();
  uint32_t address, value;
  // The dash must follow the address directly. Both numbers are read before the target is touched,
  // so a line that fails leaves the entry as it was.
  if (!ReadHex(p, address) || *p != '-') return false;
  ++p;
  if (!ReadHex(p, value)) return false;
  target = Cheat{};
  target.status = kEnabled;
  // Larger numbers keep their low bits: address 12345 becomes 2345 and value 1FF becomes FF.
  target.address = uint16_t(address);
  target.value = uint8_t(value);
  const char* dash = std::strchr(line.c_str(), '-');
  // The comment begins after the first run of blanks behind the dash: "F123-0A Lives" gives
  // "Lives". Without a blank it stays empty.
  const char* space = std::strchr(dash, ' ');
  if (space) {
    while (*space == ' ') ++space;
    CopyComment(target.comment, space);
  }
  return true;
}

// The list screen; the picked line goes into the target entry.
void Import() {
  if (!state.importListRead) ReadImportList();
  const int lines = int(state.importList.size());
  // The list may have shrunk since the last visit. ReadImportList leaves at least one line, so the
  // cursor cannot drop below 0 here.
  if (state.importCursor >= lines) state.importCursor = lines - 1;
  // Chosen once on entry: the first empty entry, or the selected one when the table is full.
  const int targetIndex = FirstEmpty() >= 0 ? FirstEmpty() : state.selected;
  // The press that opened the list is not an action in it.
  WaitRelease();
  MenuKit::Repeat repeat;
  for (;;) {
    int& cursor = state.importCursor;
    int& top = state.importTop;
    if (cursor < top) top = cursor;
    // Scrolls just far enough to keep the cursor on the page. With a page of 20 lines, cursor 25
    // gives top 6.
    if (cursor > top + kImportPage - 1) top = cursor - (kImportPage - 1);
    const uint32_t word = MenuKit::NextWord(DrawImportList, repeat);
    if ((word & kQuit) == kQuit) {
      Shutdown::Stop(0);
    } else if (word & UP) {
      if (cursor > 0) --cursor;
    } else if (word & DOWN) {
      if (cursor < lines - 1) ++cursor;
    } else if (word == LEFT) {
      // Left and Right turn a page and must be pressed alone, as the comparison is exact; Up and
      // Down also count among other buttons. Both page moves stop at the ends of the list.
      cursor = cursor >= kImportPage ? cursor - kImportPage : 0;
    } else if (word == RIGHT) {
      cursor = cursor + kImportPage + 1 < lines ? cursor + kImportPage : lines - 1;
    } else if (word & SELECT) {
      break;
    } else if (word & (A | B)) {
      if (ImportLineInto(state.importList[cursor], Table()[targetIndex])) break;
    }
  }
  // Without this wait, the press that closed the list could act again in the menu.
  WaitRelease();
}

std::string ImportListPath() { return std::string(HostSettings::Get().homeDir) + "/cheat.txt"; }

// Activates the item under the cursor with d -1 (Left), +1 (Right) or 0 (A,
// B; aOrB tells which). True when the menu is to be left.
bool Activate(int d, uint32_t aOrB) {
  switch (state.cursor) {
    // The value wraps as a byte: 00 with Left becomes FF. A or B arrives with d 0, which leaves
    // the value alone and just repeats the search against the present memory.
    case kScanOld: state.oldValue = uint8_t(state.oldValue + d); ScanNow(); return false;
    case kScanNew: state.newValue = uint8_t(state.newValue + d); ScanNow(); return false;
    case kPokeValue: state.pokeValue = uint8_t(state.pokeValue + d); ScanNow(); return false;
    case kAddCheat: AddCheat(); return false;
    case kSaveRam:
      TakeSnapshot();
      ScanNow();
      Message("Ram saved !", false);
      return false;
    case kEnable:
      // The entry items share one scheme: Left and Right choose an entry, A and B act on it.
      if (d != 0) {
        SelectNext(d);
      } else if (Cheat* c = SelectedCheat()) {
        c->status = c->status == kEnabled ? kDisabled : kEnabled;
      }
      return false;
    case kAll: ToggleAll(); return false;
    case kValue:
      if (d != 0) {
        SelectNext(d);
      } else if (Cheat* c = SelectedCheat()) {
        // A counts up and B down, wrapping between FF and 00.
        c->value = uint8_t(c->value + (aOrB == A ? 1 : -1));
      }
      return false;
    case kImport:
      if (d != 0)
        SelectNext(d);
      else
        Import();
      state.repeat.lastWord = 0;
      return false;
    case kEdit:
      TextEditor::Edit(ImportListPath());
      // What the player just wrote is what the next import shows.
      if (TextEditor::Saved()) state.importListRead = false;
      WaitRelease();
      state.repeat.lastWord = 0;
      return false;
    case kDelete:
      if (d != 0) {
        SelectNext(d);
      } else if (Cheat* c = SelectedCheat()) {
        *c = Cheat{};
      }
      return false;
    case kLoadCheat:
      MenuKit::Load(Draw, kMessageX, kMessageY, FileRequester::kCheats, state.repeat);
      return false;
    case kSaveCheat:
      MenuKit::SaveMessage(Draw, kMessageX, kMessageY, CheatTable::SaveForGame());
      state.repeat.lastWord = 0;
      return false;
    case kResetCheat: ResetCheat(); return false;
    case kBackToMenu: return true;
    default: return false;
  }
}

}  // namespace

void Draw() {
  DrawKit::HelpBackground();
  MenuKit::DrawGameName();
  const uint16_t cursorColour = MenuKit::Highlight();
  char text[64];
  for (int i = 0; i < kItems; ++i) {
    // The cursor's colour takes precedence, so Delete is yellow only while the cursor is
    // elsewhere.
    const uint16_t colour = i == state.cursor ? cursorColour : i == kDelete ? Yellow() : Plain();
    text[0] = 0;
    if (i == kScanOld || i == kScanNew || i == kPokeValue) {
      const uint8_t v = i == kScanOld ? state.oldValue : i == kScanNew ? state.newValue : state.pokeValue;
      std::snprintf(text, sizeof text, "%02X  ", v);
    }
    MenuKit::DrawItem(kLabelX, kValueX, kItemY[i], kLabels[i], text, colour);
    if (i == kAddCheat) DrawMatches(colour);
  }
  for (int i = 0; i < HostSettings::kCheats; ++i) {
    const Cheat& c = Table()[i];
    char entry[64];
    // The blanks in the empty text keep its dash and word in the columns where a used entry has
    // its dash and comment.
    if (c.status == kEmpty)
      std::snprintf(entry, sizeof entry, "[ ]     -   Empty");
    else
      std::snprintf(entry, sizeof entry, "[%c] %04X-%02X %s", c.status == kEnabled ? 'X' : ' ',
                    c.address, c.value, c.comment);
    // A used entry spends 12 characters on "[X] F123-0A ", so comments up to 24 characters are
    // padded to the same width.
    std::snprintf(text, sizeof text, "%-*s", kEntryChars, entry);
    DrawKit::Text(kValueX, kEntryY + 10 * i, text, i == state.selected ? Pink() : Plain());
  }
}

void DrawImportList() {
  DrawKit::HelpBackground();
  const int lines = int(state.importList.size());
  // Sized to what fits on the screen, so even the padding to kListChars is cut there by snprintf.
  char text[kListFitChars + 1];
  for (int i = 0; i < kImportPage && state.importTop + i < lines; ++i) {
    const int n = state.importTop + i;
    std::snprintf(text, sizeof text, "%-*.*s", kListChars, kListFitChars, state.importList[n].c_str());
    DrawKit::Text(kListX, 10 * i, text, n == state.importCursor ? Pink() : Plain());
  }
}

// An address matches when it held oldValue in the snapshot and holds newValue now. If 2080 held 03
// then and holds 02 now, searching for old 3 and new 2 finds it; equal values find bytes that are
// the same at both times.
void Scan(const uint8_t* snap, const uint8_t* memory, uint8_t oldValue, uint8_t newValue,
          Matches& out) {
  uint32_t count = 0;
  for (uint32_t a = 0; a < MemoryMap::kSize; ++a) {
    if (snap[a] != oldValue || memory[a] != newValue) continue;
    // Addresses beyond the array are still counted but not stored. Slots past the count keep older
    // contents, so readers must stop at the smaller of count and kShownMatches.
    if (count < uint32_t(kShownMatches)) out.first[count] = uint16_t(a);
    ++count;
  }
  out.count = count;
}

void ReadImportList() {
  state.importList.clear();
  // Set even when the file cannot be opened: Import does not try again until the editor has saved
  // or Reset has run.
  state.importListRead = true;
  std::FILE* file = std::fopen(ImportListPath().c_str(), "rb");
  if (file) {
    // At most kImportBytes are read: a file without end (a device, a damaged
    // card) shows what came before instead of filling memory.
    std::string line;
    uint32_t bytes = 0;
    int c = 0;
    while (int(state.importList.size()) < kImportLines && bytes < kImportBytes) {
      c = std::getc(file);
      if (c != EOF) ++bytes;
      // The end of the file closes a line just as a newline does, so a last line without a newline
      // is kept.
      if (c != EOF && c != '\n') {
        line += char(c);
        continue;
      }
      // Drops the carriage return of files with CR LF line ends, which would otherwise be part of
      // the text.
      const size_t cut = line.find_first_of('\r');
      if (cut != std::string::npos) line.resize(cut);
      if (line.find_first_not_of(' ') != std::string::npos) state.importList.push_back(line);
      line.clear();
      if (c == EOF) break;
    }
    std::fclose(file);
  } else {
    state.importList.assign(1, kNoListFile);
  }
  // An empty file leaves nothing to show; the screen still needs a line.
  if (state.importList.empty()) state.importList.assign(1, "");
}

int ImportLineCount() { return int(state.importList.size()); }
// Valid from 0 to ImportLineCount() - 1; before the first read the list is empty and has no valid
// index.
const std::string& ImportLine(int index) { return state.importList[index]; }

void Run() {
  if (!state.snapshotTaken) TakeSnapshot();
  // Memory may have changed since the menu was last open, so the kept values are searched again
  // before the first drawing.
  ScanNow();
  WaitRelease();
  state.repeat.lastWord = 0;
  for (;;) {
    const uint32_t word = MenuKit::NextWord(Draw, state.repeat);
    bool leave = false;
    int d = 0;
    // Tested first, or the left trigger within the combination would open the keyboard menu
    // instead.
    if ((word & kQuit) == kQuit) {
      Shutdown::Stop(0);
    } else if (word & LTRIGGER) {
      KeyboardMenu::Run();
      // The cheat menu does not come back after the keyboard menu; both are left together.
      leave = true;
    } else if (word & RTRIGGER) {
      ResetCheat();
    } else if (MenuKit::ItemAction(word, d)) {
      leave = Activate(d, word & (A | B));
    } else if (MenuKit::Move(word, state.cursor, kItems)) {
      // The cursor has moved.
    } else if (word & (SELECT | Y)) {
      leave = true;
    }
    if (leave) break;
  }
  // The buttons must be up before returning, so that the closing press does not reach the caller's
  // screen.
  WaitRelease();
  DrawKit::ClearPages();
}

int Cursor() { return state.cursor; }
void SetCursor(int item) { state.cursor = item; }
int Selected() { return state.selected; }
// Used directly as an index into the table, so it must lie from 0 to kCheats - 1.
void SetSelected(int entry) { state.selected = entry; }
uint8_t OldValue() { return state.oldValue; }
uint8_t NewValue() { return state.newValue; }
uint8_t PokeValue() { return state.pokeValue; }
// Refers to the live result, which the next scan overwrites.
const Matches& CurrentMatches() { return state.matches; }
int ImportCursor() { return state.importCursor; }
// The snapshot's bytes stay, but its flag is cleared, so the next Run takes a new copy.
void Reset() { state = State(); }

}  // namespace CheatEngine
