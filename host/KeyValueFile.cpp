// KeyValueFile: the line reader.
#include "KeyValueFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

int Number(const char* value) { return std::atoi(value); }

}  // namespace KeyValueFile
