// SettingsMenu: the eight per-game settings of HostSettings (clock, keyboard
// transparency, frame skip, fps display, sound, render mode, vsync, speed
// limit), their defaults and their file "%s/set/%s.set" of key=value lines.
#pragma once
#include <string>

namespace SettingsMenu {

// The defaults into the live record; skip frames keeps its value, the next
// screenshot number goes back to 0, the clock back to 336 MHz.
void ResetDefaults();
// Always 0: a file that cannot be opened changes nothing.
int LoadFile(const std::string& path);
int LoadForGame();
// 0 ok, 1 when the file cannot be created.
int SaveForGame();
// The settings menu; returns when the user leaves it.
void Run();

}  // namespace SettingsMenu
