// JoystickOptions: defaults, auto-fire and the ".joy" file.
#include "JoystickOptions.h"

#include <strings.h>

#include <cstdio>

#include "AtomicFile.h"
#include "ButtonInput.h"
#include "HostSettings.h"
#include "KeyValueFile.h"

namespace JoystickOptions {
namespace {

constexpr int32_t kDefaultPeriod = 10;

// Time of the last auto-fire action; all ones, so the first comes at once.
uint32_t lastActionUs = 0xFFFFFFFF;

// Releases the fire key if auto-fire's last action was a press.
void ReleaseAutoFireKey() {
  HostSettings::Record& s = HostSettings::Get();
  if (s.autoFirePhase == 0) s.consoleInput[AutoFireKey()] = 0;
}

}  // namespace

void SetDefaults() {
  HostSettings::Record& s = HostSettings::Get();
  s.reverseAnalog = 0;
  s.autoFirePeriod = kDefaultPeriod;
  s.autoFireButton = 0;
  s.activeJoystick = 0;
  s.autoFireOn = 0;
  s.autoFirePhase = 0;
  lastActionUs = 0xFFFFFFFF;
}

void SetAutoFire(int32_t value) {
  ReleaseAutoFireKey();
  HostSettings::Get().autoFireOn = value;
}

void SetAutoFireButton(int32_t value) {
  ReleaseAutoFireKey();
  HostSettings::Get().autoFireButton = value;
}

int AutoFireKey() {
  const HostSettings::Record& s = HostSettings::Get();
  int key = s.autoFireButton ? ConsoleInput::J1Fire2 : ConsoleInput::J1Fire1;
  return s.activeJoystick ? key + 6 : key;
}

void AutoFireStep(uint32_t nowUs) {
  HostSettings::Record& s = HostSettings::Get();
  if (!s.autoFireOn) return;
  int32_t elapsed = static_cast<int32_t>(nowUs - lastActionUs);
  if (elapsed < 0 || elapsed > 1000000 / (s.autoFirePeriod + 1)) {
    lastActionUs = nowUs;
    // ApplyKey adds 6 for player 2 itself, so it gets the player-1 code.
    int key = s.autoFireButton ? ConsoleInput::J1Fire2 : ConsoleInput::J1Fire1;
    ButtonInput::ApplyKey(key, s.autoFirePhase != 0);
    s.autoFirePhase = !s.autoFirePhase;
  }
}

int Load(const std::string& path) {
  HostSettings::Record& s = HostSettings::Get();
  const bool opened = KeyValueFile::Read(path, [&s](const char* key, const char* text) {
    const int32_t value = KeyValueFile::Number(text);
    // Switches are 0 or 1 as the menu toggles them; a file's other values
    // are held to the nearer one.
    if (strcasecmp(key, "psp_reverse_analog") == 0) {
      s.reverseAnalog = value < 0 ? 0 : value > 1 ? 1 : value;
    } else if (strcasecmp(key, "atari_auto_fire_period") == 0) {
      // The period divides a second; outside 0..19 (where the hotkeys keep
      // it) a file value is brought back into range.
      s.autoFirePeriod = value < 0 ? 0 : value > kPeriodMax ? kPeriodMax : value;
    } else if (strcasecmp(key, "atari_auto_fire_button") == 0) {
      s.autoFireButton = value < 0 ? 0 : value > 1 ? 1 : value;
    }
  });
  return opened ? 0 : 1;
}

int Save(const std::string& path) {
  const HostSettings::Record& s = HostSettings::Get();
  char text[128];
  const int size = std::snprintf(text, sizeof text,
                                 "psp_reverse_analog=%d\natari_auto_fire_period=%d\n"
                                 "atari_auto_fire_button=%d\n",
                                 s.reverseAnalog, s.autoFirePeriod, s.autoFireButton);
  return AtomicFile::Write(path, text, size_t(size)) ? 0 : 1;
}

}  // namespace JoystickOptions
