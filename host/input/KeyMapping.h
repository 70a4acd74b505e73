// KeyMapping: what each button does. Three tables of 17 entries (plain, with
// the left trigger held, with the right trigger held), indexed by the button
// bits 0..11 and the five entries of an analog stick (12..16; the direction
// buttons use 13..16 when reverse analog is on). Entries are console key
// codes: 0..16 ConsoleInput bytes, 17..28 hotkeys, -1 nothing, -2 and -3 the
// trigger shifts. Stored per game in ".kbd" files of name=value lines.
#pragma once
#include <cstdint>
#include <string>

namespace KeyMapping {

constexpr int kEntries = 17;
constexpr int kTables = 3;  // plain, "L_", "R_"

// Console key codes beyond the 17 ConsoleInput bytes.
enum Code : int32_t {
  C_FPS = 17, C_JOY, C_RENDER, C_LOAD, C_SAVE, C_RESET, C_AUTOFIRE, C_INCFIRE, C_DECFIRE,
  C_SCREEN, C_AUTOFIREB, C_RECORD,
  kCodes,  // 29
  kUnassigned = -1, kLeftShift = -2, kRightShift = -3,
};

// Names of the codes 0..28 as the ".kbd" menu shows them.
extern const char* const kCodeNames[kCodes];
// Names of the 17 entries of the plain table ("UP" .. "JOY_LEFT").
extern const char* const kEntryNames[kEntries];

// Table t (0 plain, 1 left trigger, 2 right trigger), 17 entries, writable.
int32_t* Table(int t);
int32_t Default(int t, int index);

void Reset();
void RestoreHotkeys();
// True on success, false when the file cannot be opened; the shift states
// are cleared either way.
bool Load(const std::string& path);
// True on success, false when the file cannot be written.
bool Save(const std::string& path);

}  // namespace KeyMapping
