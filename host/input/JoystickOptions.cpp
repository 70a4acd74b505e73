// JoystickOptions: defaults, auto-fire and the ".joy" file.
#include "JoystickOptions.h"

#include "ButtonInput.h"
#include "HostSettings.h"
#include "KeyValueFile.h"

namespace JoystickOptions {
namespace {

constexpr int32_t kDefaultPeriod = 10;

// Time of the last auto-fire action; all ones, so the first comes at once.
uint32_t lastActionUs = 0xFFFFFFFF;

// The four options the ".joy" file keeps, in file order. The period divides
// a second; outside 0..19 (where the hotkeys keep it) a file value is brought
// back into range, and the switches to the 0 or 1 the menu toggles.
constexpr size_t kFileKeys = 4;
KeyValueFile::Key* FileKeys(KeyValueFile::Key (&keys)[kFileKeys]) {
  HostSettings::Record& s = HostSettings::Get();
  keys[0] = {"psp_reverse_analog", &s.reverseAnalog, 0, 1};
  keys[1] = {"atari_auto_fire_period", &s.autoFirePeriod, 0, kPeriodMax};
  keys[2] = {"atari_auto_fire_button", &s.autoFireButton, 0, 1};
  keys[3] = {"atari_savekey", &s.saveKeyOn, 0, 1};
  return keys;
}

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
  s.saveKeyOn = 0;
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

bool Load(const std::string& path) {
  KeyValueFile::Key keys[kFileKeys];
  return KeyValueFile::Load(path, FileKeys(keys), kFileKeys);
}

bool Save(const std::string& path) {
  KeyValueFile::Key keys[kFileKeys];
  return KeyValueFile::Save(path, FileKeys(keys), kFileKeys);
}

}  // namespace JoystickOptions
