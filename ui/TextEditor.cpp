// TextEditor: the line store, word wrap, cursor and selection, the button and
// on-screen keyboard loop, loading and saving.
//
// Every change works on whole paragraphs (the screen lines of one file line):
// the paragraph's text is put together, changed, checked against the limits
// and wrapped again into screen lines. A change the limits refuse leaves the
// text as it was.
#include "TextEditor.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "AtomicFile.h"
#include "SaveFolders.h"
#include "ButtonInput.h"
#include "DrawKit.h"
#include "HostSettings.h"
#include "MenuKit.h"
#include "Platform.h"
#include "SaveSlots.h"
#include "Shutdown.h"
#include "VirtualKeyboard.h"

namespace TextEditor {
namespace {

using namespace ButtonInput;

// The options: fixed, there is no screen to change them.
constexpr bool kWordWrap = true;
constexpr size_t kWrapWidth = 66;
constexpr int kTabWidth = 4;
constexpr bool kExpandTabs = false;
constexpr int kMaxColumn = 2047;  // the cursor column stays below 2048

constexpr uint32_t kPollMs = 150;          // redraw at least this often (cursor blink)
constexpr uint32_t kPollSleepMs = 5;       // between empty reads
constexpr uint32_t kBlinkMs = 500;
constexpr uint32_t kFastAfterUs = 300000;  // held this long, a word repeats every
constexpr uint32_t kFastRepeatUs = 10000;
constexpr int kMessageX = 130, kMessageY = 110;

// How a line of the file ended.
enum class Eol : uint8_t { None, Lf, CrLf };

struct Line {
  std::string text;
  bool continues = false;  // wrapped: the paragraph goes on on the next line
  Eol eol = Eol::CrLf;     // for the last line of a paragraph
};

struct Pos {
  int line, col;
};
bool operator<(Pos a, Pos b) { return a.line < b.line || (a.line == b.line && a.col < b.col); }

// A file line being rebuilt.
struct Paragraph {
  std::string text;
  Eol eol;
};

// What tells a file changed on the card since: whether it is there, its
// size and its modification time.
struct FileStamp {
  bool present = false;
  off_t size = 0;
  time_t seconds = 0;
  long nanoseconds = 0;
  bool operator==(const FileStamp& o) const {
    return present == o.present && size == o.size && seconds == o.seconds &&
           nanoseconds == o.nanoseconds;
  }
};

FileStamp StampOf(const std::string& path) {
  FileStamp stamp;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return stamp;
  stamp.present = true;
  stamp.size = st.st_size;
  stamp.seconds = st.st_mtim.tv_sec;
  stamp.nanoseconds = st.st_mtim.tv_nsec;
  return stamp;
}

struct State {
  bool started = false;
  std::vector<Line> lines;
  int firstLine = 0, firstColumn = 0;
  int cursorLine = 0, cursorColumn = 0;
  int rememberedColumn = 0;
  bool atLineEnd = false;
  bool selecting = false;
  Pos anchor = {0, 0};  // the end of the selection the cursor did not take
  std::vector<std::string> clipboard;
  bool modified = false;
  bool loaded = false;
  std::string path;
  FileStamp stamp;  // the file as it was read or last written
  Eol newEol = Eol::CrLf;  // line ends the player makes: as the file's first
  ReadOnlyReason readOnly = kEditable;
  bool blinkOn = true;
  uint32_t blinkMs = 0;
  bool moving = false;
  bool keyboardShown = false;
  bool saved = false;
  std::vector<std::pair<size_t, size_t>> segments;  // wrap scratch
  std::string scratch;
};
State state;

uint16_t TextColour() { return DrawKit::MapColor(0, 255, 255); }

// The characters a line may wrap at; they also part words.
bool IsBreak(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

// Splits t into screen lines: [begin, end) pieces. Each piece but the last
// ends with the whitespace run it broke at, so the pieces put together are t.
void Wrap(const std::string& t, std::vector<std::pair<size_t, size_t>>& out) {
  out.clear();
  size_t pos = 0;
  const size_t n = t.size();
  while (kWordWrap && n - pos > kWrapWidth) {
    size_t cut = pos + kWrapWidth;
    if (!IsBreak(t[cut])) {
      size_t k = cut - 1;
      while (k > pos && !IsBreak(t[k])) --k;
      if (k > pos) cut = k;  // else no space in reach: the word is cut at the width
    }
    size_t end = cut;
    while (end < n && IsBreak(t[end])) ++end;
    out.push_back({pos, end});
    pos = end;
    if (pos == n) return;
  }
  out.push_back({pos, n});
}

int LineLength(int line) { return int(state.lines[line].text.size()); }
int Count() { return int(state.lines.size()); }

int ParagraphFirst(int line) {
  while (line > 0 && state.lines[line - 1].continues) --line;
  return line;
}
int ParagraphLast(int line) {
  while (line < Count() - 1 && state.lines[line].continues) ++line;
  return line;
}
std::string ParagraphText(int first, int last) {
  std::string t;
  for (int i = first; i <= last; ++i) t += state.lines[i].text;
  return t;
}
// The offset in its paragraph of a position, its column cut to the line.
size_t OffsetOf(Pos p) {
  size_t off = 0;
  for (int i = ParagraphFirst(p.line); i < p.line; ++i) off += state.lines[i].text.size();
  return off + size_t(std::min(p.col, LineLength(p.line)));
}

// Replaces the whole paragraphs of lines first..last by paras, wrapped, and
// puts the cursor at offset cursorOffset of paragraph cursorPara. False, and
// nothing changed, when a line would grow too long or the lines overflow.
bool Replace(int first, int last, const std::vector<Paragraph>& paras, size_t cursorPara,
             size_t cursorOffset) {
  size_t newCount = 0;
  for (const Paragraph& p : paras) {
    if (p.text.size() > size_t(kMaxLineChars)) return false;
    Wrap(p.text, state.segments);
    newCount += state.segments.size();
  }
  if (size_t(Count() - (last - first + 1)) + newCount > size_t(kMaxLines)) return false;
  std::vector<Line> made;
  made.reserve(newCount);
  int cursorLine = first, cursorCol = 0;
  for (size_t k = 0; k < paras.size(); ++k) {
    const Paragraph& p = paras[k];
    Wrap(p.text, state.segments);
    for (size_t s = 0; s < state.segments.size(); ++s) {
      const auto [b, e] = state.segments[s];
      const bool lastPiece = s + 1 == state.segments.size();
      Line line;
      line.text.assign(p.text, b, e - b);
      line.continues = !lastPiece;
      line.eol = lastPiece ? p.eol : Eol::None;
      // The cursor goes on the line holding its character (the line end on
      // the paragraph's last line).
      if (k == cursorPara && cursorOffset >= b && (cursorOffset < e || lastPiece)) {
        cursorLine = first + int(made.size());
        cursorCol = int(cursorOffset - b);
      }
      made.push_back(std::move(line));
    }
  }
  state.lines.erase(state.lines.begin() + first, state.lines.begin() + last + 1);
  state.lines.insert(state.lines.begin() + first, std::make_move_iterator(made.begin()),
                     std::make_move_iterator(made.end()));
  state.cursorLine = cursorLine;
  state.cursorColumn = cursorCol;
  state.rememberedColumn = cursorCol;
  state.atLineEnd = false;
  state.selecting = false;
  state.modified = true;
  return true;
}

// ---- Cursor and scrolling ------------------------------------------------

void Scroll() {
  state.cursorLine = std::clamp(state.cursorLine, 0, Count() - 1);
  state.cursorColumn = std::clamp(state.cursorColumn, 0, kMaxColumn);
  if (state.cursorLine < state.firstLine) state.firstLine = state.cursorLine;
  if (state.cursorLine >= state.firstLine + kRows) state.firstLine = state.cursorLine - kRows + 1;
  if (state.cursorColumn >= state.firstColumn + kColumns)
    state.firstColumn = state.cursorColumn - kColumns + 1;
  if (state.cursorColumn < state.firstColumn)
    state.firstColumn = std::max(0, state.cursorColumn - 22);
}

void SetColumn(int col) {
  state.cursorColumn = col;
  state.rememberedColumn = col;
  state.atLineEnd = false;
}

void MoveVertical(int lines) {
  state.cursorLine = std::clamp(state.cursorLine + lines, 0, Count() - 1);
  const int len = LineLength(state.cursorLine);
  state.cursorColumn = state.atLineEnd ? len : std::min(state.rememberedColumn, len);
}

void MoveRight() {
  const int len = LineLength(state.cursorLine);
  if (state.cursorColumn >= len && state.cursorLine < Count() - 1) {
    ++state.cursorLine;
    SetColumn(0);
  } else {
    SetColumn(std::min(state.cursorColumn + 1, kMaxColumn));
  }
}

void MoveLeft() {
  if (state.cursorColumn > 0) {
    SetColumn(state.cursorColumn - 1);
  } else if (state.cursorLine > 0) {
    --state.cursorLine;
    SetColumn(LineLength(state.cursorLine));
  }
}

char CharAt(int line, int col) { return state.lines[line].text[size_t(col)]; }

void WordRight() {
  int line = state.cursorLine, col = std::min(state.cursorColumn, LineLength(line));
  while (col < LineLength(line) && !IsBreak(CharAt(line, col))) ++col;
  while (col < LineLength(line) && IsBreak(CharAt(line, col))) ++col;
  if (col >= LineLength(line) && line < Count() - 1) {
    ++line;
    col = 0;
    while (col < LineLength(line) && IsBreak(CharAt(line, col))) ++col;
  }
  state.cursorLine = line;
  SetColumn(col);
}

void WordLeft() {
  int line = state.cursorLine, col = std::min(state.cursorColumn, LineLength(line));
  if (col == 0 && line > 0) {
    --line;
    col = LineLength(line);
  }
  while (col > 0 && IsBreak(CharAt(line, col - 1))) --col;
  while (col > 0 && !IsBreak(CharAt(line, col - 1))) --col;
  state.cursorLine = line;
  SetColumn(col);
}

// ---- Selection and clipboard ---------------------------------------------

Pos Cursor() { return {state.cursorLine, state.cursorColumn}; }
Pos Clamped(Pos p) { return {p.line, std::min(p.col, LineLength(p.line))}; }
void SelectionBounds(Pos& from, Pos& to) {
  from = Clamped(state.anchor);
  to = Clamped(Cursor());
  if (to < from) std::swap(from, to);
}

// The selected text split at the file's line ends.
void Copy() {
  if (!state.selecting) return;
  Pos from, to;
  SelectionBounds(from, to);
  state.clipboard.assign(1, std::string());
  for (int line = from.line; line <= to.line; ++line) {
    const std::string& t = state.lines[line].text;
    const int b = line == from.line ? from.col : 0;
    const int e = line == to.line ? to.col : int(t.size());
    state.clipboard.back().append(t, size_t(b), size_t(e - b));
    if (line < to.line && !state.lines[line].continues) state.clipboard.emplace_back();
  }
}

bool Editable() { return state.readOnly == kEditable; }

void Cut() {
  if (!state.selecting || !Editable()) return;
  Copy();
  Pos from, to;
  SelectionBounds(from, to);
  const int first = ParagraphFirst(from.line), last = ParagraphLast(to.line);
  const size_t fromOff = OffsetOf(from), toOff = OffsetOf(to);
  const std::string head = ParagraphText(first, ParagraphLast(from.line)).substr(0, fromOff);
  const std::string tail = ParagraphText(ParagraphFirst(to.line), last).substr(toOff);
  Replace(first, last, {{head + tail, state.lines[last].eol}}, 0, fromOff);
}

// ---- Changes at the cursor -------------------------------------------------

// The cursor's paragraph with the gap to a cursor past the line's end filled
// with spaces (when fill), and the cursor's offset in it.
struct AtCursor {
  int first, last;
  std::string text;
  size_t offset;
};
AtCursor Here(bool fill) {
  AtCursor h;
  h.first = ParagraphFirst(state.cursorLine);
  h.last = ParagraphLast(state.cursorLine);
  h.text = ParagraphText(h.first, h.last);
  h.offset = OffsetOf(Cursor());
  const int gap = state.cursorColumn - LineLength(state.cursorLine);
  if (fill && gap > 0) {
    h.text.insert(h.offset, size_t(gap), ' ');
    h.offset += size_t(gap);
  }
  return h;
}

void Insert(const std::string& s) {
  if (!Editable()) return;
  AtCursor h = Here(true);
  h.text.insert(h.offset, s);
  Replace(h.first, h.last, {{h.text, state.lines[h.last].eol}}, 0, h.offset + s.size());
}

void DeleteBefore() {
  if (!Editable()) return;
  if (state.selecting) return Cut();
  if (state.cursorColumn > LineLength(state.cursorLine)) {  // past the end: only moves
    SetColumn(state.cursorColumn - 1);
    return;
  }
  AtCursor h = Here(false);
  if (h.offset > 0) {
    h.text.erase(h.offset - 1, 1);
    Replace(h.first, h.last, {{h.text, state.lines[h.last].eol}}, 0, h.offset - 1);
  } else if (h.first > 0) {  // join to the previous line of the file
    const int pFirst = ParagraphFirst(h.first - 1);
    const std::string prev = ParagraphText(pFirst, h.first - 1);
    Replace(pFirst, h.last, {{prev + h.text, state.lines[h.last].eol}}, 0, prev.size());
  }
}

void DeleteAt() {
  if (!Editable()) return;
  if (state.selecting) return Cut();
  if (state.cursorColumn > LineLength(state.cursorLine)) return;
  AtCursor h = Here(false);
  if (h.offset < h.text.size()) {
    h.text.erase(h.offset, 1);
    Replace(h.first, h.last, {{h.text, state.lines[h.last].eol}}, 0, h.offset);
  } else if (h.last < Count() - 1) {  // join the next line of the file to it
    const int nLast = ParagraphLast(h.last + 1);
    Replace(h.first, nLast, {{h.text + ParagraphText(h.last + 1, nLast), state.lines[nLast].eol}},
            0, h.offset);
  }
}

void Split() {
  if (!Editable()) return;
  AtCursor h = Here(false);
  Replace(h.first, h.last,
          {{h.text.substr(0, h.offset), state.newEol}, {h.text.substr(h.offset), state.lines[h.last].eol}},
          1, 0);
}

void Paste() {
  if (!Editable() || state.selecting || state.clipboard.empty()) return;
  AtCursor h = Here(true);
  const std::string tail = h.text.substr(h.offset);
  std::vector<Paragraph> paras;
  paras.push_back({h.text.substr(0, h.offset) + state.clipboard[0], state.newEol});
  for (size_t i = 1; i < state.clipboard.size(); ++i) paras.push_back({state.clipboard[i], state.newEol});
  const size_t cursorOffset = paras.back().text.size();
  paras.back().text += tail;
  paras.back().eol = state.lines[h.last].eol;
  Replace(h.first, h.last, paras, paras.size() - 1, cursorOffset);
}

// Code 17: the screen line's text goes.
void ClearLine() {
  if (!Editable()) return;
  state.cursorColumn = 0;
  AtCursor h = Here(false);
  h.text.erase(h.offset, state.lines[state.cursorLine].text.size());
  Replace(h.first, h.last, {{h.text, state.lines[h.last].eol}}, 0, h.offset);
}

void Rewrap() {
  const int first = ParagraphFirst(state.cursorLine), last = ParagraphLast(state.cursorLine);
  const bool wasModified = state.modified;
  const size_t offset = OffsetOf(Cursor());
  Replace(first, last, {{ParagraphText(first, last), state.lines[last].eol}}, 0, offset);
  state.modified = wasModified;  // the file's text is the same
}

// ---- Loading and saving ------------------------------------------------------

void Clear() {
  state.lines.clear();
  state.firstLine = state.firstColumn = state.cursorLine = state.cursorColumn = 0;
  state.rememberedColumn = 0;
  state.atLineEnd = false;
  state.selecting = false;
  state.readOnly = kEditable;
  state.newEol = Eol::CrLf;
}

// Appends a line of the file, wrapped; false when the lines are full.
bool AddParagraph(const std::string& text, Eol eol) {
  Wrap(text, state.segments);
  if (state.lines.size() + state.segments.size() > size_t(kMaxLines)) return false;
  for (size_t s = 0; s < state.segments.size(); ++s) {
    const auto [b, e] = state.segments[s];
    Line line;
    line.text.assign(text, b, e - b);
    line.continues = s + 1 < state.segments.size();
    line.eol = line.continues ? Eol::None : eol;
    state.lines.push_back(std::move(line));
  }
  return true;
}

// A line longer than the editor keeps arrives in pieces of kMaxLineChars;
// the text is then read-only.
bool AddOverlongPiece(std::string& text) {
  if (state.readOnly == kEditable) state.readOnly = kLineTooLong;
  const std::string rest = text.substr(size_t(kMaxLineChars));
  text.resize(size_t(kMaxLineChars));
  const bool added = AddParagraph(text, Eol::None);
  text = rest;
  return added;
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

void Load(const std::string& path) {
  Clear();
  state.path = path;
  state.modified = false;
  state.stamp = StampOf(path);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    // A file that is there but cannot be read must not be saved over.
    if (errno != ENOENT && Exists(path)) state.readOnly = kUnreadable;
    state.lines.emplace_back();
    return;
  }
  bool firstEnd = true;
  std::string& text = state.scratch;
  text.clear();
  char buffer[16384];
  bool full = false;
  size_t got;
  while (!full && (got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    for (size_t i = 0; i < got && !full; ++i) {
      const char c = buffer[i];
      if (c != '\n') {
        text.push_back(c);
        // One character more may be the carriage return of the line's end.
        if (text.size() > size_t(kMaxLineChars) + 1 ||
            (text.size() == size_t(kMaxLineChars) + 1 && c != '\r'))
          full = !AddOverlongPiece(text);
        continue;
      }
      Eol eol = Eol::Lf;
      if (!text.empty() && text.back() == '\r') {
        text.pop_back();
        eol = Eol::CrLf;
      }
      if (firstEnd) state.newEol = eol;
      firstEnd = false;
      full = !AddParagraph(text, eol);
      text.clear();
    }
  }
  if (std::ferror(f) && state.readOnly == kEditable) state.readOnly = kUnreadable;
  std::fclose(f);
  if (!full && text.size() > size_t(kMaxLineChars)) full = !AddOverlongPiece(text);
  if (!full && (!text.empty() || state.lines.empty())) full = !AddParagraph(text, Eol::None);
  if (full) state.readOnly = kTooManyLines;
  if (state.lines.empty()) state.lines.emplace_back();
}

void RefreshCommentFlag() {
  HostSettings::Get().commentPresent = Exists(SaveSlots::CommentPath());
}

void Message(const char* text) {
  Draw();
  DrawKit::TextOpaque(kMessageX, kMessageY, text, MenuKit::Red(), 0);
  DrawKit::Flip();
  Platform::Delay(MenuKit::kMessageMs);
}

// Writes the text (or removes the file when no text is left); on failure
// says so and keeps the text marked as changed.
void Save() {
  bool ok;
  if (Count() == 1 && state.lines[0].text.empty()) {
    ok = std::remove(state.path.c_str()) == 0 || !Exists(state.path);
    if (!ok) Message("Can't delete file !");
  } else {
    const std::string data = Contents();
    ok = SaveFolders::Ensure(state.path) && AtomicFile::Write(state.path, data.data(), data.size());
    if (!ok) Message("Can't save file !");
  }
  if (ok) {
    state.modified = false;
    state.saved = true;
    state.stamp = StampOf(state.path);
  }
  RefreshCommentFlag();
}

// ---- The loop ------------------------------------------------------------------

void Type(int code) {
  switch (code) {
    case 1:
    case 2:
      WaitRelease();
      state.keyboardShown = false;
      return;
    case 9: return DeleteBefore();
    case 10: return Split();
    case 14: return Insert(kExpandTabs ? std::string(size_t(kTabWidth), ' ') : std::string("\t"));
    case 17: return ClearLine();
    case 18:
      state.cursorLine = 0;
      SetColumn(0);
      return;
    default:
      if (code >= 32 && code < 256) Insert(std::string(1, char(code)));
  }
}

// Acts on a button word with the keyboard hidden; true to leave.
bool Act(uint32_t w) {
  auto with = [w](uint32_t shift, uint32_t b1, uint32_t b2 = 0) {
    return (w & shift) && ((w & b1) || (w & b2));
  };
  if ((w & START) && (w & LTRIGGER) && (w & RTRIGGER)) {
    DrawKit::ClearPages();
    Shutdown::Stop(0);
  } else if (w & START) {
    VirtualKeyboard::LoadSkin();
    WaitRelease();
    state.keyboardShown = true;
  } else if (with(LTRIGGER, UP, X)) {
    state.cursorLine = 0;
    SetColumn(0);
  } else if (with(LTRIGGER, DOWN, B)) {
    state.cursorLine = Count() - 1;
    SetColumn(0);
  } else if (with(LTRIGGER, RIGHT, A)) {
    SetColumn(LineLength(state.cursorLine));
    state.atLineEnd = true;
  } else if (with(LTRIGGER, LEFT, Y)) {
    SetColumn(0);
  } else if (with(RTRIGGER, UP)) {
    MoveVertical(-kRows);
  } else if (with(RTRIGGER, DOWN)) {
    MoveVertical(kRows);
  } else if (with(RTRIGGER, RIGHT)) {
    WordRight();
  } else if (with(RTRIGGER, LEFT)) {
    WordLeft();
  } else if (with(RTRIGGER, SELECT)) {
    state.selecting = !state.selecting;
    state.anchor = Cursor();
    WaitRelease();
    return false;
  } else if (with(RTRIGGER, X)) {
    Copy();
  } else if (with(RTRIGGER, B)) {
    Cut();
  } else if (with(RTRIGGER, A)) {
    Paste();
  } else if (with(RTRIGGER, Y)) {
    Rewrap();
  } else if (w & UP) {
    MoveVertical(-1);
  } else if (w & DOWN) {
    MoveVertical(1);
  } else if (w & RIGHT) {
    MoveRight();
  } else if (w & LEFT) {
    MoveLeft();
  } else if (w & X) {
    DeleteBefore();
  } else if (w & Y) {
    DeleteAt();
  } else if (w & A) {
    Insert(" ");
  } else if (w & B) {
    Split();
  } else if (w & SELECT) {
    return true;
  }
  return false;
}

}  // namespace

void Edit(const std::string& path) {
  WaitRelease();
  if (!state.started) {
    state.started = true;
    state.lines.reserve(kMaxLines);
  }
  state.saved = false;
  // The text held is kept only for the same file, unchanged since.
  if (!state.loaded || path != state.path || !(StampOf(path) == state.stamp)) Load(path);
  state.loaded = true;
  state.keyboardShown = false;
  state.blinkOn = true;
  state.blinkMs = Platform::Ticks();
  uint32_t lastWord = 0, firstActionUs = 0, lastActionUs = 0;
  for (;;) {
    Scroll();
    const uint32_t now = Platform::Ticks();
    if (now - state.blinkMs > kBlinkMs) {
      state.blinkOn = !state.blinkOn;
      state.blinkMs = now;
    }
    Draw();
    DrawKit::Flip();

    // Poll until a word is due or it is time to redraw.
    ButtonState b;
    bool act = false;
    const uint32_t start = Platform::Ticks();
    for (;;) {
      Read(b);
      const uint32_t word = b.buttons & 0xFFFF;
      if (state.keyboardShown) {
        const int code = VirtualKeyboard::ReadKey(b);
        if (code != 0) {
          Type(code);
          lastWord = word;
          break;
        }
      }
      if (word != lastWord) {
        lastWord = word;
        firstActionUs = lastActionUs = b.timeUs;
        act = word != 0;
        break;
      }
      if (word != 0) {
        const uint32_t interval =
            b.timeUs - firstActionUs > kFastAfterUs ? kFastRepeatUs : MenuKit::kRepeatUs;
        if (b.timeUs - lastActionUs > interval) {
          lastActionUs = b.timeUs;
          act = true;
          break;
        }
      }
      if (Platform::Ticks() - start >= kPollMs) break;
      Platform::Delay(kPollSleepMs);
    }
    state.moving = !state.keyboardShown && (lastWord & kDirections);
    if (!act || state.keyboardShown) continue;
    // The cursor shows at once after every action, then blinks again.
    state.blinkOn = true;
    state.blinkMs = b.timeUs / 1000;
    if (Act(lastWord)) break;
    if (state.keyboardShown || (lastWord & SELECT)) lastWord = 0;  // waited for release
  }
  WaitRelease();
  if (state.modified && Editable()) Save();
  DrawKit::ClearPages();
}

bool Saved() { return state.saved; }
ReadOnlyReason ReadOnly() { return state.readOnly; }
int LineCount() { return Count(); }
const std::string& LineText(int line) { return state.lines[size_t(line)].text; }
bool Continues(int line) { return state.lines[size_t(line)].continues; }
bool Modified() { return state.modified; }
const std::string& Path() { return state.path; }
int CursorLine() { return state.cursorLine; }
int CursorColumn() { return state.cursorColumn; }
int FirstLine() { return state.firstLine; }
int FirstColumn() { return state.firstColumn; }
bool SelectionActive() { return state.selecting; }
const std::vector<std::string>& Clipboard() { return state.clipboard; }

std::string Contents() {
  std::string out;
  for (const Line& line : state.lines) {
    out += line.text;
    if (line.continues) continue;
    if (line.eol == Eol::CrLf) out += "\r\n";
    if (line.eol == Eol::Lf) out += '\n';
  }
  return out;
}

void Draw() {
  DrawKit::HelpBackground();
  const uint16_t colour = TextColour();
  Pos from = {0, 0}, to = {0, 0};
  if (state.selecting) SelectionBounds(from, to);
  for (int r = 0; r < kRows; ++r) {
    const int line = state.firstLine + r;
    if (line >= Count()) break;
    const std::string& t = state.lines[size_t(line)].text;
    const int y = r * kCellHeight;
    for (int c = 0; c < kColumns; ++c) {
      const int col = state.firstColumn + c;
      if (col >= int(t.size())) break;
      const uint8_t ch = uint8_t(t[size_t(col)]);
      const uint8_t glyph = ch == '\t' ? 1 : ch < 32 || ch == 127 ? ' ' : ch;
      const Pos p = {line, col};
      const bool selected = state.selecting && !(p < from) && p < to;
      DrawKit::Glyph(kLeft + c * kCellWidth, y, colour, 0, glyph, !selected, selected);
    }
  }
  if (state.blinkOn || state.moving)
    DrawKit::Rect(kLeft + (state.cursorColumn - state.firstColumn) * kCellWidth,
                  (state.cursorLine - state.firstLine) * kCellHeight, 0, kCellHeight, colour, 0);
  if (state.readOnly != kEditable) {
    const char* why = state.readOnly == kTooManyLines  ? "Read only: too many lines !"
                      : state.readOnly == kLineTooLong ? "Read only: line too long !"
                                                       : "Read only: can't read file !";
    DrawKit::TextOpaque(DrawKit::kScreenWidth - 2 - kCellWidth * int(std::strlen(why)),
                        DrawKit::kScreenHeight - kCellHeight, why, MenuKit::Red(), 0);
  }
  if (state.keyboardShown) {
    VirtualKeyboard::Move(0, 0);
    VirtualKeyboard::Draw(HostSettings::Get().tapboardTrans);
  }
}

void Reset() { state = State(); }

}  // namespace TextEditor
