// tavoro-run: plays a cartridge for a number of frames without a screen, with
// scripted input, and prints what it ran and digests of the last picture and
// of the sound, so that a cartridge can be checked on every commit. The game
// is loaded exactly as the front end loads it (game loader, game database,
// machine reset); pictures, sound and save states are optional outputs.
//
// Exit status: 0 ran; 1 the cartridge, BIOS or state cannot be loaded; 2 bad
// command line or input script; 3 an output file cannot be written.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Archive.h"
#include "AtomicFile.h"
#include "Bios.h"
#include "Cartridge.h"
#include "ConsoleInput.h"
#include "ErrorLog.h"
#include "Frame.h"
#include "GameDatabase.h"
#include "GameLoader.h"
#include "InputScript.h"
#include "Md5Digest.h"
#include "MemoryMap.h"
#include "OutputFiles.h"
#include "Palette.h"
#include "SaveState.h"
#include "Tavoro.h"

namespace {

constexpr int kExitLoad = 1;
constexpr int kExitUsage = 2;
constexpr int kExitOutput = 3;

constexpr uint32_t kDefaultFrames = 600;
// An hour of frames at most. The sound goes to its digest and its file as
// the run goes, so memory stays the same whatever the length.
constexpr uint32_t kMaxFrames = 60 * 60 * 60;

const char kUsage[] =
    "usage: tavoro-run CARTRIDGE [options]\n"
    "  CARTRIDGE             .a78, .bin or .rom image, or a .zip holding one\n"
    "  --frames N            frames to run (default 600, ten seconds; at most\n"
    "                        216000, an hour)\n"
    "  --bios FILE           start through this BIOS image; prints the frame in\n"
    "                        which it mapped the cartridge in for good\n"
    "  --database FILE       game database (default ./tavoro.dat)\n"
    "  --input SCRIPT        input held from given frames on, one line each:\n"
    "                          FRAME NAME=0|1 ...   e.g. 120 J1RIGHT=1 J1FIRE1=1\n"
    "  --png FILE            the last picture, the visible area as RGB (320x223,\n"
    "                        PAL cartridges 320x273)\n"
    "  --png-every N PATTERN a picture after every N frames; PATTERN holds one %d\n"
    "                        for the frame number, e.g. shot-%04d.png\n"
    "  --wav FILE            the sound as the player mixes it (8-bit mono,\n"
    "                        31440 samples/s, PAL cartridges 31300)\n"
    "  --load-state FILE     load a save state before the first frame\n"
    "  --save-state FILE     save the state after the last frame (zipped when\n"
    "                        FILE ends in .zip)\n";

struct Options {
  std::string cartridge;
  uint32_t frames = kDefaultFrames;
  std::string bios, database, input, png, pngPattern, wav, loadState, saveState;
  uint32_t pngEvery = 0;
};

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "tavoro-run: %s\n", message.c_str());
  return status;
}

// The core's last report, for the reason a load failed.
std::string CoreReason() {
  const std::string& message = ErrorLog::LastMessage();
  return message.empty() ? std::string() : " (" + message + ")";
}

bool EndsWith(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != suffix[i]) return false;
  return true;
}

bool ParseCount(const char* text, uint32_t& value) {
  if (!*text) return false;
  char* end;
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (*end || text[0] == '-' || v == 0 || v > kMaxFrames) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

// PATTERN must hold exactly one %d (optionally %0Nd) and no other conversion;
// "%%" stands for "%". Returns the file name for the frame, or "" when invalid.
std::string PatternName(const std::string& pattern, uint32_t frame) {
  std::string name;
  int conversions = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      name += pattern[i];
      continue;
    }
    if (++i < pattern.size() && pattern[i] == '%') {
      name += '%';
      continue;
    }
    size_t width = 0;
    bool zero = i < pattern.size() && pattern[i] == '0';
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9' && width < 10)
      width = width * 10 + static_cast<size_t>(pattern[i++] - '0');
    if (i >= pattern.size() || pattern[i] != 'd' || ++conversions > 1) return "";
    std::string digits = std::to_string(frame);
    if (digits.size() < width) digits.insert(0, width - digits.size(), zero ? '0' : ' ');
    name += digits;
  }
  return conversions == 1 ? name : "";
}

// Returns 0 when the options are complete, else the exit status.
int ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& target) {
      if (i + 1 >= argc) return false;
      target = argv[++i];
      return !target.empty();
    };
    bool ok = true;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (arg == "--frames") {
      ok = i + 1 < argc && ParseCount(argv[++i], options.frames);
    } else if (arg == "--png-every") {
      ok = i + 2 < argc && ParseCount(argv[i + 1], options.pngEvery);
      if (ok) {
        options.pngPattern = argv[i + 2];
        ok = !PatternName(options.pngPattern, 1).empty();
      }
      i += 2;
    } else if (arg == "--bios") {
      ok = value(options.bios);
    } else if (arg == "--database") {
      ok = value(options.database);
    } else if (arg == "--input") {
      ok = value(options.input);
    } else if (arg == "--png") {
      ok = value(options.png);
    } else if (arg == "--wav") {
      ok = value(options.wav);
    } else if (arg == "--load-state") {
      ok = value(options.loadState);
    } else if (arg == "--save-state") {
      ok = value(options.saveState);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Fail(kExitUsage, "unknown option " + arg + "\n" + kUsage);
    } else if (options.cartridge.empty()) {
      options.cartridge = arg;
    } else {
      return Fail(kExitUsage, "more than one cartridge given: " + arg);
    }
    if (!ok) return Fail(kExitUsage, "bad or missing value for " + arg + "\n" + kUsage);
  }
  if (options.cartridge.empty()) return Fail(kExitUsage, std::string("no cartridge given\n") + kUsage);
  return 0;
}

bool LoadGame(const std::string& fileName) {
  if (!EndsWith(fileName, ".zip")) return GameLoader::LoadGame(fileName);
  // As the front end's file requester: the first entry named like a cartridge.
  std::string archive = fileName;
  const std::string entry = ZipFindEntry(archive, "a78.bin");
  if (entry.empty()) return false;
  uint32_t size = 0;
  uint8_t* data = ZipReadEntry(archive, entry, &size);
  if (!data) return false;
  const bool loaded = GameLoader::LoadGameBuffer(data, size);
  std::free(data);
  return loaded;
}

bool SaveState(const std::string& fileName) {
  // The front end writes every state zipped.
  if (EndsWith(fileName, ".zip")) return GameLoader::SaveState(fileName);
  return Tavoro::SaveState(fileName, false);
}

// The sound chips on the cartridge, and which of them are not emulated.
std::string ChipsLine() {
  struct Name {
    uint8_t chip;
    const char* text;
  } const names[] = {
      {Cartridge::ChipPokey4000, "POKEY at 0x4000"}, {Cartridge::ChipPokey0450, "POKEY at 0x0450"},
      {Cartridge::ChipPokey0440, "POKEY at 0x0440"}, {Cartridge::ChipYm2151, "YM2151 at 0x0460"},
      {Cartridge::ChipPokey0800, "POKEY at 0x0800"},
  };
  const uint8_t chips = Cartridge::Chips();
  std::string line;
  for (const Name& name : names) {
    if (!(chips & name.chip)) continue;
    if (!line.empty()) line += ", ";
    line += name.text;
    if (!(name.chip & Cartridge::kEmulatedChips)) line += " (not emulated)";
  }
  return line.empty() ? "none" : line;
}

// What each bit of header bytes 53 (bits 15-8) and 54 (7-0) asks for.
const char* const kHeaderBits[16] = {
    "a POKEY at 0x4000", "SuperGame bank switching", "RAM at 0x4000", "ROM at 0x4000",
    "bank 6 at 0x4000", "banked RAM", "a POKEY at 0x0450", "RAM mirrored at 0x4000",
    "bank scheme 1 (banks at 0x4000)", "bank scheme 2 (banks at 0xA000)", "a POKEY at 0x0440",
    "a YM2151 at 0x0460", "the SOUPER layout", "the banksets layout", "halt-banked RAM",
    "a POKEY at 0x0800",
};

// A header bit the loader does not honour, on standard error: the cartridge
// may then play wrongly for a reason that is no fault of its own.
void WarnIgnoredHeaderBits() {
  const uint16_t ignored = Cartridge::IgnoredHeaderBits();
  constexpr uint16_t kYm2151Bit = 1 << 11;  // header byte 53 bit 3
  for (int bit = 15; bit >= 0; --bit) {
    if (!(ignored >> bit & 1)) continue;
    std::fprintf(stderr, "tavoro-run: warning: header byte %d bit %d (%s) is %s\n", bit >= 8 ? 53 : 54,
                 bit & 7, kHeaderBits[bit],
                 (kYm2151Bit >> bit & 1) ? "not emulated: the cartridge plays without its sound"
                                        : "not supported");
  }
}

// The last picture's colour bytes, row after row.
std::vector<uint8_t> PictureBytes() {
  const Frame::Picture& picture = Frame::Last().picture;
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(picture.width) * picture.height);
  for (uint32_t y = 0; y < picture.height; ++y) {
    const uint8_t* row = picture.pixels + static_cast<size_t>(y) * picture.pitch;
    bytes.insert(bytes.end(), row, row + picture.width);
  }
  return bytes;
}

bool WritePicture(const std::string& fileName, std::vector<uint8_t>& rgb) {
  const Frame::Picture& picture = Frame::Last().picture;
  const uint8_t* palette = Palette::Table();
  uint8_t* out = rgb.data();
  for (uint32_t y = 0; y < picture.height; ++y) {
    const uint8_t* row = picture.pixels + static_cast<size_t>(y) * picture.pitch;
    for (uint32_t x = 0; x < picture.width; ++x, out += 3) std::memcpy(out, palette + row[x] * 3, 3);
  }
  return OutputFiles::WritePng(fileName, rgb.data(), picture.width, picture.height);
}

bool Exists(const std::string& fileName) {
  struct stat info;
  return stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

enum class ScriptRead { Read, Unreadable, TooLarge };

// The script's text, at most one byte more than a script may hold, so that
// a stream without end (/dev/zero) stops at once.
ScriptRead ReadScript(const std::string& fileName, std::string& text) {
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (!file) return ScriptRead::Unreadable;
  text.clear();
  char chunk[65536];
  size_t n;
  while (text.size() <= InputScript::kMaxBytes && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    text.append(chunk, n);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return ScriptRead::Unreadable;
  return text.size() > InputScript::kMaxBytes ? ScriptRead::TooLarge : ScriptRead::Read;
}

// The frames, with the sound digested and (given a file) written as they
// come. 0, or the exit status of a picture that could not be written.
int Play(const Options& options, const std::vector<InputScript::Setting>& script,
         std::vector<uint8_t>& rgb, Md5Digest::Running& sound, OutputFiles::Wav* wav,
         std::chrono::steady_clock::duration& emulated, uint32_t& mappedFrame) {
  uint8_t input[ConsoleInput::Count] = {};
  size_t nextSetting = 0;
  for (uint32_t frame = 1; frame <= options.frames; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    InputScript::Apply(script, frame, nextSetting, input);
    // The sound as the player mixes it, so that a digest checked here is
    // the sound that is heard.
    const Frame::Sound& levels = Frame::Run(input).sound;
    Md5Digest::Add(sound, levels.levels, levels.count);
    emulated += std::chrono::steady_clock::now() - start;
    // The frame from which the cartridge stays in: a BIOS may switch it in
    // to check it and out again before it hands over.
    if (!MemoryMap::IsCartridgeMapped())
      mappedFrame = 0;
    else if (!mappedFrame)
      mappedFrame = frame;
    if (wav) OutputFiles::AddWav(*wav, levels.levels, levels.count);
    if (options.pngEvery && frame % options.pngEvery == 0) {
      const std::string name = PatternName(options.pngPattern, frame);
      if (!WritePicture(name, rgb)) return Fail(kExitOutput, "cannot write " + name);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (int status = ParseOptions(argc, argv, options)) return status;

  std::vector<InputScript::Setting> script;
  if (!options.input.empty()) {
    std::string text, error;
    switch (ReadScript(options.input, text)) {
      case ScriptRead::Unreadable:
        return Fail(kExitUsage, "cannot read the input script " + options.input);
      case ScriptRead::TooLarge:
        return Fail(kExitUsage, "the input script " + options.input + " holds more than " +
                                    std::to_string(InputScript::kMaxBytes) +
                                    " bytes, longer than any script");
      case ScriptRead::Read:
        break;
    }
    if (!InputScript::Parse(text, script, error)) return Fail(kExitUsage, options.input + ": " + error);
  }

  if (!options.database.empty()) {
    GameDatabase::SetFileName(options.database);
    // A database given by name is read whole before the run (the game loader
    // would go on without the part it could not read); one that is missing
    // leaves the header's values, as for the player.
    std::FILE* probe = std::fopen(options.database.c_str(), "r");
    if (probe) {
      std::fclose(probe);
      ErrorLog::Clear();
      if (!GameDatabase::Load(std::string()))
        return Fail(kExitLoad, "cannot read the database " + options.database + CoreReason());
    }
  }
  if (!options.bios.empty()) {
    if (!Exists(options.bios)) return Fail(kExitLoad, "no BIOS file " + options.bios);
    if (!Bios::Load(options.bios)) return Fail(kExitLoad, "cannot load the BIOS " + options.bios + CoreReason());
    Bios::SetEnabled(true);
  }

  if (!Exists(options.cartridge)) return Fail(kExitLoad, "no cartridge file " + options.cartridge);
  ErrorLog::Clear();
  if (!LoadGame(options.cartridge) || Cartridge::Info().imageSize == 0)
    return Fail(kExitLoad, options.cartridge + " is no cartridge image" + CoreReason());
  if (!options.loadState.empty()) {
    if (!Exists(options.loadState)) return Fail(kExitLoad, "no state file " + options.loadState);
    if (!GameLoader::LoadState(options.loadState))
      return Fail(kExitLoad, "cannot load the state " + options.loadState + CoreReason());
  }

  // Refuse unwritable outputs before the run, not after it, without
  // touching them: every output replaces its old file only once complete, so
  // a run that fails or is stopped keeps what was there (a state loaded from
  // the very file the run saves to included).
  const std::string firstShot =
      options.pngEvery ? PatternName(options.pngPattern, options.pngEvery) : std::string();
  const std::string* outputs[] = {&options.png, &options.wav, &options.saveState, &firstShot};
  for (const std::string* output : outputs)
    if (!output->empty() && !AtomicFile::CanWrite(*output))
      return Fail(kExitOutput, "cannot write " + *output);

  const Cartridge::Record& cart = Cartridge::Info();
  const Frame::Picture& picture = Frame::Last().picture;
  std::vector<uint8_t> rgb(static_cast<size_t>(picture.width) * picture.height * 3);
  Md5Digest::Running sound = Md5Digest::Start();
  WarnIgnoredHeaderBits();
  uint32_t mappedFrame = 0;  // the frame from which the cartridge stayed mapped in
  std::chrono::steady_clock::duration emulated{};
  if (options.wav.empty()) {
    if (int status = Play(options, script, rgb, sound, nullptr, emulated, mappedFrame)) return status;
  } else {
    // The WAV file grows beside its name while the frames run and takes it
    // at the end.
    int status = -1;
    const bool written = AtomicFile::WriteWith(options.wav, [&](const std::string& temporary) {
      OutputFiles::Wav wav;
      if (!OutputFiles::StartWav(wav, temporary, Frame::Last().sound.rate)) return false;
      status = Play(options, script, rgb, sound, &wav, emulated, mappedFrame);
      return OutputFiles::FinishWav(wav) && status == 0;
    });
    if (status > 0) return status;
    if (!written) return Fail(kExitOutput, "cannot write " + options.wav);
  }

  const std::vector<uint8_t> pixels = PictureBytes();
  const std::string pictureDigest = Md5Digest::Compute(pixels.data(), static_cast<uint32_t>(pixels.size()));
  const std::string soundDigest = Md5Digest::Finish(sound);

  if (!options.png.empty() && !WritePicture(options.png, rgb))
    return Fail(kExitOutput, "cannot write " + options.png);
  if (!options.saveState.empty() && !SaveState(options.saveState))
    return Fail(kExitOutput, "cannot write the state " + options.saveState + CoreReason());

  const double seconds = std::chrono::duration<double>(emulated).count();
  std::printf("cartridge: %s\n", options.cartridge.c_str());
  std::printf("title: %s\n", cart.title.c_str());
  std::printf("type: %u\n", cart.type);
  std::printf("chips: %s\n", ChipsLine().c_str());
  std::printf("video: %s\n", Tavoro::Standard().name);
  if (!options.bios.empty()) {
    if (mappedFrame)
      std::printf("mapped: frame %u\n", mappedFrame);
    else
      std::printf("mapped: never\n");
  }
  std::printf("digest: %s\n", cart.digest.c_str());
  std::printf("frames: %u\n", options.frames);
  std::printf("picture: %s\n", pictureDigest.c_str());
  std::printf("sound: %s\n", soundDigest.c_str());
  std::printf("speed: %.0f frames/s\n", seconds > 0 ? options.frames / seconds : 0.0);
  return 0;
}
