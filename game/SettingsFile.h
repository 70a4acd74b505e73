// SettingsFile: the eight per-game settings of HostSettings (clock, keyboard
// transparency, frame skip, fps display, sound, render mode, vsync, speed
// limit), their defaults and their file "%s/set/%s.set" of key=value lines.
// The settings menu edits them; start-up and game loading read the file.
#pragma once
#include <cstdint>
#include <string>

namespace SettingsFile {

// The menu's ranges of frame skip and speed limit (0: no limit).
constexpr int32_t kSkipMax = 25;
constexpr int32_t kSpeedMax = 60;

// The defaults into the live record; skip frames keeps its value, the next
// screenshot number goes back to 0, the clock back to 336 MHz.
void ResetDefaults();
// Reads a settings file into the live record: values as read, held to the
// menu's ranges (the clock excepted); then the frame-skip countdown restarts
// and a changed clock is applied. False when the file cannot be opened, and then nothing changes
// (at start-up and game loading a game without one keeps its settings).
bool LoadFile(const std::string& path);
bool LoadForGame();
// False when the file cannot be written.
bool SaveForGame();

}  // namespace SettingsFile
