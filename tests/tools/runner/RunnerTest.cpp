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
#include "Md5Digest.h"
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

// With --bios the run says in which frame the cartridge was mapped in: the
// first, through the project's BIOS; never, through one that only loops.
TEST_F(Runner, BiosRunSaysWhenTheCartridgeWasMapped) {
  const std::string bios = std::string(TAVORO_ROMS_DIR) + "/bios.rom";
  Result r = RunTool(Rom("maria160") + " --frames 5 --bios " + bios);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Field(r.out, "mapped"), "frame 1");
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

}  // namespace
