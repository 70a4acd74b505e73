// HelpViewer: the text, its screen and the paging keys.
#include "HelpViewer.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ButtonInput.h"
#include "DrawKit.h"
#include "MenuKit.h"

namespace HelpViewer {
namespace {

using namespace ButtonInput;

// Loads a text file into memory on first use and shows it a screenful at a time until SELECT is
// pressed. Every reader goes through ReadText, so no caller has to load first. Run only moves the
// index of the top line; Draw, handed to NextWord, shows the rows from there, and that index
// outlasts Run, so the text reopens where it was left.
constexpr const char* kHelpFile = "./help.txt";
constexpr int kLineChars = 511;  // longer lines continue on the next line
constexpr int kX = 40, kLineHeight = 10;
constexpr int kPadChars = 53;

struct State {
  std::vector<std::string> lines;
  bool read = false;
  int first = 0;
};
State state;

// Once per process: a file created later is not seen.
void ReadText() {
  if (state.read) return;
  state.read = true;
  FILE* f = std::fopen(kHelpFile, "r");
  if (!f) {
    state.lines.push_back("no help file found !");
    return;
  }
  char line[kLineChars + 1];
  // fgets leaves the rest of an overlong line for the next pass, so each piece counts towards
  // kMaxLines.
  while (int(state.lines.size()) < kMaxLines && std::fgets(line, sizeof line, f)) {
    line[std::strcspn(line, "\n")] = 0;
    line[std::strcspn(line, "\r")] = 0;
    state.lines.push_back(line);
  }
  std::fclose(f);
}

}  // namespace

int LineCount() {
  ReadText();
  return int(state.lines.size());
}

const char* Line(int index) {
  ReadText();
  return index >= 0 && index < LineCount() ? state.lines[index].c_str() : "";
}

int FirstLine() { return state.first; }

void Draw() {
  ReadText();
  DrawKit::HelpBackground();
  const uint16_t colour = MenuKit::Highlight();
  for (int row = 0; row < kScreenLines; ++row) {
    const int index = state.first + row;
    if (index >= LineCount()) break;
    char text[kLineChars + 1];
    // The width is a minimum: shorter lines are padded with spaces, longer ones are not cut.
    std::snprintf(text, sizeof text, "%-*s", kPadChars, state.lines[index].c_str());
    DrawKit::Text(kX, row * kLineHeight, text, colour);
  }
}

void Run() {
  ReadText();
  WaitRelease();
  MenuKit::Repeat repeat;
  const int count = LineCount();
  for (;;) {
    const uint32_t word = MenuKit::NextWord(Draw, repeat);
    if (word & SELECT) {
      WaitRelease();
      return;
    }
    if (word & UP) {
      if (state.first > 0) --state.first;
    } else if (word & DOWN) {
      // Stops with the last line at the top of the screen.
      if (state.first + 1 < count) ++state.first;
    } else if (word == LEFT) {
      state.first = state.first < kScreenLines + 1 ? 0 : state.first - kScreenLines;
    } else if (word == RIGHT) {
      // A page down happens only if at least two lines remain to show after it.
      if (state.first + kScreenLines + 1 < count) state.first += kScreenLines;
    }
  }
}

// Also clears the read flag, so the next use reads the file again.
void Reset() { state = State(); }

}  // namespace HelpViewer
