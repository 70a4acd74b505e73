// TextEditor: the full-screen editor of the per-game comments and of the
// cheat import list, driven by the buttons and the on-screen keyboard.
//
// A line of the file is shown word-wrapped at 66 columns as a paragraph of
// screen lines; each screen line keeps the spaces it broke at, so the lines
// of a paragraph put together are the file's line exactly, and saving writes
// back what was read wherever the player changed nothing. The text, cursor
// and selection stay loaded between calls until another file is edited, or
// the file changed on the card since it was read or written (its size or
// modification time): then it is read afresh.
//
// A file the editor cannot hold whole (more than kMaxLines screen lines, a
// line longer than kMaxLineChars, a read error) is shown read-only: it can be
// viewed and copied from, never changed or saved over.
#pragma once
#include <string>
#include <vector>

namespace TextEditor {

constexpr int kMaxLines = 50000;     // screen lines held
constexpr int kMaxLineChars = 2047;  // longest line of the file
constexpr int kColumns = 66, kRows = 24;
constexpr int kLeft = 2;             // x of the first column
constexpr int kCellWidth = 6, kCellHeight = 10;

// Edits the file at path; returns when the player leaves the editor with
// SELECT, after saving a changed text. START with both triggers ends the
// program at once without saving.
void Edit(const std::string& path);
// True when the last Edit wrote its file or removed it (the cheat menu then
// reads its import list again).
bool Saved();

// Why a text is read-only; kEditable for one that can be changed.
enum ReadOnlyReason { kEditable, kTooManyLines, kLineTooLong, kUnreadable };
ReadOnlyReason ReadOnly();

// The text as the editor holds it.
int LineCount();
const std::string& LineText(int line);
// The screen line is wrapped: its paragraph goes on on the next line.
bool Continues(int line);
// The file as a save would write it.
std::string Contents();
bool Modified();
const std::string& Path();

int CursorLine();
int CursorColumn();
int FirstLine();
int FirstColumn();
bool SelectionActive();
// The copied text, one fragment per line of the file.
const std::vector<std::string>& Clipboard();

// The editor's screen as Edit draws it (without flipping).
void Draw();
// Forgets the text and state, as in a fresh process (tests).
void Reset();

}  // namespace TextEditor
