// KeyValueFile: the front end's text files of settings, key maps, joystick
// options and cheats. A line ends at its first line feed or carriage return;
// lines beginning with "#" are skipped. Settings, key maps and joystick
// options hold one key, "=" and a value per line: lines without "=" are
// skipped, the key is the text before the first "=" exactly as written,
// compared without regard to case, and the value is a decimal integer.
//
// Each of those files declares its keys once, in a table of Key, and both
// Load and Save work from that table: the reader and the writer cannot
// disagree on a name, and the file is written in table order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace KeyValueFile {

constexpr int kLineSize = 512;  // 511 characters and the terminator
// The most that is read of a file, far above any real one (these files hold
// a few dozen lines), so that a file without end (a device, a damaged card)
// fails at once; the error log (source "KeyValueFile") names the file.
constexpr uint32_t kMaxBytes = 1u << 20;
constexpr uint32_t kMaxLines = 100000;

// One key of a file: its name, the value it reads into and writes from, and
// the values it may take (a value read outside is brought to the nearer end).
struct Key {
  const char* name;
  int32_t* field;
  int32_t min = INT32_MIN, max = INT32_MAX;
};

// Reads every line whose key is in keys into its field (a later line for the
// same key wins; other keys are ignored). False when the file cannot be
// opened or holds more than kMaxBytes or kMaxLines, and then no field
// changes.
bool Load(const std::string& path, const Key* keys, size_t count);
// The file text: "name=value\n" for each key in table order.
std::string Text(const Key* keys, size_t count);
// Writes Text through AtomicFile::Write; false when it cannot be written.
bool Save(const std::string& path, const Key* keys, size_t count);

// Calls line(text) for each line in file order that does not begin with "#",
// the text cut at its first line feed or carriage return and writable in
// place; false when the file cannot be opened, or (after the lines before
// that point) when it holds more than kMaxBytes or kMaxLines.
bool ReadLines(const std::string& path, const std::function<void(char* text)>& line);
// Calls pair(key, value) for each line in file order; false when the file
// cannot be opened.
bool Read(const std::string& path, const std::function<void(const char* key, const char* value)>& pair);
// A value read as a decimal integer: leading blanks and a sign allowed,
// reading stops at the first other character, 0 without digits.
int Number(const char* value);

}  // namespace KeyValueFile
