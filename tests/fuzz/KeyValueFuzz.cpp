// The front end's per-game text files on any text: each input is read as a
// settings file, a key map, joystick options and a cheat file, by the
// loaders the program uses, and the cheats are applied to memory.
#include <cstdint>

#include "CheatTable.h"
#include "FuzzFile.h"
#include "HostSettings.h"
#include "HwControl.h"
#include "JoystickOptions.h"
#include "KeyMapping.h"
#include "SettingsFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  HwControl::Reset();
  HwControl::MapPlainBlocks();  // never the handheld's registers
  HwControl::SetMixerPath("/dev/null");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = FuzzFile::Hold(data, size);
  HostSettings::Clear();
  SettingsFile::ResetDefaults();
  SettingsFile::LoadFile(path);
  KeyMapping::Reset();
  KeyMapping::Load(path);
  JoystickOptions::SetDefaults();
  JoystickOptions::Load(path);
  CheatTable::LoadFile(path);
  CheatTable::Apply();
  const HostSettings::Record& s = HostSettings::Get();
  if (s.autoFirePeriod < 0 || s.autoFirePeriod > JoystickOptions::kPeriodMax) __builtin_trap();
  for (const HostSettings::Cheat& cheat : s.cheats)
    if (cheat.status > 2) __builtin_trap();  // empty, enabled or disabled
  return 0;
}
