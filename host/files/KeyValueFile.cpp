// KeyValueFile: the line reader.
#include "KeyValueFile.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "AtomicFile.h"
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

bool Load(const std::string& path, const Key* keys, size_t count) {
  return Read(path, [keys, count](const char* name, const char* text) {
    for (size_t k = 0; k < count; ++k)
      if (strcasecmp(name, keys[k].name) == 0) {
        const int32_t value = Number(text);
        *keys[k].field = value < keys[k].min ? keys[k].min : value > keys[k].max ? keys[k].max : value;
      }
  });
}

std::string Text(const Key* keys, size_t count) {
  std::string text;
  char line[kLineSize];
  for (size_t k = 0; k < count; ++k) {
    std::snprintf(line, sizeof line, "%s=%d\n", keys[k].name, int(*keys[k].field));
    text += line;
  }
  return text;
}

bool Save(const std::string& path, const Key* keys, size_t count) {
  const std::string text = Text(keys, count);
  return AtomicFile::Write(path, text.data(), text.size());
}

}  // namespace KeyValueFile
