// KeyValueFile: the line reader.
#include "KeyValueFile.h"

#include <cstdio>
#include <cstring>

#include "ErrorLog.h"

namespace KeyValueFile {

bool ReadLines(const std::string& path, const std::function<void(char*)>& line) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return false;
  char text[kLineSize];
  while (std::fgets(text, sizeof text, file)) {
    if (char* p = std::strchr(text, '\n')) *p = 0;
    if (char* p = std::strchr(text, '\r')) *p = 0;
    if (text[0] == '#') continue;
    line(text);
  }
  std::fclose(file);
  return true;
}

bool Read(const std::string& path, const std::function<void(const char*, const char*)>& pair) {
  return ReadLines(path, [&pair](char* text) {
    char* eq = std::strchr(text, '=');
    if (!eq) return;
    *eq = 0;
    pair(text, eq + 1);
  });
}

// The core's reader of the game database's numbers: atoi's reading, without
// its undefined result on overflow.
int Number(const char* value) { return static_cast<int>(TextConvert::ToUint(value)); }

}  // namespace KeyValueFile
