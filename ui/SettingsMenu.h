// SettingsMenu: the menu in which the user edits, loads, saves and resets the
// eight per-game settings (their record, defaults and file: SettingsFile).
#pragma once

namespace SettingsMenu {

// The settings menu; returns when the user leaves it.
void Run();

}  // namespace SettingsMenu
