// ProgramSettings: what the program keeps for itself rather than per game,
// in "%s/tavoro.cfg" (home directory) of key=value lines: the volume, whether
// the program resumes the last game when it starts again, and that game's
// file. Read at start-up, written when it changed (leaving the main menu,
// the program's end).
#pragma once
#include <cstdint>
#include <string>

namespace ProgramSettings {

constexpr const char* kFileName = "tavoro.cfg";

// Reads the file and gives the volume to the clock and volume control;
// false when there is none (then everything stays at its default: volume
// 50, resume on, no last game).
bool Load();
// Writes the file when its text differs from what was last read or
// written; false when that write fails.
bool Save();

bool Resume();
void SetResume(bool on);
// The file of the game to resume, as a games requester pick names it.
const std::string& LastGame();
void SetLastGame(const std::string& path);

std::string Path();
// Back to the defaults and nothing read (tests).
void Reset();

}  // namespace ProgramSettings
