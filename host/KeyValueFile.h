// KeyValueFile: the front end's text files of settings, key maps and joystick
// options. One key, "=" and a value per line; a line ends at its first line
// feed or carriage return, lines beginning with "#" and lines without "=" are
// skipped, the key is the text before the first "=" exactly as written.
#pragma once
#include <functional>
#include <string>

namespace KeyValueFile {

constexpr int kLineSize = 512;  // 511 characters and the terminator

// Calls pair(key, value) for each line in file order; false when the file
// cannot be opened.
bool Read(const std::string& path, const std::function<void(const char* key, const char* value)>& pair);
// A value read as a decimal integer: leading blanks and a sign allowed,
// reading stops at the first other character, 0 without digits.
int Number(const char* value);

}  // namespace KeyValueFile
