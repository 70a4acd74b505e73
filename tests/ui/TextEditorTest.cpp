// TextEditor and the game comments: loading and saving byte for byte, the
// word wrap, the cursor and scrolling, selection, the on-screen keyboard's
// codes, the files it cannot hold, failing saves, and the main menu's
// comment item; driven by scripted button words under the virtual clock.
#include "TextEditor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ButtonInput.h"
#include "CommentViewer.h"
#include "DrawKit.h"
#include "Font.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "MainMenu.h"
#include "Platform.h"
#include "SaveSlots.h"

using namespace HostTest;
using TestFiles::Listing;
using namespace ButtonInput;

namespace {

constexpr uint32_t kCyan = 0x00FCF8, kRed = 0xF80000, kGrey = 0x808080;

class TextEditorTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    TextEditor::Reset();
    MainMenu::Reset();
    MakeRunFolders();
  }
  // A button pressed and released, then a pause beyond the key repeat.
  static void Tap(uint32_t word, int times = 1) {
    for (int i = 0; i < times; ++i) {
      Platform::ScriptTap(word);
      Platform::ScriptHold(200);
    }
  }
  // A trigger held first, as a hand does, then the button with it.
  static void Chord(uint32_t trigger, uint32_t word) {
    Platform::ScriptWord(trigger);
    Platform::ScriptWord(trigger | word);
    Platform::ScriptWord(trigger);
    Platform::ScriptWord(0);
    Platform::ScriptHold(200);
  }
  // Opens the editor on path, plays the script, leaves with SELECT.
  static void Edit(const std::string& path, const std::function<void()>& script = [] {}) {
    Platform::ScriptHold(10);
    script();
    Platform::ScriptTap(SELECT);
    TextEditor::Edit(path);
    EXPECT_TRUE(Platform::ScriptDone());
  }
  static std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (int i = 0; i < TextEditor::LineCount(); ++i) out.push_back(TextEditor::LineText(i));
    return out;
  }
  static std::vector<bool> Flags() {
    std::vector<bool> out;
    for (int i = 0; i < TextEditor::LineCount(); ++i) out.push_back(TextEditor::Continues(i));
    return out;
  }
  static void ExpectCursor(int line, int col, int firstLine, int firstCol) {
    EXPECT_EQ(TextEditor::CursorLine(), line);
    EXPECT_EQ(TextEditor::CursorColumn(), col);
    EXPECT_EQ(TextEditor::FirstLine(), firstLine);
    EXPECT_EQ(TextEditor::FirstColumn(), firstCol);
  }
  // The colour of the first set pixel of glyph c drawn at (x, y), and of its
  // first clear pixel.
  static uint32_t SetColour(int x, int y, uint8_t c) {
    for (int r = 0; r < Font::kHeight; ++r)
      for (int col = 0; col < Font::kWidth; ++col)
        if (Font::Row(c, r) & (0x20 >> col)) return ScreenRgb(x + col, y + r);
    return 0xFFFFFFFF;
  }
  static uint32_t ClearColour(int x, int y, uint8_t c) {
    for (int r = 0; r < Font::kHeight; ++r)
      for (int col = 0; col < Font::kWidth; ++col)
        if (!(Font::Row(c, r) & (0x20 >> col))) return ScreenRgb(x + col, y + r);
    return 0xFFFFFFFF;
  }
  // The cell at (x, y) shows exactly glyph c: lit where its bits are set,
  // black elsewhere (the menu without its background image).
  static bool CellShows(int x, int y, uint8_t c) {
    for (int r = 0; r < Font::kHeight; ++r)
      for (int col = 0; col < Font::kWidth; ++col)
        if ((ScreenRgb(x + col, y + r) != 0) != bool(Font::Row(c, r) & (0x20 >> col))) return false;
    return true;
  }
  // "View comment" or "New comment" in the main menu: told by the first letter.
  static char CommentLabel() {
    MainMenu::Draw();
    const int y = MainMenu::kItemY[MainMenu::kComment];
    return CellShows(MainMenu::kLabelX, y, 'V') ? 'V' : CellShows(MainMenu::kLabelX, y, 'N') ? 'N' : '?';
  }
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(TextEditorTest, WrapsAtColumnSixtySixKeepingTheBreakInTheLine) {
  const std::string words = Repeat("abcd ", 13);  // 65 characters, a space at 64
  struct Case {
    const char* name;
    std::string line;
    std::vector<std::string> screen;
  } cases[] = {
      {"no space: cut at the width", std::string(100, 'x'), {std::string(66, 'x'), std::string(34, 'x')}},
      {"after the last space before 66", words + "efghij tail", {words, "efghij tail"}},
      {"a space run at 66 stays on its line", std::string(66, 'a') + "  bbbbb",
       {std::string(66, 'a') + "  ", "bbbbb"}},
      {"a tab is a break", std::string(60, 'a') + "\t" + std::string(10, 'b'),
       {std::string(60, 'a') + "\t", std::string(10, 'b')}},
      {"exactly 66", std::string(66, 'q'), {std::string(66, 'q')}},
      {"trailing spaces past 66", std::string(66, 'q') + "   ", {std::string(66, 'q') + "   "}},
      {"four screen lines", std::string(200, 'z'),
       {std::string(66, 'z'), std::string(66, 'z'), std::string(66, 'z'), "zz"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextEditor::Reset();
    WriteFile("t.txt", c.line + "\r\nnext\r\n");
    Edit("t.txt");
    std::vector<std::string> want = c.screen;
    want.push_back("next");
    EXPECT_EQ(Lines(), want);
    std::vector<bool> flags(want.size(), true);
    flags[want.size() - 2] = flags[want.size() - 1] = false;
    EXPECT_EQ(Flags(), flags);
    // Put together again, the screen lines are the file.
    EXPECT_EQ(TextEditor::Contents(), c.line + "\r\nnext\r\n");
  }
}

TEST_F(TextEditorTest, EditedFilesKeepEveryByteThePlayerDidNotChange) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"tabs and control characters",
       "a\tb\t\tc\r\n\x01\x02\x1b[0m\x7f\r\nform\ffeed\vvt\r\nlone\rcr\r\n"},
      {"empty lines", "\r\n\r\nmiddle\r\n\r\n\r\n"},
      {"line feeds only", "one\ntwo\n\nthree\n"},
      {"mixed line ends", "crlf\r\nlf\ncrlf\r\n"},
      {"no line end at the end", "first\r\nlast"},
      {"a wrapped line without spaces", std::string(100, 'x') + "\r\n"},
      {"a long line of words", Repeat("word ", 300) + "end\r\n"},
      {"the longest line kept", std::string(2047, 'L') + "\r\nshort\r\n"},
      {"high bytes", "caf\xc3\xa9 \xe9\xff\x80\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextEditor::Reset();
    WriteFile("t.txt", c.bytes);
    Edit("t.txt");  // nothing changed: nothing written
    EXPECT_FALSE(TextEditor::Saved());
    EXPECT_EQ(TextEditor::ReadOnly(), TextEditor::kEditable);
    // A new line made and joined again: the text is changed and saved, and
    // is the same bytes.
    Edit("t.txt", [] {
      Tap(B);
      Tap(X);
    });
    EXPECT_TRUE(TextEditor::Saved());
    EXPECT_EQ(ReadFile("t.txt"), c.bytes);
  }
}

TEST_F(TextEditorTest, SavingWritesLineEndsAsTheFileHadThem) {
  // A new file gets CR LF line ends; a text ending in an empty line ends
  // with two line ends, and reads back the same.
  Edit("new.txt", [] {
    Tap(A);
    Tap(B);
    Tap(A, 2);
    Tap(B);
  });
  EXPECT_EQ(ReadFile("new.txt"), " \r\n  \r\n\r\n");
  TextEditor::Reset();
  Edit("new.txt", [] {
    Chord(LTRIGGER, DOWN);
    Tap(A);
  });
  EXPECT_EQ(ReadFile("new.txt"), " \r\n  \r\n \r\n");
  // A file of line feeds gets line feeds on the lines the player makes.
  WriteFile("lf.txt", "a\nb\n");
  Edit("lf.txt", [] { Tap(B); });
  EXPECT_EQ(ReadFile("lf.txt"), "\na\nb\n");
}

TEST_F(TextEditorTest, AnInsertionWrapsItsParagraphAgainAndTheCursorStaysOnItsCharacter) {
  // Line 0 ends with "wxyz " at 61..65, so five more characters before it
  // push the word onto line 1.
  const std::string first = Repeat("abcd ", 12) + "wxyz ";
  WriteFile("t.txt", first + "next part\r\nsecond\r\n");
  Edit("t.txt", [] { Tap(A, 5); });
  EXPECT_EQ(Lines(), (std::vector<std::string>{"     " + Repeat("abcd ", 12), "wxyz next part", "second"}));
  ExpectCursor(0, 5, 0, 0);
  EXPECT_EQ(TextEditor::Contents(), "     " + first + "next part\r\nsecond\r\n");
  // X at the start of a screen line deletes the space it wrapped at: "wxyz"
  // joins "abcd" and the new word goes back to a line of its own; the cursor
  // stays on the "w".
  Edit("t.txt", [] {
    Tap(DOWN);
    Chord(LTRIGGER, LEFT);
    Tap(X);
  });
  EXPECT_EQ(Lines(), (std::vector<std::string>{"     " + Repeat("abcd ", 11), "abcdwxyz next part", "second"}));
  EXPECT_EQ(TextEditor::LineText(TextEditor::CursorLine())[size_t(TextEditor::CursorColumn())], 'w');
  ExpectCursor(1, 4, 0, 0);
  // X at the start of a line of the file joins it to the line before; Y at
  // the end joins the next one.
  Edit("t.txt", [] {
    Tap(DOWN);
    Chord(LTRIGGER, LEFT);
    Tap(X);
  });
  EXPECT_EQ(TextEditor::Contents(), "     " + Repeat("abcd ", 11) + "abcdwxyz next partsecond\r\n");
  // Y deletes the character at the cursor, and at the end of a line of the
  // file joins the next line to it.
  Edit("t.txt", [] {
    Chord(LTRIGGER, LEFT);
    Tap(Y);
    Chord(LTRIGGER, RIGHT);
    Tap(B);
    Tap(LEFT);
    Tap(Y);
  });
  EXPECT_EQ(ReadFile("t.txt"), "     " + Repeat("abcd ", 11) + "bcdwxyz next partsecond\r\n");
}

TEST_F(TextEditorTest, SelectionCopiesCutsAndPastesAcrossLines) {
  WriteFile("t.txt", "first line\r\nsecond line\r\nthird\r\n");
  Edit("t.txt", [] {
    Tap(RIGHT, 6);
    Chord(RTRIGGER, SELECT);
    Tap(DOWN);
    Chord(RTRIGGER, X);
  });
  EXPECT_TRUE(TextEditor::SelectionActive());
  EXPECT_EQ(TextEditor::Clipboard(), (std::vector<std::string>{"line", "second"}));
  EXPECT_EQ(TextEditor::Contents(), "first line\r\nsecond line\r\nthird\r\n");
  // Paste does nothing while the selection is on; cut takes it out.
  Edit("t.txt", [] {
    Chord(RTRIGGER, A);
    Chord(RTRIGGER, B);
  });
  EXPECT_FALSE(TextEditor::SelectionActive());
  EXPECT_EQ(ReadFile("t.txt"), "first  line\r\nthird\r\n");
  ExpectCursor(0, 6, 0, 0);
  Edit("t.txt", [] {
    Chord(LTRIGGER, DOWN);
    Chord(RTRIGGER, A);
  });
  EXPECT_EQ(ReadFile("t.txt"), "first  line\r\nline\r\nsecondthird\r\n");
  ExpectCursor(2, 6, 0, 0);
  // Moving left, the cursor takes the selection's start with it, over a
  // line end; X with a selection cuts it.
  Edit("t.txt", [] {
    Chord(RTRIGGER, SELECT);
    Tap(LEFT, 7);
    Tap(X);
  });
  EXPECT_EQ(ReadFile("t.txt"), "first  line\r\nlinethird\r\n");
  EXPECT_EQ(TextEditor::Clipboard(), (std::vector<std::string>{"", "second"}));
  // Across the lines of one wrapped line the copy is one piece.
  TextEditor::Reset();
  WriteFile("w.txt", std::string(100, 'x') + "\r\n");
  Edit("w.txt", [] {
    Tap(RIGHT, 60);
    Chord(RTRIGGER, SELECT);
    Tap(DOWN);
    Chord(RTRIGGER, X);
  });
  EXPECT_EQ(TextEditor::Clipboard(), (std::vector<std::string>{std::string(40, 'x')}));
}

TEST_F(TextEditorTest, CursorMovesAndTheViewFollowsIt) {
  std::string text = "long line here\r\nab\r\nanother long one\r\n";
  for (int i = 3; i < 40; ++i) text += "line " + std::to_string(i) + "\r\n";
  text += "a" + std::string(100, ' ') + "b\r\nlast";
  WriteFile("t.txt", text);
  struct Step {
    const char* name;
    std::function<void()> script;
    int line, col, firstLine, firstCol;
  } steps[] = {
      {"remembered column", [] { Tap(RIGHT, 10); Tap(DOWN); }, 1, 2, 0, 0},
      {"back at it", [] { Tap(DOWN); }, 2, 10, 0, 0},
      {"line end kept", [] { Tap(UP, 2); Chord(LTRIGGER, RIGHT); Tap(DOWN); }, 1, 2, 0, 0},
      {"at the end again", [] { Tap(DOWN); }, 2, 16, 0, 0},
      {"right off a line end", [] { Tap(RIGHT); }, 3, 0, 0, 0},
      {"left off a line start", [] { Tap(LEFT); }, 2, 16, 0, 0},
      {"rows scroll", [] { Tap(DOWN, 28); }, 30, 7, 7, 0},
      {"page up", [] { Chord(RTRIGGER, UP); }, 6, 6, 6, 0},
      {"page down", [] { Chord(RTRIGGER, DOWN); }, 30, 7, 7, 0},
      {"start of the last line", [] { Chord(LTRIGGER, B); }, 42, 0, 19, 0},
      {"past the end of the last line", [] { Tap(RIGHT, 70); }, 42, 70, 19, 5},
      {"left of the view", [] { Tap(LEFT, 66); }, 42, 4, 19, 0},
      {"a long line's end", [] { Tap(UP, 2); Chord(LTRIGGER, A); }, 40, 101, 19, 36},
      {"its start", [] { Chord(LTRIGGER, Y); }, 40, 0, 19, 0},
      {"start of the text", [] { Chord(LTRIGGER, X); }, 0, 0, 0, 0},
      {"next word", [] { Chord(RTRIGGER, RIGHT); Chord(RTRIGGER, RIGHT); }, 0, 10, 0, 0},
      {"next word over a line end", [] { Chord(RTRIGGER, RIGHT); }, 1, 0, 0, 0},
      {"word before over a line end", [] { Chord(RTRIGGER, LEFT); }, 0, 10, 0, 0},
      {"start of this word", [] { Tap(RIGHT, 2); Chord(RTRIGGER, LEFT); }, 0, 10, 0, 0},
      {"top stays top", [] { Tap(UP); Chord(LTRIGGER, UP); Tap(LEFT); }, 0, 0, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    Edit("t.txt", s.script);  // the same file: the cursor stays between calls
    ExpectCursor(s.line, s.col, s.firstLine, s.firstCol);
  }
  EXPECT_FALSE(TextEditor::Modified());
  // Typing past the end of a line fills the gap with spaces.
  Edit("t.txt", [] {
    Chord(LTRIGGER, DOWN);
    Tap(RIGHT, 7);
    Tap(A);
  });
  EXPECT_EQ(ReadFile("t.txt"), text + "    ");
}

TEST_F(TextEditorTest, AHeldButtonRepeatsAfterAHundredFiftyMsThenFast) {
  WriteFile("t.txt", std::string(500, 'x'));
  Platform::ScriptHold(10);
  Platform::ScriptWord(RIGHT);
  Platform::ScriptHold(140);
  Platform::ScriptWord(0);
  Platform::ScriptHold(200);
  Platform::ScriptTap(SELECT);
  TextEditor::Edit("t.txt");
  EXPECT_EQ(TextEditor::CursorColumn(), 1);  // once only: not yet repeating
  Platform::ScriptHold(10);
  Platform::ScriptWord(RIGHT);
  Platform::ScriptHold(1000);
  Platform::ScriptWord(0);
  Platform::ScriptTap(SELECT);
  TextEditor::Edit("t.txt");
  // Two moves 150 ms apart, then one every 10 ms or so for 700 ms.
  const int moved = TextEditor::CursorLine() * 66 + TextEditor::CursorColumn() - 1;
  EXPECT_GE(moved, 30);
  EXPECT_LE(moved, 72);
}

TEST_F(TextEditorTest, TheOnScreenKeyboardTypesAndItsControlCodesEdit) {
  MakeSkin("default");
  WriteFile("t.txt", "keep\r\ngone\r\n");
  Edit("t.txt", [] {
    Tap(START);
    Tap(Y);             // m
    Tap(A);             // n
    Tap(B);             // space
    Tap(X);             // 9: delete the space
    Tap(LTRIGGER);      // map 2: digits and controls
    Tap(DOWN | LEFT | A);  // 7
    Tap(LEFT | X);      // 14: tab
    Tap(RIGHT | X);     // 10: new line
    Tap(DOWN);          // cursor keys pick cells here: the cursor stays
    Tap(RIGHT | B);     // 18: start of the text
    Tap(Y);             // 17: empty the line
    Tap(SELECT);        // hide the keyboard
    Tap(DOWN, 2);
    Tap(START);
    Tap(Y);             // 17 again: the map stays
    Tap(START);         // hide
  });
  EXPECT_EQ(ReadFile("t.txt"), "\r\nkeep\r\n\r\n");
}

TEST_F(TextEditorTest, TheScreenShowsTextTabsSelectionAndCursor) {
  ASSERT_TRUE(WriteSolidPng("help.png", 400, 240, 0x808080));
  WriteFile("t.txt", "a\tbc\r\nxy\r\n");
  Edit("t.txt", [] {
    Tap(RIGHT, 2);
    Chord(RTRIGGER, SELECT);
    Tap(RIGHT);
  });
  TextEditor::Draw();
  const int x0 = TextEditor::kLeft;
  EXPECT_EQ(SetColour(x0, 0, 'a'), kCyan);
  EXPECT_EQ(ClearColour(x0, 0, 'a'), kGrey);  // the background around the letter
  ASSERT_NE(SetColour(x0 + 6, 0, 1), 0xFFFFFFFFu) << "glyph 1 has no pixels";
  EXPECT_EQ(SetColour(x0 + 6, 0, 1), kCyan);    // the tab
  // "b" is selected: the letter shows the background through a black cell.
  EXPECT_EQ(SetColour(x0 + 12, 0, 'b'), kGrey);
  EXPECT_EQ(ClearColour(x0 + 12, 0, 'b'), 0u);
  EXPECT_EQ(SetColour(x0 + 18, 0, 'c'), kCyan);
  EXPECT_EQ(SetColour(x0, 10, 'x'), kCyan);
  // The cursor: a bar 1 pixel wide and 11 high at the left of its cell,
  // shown after every action whatever the blink.
  bool bar = true;
  for (int y = 0; y <= 10; ++y) bar = bar && ScreenRgb(x0 + 18, y) == kCyan;
  EXPECT_TRUE(bar);
  EXPECT_EQ(ScreenRgb(x0 + 18, 11), kGrey);
}

TEST_F(TextEditorTest, AFileWithMoreLinesThanTheEditorHoldsIsReadOnly) {
  std::string big;
  for (int i = 0; i < 60000; ++i) big += std::to_string(i) + "\r\n";
  WriteFile("big.txt", big);
  Edit("big.txt", [] {
    Tap(A);
    Tap(B);
    Tap(X);
    Chord(LTRIGGER, DOWN);
  });
  EXPECT_EQ(TextEditor::ReadOnly(), TextEditor::kTooManyLines);
  EXPECT_EQ(TextEditor::LineCount(), TextEditor::kMaxLines);
  EXPECT_EQ(TextEditor::LineText(TextEditor::kMaxLines - 1), "49999");
  EXPECT_EQ(TextEditor::CursorLine(), TextEditor::kMaxLines - 1);  // viewing goes on
  EXPECT_FALSE(TextEditor::Modified());
  EXPECT_FALSE(TextEditor::Saved());
  EXPECT_EQ(ReadFile("big.txt"), big);
  // It says so in red in the bottom row.
  TextEditor::Draw();
  const char* label = "Read only: too many lines !";
  const int x = 400 - 2 - 6 * int(std::strlen(label));
  EXPECT_EQ(SetColour(x, 230, 'R'), kRed);
  EXPECT_EQ(SetColour(x + 6 * 11, 230, 't'), kRed);
}

TEST_F(TextEditorTest, AFullEditorTakesNoMoreLinesSoItsFileOpensAgain) {
  std::string full;
  for (int i = 0; i < TextEditor::kMaxLines; ++i) full += "l\r\n";
  WriteFile("full.txt", full);
  Edit("full.txt", [] {
    Tap(B);                       // a new line: refused
    Chord(RTRIGGER, SELECT);
    Tap(RIGHT);
    Chord(RTRIGGER, X);
    Chord(RTRIGGER, SELECT);
    Chord(RTRIGGER, A);           // a paste that stays on its line is taken
  });
  EXPECT_EQ(TextEditor::ReadOnly(), TextEditor::kEditable);
  EXPECT_EQ(TextEditor::LineCount(), TextEditor::kMaxLines);
  EXPECT_EQ(TextEditor::LineText(0), "ll");
  TextEditor::Reset();
  Edit("full.txt");
  EXPECT_EQ(TextEditor::ReadOnly(), TextEditor::kEditable);
}

TEST_F(TextEditorTest, AFileWithALineLongerThanTheEditorKeepsIsReadOnly) {
  const std::string text = "before\r\n" + std::string(3000, 'w') + "\r\nafter\r\n";
  WriteFile("long.txt", text);
  Edit("long.txt", [] {
    Tap(Y);
    Chord(LTRIGGER, DOWN);
    Tap(A);
  });
  EXPECT_EQ(TextEditor::ReadOnly(), TextEditor::kLineTooLong);
  EXPECT_EQ(TextEditor::LineText(0), "before");
  EXPECT_EQ(TextEditor::LineText(TextEditor::LineCount() - 1), "after");
  EXPECT_FALSE(TextEditor::Modified());
  EXPECT_EQ(ReadFile("long.txt"), text);
  // The limit is on the line: 2047 and its CR LF is a line the editor keeps.
  TextEditor::Reset();
  WriteFile("edge.txt", std::string(2047, 'e') + "\r\n");
  Edit("edge.txt");
  EXPECT_EQ(TextEditor::ReadOnly(), TextEditor::kEditable);
  // ... and it cannot be made longer there.
  Edit("edge.txt", [] { Tap(A); });
  EXPECT_EQ(TextEditor::Contents(), std::string(2047, 'e') + "\r\n");
  EXPECT_FALSE(TextEditor::Modified());
  // A file that is there but does not read is not saved over either.
  TextEditor::Reset();
  mkdir("folder.txt", 0755);
  Edit("folder.txt", [] { Tap(A); });
  EXPECT_EQ(TextEditor::ReadOnly(), TextEditor::kUnreadable);
  EXPECT_FALSE(TextEditor::Modified());
}

TEST_F(TextEditorTest, AFailedSaveSaysSoKeepsTheTextChangedAndTheOldFileWhole) {
  // No folder to write into.
  const uint32_t t0 = Platform::Ticks();
  Edit("nofolder/x.txt", [] { Tap(A); });
  EXPECT_GE(Platform::Ticks() - t0, 1000u);  // the message's second
  EXPECT_TRUE(TextEditor::Modified());
  EXPECT_FALSE(TextEditor::Saved());
  EXPECT_FALSE(FileExists("nofolder"));

  // A write that stops half way (a full card), in a child process under a
  // file size limit; the old file stays as it was and nothing is left.
  const std::string old = Repeat("the player's old note ", 20) + "\r\n";
  WriteFile("txt/default.txt", old);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      Edit(SaveSlots::CommentPath(), [] { Tap(A); });
    } catch (...) {
      _exit(2);
    }
    _exit(TextEditor::Modified() && !TextEditor::Saved() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported success or the text lost its mark";
  EXPECT_EQ(ReadFile("txt/default.txt"), old);
  EXPECT_EQ(Listing("txt"), std::vector<std::string>{"default.txt"});
}

TEST_F(TextEditorTest, AReadOnlyFolderKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  WriteFile("txt/default.txt", "old\r\n");
  ASSERT_EQ(chmod("txt", 0555), 0);
  Edit(SaveSlots::CommentPath(), [] { Tap(A); });
  chmod("txt", 0755);
  EXPECT_TRUE(TextEditor::Modified());
  EXPECT_FALSE(TextEditor::Saved());
  EXPECT_EQ(ReadFile("txt/default.txt"), "old\r\n");
}

TEST_F(TextEditorTest, StartWithBothTriggersEndsTheProgramWithoutSaving) {
  WriteFile("t.txt", "unchanged\r\n");
  Platform::ScriptHold(10);
  Tap(A);
  Platform::ScriptWord(LTRIGGER);
  Platform::ScriptWord(LTRIGGER | RTRIGGER);
  Platform::ScriptWord(LTRIGGER | RTRIGGER | START);
  EXPECT_EQ(ExitStatusOf([] { TextEditor::Edit("t.txt"); }), 0);
  EXPECT_EQ(ReadFile("t.txt"), "unchanged\r\n");
}

TEST_F(TextEditorTest, ACommentWrittenMakesViewCommentAndDeletingItAllMakesNewComment) {
  MakeSkin("default");
  EXPECT_FALSE(HostSettings::Get().commentPresent);
  EXPECT_EQ(CommentLabel(), 'N');
  MainMenu::SetCursor(MainMenu::kComment);
  Platform::ScriptHold(10);
  Tap(B);  // the item: the editor opens
  Tap(START);
  Tap(Y);  // m
  Tap(A);  // n
  Tap(SELECT);
  Tap(SELECT);  // leave the editor
  Platform::ScriptTap(Y);  // leave the menu
  MainMenu::Run();
  EXPECT_EQ(ReadFile("txt/default.txt"), "mn\r\n");
  EXPECT_TRUE(HostSettings::Get().commentPresent);
  EXPECT_EQ(CommentLabel(), 'V');
  // Reopened, the text and the cursor are as they were left.
  Edit(SaveSlots::CommentPath());
  ExpectCursor(0, 2, 0, 0);
  Edit(SaveSlots::CommentPath(), [] { Tap(X, 2); });
  EXPECT_FALSE(FileExists("txt/default.txt"));
  EXPECT_FALSE(HostSettings::Get().commentPresent);
  EXPECT_EQ(CommentLabel(), 'N');
}

TEST_F(TextEditorTest, SavingTheCheatListLeavesTheCommentFlagToTheComment) {
  Edit("cheat.txt", [] { Tap(A); });
  EXPECT_TRUE(TextEditor::Saved());
  EXPECT_EQ(ReadFile("cheat.txt"), " \r\n");
  EXPECT_FALSE(HostSettings::Get().commentPresent);
  Edit("cheat.txt");
  EXPECT_FALSE(TextEditor::Saved());  // left without a change
  Platform::ScriptHold(10);
  Platform::ScriptTap(SELECT);
  CommentViewer::Edit();  // another file: the comment, loaded afresh
  EXPECT_EQ(TextEditor::Path(), SaveSlots::CommentPath());
  EXPECT_EQ(Lines(), std::vector<std::string>{""});
}

TEST_F(TextEditorTest, AFileChangedOnTheCardSinceItWasReadIsOpenedAfresh) {
  WriteFile("t.txt", "one\r\ntwo\r\n");
  Edit("t.txt", [] { Tap(DOWN); Tap(RIGHT); });
  ExpectCursor(1, 1, 0, 0);
  Edit("t.txt");  // unchanged: text and cursor as left
  ExpectCursor(1, 1, 0, 0);

  // Replaced by a longer text: read again, and leaving writes nothing back.
  const std::string longer = std::string(3000, 'x') + "\r\n";
  WriteFile("t.txt", longer);
  Edit("t.txt");
  EXPECT_EQ(TextEditor::Contents(), longer);
  ExpectCursor(0, 0, 0, 0);
  EXPECT_EQ(ReadFile("t.txt"), longer);

  // The same size with another modification time is another text too.
  WriteFile("t.txt", "abc\r\n");
  Edit("t.txt");
  WriteFile("t.txt", "xyz\r\n");
  const timespec times[2] = {{0, UTIME_OMIT}, {1234567, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, "t.txt", times, 0), 0);
  Edit("t.txt");
  EXPECT_EQ(Lines(), std::vector<std::string>{"xyz"});

  // A file gone since is gone from the editor as well.
  std::remove("t.txt");
  Edit("t.txt");
  EXPECT_EQ(Lines(), std::vector<std::string>{""});
  EXPECT_FALSE(FileExists("t.txt"));
}

}  // namespace
