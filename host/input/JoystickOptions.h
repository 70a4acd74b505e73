// JoystickOptions: how the buttons act as a console joystick. Which joystick
// they drive (player 1 or 2), whether the direction buttons use the analog
// entries of the key map, and auto-fire, which presses and releases a fire
// button by itself every 1000000 / (period + 1) microseconds, and the SaveKey
// plugged into port 2 for a game whose header does not ask for it. The
// options live in HostSettings; four of them are stored per game in ".joy"
// files.
#pragma once
#include <cstdint>
#include <string>

namespace JoystickOptions {

constexpr int32_t kPeriodMax = 19;

void SetDefaults();
void SetAutoFire(int32_t value);
void SetAutoFireButton(int32_t value);
// Once per input step, with the time of its scan read.
void AutoFireStep(uint32_t nowUs);
// The ConsoleInput index auto-fire works for the current joystick and button.
int AutoFireKey();
// True on success; false when the file cannot be opened / written.
bool Load(const std::string& path);
bool Save(const std::string& path);

}  // namespace JoystickOptions
