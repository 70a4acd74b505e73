// SettingsFile: defaults and the settings file.
#include "SettingsFile.h"

#include "HostSettings.h"
#include "FrameOutput.h"
#include "HwControl.h"
#include "KeyValueFile.h"
#include "SaveSlots.h"

namespace SettingsFile {
namespace {

// The file's keys over the live record, in file order. The pacing divides
// by the speed limit and the frame skip counts frames down: a value read
// outside the menu's range is held to its nearer end. The clock is kept as
// read; the clock control refuses what it cannot set.
constexpr size_t kKeys = 8;
KeyValueFile::Key* FileKeys(KeyValueFile::Key (&keys)[kKeys]) {
  HostSettings::Record& s = HostSettings::Get();
  keys[0] = {"psp_cpu_clock", &s.cpuClock};
  keys[1] = {"tapboard_trans", &s.tapboardTrans, 0, 1};
  keys[2] = {"psp_skip_max_frame", &s.skipMaxFrame, 0, kSkipMax};
  keys[3] = {"atari_view_fps", &s.viewFps, 0, 1};
  keys[4] = {"atari_snd_enable", &s.sndEnable, 0, 1};
  keys[5] = {"atari_render_mode", &s.renderMode, 0, FrameOutput::kRenderModes - 1};
  keys[6] = {"atari_vsync", &s.vsync, 0, 1};
  keys[7] = {"atari_speed_limiter", &s.speedLimiter, 0, kSpeedMax};
  return keys;
}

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

bool LoadFile(const std::string& path) {
  KeyValueFile::Key keys[kKeys];
  if (!KeyValueFile::Load(path, FileKeys(keys), kKeys)) return false;
  HostSettings::Get().skipCountdown = 0;
  ApplyClock();
  return true;
}

bool LoadForGame() { return LoadFile(SaveSlots::GameFile("set", "set")); }

bool SaveForGame() {
  KeyValueFile::Key keys[kKeys];
  return KeyValueFile::Save(SaveSlots::GameFile("set", "set"), FileKeys(keys), kKeys);
}

}  // namespace SettingsFile
