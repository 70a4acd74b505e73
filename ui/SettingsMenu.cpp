// SettingsMenu: the settings file. The menu itself comes with the other
// menus; until then Run returns at once.
#include "SettingsMenu.h"

#include <strings.h>

#include <cstdio>

#include "HostSettings.h"
#include "HwControl.h"
#include "KeyValueFile.h"
#include "SaveSlots.h"

namespace SettingsMenu {
namespace {

struct Key {
  const char* name;
  int32_t HostSettings::Record::*field;
};

// File order.
const Key kKeys[] = {
    {"psp_cpu_clock", &HostSettings::Record::cpuClock},
    {"tapboard_trans", &HostSettings::Record::tapboardTrans},
    {"psp_skip_max_frame", &HostSettings::Record::skipMaxFrame},
    {"atari_view_fps", &HostSettings::Record::viewFps},
    {"atari_snd_enable", &HostSettings::Record::sndEnable},
    {"atari_render_mode", &HostSettings::Record::renderMode},
    {"atari_vsync", &HostSettings::Record::vsync},
    {"atari_speed_limiter", &HostSettings::Record::speedLimiter},
};

void ApplyClock() {
  HostSettings::Record& s = HostSettings::Get();
  if (s.cpuClock != s.appliedClock) {
    HwControl::SetClock(s.cpuClock);
    s.appliedClock = s.cpuClock;
  }
}

}  // namespace

void ResetDefaults() {
  HostSettings::Record& s = HostSettings::Get();
  s.cpuClock = HwControl::kDefaultClock;
  s.tapboardTrans = 1;
  s.viewFps = 0;
  s.sndEnable = 1;
  s.renderMode = 0;
  s.vsync = 0;
  s.speedLimiter = 60;
  s.screenshotNumber = 0;
  if (s.appliedClock != HwControl::kDefaultClock) {
    HwControl::SetClock(HwControl::kDefaultClock);
    s.appliedClock = HwControl::kDefaultClock;
  }
}

int LoadFile(const std::string& path) {
  HostSettings::Record& s = HostSettings::Get();
  const bool opened = KeyValueFile::Read(path, [&s](const char* key, const char* value) {
    for (const Key& k : kKeys)
      if (strcasecmp(key, k.name) == 0) s.*k.field = KeyValueFile::Number(value);
  });
  if (!opened) return 0;
  s.skipCountdown = 0;
  ApplyClock();
  return 0;
}

int LoadForGame() { return LoadFile(SaveSlots::GameFile("set", "set")); }

int SaveForGame() {
  FILE* file = std::fopen(SaveSlots::GameFile("set", "set").c_str(), "w");
  if (!file) return 1;
  const HostSettings::Record& s = HostSettings::Get();
  for (const Key& key : kKeys) std::fprintf(file, "%s=%d\n", key.name, s.*key.field);
  return std::fclose(file) == 0 ? 0 : 1;
}

void Run() {}

}  // namespace SettingsMenu
