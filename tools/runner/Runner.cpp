// tavoro-run: plays a cartridge for a number of frames without a screen, with
// scripted input, and prints what it ran and digests of the last picture and
// of the sound, so that a cartridge can be checked on every commit. The game
// is loaded exactly as the front end loads it (game loader, game database,
// machine reset); pictures, sound and save states are optional outputs.
//
// Exit status: 0 ran; 1 the cartridge, BIOS or state cannot be loaded; 2 bad
// command line or input script; 3 an output file cannot be written; 4 --info
// found something to warn of.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Archive.h"
#include "AtomicFile.h"
#include "Bios.h"
#include "Cartridge.h"
#include "CartridgeInfo.h"
#include "DeviceFiles.h"
#include "ConsoleInput.h"
#include "DmaStats.h"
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
#include "Trace.h"

namespace {

constexpr int kExitLoad = 1;
constexpr int kExitUsage = 2;
constexpr int kExitOutput = 3;
constexpr int kExitWarnings = 4;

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
    "                        FILE ends in .zip)\n"
    "  --savekey FILE        a SaveKey on port 2 whose 32768-byte memory is read\n"
    "                        from FILE (a new one, all 0xFF, when it is missing)\n"
    "                        and written back to it after the last frame\n"
    "  --info                print the header decoded and checked and what the\n"
    "                        loader made of it, run nothing; exit 4 on a warning\n"
    "  --dma                 print MARIA's DMA over the run: the busiest line,\n"
    "                        the lines over their time, the cycles a frame lost\n"
    "  --dma-csv FILE        the last frame's lines: line,zone,clocks,objects,dropped\n"
    "  --trace FILE          every instruction of the traced frames, with MARIA's\n"
    "                        halts, interrupts, WSYNC and bank switches\n"
    "  --trace-frames A-B    the frames to trace (default 1)\n"
    "A recorded game (rec/NAME_N.txt) runs as many frames as were recorded unless\n"
    "--frames says otherwise, and its picture is checked against the recording.\n";

struct Options {
  std::string cartridge;
  uint32_t frames = kDefaultFrames;
  bool framesGiven = false;
  std::string bios, database, input, png, pngPattern, wav, loadState, saveState, saveKey;
  uint32_t pngEvery = 0;
  bool info = false, dma = false;
  std::string dmaCsv, trace;
  Trace::Frames traceFrames = {1, 1};
  bool traceFramesGiven = false;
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
      options.framesGiven = true;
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
    } else if (arg == "--info") {
      options.info = true;
    } else if (arg == "--dma") {
      options.dma = true;
    } else if (arg == "--dma-csv") {
      ok = value(options.dmaCsv);
    } else if (arg == "--trace") {
      ok = value(options.trace);
    } else if (arg == "--trace-frames") {
      std::string frames;
      ok = value(frames) && Trace::ParseFrames(frames, options.traceFrames);
      options.traceFramesGiven = true;
    } else if (arg == "--savekey") {
      ok = value(options.saveKey);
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
  if (options.traceFramesGiven && options.trace.empty())
    return Fail(kExitUsage, "--trace-frames needs --trace FILE");
  return 0;
}

// As the front end's file requester: a zip by the first entry named like a
// cartridge.
bool LoadGame(const std::string& fileName) {
  return EndsWith(fileName, ".zip") ? GameLoader::LoadGameArchive(fileName) : GameLoader::LoadGame(fileName);
}

bool SaveState(const std::string& fileName) {
  // The front end writes every state zipped.
  if (EndsWith(fileName, ".zip")) return GameLoader::SaveState(fileName);
  return Tavoro::SaveState(fileName, false);
}

// A header bit the loader does not honour, on standard error: the cartridge
// may then play wrongly for a reason that is no fault of its own.
void WarnIgnoredHeaderBits() {
  const uint16_t ignored = Cartridge::IgnoredHeaderBits();
  constexpr uint16_t kYm2151Bit = 1 << 11;  // header byte 53 bit 3
  for (int bit = 15; bit >= 0; --bit) {
    if (!(ignored >> bit & 1)) continue;
    std::fprintf(stderr, "tavoro-run: warning: header byte %d bit %d (%s) is %s\n", bit >= 8 ? 53 : 54,
                 bit & 7, CartridgeInfo::kHeaderBits[bit],
                 (kYm2151Bit >> bit & 1) ? "not emulated: the cartridge plays without its sound"
                                        : "not supported");
  }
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

// What a run produces as it goes, besides the pictures.
struct Run {
  Md5Digest::Running sound = Md5Digest::Start();
  OutputFiles::Wav* wav = nullptr;
  Trace::Log* trace = nullptr;       // with --trace
  DmaStats::Stats* dma = nullptr;    // with --dma or --dma-csv
  std::chrono::steady_clock::duration emulated{};
  uint32_t mappedFrame = 0;  // the frame from which the cartridge stayed mapped in
};

// A trace and DMA statistics of the same frame: each event to both.
struct Both {
  Tavoro::Watcher trace, dma;
};
void BothInstruction(void* c, uint16_t line, uint32_t cycles) {
  const Both& b = *static_cast<Both*>(c);
  b.trace.instruction(b.trace.context, line, cycles);
}
void BothDma(void* c, uint16_t line, const Maria::Line& dma, uint32_t charged) {
  const Both& b = *static_cast<Both*>(c);
  b.trace.dma(b.trace.context, line, dma, charged);
  b.dma.dma(b.dma.context, line, dma, charged);
}
void BothInterrupt(void* c, uint16_t line, uint32_t cycles) {
  const Both& b = *static_cast<Both*>(c);
  b.trace.interrupt(b.trace.context, line, cycles);
}
void BothWsync(void* c, uint16_t line, uint32_t cycles) {
  const Both& b = *static_cast<Both*>(c);
  b.trace.wsync(b.trace.context, line, cycles);
}

// One frame: the plain frame loop, or the watched one for a traced frame
// and for DMA statistics.
const Frame::Output& RunFrame(const Options& options, uint32_t frame, const uint8_t* input, Run& run) {
  const bool traced = run.trace && frame >= options.traceFrames.first && frame <= options.traceFrames.last;
  if (!traced && !run.dma) return Frame::Run(input);
  if (run.dma) DmaStats::StartFrame(*run.dma, frame);
  if (traced) run.trace->frame = frame;
  Both both;
  if (traced) both.trace = Trace::WatcherFor(*run.trace);
  if (run.dma) both.dma = DmaStats::WatcherFor(*run.dma);
  const Tavoro::Watcher watcher =
      !traced ? both.dma : !run.dma ? both.trace : Tavoro::Watcher{&both, BothInstruction, BothDma, BothInterrupt, BothWsync};
  const Frame::Output& output = Frame::RunWatched(input, watcher);
  if (traced) Trace::FinishFrame(*run.trace);
  if (run.dma) DmaStats::FinishFrame(*run.dma);
  return output;
}

// The frames, with the sound digested and (given a file) written as they
// come. 0, or the exit status of a picture that could not be written.
int Play(const Options& options, const std::vector<InputScript::Setting>& script, std::vector<uint8_t>& rgb,
         Run& run) {
  uint8_t input[ConsoleInput::Count] = {};
  size_t nextSetting = 0;
  for (uint32_t frame = 1; frame <= options.frames; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    InputScript::Apply(script, frame, nextSetting, input);
    // The sound as the player mixes it, so that a digest checked here is
    // the sound that is heard.
    const Frame::Sound& levels = RunFrame(options, frame, input, run).sound;
    Md5Digest::Add(run.sound, levels.levels, levels.count);
    run.emulated += std::chrono::steady_clock::now() - start;
    // The frame from which the cartridge stays in: a BIOS may switch it in
    // to check it and out again before it hands over.
    if (!MemoryMap::IsCartridgeMapped())
      run.mappedFrame = 0;
    else if (!run.mappedFrame)
      run.mappedFrame = frame;
    if (run.wav) OutputFiles::AddWav(*run.wav, levels.levels, levels.count);
    if (options.pngEvery && frame % options.pngEvery == 0) {
      const std::string name = PatternName(options.pngPattern, frame);
      if (!WritePicture(name, rgb)) return Fail(kExitOutput, "cannot write " + name);
    }
  }
  return 0;
}

// Runs body with a file that grows during the run (the WAV file, the trace):
// written beside its name and put in place when complete. Without a name,
// body runs with no file. Returns body's status, or kExitOutput when the
// file could not be written.
int WithGrowingFile(const std::string& name, const std::function<int(std::FILE*)>& body) {
  if (name.empty()) return body(nullptr);
  int status = -1;
  const bool written = AtomicFile::WriteWith(name, [&](const std::string& temporary) {
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    status = body(file);
    const bool closed = !std::ferror(file) && std::fclose(file) == 0;
    return closed && status == 0;
  });
  if (status > 0) return status;
  return written ? 0 : Fail(kExitOutput, "cannot write " + name);
}

// The bytes of a cartridge file as the runner loads it: a plain file, or
// the first entry of a zip archive named like a cartridge.
bool ReadCartridgeFile(const std::string& fileName, std::vector<uint8_t>& bytes) {
  if (EndsWith(fileName, ".zip")) {
    std::string archive = fileName;
    const std::string entry = ZipFindEntry(archive, "a78.bin");
    if (entry.empty()) return false;
    uint32_t size = 0;
    uint8_t* data = ZipReadEntry(archive, entry, &size);
    if (!data) return false;
    bytes.assign(data, data + size);
    std::free(data);
    return true;
  }
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (!file) return false;
  bytes.clear();
  uint8_t chunk[65536];
  size_t n;
  // No cartridge comes near 8 MB; the loader refuses more too.
  while (bytes.size() <= (8u << 20) && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + n);
  const bool read = !std::ferror(file) && bytes.size() <= (8u << 20);
  std::fclose(file);
  return read;
}

// --info: the header checked and what the loader made of the cartridge.
int Info(const Options& options) {
  std::vector<uint8_t> bytes;
  if (!ReadCartridgeFile(options.cartridge, bytes))
    return Fail(kExitLoad, "cannot read the cartridge " + options.cartridge);
  ErrorLog::Clear();
  Bios::SetEnabled(false);
  if (!GameLoader::LoadGameBuffer(bytes.data(), static_cast<uint32_t>(bytes.size())) ||
      Cartridge::Info().imageSize == 0)
    return Fail(kExitLoad, options.cartridge + " is no cartridge image" + CoreReason());
  std::printf("cartridge: %s\n", options.cartridge.c_str());
  return CartridgeInfo::Print(bytes, stdout) ? kExitWarnings : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (int status = ParseOptions(argc, argv, options)) return status;

  std::vector<InputScript::Setting> script;
  InputScript::Recording recording;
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
    if (!InputScript::Parse(text, script, error, &recording))
      return Fail(kExitUsage, options.input + ": " + error);
    // A recorded game runs for as long as it was recorded.
    if (recording.frames && !options.framesGiven) options.frames = recording.frames;
  }
  if (options.trace.size() && options.traceFrames.last > options.frames)
    return Fail(kExitUsage, "--trace-frames goes beyond the " + std::to_string(options.frames) + " frames run");

  if (!options.database.empty()) {
    GameDatabase::SetFileName(options.database);
    struct stat info;
    if (stat(options.database.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
      return Fail(kExitLoad, "cannot read the database " + options.database + " (it is a folder)");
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
  if (options.info) return Info(options);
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
  const std::string* outputs[] = {&options.png,    &options.wav,   &options.saveState, &firstShot,
                                  &options.saveKey, &options.dmaCsv, &options.trace};
  for (const std::string* output : outputs)
    if (!output->empty() && !AtomicFile::CanWrite(*output))
      return Fail(kExitOutput, "cannot write " + *output);
  // The SaveKey is plugged in when the header asks for it or a file is given.
  if (!options.saveKey.empty() && !DeviceFiles::UseSaveKeyFile(options.saveKey))
    return Fail(kExitLoad, DeviceFiles::Message());
  DeviceFiles::Step(!options.saveKey.empty(), 0);

  const Cartridge::Record& cart = Cartridge::Info();
  const Frame::Picture& picture = Frame::Last().picture;
  std::vector<uint8_t> rgb(static_cast<size_t>(picture.width) * picture.height * 3);
  WarnIgnoredHeaderBits();
  Run run;
  DmaStats::Stats dma;
  if (options.dma || !options.dmaCsv.empty()) run.dma = &dma;
  Trace::Log trace;
  const int status = WithGrowingFile(options.trace, [&](std::FILE* traceFile) {
    if (traceFile) {
      // A trace is long: write it in large pieces.
      std::setvbuf(traceFile, nullptr, _IOFBF, 1 << 20);
      Trace::Start(trace, traceFile);
      run.trace = &trace;
    }
    if (options.wav.empty()) return Play(options, script, rgb, run);
    // The WAV file grows beside its name while the frames run and takes it
    // at the end.
    int played = -1;
    const bool written = AtomicFile::WriteWith(options.wav, [&](const std::string& temporary) {
      OutputFiles::Wav wav;
      if (!OutputFiles::StartWav(wav, temporary, Frame::Last().sound.rate)) return false;
      run.wav = &wav;
      played = Play(options, script, rgb, run);
      run.wav = nullptr;
      return OutputFiles::FinishWav(wav) && played == 0;
    });
    if (played > 0) return played;
    return written ? 0 : Fail(kExitOutput, "cannot write " + options.wav);
  });
  if (status) return status;
  if (!options.dmaCsv.empty() &&
      WithGrowingFile(options.dmaCsv, [&](std::FILE* file) { return DmaStats::WriteCsv(dma, file) ? 0 : 1; }))
    return Fail(kExitOutput, "cannot write " + options.dmaCsv);

  const std::string pictureDigest = Frame::PictureDigest();
  const std::string soundDigest = Md5Digest::Finish(run.sound);

  if (!options.png.empty() && !WritePicture(options.png, rgb))
    return Fail(kExitOutput, "cannot write " + options.png);
  if (!options.saveState.empty() && !SaveState(options.saveState))
    return Fail(kExitOutput, "cannot write the state " + options.saveState + CoreReason());
  if (!DeviceFiles::Flush()) return Fail(kExitOutput, "cannot write " + options.saveKey);

  const double seconds = std::chrono::duration<double>(run.emulated).count();
  std::printf("cartridge: %s\n", options.cartridge.c_str());
  std::printf("title: %s\n", cart.title.c_str());
  std::printf("type: %u\n", cart.type);
  std::printf("chips: %s\n", CartridgeInfo::ChipsLine().c_str());
  std::printf("video: %s\n", Tavoro::Standard().name);
  if (!options.bios.empty()) {
    if (run.mappedFrame)
      std::printf("mapped: frame %u\n", run.mappedFrame);
    else
      std::printf("mapped: never\n");
  }
  std::printf("digest: %s\n", cart.digest.c_str());
  std::printf("frames: %u\n", options.frames);
  std::printf("picture: %s\n", pictureDigest.c_str());
  std::printf("sound: %s\n", soundDigest.c_str());
  if (recording.frames) {
    // The recorded game's last picture, when the run ended where it did.
    if (options.frames != recording.frames)
      std::printf("recording: %u frames recorded, not compared\n", recording.frames);
    else if (pictureDigest == recording.picture)
      std::printf("recording: same picture\n");
    else
      std::printf("recording: other picture than the recorded %s\n", recording.picture.c_str());
  }
  if (run.dma) DmaStats::Print(dma, stdout);
  std::printf("speed: %.0f frames/s\n", seconds > 0 ? options.frames / seconds : 0.0);
  return 0;
}
