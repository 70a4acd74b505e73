// Save states, plain or zipped, loaded into the cartridge whose digest they
// name (one of the project's own), then two frames from the restored point.
// A state naming no known cartridge is loaded into the first, which takes
// the digest check's path.
#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Archive.h"
#include "Cartridge.h"
#include "ConsoleInput.h"
#include "Frame.h"
#include "FuzzFile.h"
#include "SaveState.h"
#include "Tavoro.h"

namespace {

constexpr uint32_t kDigestOffset = 21, kDigestLength = 32;
constexpr int kFrames = 2;

struct Game {
  std::vector<uint8_t> image;
  std::string digest;  // of the image without its header, as the loader takes it
};

std::vector<Game> LoadGames() {
  std::vector<std::string> names;
  if (DIR* dir = opendir(TAVORO_ROMS_DIR)) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".a78") == 0) names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::vector<Game> games;
  for (const std::string& name : names) {
    std::ifstream in(std::string(TAVORO_ROMS_DIR) + "/" + name, std::ios::binary);
    Game game;
    game.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!Cartridge::LoadBuffer(game.image.data(), uint32_t(game.image.size()))) continue;
    game.digest = Cartridge::Info().digest;
    games.push_back(std::move(game));
  }
  if (games.empty()) std::abort();  // the harness needs the assembled cartridges
  return games;
}

// The digest a state carries, read from the plain bytes or the zip's entry.
std::string NamedDigest(const std::string& path, const uint8_t* data, size_t size) {
  uint8_t head[kDigestOffset + kDigestLength] = {};
  const uint32_t entry = Archive::FirstEntrySize(path);
  if (entry >= sizeof head && entry <= Archive::kMaxEntrySize) {
    if (!Archive::ReadFirstEntry(path, head, sizeof head)) return {};
  } else if (entry == 0 && size >= sizeof head) {
    std::memcpy(head, data, sizeof head);
  }
  return std::string(reinterpret_cast<const char*>(head + kDigestOffset), kDigestLength);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<Game> games = LoadGames();
  static size_t loaded = games.size();
  const std::string& path = FuzzFile::Hold(data, size);
  const std::string digest = NamedDigest(path, data, size);
  size_t game = 0;
  while (game < games.size() && games[game].digest != digest) ++game;
  if (game == games.size()) game = 0;
  // Reloaded only when another game is needed: a state load resets the
  // machine from the cartridge anyway.
  if (game != loaded) {
    const Game& g = games[game];
    if (!Cartridge::LoadBuffer(g.image.data(), uint32_t(g.image.size()))) std::abort();
    loaded = game;
  }
  Tavoro::Reset();
  if (!Tavoro::LoadState(path)) return 0;
  const uint8_t input[ConsoleInput::Count] = {};
  for (int frame = 0; frame < kFrames; ++frame) Frame::Run(input);
  return 0;
}
