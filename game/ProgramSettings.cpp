// ProgramSettings: the program's own file.
#include "ProgramSettings.h"

#include <strings.h>

#include <cstring>

#include "AtomicFile.h"
#include "HostSettings.h"
#include "HwControl.h"
#include "KeyValueFile.h"

namespace ProgramSettings {
namespace {

constexpr const char* kLastGameKey = "last_game";

struct State {
  int32_t resume = 1;
  std::string lastGame;
  std::string written;  // the text last read or written
};
State state;

constexpr size_t kKeys = 2;
struct Numbers {
  int32_t volume;
  int32_t resume;
};

// Takes the volume live from HwControl, so a change made there shows up in the next Save without
// this module being told.
std::string Text() {
  Numbers n = {HwControl::Volume(), state.resume};
  const KeyValueFile::Key keys[kKeys] = {{"volume", &n.volume, 0, 100},
                                         {"resume", &n.resume, 0, 1}};
  std::string text = KeyValueFile::Text(keys, kKeys);
  // A name with a line end in it would come back as another line.
  if (!state.lastGame.empty() && state.lastGame.find_first_of("\r\n") == std::string::npos)
    text += std::string(kLastGameKey) + "=" + state.lastGame + "\n";
  return text;
}

}  // namespace

std::string Path() { return std::string(HostSettings::Get().homeDir) + "/" + kFileName; }

bool Load() {
  Numbers n = {HwControl::Volume(), state.resume};
  const KeyValueFile::Key keys[kKeys] = {{"volume", &n.volume, 0, 100},
                                         {"resume", &n.resume, 0, 1}};
  const std::string path = Path();
  if (!KeyValueFile::Load(path, keys, kKeys)) return false;
  // The key table holds only int32_t values, so the path needs its own pass over the file. With no
  // matching line it stays empty and clears the remembered game; with several, the last one wins.
  std::string lastGame;
  KeyValueFile::ReadLines(path, [&lastGame](char* text) {
    const char* equals = std::strchr(text, '=');
    // Comparing the length first makes the whole key match, in either case: "last_game2=x" has 10
    // characters before the sign, not 9, and is passed over. Splitting at the first sign keeps any
    // later one in the path.
    if (equals && size_t(equals - text) == std::strlen(kLastGameKey) &&
        strncasecmp(text, kLastGameKey, std::strlen(kLastGameKey)) == 0)
      lastGame = equals + 1;
  });
  state.resume = n.resume;
  state.lastGame = lastGame;
  HwControl::SetVolume(n.volume);
  // Must follow the three assignments above, because Text reads them back, the volume through
  // HwControl.
  state.written = Text();
  return true;
}

bool Save() {
  const std::string text = Text();
  if (text == state.written) return true;
  // A failed write leaves the remembered text alone, so the next Save tries again.
  if (!AtomicFile::Write(Path(), text.data(), text.size())) return false;
  state.written = text;
  return true;
}

bool Resume() { return state.resume != 0; }
void SetResume(bool on) { state.resume = on ? 1 : 0; }
const std::string& LastGame() { return state.lastGame; }
void SetLastGame(const std::string& path) { state.lastGame = path; }

// The volume belongs to HwControl and is not touched here.
void Reset() { state = State(); }

}  // namespace ProgramSettings
