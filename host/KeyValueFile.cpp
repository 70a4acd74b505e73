// KeyValueFile: the line reader.
#include "KeyValueFile.h"

#include <cstdio>
#include <cstring>

#include "ErrorLog.h"

namespace KeyValueFile {

bool Read(const std::string& path, const std::function<void(const char*, const char*)>& pair) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return false;
  char line[kLineSize];
  while (std::fgets(line, sizeof line, file)) {
    if (char* p = std::strchr(line, '\n')) *p = 0;
    if (char* p = std::strchr(line, '\r')) *p = 0;
    if (line[0] == '#') continue;
    char* eq = std::strchr(line, '=');
    if (!eq) continue;
    *eq = 0;
    pair(line, eq + 1);
  }
  std::fclose(file);
  return true;
}

// The core's reader of the game database's numbers: atoi's reading, without
// its undefined result on overflow.
int Number(const char* value) { return static_cast<int>(TextConvert::ToUint(value)); }

}  // namespace KeyValueFile
