// tavoro-run as a user runs it: its statuses and messages, and the files it
// writes, checked against the test cartridges' design.
#include <gtest/gtest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Archive.h"
#include "FatCard.h"
#include "Md5Digest.h"
#include "TestCartridge.h"
#include "TestFiles.h"

namespace {

std::string Rom(const char* name) { return std::string(TAVORO_ROMS_DIR) + "/" + name + ".a78"; }

struct Result {
  int status;
  std::string out;  // standard output and error together
};

// prefix goes before the program, as "timeout 60 ".
Result RunTool(const std::string& arguments, const std::string& prefix = "") {
  const std::string command = prefix + TAVORO_RUNNER + " " + arguments + " 2>&1";
  Result result{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.out.append(buffer, n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The value of a "key: value" line of the runner's report.
std::string Field(const std::string& out, const std::string& key) {
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind(key + ": ", 0) == 0) return line.substr(key.size() + 2);
  return "";
}

using TestFiles::ReadFile;
using TestFiles::Listing;

// Starts the runner without waiting for it; its process id.
pid_t StartTool(const std::string& arguments) {
  const std::string command = "exec " + std::string(TAVORO_RUNNER) + " " + arguments + " >/dev/null 2>&1";
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// Runs the runner to its end; its exit status and its peak memory in KB.
int RunMeasured(const std::string& arguments, long& peakKb) {
  const pid_t child = StartTool(arguments);
  int status = 0;
  struct rusage usage = {};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
  peakKb = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string TextOf(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

void WriteFile(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}
uint32_t Be32(const std::vector<uint8_t>& d, size_t at) {
  return static_cast<uint32_t>(d[at]) << 24 | d[at + 1] << 16 | d[at + 2] << 8 | d[at + 3];
}

class Runner : public ::testing::Test {
 protected:
  std::string Scratch(const char* name) { return scratch.File(name); }
  TestFiles::ScratchDir scratch;
};

TEST_F(Runner, ReportsWhatItRan) {
  const Result r = RunTool(Rom("tones") + " --frames 30");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Field(r.out, "title"), "TAVORO TONES");
  EXPECT_EQ(Field(r.out, "type"), "0");
  EXPECT_EQ(Field(r.out, "chips"), "POKEY at 0x4000");
  EXPECT_EQ(Field(r.out, "video"), "NTSC");
  EXPECT_EQ(Field(r.out, "mapped"), "");  // only with --bios
  EXPECT_EQ(Field(r.out, "digest").size(), 32u);
  EXPECT_EQ(Field(r.out, "frames"), "30");
  // DMA stays off: the picture is the cleared frame buffer, 71360 zero bytes.
  const std::string zeros = RunTool(Rom("tones450") + " --frames 1").out;
  EXPECT_EQ(Field(r.out, "picture"), Field(zeros, "picture"));
  EXPECT_EQ(Field(zeros, "chips"), "POKEY at 0x0450");
  EXPECT_NE(Field(r.out, "speed").find("frames/s"), std::string::npos);
  // The same run gives the same digests.
  EXPECT_EQ(Field(RunTool(Rom("tones") + " --frames 30").out, "sound"), Field(r.out, "sound"));
}

// The chips line names every sound chip of the header, the ones not emulated
// marked; every header bit the loader does not honour is a warning on
// standard error, and a cartridge that uses none has none.
TEST_F(Runner, ChipsAndHeaderWarnings) {
  Result r = RunTool(Rom("supergame256") + " --frames 2");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Field(r.out, "chips"), "YM2151 at 0x0460 (not emulated)");
  EXPECT_EQ(Field(r.out, "type"), "3");
  EXPECT_NE(r.out.find("tavoro-run: warning: header byte 53 bit 3 (a YM2151 at 0x0460) is not emulated"),
            std::string::npos)
      << r.out;

  // A header asking for the SOUPER layout and mirrored RAM, with both POKEYs.
  std::vector<uint8_t> cart = ReadFile(Rom("pokeyread"));
  ASSERT_GT(cart.size(), 128u);
  cart[53] = 0x10;
  cart[54] = 0xC1;
  const std::string odd = Scratch("odd.a78");
  WriteFile(odd, std::string(cart.begin(), cart.end()));
  r = RunTool(odd + " --frames 2");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Field(r.out, "chips"), "POKEY at 0x4000, POKEY at 0x0450");
  EXPECT_NE(r.out.find("warning: header byte 53 bit 4 (the SOUPER layout) is not supported"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("warning: header byte 54 bit 7 (RAM mirrored at 0x4000) is not supported"),
            std::string::npos)
      << r.out;

  r = RunTool(Rom("maria160") + " --frames 2");
  EXPECT_EQ(Field(r.out, "chips"), "none");
  EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
}

// With --bios the run says from which frame on the cartridge stayed mapped
// in: the project's BIOS switches it in and out in the first frame, shows
// its picture and hands over in frame 33; never, through a BIOS that only
// loops.
TEST_F(Runner, BiosRunSaysWhenTheCartridgeWasMapped) {
  const std::string bios = std::string(TAVORO_ROMS_DIR) + "/bios.rom";
  Result r = RunTool(Rom("maria160") + " --frames 20 --bios " + bios);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Field(r.out, "mapped"), "never");
  r = RunTool(Rom("maria160") + " --frames 36 --bios " + bios);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Field(r.out, "mapped"), "frame 33");
  EXPECT_EQ(Field(r.out, "picture"), Field(RunTool(Rom("maria160") + " --frames 5").out, "picture"));

  std::string loop(4096, '\0');
  loop[0] = '\x4C';  // 0xF000: JMP 0xF000
  loop[1] = '\x00';
  loop[2] = '\xF0';
  loop[0xFFC] = '\x00';  // reset vector 0xF000
  loop[0xFFD] = '\xF0';
  const std::string looping = Scratch("loop.rom");
  WriteFile(looping, loop);
  r = RunTool(Rom("maria160") + " --frames 5 --bios " + looping);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Field(r.out, "mapped"), "never");
}

TEST_F(Runner, RefusesBadCommandsAndFiles) {
  const std::string script = Scratch("bad.script");
  WriteFile(script, "10 J1UP=1\n20 J1JUMP=1\n");
  const std::string notCartridge = Scratch("empty.a78");
  WriteFile(notCartridge, "");
  struct Case {
    std::string arguments;
    int status;
    const char* message;
  } cases[] = {
      {"", 2, "no cartridge given"},
      {Rom("tones") + " --frames", 2, "bad or missing value for --frames"},
      {Rom("tones") + " --frames 0", 2, "bad or missing value for --frames"},
      {Rom("tones") + " --frames 12x", 2, "bad or missing value for --frames"},
      {Rom("tones") + " --frames 216001", 2, "bad or missing value for --frames"},
      {Rom("tones") + " --png-every 10 shot.png", 2, "bad or missing value for --png-every"},
      {Rom("tones") + " --png-every 10 shot-%d-%d.png", 2, "bad or missing value for --png-every"},
      {Rom("tones") + " --png-every 10 shot-%s.png", 2, "bad or missing value for --png-every"},
      {Rom("tones") + " --turbo", 2, "unknown option --turbo"},
      {Rom("tones") + " " + Rom("ports"), 2, "more than one cartridge given"},
      {Rom("tones") + " --input " + script, 2, "bad.script: line 2: unknown input 'J1JUMP'"},
      {Rom("tones") + " --input " + Scratch("none.script"), 2, "cannot read the input script"},
      {Scratch("none.a78"), 1, "no cartridge file"},
      {notCartridge, 1, "is no cartridge image"},
      {Rom("tones") + " --bios " + Scratch("none.rom"), 1, "no BIOS file"},
      {Rom("tones") + " --load-state " + Scratch("none.sta"), 1, "no state file"},
      {Rom("tones") + " --png " + Scratch("no-dir/x.png"), 3, "cannot write"},
      {Rom("tones") + " --wav " + Scratch("no-dir/x.wav"), 3, "cannot write"},
      {Rom("tones") + " --save-state " + Scratch("no-dir/x.sta"), 3, "cannot write"},
      {Rom("tones") + " --png-every 5 " + Scratch("no-dir/x%d.png"), 3, "cannot write"},
  };
  for (const Case& c : cases) {
    const Result r = RunTool(c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.arguments << "\n" << r.out;
    EXPECT_EQ(Field(r.out, "frames"), "") << "ran anyway: " << c.arguments;
  }
}

// Inputs that go on without end, or far past any real file, fail at once
// with a message naming the file.
TEST_F(Runner, InputFilesLargerThanAnyRealOneFail) {
  const std::string bigScript = Scratch("big.script"), manyLines = Scratch("lines.script");
  WriteFile(bigScript, std::string((4u << 20) + 1, '#'));
  WriteFile(manyLines, std::string(1000001, '\n'));
  const std::string bigDatabase = Scratch("big.dat");
  WriteFile(bigDatabase, std::string((4u << 20) + 1, '\n'));
  struct Case {
    std::string arguments;
    int status;
    std::string message;
  } cases[] = {
      {"--input /dev/zero", 2, "the input script /dev/zero holds more than 4194304 bytes"},
      {"--input " + bigScript, 2, "the input script " + bigScript + " holds more than 4194304 bytes"},
      {"--input " + manyLines, 2, manyLines + ": line 1000001: more than 1000000 lines"},
      {"--database /dev/zero", 1,
       "cannot read the database /dev/zero (The game database /dev/zero holds more than 4194304 "
       "bytes or 1000000 lines.)"},
      {"--database " + bigDatabase, 1, "The game database " + bigDatabase + " holds more than"},
  };
  for (const Case& c : cases) {
    // Bounded, so that a runner that reads on for ever fails the test instead of hanging it.
    const Result r = RunTool(Rom("tones") + " --frames 1 " + c.arguments, "timeout 60 ");
    EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.arguments << "\n" << r.out;
    EXPECT_EQ(Field(r.out, "frames"), "") << "ran anyway: " << c.arguments;
  }
}

// Every output replaces its old file only when complete: the check before
// the run touches nothing, and a run that fails or is stopped keeps the old
// files whole, with no temporary file left beside them.
TEST_F(Runner, OldOutputsStayWholeUntilTheNewOnesAreComplete) {
  const std::string state = Scratch("run.sta"), wav = Scratch("run.wav"), png = Scratch("run.png");
  WriteFile(state, "the old state");
  WriteFile(wav, "the old sound");
  WriteFile(png, "the old picture");
  const std::vector<std::string> files = Listing(scratch.Path());
  const std::string outputs = " --save-state " + state + " --wav " + wav + " --png " + png;

  // A later output that cannot be written fails the run before it starts.
  const Result refused =
      RunTool(Rom("tones") + " --frames 5" + outputs + " --png-every 5 " + Scratch("no-dir/%d.png"));
  EXPECT_EQ(refused.status, 3) << refused.out;
  EXPECT_EQ(TextOf(state), "the old state");
  ASSERT_EQ(mkdir(Scratch("folder").c_str(), 0755), 0);
  const Result folder = RunTool(Rom("tones") + " --frames 5 --save-state " + Scratch("folder"));
  EXPECT_EQ(folder.status, 3) << folder.out;
  EXPECT_NE(folder.out.find("cannot write " + Scratch("folder")), std::string::npos) << folder.out;
  rmdir(Scratch("folder").c_str());

  // An hour's run stopped after a moment.
  const pid_t run = StartTool(Rom("tones") + " --frames 216000" + outputs);
  ASSERT_GT(run, 0);
  usleep(700 * 1000);
  kill(run, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(run, &status, 0), run);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;

  EXPECT_EQ(TextOf(state), "the old state");
  EXPECT_EQ(TextOf(wav), "the old sound");
  EXPECT_EQ(TextOf(png), "the old picture");
  EXPECT_EQ(Listing(scratch.Path()), files);
}

// The sound goes to its digest and its file as the run goes: a run of many
// frames needs no more memory than a short one (it held 524 bytes a frame).
TEST_F(Runner, MemoryStaysFlatWhateverTheRunsLength) {
  const std::string wav = Scratch("long.wav");
  long shortKb = 0, longKb = 0;
  ASSERT_EQ(RunMeasured(Rom("tones") + " --frames 600 --wav " + wav, shortKb), 0);
  ASSERT_EQ(RunMeasured(Rom("tones") + " --frames 30000 --wav " + wav, longKb), 0);
  EXPECT_LT(longKb - shortKb, 4 * 1024) << shortKb << " KB for 600 frames, " << longKb << " for 30000";
  const std::vector<uint8_t> d = ReadFile(wav);
  ASSERT_EQ(d.size(), 44u + 30000u * 524);
  EXPECT_EQ(Le32(d, 4), d.size() - 8);
  EXPECT_EQ(Le32(d, 40), 30000u * 524);
}

TEST_F(Runner, WritesPicturesOfTheVisibleArea) {
  const std::string last = Scratch("last.png");
  const std::string pattern = Scratch("shot-%03d.png");
  const Result r = RunTool(Rom("maria160") + " --frames 9 --png " + last + " --png-every 4 " + pattern);
  ASSERT_EQ(r.status, 0) << r.out;
  for (const std::string& name : {last, Scratch("shot-004.png"), Scratch("shot-008.png")}) {
    const std::vector<uint8_t> png = ReadFile(name);
    ASSERT_GT(png.size(), 33u) << name;
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG") << name;
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR") << name;
    EXPECT_EQ(Be32(png, 16), 320u) << name;
    EXPECT_EQ(Be32(png, 20), 223u) << name;
    EXPECT_EQ(png[24], 8) << name;  // bit depth
    EXPECT_EQ(png[25], 2) << name;  // RGB
  }
  struct stat info;
  EXPECT_NE(stat(Scratch("shot-012.png").c_str(), &info), 0);
}

TEST_F(Runner, SoundMixesThePokeyOfEitherAddress) {
  struct Case {
    const char* cartridge;
    std::set<uint8_t> levels;
  } cases[] = {
      // As the player mixes them: half the sum of TIA levels 0, 16, 32, 48
      // and POKEY levels 8, 16, 24, 32.
      {"tones", {4, 8, 12, 16, 20, 24, 28, 32, 36, 40}},
      // A silent TIA and the POKEY at 0x0450 between 8 and 40, halved.
      {"tones450", {4, 20}},
      // No POKEY: the TIA alone, silent.
      {"maria160", {0}},
  };
  for (const Case& c : cases) {
    const std::string wav = Scratch("sound.wav");
    const Result r = RunTool(Rom(c.cartridge) + " --frames 20 --wav " + wav);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<uint8_t> d = ReadFile(wav);
    ASSERT_EQ(d.size(), 44u + 20 * 524) << c.cartridge;
    EXPECT_EQ(std::string(d.begin(), d.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(d.begin() + 8, d.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le32(d, 4), d.size() - 8);
    EXPECT_EQ(Le32(d, 24), 31440u);     // 60 x 524 samples per second
    EXPECT_EQ(d[22] | d[23] << 8, 1);   // mono
    EXPECT_EQ(d[34] | d[35] << 8, 8);   // unsigned 8-bit
    EXPECT_EQ(Le32(d, 40), 20u * 524);
    // The report's sound digest is that of the file's samples.
    EXPECT_EQ(Md5Digest::Compute(d.data() + 44, 20 * 524), Field(r.out, "sound")) << c.cartridge;
    // Frame 1 starts the chips; from frame 2 on every level is one of the design's.
    const std::set<uint8_t> levels(d.begin() + 44 + 524, d.end());
    EXPECT_EQ(levels, c.levels) << c.cartridge;
  }
}

TEST_F(Runner, APalCartridgeRunsAndIsWrittenAtItsOwnFrame) {
  // framelines is PAL by its header: 273 visible rows, 626 samples a frame
  // at 50 frames a second. A database entry that says NTSC makes it NTSC.
  const std::string png = Scratch("pal.png"), wav = Scratch("pal.wav");
  const Result pal = RunTool(Rom("framelines") + " --frames 10 --png " + png + " --wav " + wav);
  ASSERT_EQ(pal.status, 0) << pal.out;
  EXPECT_EQ(Field(pal.out, "video"), "PAL");
  const std::vector<uint8_t> picture = ReadFile(png);
  ASSERT_GT(picture.size(), 24u);
  EXPECT_EQ(Be32(picture, 16), 320u);
  EXPECT_EQ(Be32(picture, 20), 273u);
  const std::vector<uint8_t> sound = ReadFile(wav);
  ASSERT_EQ(sound.size(), 44u + 10 * 626);
  EXPECT_EQ(Le32(sound, 24), 31300u);  // 50 x 626 samples per second
  EXPECT_EQ(Le32(sound, 40), 10u * 626);

  const std::vector<uint8_t> image = ReadFile(Rom("framelines"));
  ASSERT_GT(image.size(), 128u);
  const std::string database = Scratch("ntsc.dat");
  WriteFile(database, "[" + Md5Digest::Compute(image.data() + 128, uint32_t(image.size() - 128)) +
                          "] framelines\ntitle=FRAME LINES NTSC\ntype=0\npokey=false\n"
                          "controller1=1\ncontroller2=1\nregion=0\nflags=0\n");
  const Result ntsc =
      RunTool(Rom("framelines") + " --frames 10 --database " + database + " --png " + png + " --wav " + wav);
  ASSERT_EQ(ntsc.status, 0) << ntsc.out;
  EXPECT_EQ(Field(ntsc.out, "title"), "FRAME LINES NTSC");
  EXPECT_EQ(Field(ntsc.out, "video"), "NTSC");
  EXPECT_EQ(Be32(ReadFile(png), 20), 223u);
  EXPECT_EQ(Le32(ReadFile(wav), 24), 31440u);
  EXPECT_NE(Field(ntsc.out, "picture"), Field(pal.out, "picture"));
}

TEST_F(Runner, InputScriptReachesTheCartridge) {
  const std::string script = Scratch("up.script");
  WriteFile(script, "# hold up from the third frame\n3 J1UP=1\n");
  const std::string plain = Field(RunTool(Rom("ports") + " --frames 5").out, "picture");
  const std::string early = Field(RunTool(Rom("ports") + " --frames 2 --input " + script).out, "picture");
  const std::string held = Field(RunTool(Rom("ports") + " --frames 5 --input " + script).out, "picture");
  EXPECT_EQ(early, Field(RunTool(Rom("ports") + " --frames 2").out, "picture"));
  EXPECT_NE(held, plain);
}

// The ports cartridge shows SWCHB: with nothing held both difficulty bits
// read 1, position A. LDIFF=1 and RDIFF=1 name that position; 0 is B.
TEST_F(Runner, DifficultySwitchOneIsPositionA) {
  const std::string a = Scratch("a.script"), b = Scratch("b.script");
  WriteFile(a, "1 LDIFF=1 RDIFF=1\n");
  WriteFile(b, "1 LDIFF=0\n");
  const std::string plain = Field(RunTool(Rom("ports") + " --frames 3").out, "picture");
  EXPECT_EQ(Field(RunTool(Rom("ports") + " --frames 3 --input " + a).out, "picture"), plain);
  EXPECT_NE(Field(RunTool(Rom("ports") + " --frames 3 --input " + b).out, "picture"), plain);
}

TEST_F(Runner, ColourDemoAnswersTheScriptedJoystick) {
  const std::string demo = std::string(TAVORO_TESTDATA) + "/carts/20010804_color.a78";
  struct stat info;
  if (stat(demo.c_str(), &info) != 0) GTEST_SKIP() << "no " << demo;
  const std::string script = Scratch("right.script");
  WriteFile(script, "120 J1RIGHT=1\n");
  const Result still = RunTool(demo + " --frames 180");
  const Result moved = RunTool(demo + " --frames 180 --input " + script);
  ASSERT_EQ(moved.status, 0) << moved.out;
  // Up to frame 119 both runs are the same program with the same input.
  EXPECT_EQ(Field(RunTool(demo + " --frames 119 --input " + script).out, "picture"),
            Field(RunTool(demo + " --frames 119").out, "picture"));
  EXPECT_NE(Field(moved.out, "picture"), Field(still.out, "picture"));
}

TEST_F(Runner, LoadsZippedCartridgesAndStates) {
  const std::vector<uint8_t> image = ReadFile(Rom("maria160"));
  const std::string zip = Scratch("maria160.zip");
  ASSERT_TRUE(Archive::WriteEntry(zip, "maria160.a78", image.data(), static_cast<uint32_t>(image.size())));
  const Result plain = RunTool(Rom("maria160") + " --frames 10");
  const Result zipped = RunTool(zip + " --frames 10");
  ASSERT_EQ(zipped.status, 0) << zipped.out;
  EXPECT_EQ(Field(zipped.out, "digest"), Field(plain.out, "digest"));
  EXPECT_EQ(Field(zipped.out, "picture"), Field(plain.out, "picture"));

  for (const char* name : {"state.sta", "state.zip"}) {
    const std::string state = Scratch(name);
    const Result saved = RunTool(Rom("maria160") + " --frames 5 --save-state " + state);
    ASSERT_EQ(saved.status, 0) << saved.out;
    const std::vector<uint8_t> bytes = ReadFile(state);
    ASSERT_FALSE(bytes.empty()) << name;
    // The zip form starts with a local file header, the plain one with the state's mark.
    EXPECT_EQ(bytes[0] == 'P' && bytes[1] == 'K', std::string(name) == "state.zip") << name;
    const Result loaded = RunTool(Rom("maria160") + " --frames 5 --load-state " + state);
    ASSERT_EQ(loaded.status, 0) << loaded.out;
    EXPECT_EQ(Field(loaded.out, "picture"), Field(plain.out, "picture")) << name;
    // One file can be read at the start and written at the end.
    const Result again =
        RunTool(Rom("maria160") + " --frames 1 --load-state " + state + " --save-state " + state);
    EXPECT_EQ(again.status, 0) << again.out;
    // A state belongs to its cartridge.
    const Result other = RunTool(Rom("ports") + " --frames 5 --load-state " + state);
    EXPECT_EQ(other.status, 1) << other.out;
    EXPECT_NE(other.out.find("cannot load the state"), std::string::npos) << other.out;
  }
}

// The handheld's FAT card: every output a new file there, and each again
// over the file it wrote, the state loading back into the same picture.
TEST_F(Runner, WritesItsOutputsToAFatCard) {
  TestFiles::FatCard card;
  SKIP_WITHOUT_CARD(card);
  const Result plain = RunTool(Rom("maria160") + " --frames 5");
  for (int pass = 0; pass < 2; ++pass) {
    const Result r = RunTool(Rom("maria160") + " --frames 5 --save-state " + card.File("new.sta") +
                             " --png " + card.File("x.png") + " --wav " + card.File("s.wav"));
    ASSERT_EQ(r.status, 0) << "pass " << pass << ": " << r.out;
    const Result zipped = RunTool(Rom("maria160") + " --frames 5 --save-state " + card.File("new.zip"));
    ASSERT_EQ(zipped.status, 0) << "pass " << pass << ": " << zipped.out;
  }
  EXPECT_EQ(Listing(card.Path()), (std::vector<std::string>{"new.sta", "new.zip", "s.wav", "x.png"}));
  const std::vector<uint8_t> png = ReadFile(card.File("x.png"));
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(Be32(png, 16), 320u);
  for (const char* state : {"new.sta", "new.zip"}) {
    const Result loaded = RunTool(Rom("maria160") + " --frames 5 --load-state " + card.File(state));
    ASSERT_EQ(loaded.status, 0) << loaded.out;
    EXPECT_EQ(Field(loaded.out, "picture"), Field(plain.out, "picture")) << state;
  }
}

// A load that fails says why, in the core's own words.
TEST_F(Runner, SaysWhyALoadFails) {
  const std::string tiny = Scratch("tiny.a78");
  WriteFile(tiny, std::string(100, 'x'));
  const std::string huge = Scratch("huge.bin");
  WriteFile(huge, "");
  ASSERT_EQ(truncate(huge.c_str(), (8 << 20) + 1), 0);
  const std::string readme = Scratch("readme.zip");
  ASSERT_TRUE(Archive::WriteEntry(readme, "readme.txt", reinterpret_cast<const uint8_t*>("hi"), 2));
  // A zip whose entry's checksum is wrong (its local header and directory
  // record both patched).
  const std::vector<uint8_t> image = ReadFile(Rom("tones"));
  const std::string damaged = Scratch("damaged.zip");
  ASSERT_TRUE(Archive::WriteEntry(damaged, "tones.a78", image.data(), uint32_t(image.size())));
  std::vector<uint8_t> bytes = ReadFile(damaged);
  const size_t central = std::string(bytes.begin(), bytes.end()).find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  bytes[14] ^= 1;
  bytes[central + 16] ^= 1;
  std::ofstream(damaged, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 std::streamsize(bytes.size()));
  // A state whose entry claims a whole state and holds 100 bytes.
  const std::string shortState = Scratch("short.sta");
  const std::string hundred(100, 's');
  ASSERT_TRUE(Archive::WriteEntry(shortState, "Save.sav", reinterpret_cast<const uint8_t*>(hundred.data()), 100));
  bytes = ReadFile(shortState);
  const size_t record = std::string(bytes.begin(), bytes.end()).find("PK\x01\x02");
  for (size_t at : {size_t(22), record + 24})
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(16445 >> (8 * i));
  std::ofstream(shortState, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
  struct Case {
    std::string arguments, reason;
  } const cases[] = {
      {tiny, "holds 100 bytes: too few for a cartridge image."},
      {huge, "holds 8388609 bytes: more than the 8388608 of the largest cartridge image."},
      {readme, "The zip file " + readme + " holds no file whose name contains a78 or bin."},
      {damaged, "The zip file " + damaged + " is damaged: the data of its file tones.a78 does not match its checksum."},
      {Rom("tones") + " --load-state " + shortState,
       "The zip file " + shortState + " is damaged: its first file holds 100 of the 16445 bytes it claims."},
      {Rom("tones") + " --database " + scratch.Path(), "(it is a folder)"},
  };
  for (const Case& c : cases) {
    const Result r = RunTool(c.arguments + " --frames 1");
    EXPECT_EQ(r.status, 1) << c.arguments << "\n" << r.out;
    EXPECT_NE(r.out.find(c.reason), std::string::npos) << c.arguments << "\n" << r.out;
  }
}

// A zipped cartridge is inflated straight into the cartridge's memory: an
// 8 MB one is held once, not as the entry and its copy.
TEST_F(Runner, AnEightMegabyteZippedCartridgeIsHeldOnce) {
  const std::string plain = Scratch("large.a78"), zip = Scratch("large.zip");
  {
    std::vector<uint8_t> image = ReadFile(Rom("tones"));
    ASSERT_GT(image.size(), 128u);
    const size_t large = (8u << 20) - 128;
    image.resize(large + 128, 0);
    for (int i = 0; i < 4; ++i) image[49 + i] = uint8_t(large >> (8 * (3 - i)));  // the header's size
    std::ofstream(plain, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                 std::streamsize(image.size()));
    ASSERT_TRUE(Archive::WriteEntry(zip, "large.a78", image.data(), uint32_t(image.size())));
  }
  // The image is gone from this process before the runs: a child's peak
  // counts what it shared of its parent's memory when it was made.
  long smallKb = 0, plainKb = 0, zipKb = 0;
  ASSERT_EQ(RunMeasured(Rom("tones") + " --frames 1", smallKb), 0);
  ASSERT_EQ(RunMeasured(plain + " --frames 1", plainKb), 0);
  ASSERT_EQ(RunMeasured(zip + " --frames 1", zipKb), 0);
  // 8192 KB for the image, and some room for the inflater and the pages
  // the loader touches.
  EXPECT_LT(plainKb - smallKb, 9 * 1024) << smallKb << " KB small, " << plainKb << " KB plain";
  EXPECT_LT(zipKb - smallKb, 9 * 1024) << smallKb << " KB small, " << zipKb << " KB zipped";
}


// --info on every cartridge of the project: each is built with a header
// that says what it is, so none has a warning but shortimage, whose size
// field claims 48 KB for its 16 KB on purpose.
TEST_F(Runner, InfoFindsEveryProjectCartridgeCleanButTheShortImage) {
  DIR* dir = opendir(TAVORO_ROMS_DIR);
  ASSERT_NE(dir, nullptr);
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() > 4 && name.substr(name.size() - 4) == ".a78") names.push_back(name.substr(0, name.size() - 4));
  }
  closedir(dir);
  ASSERT_GE(names.size(), 10u);
  for (const std::string& name : names) {
    const Result r = RunTool(Rom(name.c_str()) + " --info");
    const bool shortImage = name == "shortimage";
    EXPECT_EQ(r.status, shortImage ? 4 : 0) << name << ":\n" << r.out;
    EXPECT_EQ(Field(r.out, "warnings"), shortImage ? "1" : "0") << name;
    EXPECT_EQ(Field(r.out, "header end text"), "present") << name;
    EXPECT_EQ(Field(r.out, "frames"), "") << name;  // nothing was run
  }
  const Result shortImage = RunTool(Rom("shortimage") + " --info");
  EXPECT_EQ(Field(shortImage.out, "header size"), "49152 bytes, 16384 after the header");
  EXPECT_NE(shortImage.out.find("warning: the size field says 49152 bytes, the file holds 16384 after the header"),
            std::string::npos);
  const Result big = RunTool(Rom("supergame256") + " --info");
  EXPECT_EQ(Field(big.out, "type"), "3 (SuperGame with RAM at 0x4000)");
  EXPECT_EQ(Field(big.out, "not emulated"), "a YM2151 at 0x0460");
  EXPECT_NE(big.out.find("header type bit: byte 53 bit 3, a YM2151 at 0x0460\n"), std::string::npos);
  EXPECT_NE(big.out.find("header type bit: byte 54 bit 1, SuperGame bank switching\n"), std::string::npos);
  const Result tones = RunTool(Rom("tones") + " --info");
  EXPECT_EQ(Field(tones.out, "header controller 1"), "1 (joystick)");
  EXPECT_EQ(Field(tones.out, "chips"), "POKEY at 0x4000");
}

// A header with every fault an author can make, one warning each; an image
// no board holds; an image without a header.
TEST_F(Runner, InfoWarnsOfEachFaultOfAHeader) {
  // 16 KB at 0xC000: NMI into RAM, reset at its start, IRQ just below it.
  std::vector<uint8_t> image(16384, 0xEA);
  const uint8_t vectors[6] = {0x34, 0x12, 0x00, 0xC0, 0xFF, 0xBF};
  std::copy(vectors, vectors + 6, image.end() - 6);
  TestCartridge::Header h;
  h.declaredSize = 0x5000;
  h.controller1 = 13;
  h.tvStandard = 0x09;
  h.devices = 0x04;
  std::vector<uint8_t> data = TestCartridge::WithHeader(image, h);
  data[63] = 0x02;  // expansion: no such bit
  data[60] = 0x01;  // a byte the header does not define
  // WithHeader writes no end text.
  const std::string faulty = Scratch("faulty.a78");
  WriteFile(faulty, std::string(data.begin(), data.end()));
  const Result r = RunTool(faulty + " --info");
  EXPECT_EQ(r.status, 4) << r.out;
  const char* const warnings[] = {
      "the size field says 20480 bytes, the file holds 16384 after the header\n",
      "controller 1 is 13, which names no controller\n",
      "TV byte 57 is 0x09: bits above bit 2 name nothing\n",
      "save-device byte 58 is 0x04: bits above bit 1 name nothing\n",
      "expansion byte 63 is 0x02: bits above bit 0 name nothing\n",
      "header bytes 59-62 hold values where the header defines nothing (byte 60 is 0x01)\n",
      "the header does not end with \"ACTUAL CART DATA STARTS HERE\" (bytes 100-127)\n",
      "NMI vector 0x1234 points outside the cartridge's ROM (0xC000-0xFFFF)\n",
      "IRQ vector 0xBFFF points outside the cartridge's ROM (0xC000-0xFFFF)\n",
  };
  for (const char* warning : warnings)
    EXPECT_NE(r.out.find(std::string("warning: ") + warning), std::string::npos) << warning << r.out;
  EXPECT_EQ(Field(r.out, "warnings"), "9");
  EXPECT_EQ(Field(r.out, "header tv"), "9 (PAL)");
  EXPECT_EQ(Field(r.out, "vectors"), "NMI 1234, reset C000, IRQ BFFF");

  // 64 KB flat: no board holds it, and the loader stores none of it.
  const std::string flat = Scratch("flat64.a78");
  const std::vector<uint8_t> big = TestCartridge::WithHeader(std::vector<uint8_t>(65536, 0xEA));
  WriteFile(flat, std::string(big.begin(), big.end()));
  const Result f = RunTool(flat + " --info");
  EXPECT_EQ(f.status, 4);
  EXPECT_NE(f.out.find("warning: a flat image holds at most 48 KB (49152 bytes), this one 65536\n"),
            std::string::npos) << f.out;
  EXPECT_NE(f.out.find("warning: reset vector 0x0000 points outside the cartridge's ROM (the loader stores no ROM "
                       "for this image)"), std::string::npos) << f.out;

  // Without a header only the loader's side is checked.
  const std::string plain = Scratch("plain.bin");
  WriteFile(plain, std::string(image.begin(), image.end()));
  const Result p = RunTool(plain + " --info");
  EXPECT_EQ(Field(p.out, "header"), "none (typed by its size and the game database)");
  EXPECT_EQ(Field(p.out, "warnings"), "2") << p.out;  // the NMI and IRQ vectors
}

// dmabudget's display lists (see its source) cost, line by line, as the
// console's DMA does: 12 clocks before the walk, 9 after it, or 23 on a
// zone's last line (which fetches the next DLL entry), 14 more on line 16
// (which fetches the first), and 3 for every byte read from the cartridge,
// headers included; the walk itself has 417. An empty line: 12 + 9 = 21, or
// 35 at a zone's end and on line 16. Zone 1's three objects read 3 x (4 + 4)
// bytes, 72 clocks: 93, and 107 on its last line. Zone 2 asks for twenty
// objects of 4 + 8 bytes, 36 clocks each: 11 fit in 396, the twelfth's
// header in 12 more, and 3 of its 8 bytes in the last 9; the other 8 are
// dropped: 12 + 417 + 23 = 452. The last line, 258, only ends: 21. DMA is on
// from frame 2.
//
// What the processor loses: it writes WSYNC 6 cycles (24 clocks) into every
// line, so the DMA at clock 28 costs it nothing, but for line 24, where the
// interrupt's return (6 cycles) and the JMP come first: 93; line 32, whose
// DMA runs 24 clocks past the line's end (28 + 452 = 480); and line 33,
// which starts at clock 24 and so reaches the DMA point in its JMP: 21. 138
// clocks, 34.5 cycles, in frames 2 and 3; none in frame 1.
TEST_F(Runner, DmaFiguresFollowTheDisplayLists) {
  const std::string csv = Scratch("lines.csv");
  const Result r = RunTool(Rom("dmabudget") + " --frames 3 --dma --dma-csv " + csv);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Field(r.out, "dma most"), "452 clocks, frame 2 line 32");
  EXPECT_EQ(Field(r.out, "dma over"), "2 lines: frame 2 line 32, frame 3 line 32");
  EXPECT_EQ(Field(r.out, "dma cycles"), "least 0.00, most 34.50, mean 23.00 processor cycles a frame");
  std::istringstream rows(TextOf(csv));
  std::vector<std::string> lines;
  for (std::string line; std::getline(rows, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 263u);  // the column line and 262 scanlines
  EXPECT_EQ(lines[0], "line,zone,clocks,objects,dropped");
  EXPECT_EQ(lines[15], "15,,0,0,0");  // above the display area
  EXPECT_EQ(lines[16], "16,0,35,0,0");
  EXPECT_EQ(lines[17], "17,0,21,0,0");
  EXPECT_EQ(lines[23], "23,0,35,0,0");
  EXPECT_EQ(lines[24], "24,1,93,3,0");
  EXPECT_EQ(lines[31], "31,1,107,3,0");
  EXPECT_EQ(lines[32], "32,2,452,12,8");
  EXPECT_EQ(lines[33], "33,3,21,0,0");
  EXPECT_EQ(lines[48], "48,3,35,0,0");
  // Zones of 16 from line 33: line 258 lies in the 15th, zone 17; the last
  // line only shows what the one before built.
  EXPECT_EQ(lines[258], "258,17,21,0,0");
  EXPECT_EQ(lines[259], "259,,0,0,0");
  // Traced frames give the same figures.
  const Result traced = RunTool(Rom("dmabudget") + " --frames 3 --dma --trace " + Scratch("t.txt") + " --trace-frames 2-3");
  for (const char* key : {"dma most", "dma over", "dma cycles", "picture"})
    EXPECT_EQ(Field(traced.out, key), Field(r.out, key)) << key;
}

// The trace's first lines follow from the reset: the processor starts at
// clock unit 6 (cycle 1) of line 1 with P = 0x26 and the other registers as
// a fresh process has them; SEI, CLD and LDX take 2 cycles each, so TXS
// begins at clock 30, after the DMA point. Frame 2 has one WSYNC a line and
// the interrupt that zone 1's entry asks for at the DMA point of line 23.
TEST_F(Runner, TraceShowsEachInstructionAndTheEventsBetween) {
  const std::string trace = Scratch("trace.txt");
  const Result r = RunTool(Rom("dmabudget") + " --frames 2 --trace " + trace + " --trace-frames 1-2");
  ASSERT_EQ(r.status, 0) << r.out;
  std::istringstream text(TextOf(trace));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  ASSERT_GT(lines.size(), 5u);
  EXPECT_EQ(lines[0], "# frame line cycle  PC   bytes     instruction        registers");
  EXPECT_EQ(lines[1], "     1    1     1  C000 78        SEI                A=00 X=00 Y=00 P=nvUbdIZc S=00");
  EXPECT_EQ(lines[2], "     1    1     3  C001 D8        CLD                A=00 X=00 Y=00 P=nvUbdIZc S=00");
  EXPECT_EQ(lines[3], "     1    1     5  C002 A2 FF     LDX #$FF           A=00 X=00 Y=00 P=nvUbdIZc S=00");
  EXPECT_EQ(lines[4], "     1    1     7  C004 9A        TXS                A=00 X=FF Y=00 P=NvUbdIzc S=00");
  int wsync = 0, interrupts = 0, dma = 0;
  for (const std::string& line : lines) {
    if (line.compare(0, 6, "     2") != 0) continue;
    if (line.find("WSYNC: the processor halts to the end of the line") != std::string::npos) ++wsync;
    if (line.find("MARIA: DMA of") != std::string::npos) ++dma;
    if (line.find("NMI: display-list interrupt, to ") != std::string::npos) {
      ++interrupts;
      EXPECT_EQ(line.substr(0, 17), "     2   23   114") << line;  // the line's WSYNC came first
    }
  }
  EXPECT_EQ(wsync, 262);
  EXPECT_EQ(dma, 258 - 16 + 1);
  EXPECT_EQ(interrupts, 1);
  // The figures of DmaFiguresFollowTheDisplayLists.
  const std::string all = TextOf(trace);
  EXPECT_NE(all.find("     2   32     7  MARIA: DMA of 452 clocks, zone 2, 12 objects, 8 dropped; the processor "
                     "halts for 24 clocks\n"),
            std::string::npos);
  EXPECT_NE(all.find("     2   31     7  MARIA: DMA of 107 clocks, zone 1, 3 objects; the processor is halted "
                     "already\n"),
            std::string::npos);
}

// A traced frame runs every instruction, where the plain frame loop counts
// the passes of a wait loop instead: spinwait, which waits most of its
// frames, ends on the same picture and sound either way.
TEST_F(Runner, TracedFramesEndWhereThePlainOnesDo) {
  const Result plain = RunTool(Rom("spinwait") + " --frames 6");
  const Result traced = RunTool(Rom("spinwait") + " --frames 6 --trace " + Scratch("t.txt") + " --trace-frames 1-6");
  ASSERT_EQ(traced.status, 0) << traced.out;
  EXPECT_EQ(Field(traced.out, "picture"), Field(plain.out, "picture"));
  EXPECT_EQ(Field(traced.out, "sound"), Field(plain.out, "sound"));
}

// supergame128 writes each bank number to 0x8000 in turn: banks 1 to 7
// switch in, 0 is in place already and 8 to 15 are not on the board.
TEST_F(Runner, TraceShowsEveryBankSwitch) {
  const std::string trace = Scratch("trace.txt");
  ASSERT_EQ(RunTool(Rom("supergame128") + " --frames 1 --trace " + trace).status, 0);
  std::istringstream text(TextOf(trace));
  std::vector<std::string> banks;
  for (std::string line; std::getline(text, line);)
    if (line.find(" switched in ") != std::string::npos) banks.push_back(line.substr(19));
  ASSERT_EQ(banks.size(), 7u);
  for (size_t i = 0; i < banks.size(); ++i)
    EXPECT_EQ(banks[i], "bank " + std::to_string(i + 1) + " switched in (was " + std::to_string(i) + ")");
}

TEST_F(Runner, RefusesTracesOutsideTheRun) {
  const std::string trace = Scratch("trace.txt");
  for (const std::string& arguments :
       {std::string(" --trace-frames 1-2"), " --trace " + trace + " --trace-frames 5-2", " --trace " + trace + " --trace-frames 0",
        " --trace " + trace + " --trace-frames 1-x", " --frames 10 --trace " + trace + " --trace-frames 9-11"}) {
    const Result r = RunTool(Rom("tones") + arguments);
    EXPECT_EQ(r.status, 2) << arguments << ": " << r.out;
  }
  EXPECT_EQ(Listing(scratch.Path()), std::vector<std::string>{});
}

// A recorded game's script runs its recorded frames and says whether the
// last picture is the recorded one.
TEST_F(Runner, ARecordingRunsItsFramesAndComparesItsPicture) {
  const std::string picture = Field(RunTool(Rom("maria160") + " --frames 5").out, "picture");
  const std::string script = Scratch("game.txt");
  WriteFile(script, "# end: frame 5 picture " + picture + "\n");
  const Result same = RunTool(Rom("maria160") + " --input " + script);
  EXPECT_EQ(Field(same.out, "frames"), "5");
  EXPECT_EQ(Field(same.out, "recording"), "same picture");
  const Result longer = RunTool(Rom("maria160") + " --frames 6 --input " + script);
  EXPECT_EQ(Field(longer.out, "recording"), "5 frames recorded, not compared");
  WriteFile(script, "# end: frame 5 picture 0123456789abcdef0123456789abcdef\n");
  EXPECT_EQ(Field(RunTool(Rom("maria160") + " --input " + script).out, "recording"),
            "other picture than the recorded 0123456789abcdef0123456789abcdef");
}

}  // namespace

namespace {

// The digest of a picture of rows of bit blocks (roms/include/bitrows.h):
// row r's block i at rows 16r..16r+7, columns 16i..16i+7, 0x0F for a 1 bit
// and 0x04 for a 0 bit, background 0 elsewhere.
std::string BitRowsDigest(const std::vector<uint8_t>& rows) {
  std::vector<uint8_t> picture(320 * 223, 0);
  for (size_t r = 0; r < rows.size(); ++r)
    for (uint32_t y = 16 * r; y < 16 * r + 8; ++y)
      for (uint32_t x = 0; x < 128; ++x)
        if (x % 16 < 8) picture[y * 320 + x] = (rows[r] >> (7 - x / 16)) & 1 ? 0x0F : 0x04;
  return Md5Digest::Compute(picture.data(), uint32_t(picture.size()));
}

// A second run with the same memory file finds what the first one wrote:
// the restart cartridge shows a new chip first, the pattern after.
TEST_F(Runner, SaveKeyFileKeepsTheMemoryFromOneRunToTheNext) {
  const std::string file = Scratch("savekey.dat");
  const std::string run = Rom("savekeyrestart") + " --frames 3 --savekey " + file;
  Result r = RunTool(run);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Field(r.out, "picture"), BitRowsDigest({0xA0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                    0xFF, 0xFF, 0xFF, 0xFF}));
  std::vector<uint8_t> memory = ReadFile(file);
  ASSERT_EQ(memory.size(), 32768u);
  // The page write wrapped at 0x7E40: four bytes at 0x7E3C, four at 0x7E00.
  const std::vector<uint8_t> pattern = {0x81, 0x42, 0x24, 0x18, 0xC3, 0xA5, 0x5A, 0x3C};
  EXPECT_EQ(std::vector<uint8_t>(memory.begin() + 0x7E3C, memory.begin() + 0x7E40),
            std::vector<uint8_t>(pattern.begin(), pattern.begin() + 4));
  EXPECT_EQ(std::vector<uint8_t>(memory.begin() + 0x7E00, memory.begin() + 0x7E04),
            std::vector<uint8_t>(pattern.begin() + 4, pattern.end()));
  EXPECT_EQ(std::count(memory.begin(), memory.end(), 0xFF), 32768 - 8);

  r = RunTool(run);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Field(r.out, "picture"), BitRowsDigest({0xC0, 0x81, 0x42, 0x24, 0x18, 0xFF, 0xFF, 0xFF, 0xFF,
                                                    0xC3, 0xA5, 0x5A, 0x3C}));
  EXPECT_EQ(Listing(scratch.Path()), std::vector<std::string>{"savekey.dat"});
}

TEST_F(Runner, SaveKeyFileOfTheWrongSizeIsRefusedAndKept) {
  const std::string file = Scratch("savekey.dat");
  for (const std::string& text : {std::string(32767, 'x'), std::string(32769, 'x'), std::string()}) {
    WriteFile(file, text);
    const Result r = RunTool(Rom("savekey") + " --frames 3 --savekey " + file);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(file + ": not 32768 bytes, left alone"), std::string::npos) << r.out;
    EXPECT_EQ(TextOf(file), text);
  }
}

}  // namespace
