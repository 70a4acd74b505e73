// KeyValueFile: the line reader.
#include "KeyValueFile.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "AtomicFile.h"
#include "SaveFolders.h"
#include "ErrorLog.h"

namespace KeyValueFile {
namespace {

constexpr const char* kSource = "KeyValueFile";

// Reads the next piece of a line as fgets does (up to kLineSize - 1
// characters, a line feed ending it), counting what it takes against the
// caps. False at the end of the file, and when a cap is passed.
bool NextLine(std::FILE* file, char (&text)[kLineSize], uint32_t& bytes, uint32_t& lines, bool& tooLarge) {
  int length = 0;
  int c;
  while (length < kLineSize - 1 && (c = std::getc(file)) != EOF) {
    if (++bytes > kMaxBytes) {
      tooLarge = true;
      return false;
    }
    text[length++] = char(c);
    if (c == '\n') break;
  }
  text[length] = '\0';
  if (length == 0) return false;
  if (++lines > kMaxLines) {
    tooLarge = true;
    return false;
  }
  return true;
}

}  // namespace

bool ReadLines(const std::string& path, const std::function<void(char*)>& line) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return false;
  char text[kLineSize];
  uint32_t bytes = 0, lines = 0;
  bool tooLarge = false;
  while (NextLine(file, text, bytes, lines, tooLarge)) {
    if (char* p = std::strchr(text, '\n')) *p = 0;
    if (char* p = std::strchr(text, '\r')) *p = 0;
    if (text[0] == '#') continue;
    line(text);
  }
  std::fclose(file);
  if (tooLarge) {
    ErrorLog::Report("The file " + path + " holds more than " + std::to_string(kMaxBytes) + " bytes or " +
                         std::to_string(kMaxLines) + " lines.",
                     kSource);
    return false;
  }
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
  // The values are taken only from a file read whole.
  std::vector<int32_t> values(count);
  std::vector<bool> read(count, false);
  const bool loaded = Read(path, [keys, count, &values, &read](const char* name, const char* text) {
    for (size_t k = 0; k < count; ++k)
      if (strcasecmp(name, keys[k].name) == 0) {
        const int32_t value = Number(text);
        values[k] = value < keys[k].min ? keys[k].min : value > keys[k].max ? keys[k].max : value;
        read[k] = true;
      }
  });
  if (!loaded) return false;
  for (size_t k = 0; k < count; ++k)
    if (read[k]) *keys[k].field = values[k];
  return true;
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
  return SaveFolders::Ensure(path) && AtomicFile::Write(path, text.data(), text.size());
}

}  // namespace KeyValueFile
