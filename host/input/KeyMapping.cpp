// KeyMapping: the three tables and their file.
#include "KeyMapping.h"

#include <cstdio>
#include <cstring>

#include "ButtonInput.h"
#include "ConsoleInput.h"
#include "KeyValueFile.h"

namespace KeyMapping {

const char* const kCodeNames[kCodes] = {
    "J1 RIGHT", "J1 LEFT",  "J1 DOWN",  "J1 UP",     "J1 FIRE1",   "J1 FIRE2",  "J2 RIGHT",
    "J2 LEFT",  "J2 DOWN",  "J2 UP",    "J2 FIRE1",  "J2 FIRE2",   "RESET",     "SELECT",
    "PAUSE",    "LDIFF",    "RDIFF",    "C_FPS",     "C_JOY",      "C_RENDER",  "C_LOAD",
    "C_SAVE",   "C_RESET",  "C_AUTOFIRE", "C_INCFIRE", "C_DECFIRE", "C_SCREEN", "C_AUTOFIREB",
    "C_RECORD"};

const char* const kEntryNames[kEntries] = {
    "UP", "RIGHT", "DOWN", "LEFT", "X", "A", "B", "Y", "SELECT", "START", "LTRIGGER",
    "RTRIGGER", "JOY_FIRE", "JOY_UP", "JOY_RIGHT", "JOY_DOWN", "JOY_LEFT"};

namespace {

const char* const kPrefixes[kTables] = {"", "L_", "R_"};
constexpr int kSelectEntry = 8, kStartEntry = 9;

namespace CI = ConsoleInput;

// Each table's codes in kEntryNames order: UP, RIGHT, DOWN, LEFT, X, A, B, Y
// on the first line, SELECT, START, the triggers and the joystick on the
// second. In all three the pad and the joystick move player 1 and the
// triggers are the shifts; SELECT and START open the menu and the keyboard
// and take no code.
// clang-format off
const int32_t kDefaults[kTables][kEntries] = {
    {CI::J1Up, CI::J1Right, CI::J1Down, CI::J1Left, CI::LeftDifficulty, CI::J1Fire2, CI::J1Fire1, CI::RightDifficulty,
     kUnassigned, kUnassigned, kLeftShift, kRightShift, CI::J1Fire1, CI::J1Up, CI::J1Right, CI::J1Down, CI::J1Left},
    {CI::J1Up, CI::J1Right, CI::J1Down, CI::J1Left, C_LOAD, C_JOY, C_SAVE, C_FPS,
     kUnassigned, kUnassigned, kLeftShift, kRightShift, CI::J1Fire1, CI::J1Up, CI::J1Right, CI::J1Down, CI::J1Left},
    {CI::J1Up, C_INCFIRE, CI::J1Down, C_DECFIRE, CI::Reset, C_AUTOFIREB, C_AUTOFIRE, CI::Pause,
     kUnassigned, kUnassigned, kLeftShift, kRightShift, CI::J1Fire1, CI::J1Up, CI::J1Right, CI::J1Down, CI::J1Left},
};
// clang-format on

int32_t tables[kTables][kEntries];

// The 51 file names, the plain table first: "UP" .. "JOY_LEFT", "L_UP" ...
struct FileNames {
  char text[kTables][kEntries][16];
  FileNames() {
    for (int t = 0; t < kTables; ++t)
      for (int i = 0; i < kEntries; ++i)
        std::snprintf(text[t][i], sizeof text[t][i], "%s%s", kPrefixes[t], kEntryNames[i]);
  }
};
const FileNames fileNames;

// The file's keys over the given tables, in file order. Codes index name
// tables and pick actions: a value is held to -3..28 as it is read.
KeyValueFile::Key* FileKeys(KeyValueFile::Key* keys, int32_t (&over)[kTables][kEntries]) {
  for (int t = 0; t < kTables; ++t)
    for (int i = 0; i < kEntries; ++i)
      keys[t * kEntries + i] = {fileNames.text[t][i], &over[t][i], kRightShift, kCodes - 1};
  return keys;
}

bool IsHotkey(int32_t code) { return (code >= C_FPS && code <= C_SCREEN) || code == C_RECORD; }

}  // namespace

int32_t* Table(int t) { return tables[t]; }
int32_t Default(int t, int index) { return kDefaults[t][index]; }

void Reset() { std::memcpy(tables, kDefaults, sizeof tables); }

void RestoreHotkeys() {
  for (int t = 0; t < kTables; ++t)
    for (int i = 0; i < kEntries; ++i)
      if (IsHotkey(kDefaults[t][i])) tables[t][i] = kDefaults[t][i];
}

bool Load(const std::string& path) {
  int32_t result[kTables][kEntries];
  std::memcpy(result, kDefaults, sizeof result);
  KeyValueFile::Key keys[kTables * kEntries];
  // Entries the file does not name take their defaults, not their current values.
  const bool opened = KeyValueFile::Load(path, FileKeys(keys, result), kTables * kEntries);
  // SELECT and START open the menu and the keyboard whatever a file says;
  // their entries stay unassigned so that no file takes them.
  for (int t = 0; t < kTables; ++t)
    for (int i : {kSelectEntry, kStartEntry}) result[t][i] = kDefaults[t][i];
  if (opened) std::memcpy(tables, result, sizeof tables);
  ButtonInput::ClearShifts();
  return opened;
}

bool Save(const std::string& path) {
  KeyValueFile::Key keys[kTables * kEntries];
  return KeyValueFile::Save(path, FileKeys(keys, tables), kTables * kEntries);
}

}  // namespace KeyMapping
