// HelpViewer: "./help.txt" one screen of 24 lines at a time. The file is read
// the first time the viewer opens and kept for the process; without it the
// viewer shows "no help file found !". Up and Down move by a line, Left and
// Right by a screen, Select leaves.
#pragma once

namespace HelpViewer {

constexpr int kMaxLines = 4095;
constexpr int kScreenLines = 24;

// Returns when the user leaves with Select.
void Run();
// The text, read on first use.
int LineCount();
const char* Line(int index);
// The first line shown; kept between openings.
int FirstLine();
// Draws the screen (without flipping).
void Draw();
// Back to the state of a fresh process, the text forgotten (tests).
void Reset();

}  // namespace HelpViewer
