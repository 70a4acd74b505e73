// GameDatabase: many cartridge images carry no header and some headers are
// wrong, so after every load the game loader looks the image's digest up in
// "./tavoro.dat" and, when it is there, overwrites the cartridge record's
// title, type, POKEY, controllers, TV standard and flags before the reset
// stores the image. The file is text; an entry is eight lines:
//
//   line 1   any one character, the 32-digit digest, then anything
//   line 2-8 key=value: title, type, POKEY, controller 1, controller 2,
//            TV standard, flags
//
// Lines 2-8 count by position only; their keys are not read, with one
// exception: a line "pokey450=..." right after the POKEY line sets the POKEY
// at 0x0450 and is an extra line of the entry (an entry without one leaves it
// as the header gave it). Everything outside an entry is ignored, so the file
// can carry comments.
#include "GameDatabase.h"

#include <cstdio>
#include <cstring>

#include <strings.h>

#include "Cartridge.h"
#include "ErrorLog.h"

namespace GameDatabase {
namespace {

constexpr const char* kDefaultFileName = "./tavoro.dat";
constexpr size_t kDigestLength = 32;
// Lines are read in pieces of at most 255 characters: a longer line counts as
// several lines.
constexpr int kLineBuffer = 256;
// The most that is read of the file, far above any real database (a few
// thousand eight-line entries), so that a file without end (a device, a
// damaged card) stops at once instead of being read for ever.
constexpr uint32_t kMaxBytes = 4u << 20;
constexpr uint32_t kMaxLines = 1000000;
constexpr const char* kSource = "GameDatabase";
constexpr const char* kPokey450Key = "pokey450";

std::string fileName = kDefaultFileName;

// The file, read as fgets reads it (pieces of up to 255 characters, a line
// feed ending a piece), with what it has taken counted against the caps.
struct Reader {
  std::FILE* file;
  uint32_t bytes = 0, lines = 0;
  bool tooLarge = false;
};

bool NextLine(Reader& reader, char (&line)[kLineBuffer]) {
  int length = 0;
  int c;
  while (length < kLineBuffer - 1 && (c = std::getc(reader.file)) != EOF) {
    if (++reader.bytes > kMaxBytes) {
      reader.tooLarge = true;
      return false;
    }
    line[length++] = char(c);
    if (c == '\n') break;
  }
  line[length] = '\0';
  if (length == 0) return false;
  if (++reader.lines > kMaxLines) {
    reader.tooLarge = true;
    return false;
  }
  return true;
}

// Characters 2 to 33 of the line are the digest.
bool IsKeyLine(const char* line, const std::string& digest) {
  return digest.size() == kDigestLength && std::strlen(line) > kDigestLength &&
         std::memcmp(line + 1, digest.data(), kDigestLength) == 0;
}

// The text after the last "=", or the whole line; line feeds removed first,
// carriage returns kept.
std::string ValueOf(const char* line) {
  std::string text = TextConvert::Remove(line, '\n');
  size_t equals = text.rfind('=');
  return equals == std::string::npos ? text : text.substr(equals + 1);
}

// The key of a line: the text before its first "=", compared without regard
// to case.
bool HasKey(const char* line, const char* key) {
  const size_t n = std::strlen(key);
  return strncasecmp(line, key, n) == 0 && line[n] == '=';
}

// Applies the seven lines after the key line, in their order; a line with the
// key "pokey450" right after the POKEY line is an eighth, for the POKEY at
// 0x0450. An entry cut short by the end of the file applies the lines it has.
void ApplyEntry(Reader& reader) {
  char line[kLineBuffer];
  for (int field = 0; field < 7; ++field) {
    if (!NextLine(reader, line)) return;
    if (field == 3 && HasKey(line, kPokey450Key)) {
      Cartridge::SetPokey450(TextConvert::ToBool(ValueOf(line)));
      if (!NextLine(reader, line)) return;
    }
    const std::string value = ValueOf(line);
    const Cartridge::Record& cart = Cartridge::Info();
    switch (field) {
      case 0: Cartridge::SetTitle(value); break;
      case 1: Cartridge::SetType(TextConvert::ToByte(value)); break;
      case 2: Cartridge::SetPokey(TextConvert::ToBool(value)); break;
      case 3: Cartridge::SetControllers(TextConvert::ToByte(value), cart.controller2); break;
      case 4: Cartridge::SetControllers(cart.controller1, TextConvert::ToByte(value)); break;
      case 5: Cartridge::SetTvStandard(TextConvert::ToByte(value)); break;
      case 6: Cartridge::SetFlags(TextConvert::ToUint(value)); break;
    }
  }
}

}  // namespace

bool Load(const std::string& digest) {
  std::FILE* file = std::fopen(fileName.c_str(), "r");
  if (!file) return false;
  Reader reader = {file};
  char line[kLineBuffer];
  while (NextLine(reader, line)) {
    if (IsKeyLine(line, digest)) {
      ApplyEntry(reader);
      break;
    }
  }
  std::fclose(file);
  if (reader.tooLarge) {
    ErrorLog::Report("The game database " + fileName + " holds more than " + std::to_string(kMaxBytes) +
                         " bytes or " + std::to_string(kMaxLines) + " lines.",
                     kSource);
    return false;
  }
  return true;
}

void SetFileName(const std::string& name) { fileName = name; }

}  // namespace GameDatabase
