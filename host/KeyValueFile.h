// KeyValueFile: the front end's text files of settings, key maps, joystick
// options and cheats. A line ends at its first line feed or carriage return;
// lines beginning with "#" are skipped. Settings, key maps and joystick
// options hold one key, "=" and a value per line: lines without "=" are
// skipped, the key is the text before the first "=" exactly as written.
#pragma once
#include <functional>
#include <string>

namespace KeyValueFile {

constexpr int kLineSize = 512;  // 511 characters and the terminator

// Calls line(text) for each line in file order that does not begin with "#",
// the text cut at its first line feed or carriage return and writable in
// place; false when the file cannot be opened.
bool ReadLines(const std::string& path, const std::function<void(char* text)>& line);
// Calls pair(key, value) for each line in file order; false when the file
// cannot be opened.
bool Read(const std::string& path, const std::function<void(const char* key, const char* value)>& pair);
// A value read as a decimal integer: leading blanks and a sign allowed,
// reading stops at the first other character, 0 without digits.
int Number(const char* value);

}  // namespace KeyValueFile
