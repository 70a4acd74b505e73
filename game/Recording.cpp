#include "Recording.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "AtomicFile.h"
#include "Frame.h"
#include "GameLoader.h"
#include "Cartridge.h"
#include "HostSettings.h"
#include "SaveFolders.h"
#include "Tavoro.h"

namespace Recording {
namespace {

// One input that changed, from the frame on (frames count from 1).
struct Change {
  uint32_t frame;
  uint8_t index;
  uint8_t value;
};

struct State {
  bool recording = false;
  bool loading = false;  // our own state load resets the machine
  std::string name;
  std::string cartridge;  // the file the recorded game came from
  uint32_t frames = 0;
  uint8_t held[ConsoleInput::Count] = {};
  std::vector<Change> changes;
};
State state;

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// "HOME/rec/GAME_N" for the first N that names neither file.
std::string FreeName() {
  const HostSettings::Record& s = HostSettings::Get();
  const std::string base = std::string(s.homeDir) + "/rec/" + s.gameName + "_";
  for (uint32_t n = 1;; ++n) {
    const std::string name = base + std::to_string(n);
    if (!Exists(name + ".sta") && !Exists(name + ".txt")) return name;
  }
}

std::string Script() {
  const std::string& game = state.cartridge;
  std::string text = "# recorded in tavoro: tavoro-run " + (game.empty() ? std::string("GAME.a78") : game) +
                     " --load-state " + state.name + ".sta --input " + state.name + ".txt\n";
  for (size_t i = 0; i < state.changes.size();) {
    const uint32_t frame = state.changes[i].frame;
    text += std::to_string(frame);
    for (; i < state.changes.size() && state.changes[i].frame == frame; ++i) {
      const Change& c = state.changes[i];
      // A script's difficulty switch says 1 for position A, the byte 0.
      const bool difficulty = c.index == ConsoleInput::LeftDifficulty || c.index == ConsoleInput::RightDifficulty;
      text += std::string(" ") + ConsoleInput::kScriptNames[c.index] + "=" + ((c.value != 0) != difficulty ? "1" : "0");
    }
    text += "\n";
  }
  text += "# end: frame " + std::to_string(state.frames) + " picture " + Frame::PictureDigest() + "\n";
  return text;
}

void BeforeReset() {
  if (state.recording && !state.loading) Stop();
}

}  // namespace

bool IsRecording() { return state.recording; }

bool Start() {
  if (state.recording || !Tavoro::IsActive()) return false;
  const std::string name = FreeName();
  if (!SaveFolders::Ensure(name + ".sta") || !GameLoader::SaveState(name + ".sta")) return false;
  Tavoro::SetResetHook(BeforeReset);
  // The player goes on from the state as a replay loads it: what a state
  // does not hold starts afresh in both.
  state.loading = true;
  const bool loaded = GameLoader::LoadState(name + ".sta");
  state.loading = false;
  if (!loaded) return false;
  state.recording = true;
  state.name = name;
  // A game loaded later ends the recording from inside its reset, when the
  // record already names the new file.
  state.cartridge = Cartridge::Info().fileName;
  state.frames = 0;
  std::memset(state.held, 0, sizeof state.held);
  state.changes.clear();
  return true;
}

void FrameRan(const uint8_t input[ConsoleInput::Count]) {
  if (!state.recording) return;
  ++state.frames;
  for (uint8_t i = 0; i < ConsoleInput::Count; ++i) {
    const uint8_t value = input[i] ? 1 : 0;
    if (value == state.held[i]) continue;
    state.held[i] = value;
    state.changes.push_back({state.frames, i, value});
  }
}

bool Stop() {
  if (!state.recording) return false;
  state.recording = false;
  const std::string text = Script();
  return AtomicFile::Write(state.name + ".txt", text.data(), text.size());
}

const std::string& Name() { return state.name; }

void Reset() {
  state = State();
  Tavoro::SetResetHook(nullptr);
}

}  // namespace Recording
