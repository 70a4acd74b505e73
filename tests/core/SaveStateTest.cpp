#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Archive.h"
#include "Cartridge.h"
#include "Cpu6502.h"
#include "ErrorLog.h"
#include "Maria.h"
#include "Md5Digest.h"
#include "MemoryMap.h"
#include "Pokey.h"
#include "SaveState.h"
#include "SaveStateCartridges.h"
#include "Tavoro.h"
#include "TestFiles.h"

namespace {

using SaveStateCartridges::Layout;

// The first version's sizes, without and with cartridge RAM, and today's:
// 103 bytes of the chips after the console RAM.
constexpr uint32_t kStateSize = 16445;
constexpr uint32_t kStateSizeWithRam = 32829;
constexpr uint32_t kChipsSize = 103;
constexpr uint32_t kState2Size = kStateSize + kChipsSize;
constexpr uint32_t kState2SizeWithRam = kStateSizeWithRam + kChipsSize;
const uint8_t kNoInput[ConsoleInput::Count] = {};

// Everything a state load may change, and the frame it shows.
struct Snapshot {
  std::vector<uint8_t> memory, romMap, frame;
  Cpu6502::Registers regs;
  uint8_t bank;
  uint32_t cycles;
};

Snapshot Take() {
  Snapshot s;
  s.memory.assign(MemoryMap::Ram(), MemoryMap::Ram() + MemoryMap::kSize);
  s.romMap.assign(MemoryMap::RomMap(), MemoryMap::RomMap() + MemoryMap::kSize);
  s.frame.assign(Maria::FrameBuffer(), Maria::FrameBuffer() + Maria::kFrameSize);
  s.regs = Cpu6502::GetRegisters();
  s.bank = Cartridge::Info().bank;
  s.cycles = Tavoro::Cycles();
  return s;
}

void ExpectRegisters(const Cpu6502::Registers& a, const Cpu6502::Registers& b) {
  EXPECT_EQ(a.a, b.a);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.p, b.p);
  EXPECT_EQ(a.s, b.s);
  EXPECT_EQ(a.pc, b.pc);
}

void ExpectSame(const Snapshot& a, const Snapshot& b) {
  ExpectRegisters(a.regs, b.regs);
  EXPECT_EQ(a.bank, b.bank);
  EXPECT_EQ(a.cycles, b.cycles);
  EXPECT_TRUE(a.memory == b.memory) << "memory differs at " << std::hex
      << std::mismatch(a.memory.begin(), a.memory.end(), b.memory.begin()).first - a.memory.begin();
  EXPECT_TRUE(a.romMap == b.romMap) << "ROM map differs";
  EXPECT_TRUE(a.frame == b.frame) << "frame buffer differs";
}

using TestFiles::ReadFile;

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// The names in the directory, sorted; false where they cannot be listed (a
// 32-bit program under an emulator on a file system whose directory offsets
// need 64 bits).
bool ListFiles(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  errno = 0;
  while (dirent* e = readdir(d))
    if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
  const bool listed = errno == 0;
  closedir(d);
  std::sort(names.begin(), names.end());
  return listed;
}

class SaveStateTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return scratch.File(name); }

  void Start(Layout layout, int frames, uint8_t variant = 0) {
    image = SaveStateCartridges::Build(layout, variant);
    ASSERT_TRUE(Cartridge::LoadBuffer(image.data(), uint32_t(image.size())));
    Tavoro::Reset();
    Run(frames);
  }
  static void Run(int frames) {
    for (int i = 0; i < frames; ++i) Tavoro::ExecuteFrame(kNoInput);
  }
  // The image without its header, bank n of it.
  const uint8_t* Bank(uint32_t n) const { return image.data() + 128 + n * 0x4000; }

  // A state as a game would have saved it, built byte by byte.
  static std::vector<uint8_t> HandMadeState(const std::string& digest, uint32_t size) {
    std::vector<uint8_t> s;
    for (char c : std::string("TAVORO-EMU STATE")) s.push_back(uint8_t(c));
    s.insert(s.end(), {0xEE, 0xEE, 0xEE, 0xEE, 0xEE});  // bytes 16-20 are not examined
    s.insert(s.end(), digest.begin(), digest.end());
    s.insert(s.end(), {0x12, 0x34, 0x56, 0xC3, 0xF0, 0x21, 0xC0});  // A X Y P S, PC 0xC021
    s.push_back(3);                                                  // bank
    for (uint32_t a = 0; a < 0x4000; ++a) s.push_back(uint8_t(a * 7 + (a >> 8) + 3));
    while (s.size() < size) s.push_back(uint8_t(s.size() * 5 + 1));
    s.resize(size);
    return s;
  }

  TestFiles::ScratchDir scratch;
  std::vector<uint8_t> image;
};

TEST_F(SaveStateTest, SaveWritesTheLayoutByteByByte) {
  for (Layout layout : {Layout::Banked, Layout::BankedRam}) {
    Start(layout, 30);
    const Cartridge::Record& cart = Cartridge::Info();
    ASSERT_EQ(cart.digest, Md5Digest::Compute(Bank(0), uint32_t(image.size() - 128)));
    if (layout == Layout::Banked) {
      // From the program's design: 30 frames counted, bank 30 AND 7 selected.
      EXPECT_EQ(MemoryMap::Ram()[SaveStateCartridges::kCounter], 30);
      EXPECT_EQ(cart.bank, 6);
    }
    Cpu6502::SetRegisters({0x11, 0x22, 0x33, 0xA5, 0xFD, 0xC1E2});
    // The chips in a known state: a TIA tone on channel 0 (AUDC0 first, with
    // AUDF0 still 0, starts a count of 1 that the new divider 4 leaves
    // running; the output still off), a POKEY tone on
    // channel 1 (the cartridge has no POKEY, the chip is there all the same:
    // divider 280 clocks, its count still 0), the timer started at 10 x 64
    // cycles, SWCHB written 0x14, INPTCTRL locked with the cartridge in.
    MemoryMap::Write(MemoryMap::AUDC0, 4);
    MemoryMap::Write(MemoryMap::AUDF0, 3);
    MemoryMap::Write(MemoryMap::AUDV0, 8);
    Pokey::SetRegister(Pokey::AUDF1, 9);
    Pokey::SetRegister(Pokey::AUDC1, 0xA4);
    MemoryMap::Write(MemoryMap::TIM64T, 10);
    MemoryMap::Write(MemoryMap::SWCHB, 0x14);
    MemoryMap::Write(MemoryMap::INPTCTRL, 0x07);
    const std::string path = Path("layout.sta");
    ASSERT_TRUE(Tavoro::SaveState(path, false));

    std::vector<uint8_t> expected;
    for (char c : std::string("TAVORO-EMU STATE")) expected.push_back(uint8_t(c));
    expected.insert(expected.end(), {2, 0, 0, 0, 0});
    expected.insert(expected.end(), cart.digest.begin(), cart.digest.end());
    expected.insert(expected.end(), {0x11, 0x22, 0x33, 0xA5, 0xFD, 0xE2, 0xC1, cart.bank});
    const uint8_t* ram = MemoryMap::Ram();
    expected.insert(expected.end(), ram, ram + 0x4000);
    // TIA: AUDC AUDF AUDV, count, on, three 2-byte positions; channel 1 idle.
    expected.insert(expected.end(), {4, 3, 8, 1, 0, 0, 0, 0, 0, 0, 0});
    expected.insert(expected.end(), 11, 0);
    // POKEY: AUDF1 AUDC1 ... AUDF4 AUDC4, AUDCTL, SKCTL, then 60 bytes of
    // bits, levels, counts, positions and clocks, all 0.
    expected.insert(expected.end(), {9, 0xA4, 0, 0, 0, 0, 0, 0, 0, 0});
    expected.insert(expected.end(), 60, 0);
    // RIOT: running, not run out, 640 cycles, interval 64, SWCHA's and
    // SWCHB's data registers. Bus: cartridge in, locked.
    expected.insert(expected.end(), {1, 0, 0x80, 0x02, 0, 0, 0x40, 0x00, 0x00, 0x14, 0x05});
    if (layout == Layout::BankedRam) expected.insert(expected.end(), ram + 0x4000, ram + 0x8000);
    ASSERT_EQ(expected.size(), layout == Layout::Banked ? kState2Size : kState2SizeWithRam);
    const std::vector<uint8_t> got = ReadFile(path);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(int(got[i]), int(expected[i])) << "byte " << i << " layout " << int(layout);
  }
}

TEST_F(SaveStateTest, LoadRestoresTheLayoutByteByByte) {
  Start(Layout::Banked, 5);
  const std::string path = Path("hand.sta");
  // A state with RAM loads into a cartridge without RAM: the last 16384
  // bytes are ignored. States of both versions load; the chips' bytes of
  // the second may hold anything (here a filler pattern), and the machine
  // runs on from them.
  for (uint32_t size : {kStateSize, kStateSizeWithRam, kState2Size, kState2SizeWithRam}) {
    SCOPED_TRACE(size);
    const std::vector<uint8_t> state = HandMadeState(Cartridge::Info().digest, size);
    WriteFile(path, state);
    ASSERT_TRUE(Tavoro::LoadState(path)) << ErrorLog::LastMessage();
    ExpectRegisters(Cpu6502::GetRegisters(), {0x12, 0x34, 0x56, 0xC3, 0xF0, 0xC021});
    const uint8_t* ram = MemoryMap::Ram();
    EXPECT_EQ(0, std::memcmp(ram, state.data() + 61, 0x4000));
    EXPECT_EQ(Cartridge::Info().bank, 3);
    EXPECT_EQ(0, std::memcmp(ram + 0x8000, Bank(3), 0x4000));
    EXPECT_EQ(0, std::memcmp(ram + 0xC000, Bank(7), 0x4000));
    for (uint32_t a = 0x4000; a < 0x8000; ++a) ASSERT_EQ(ram[a], 0) << a;
    // The load went through a reset: a fresh cycle count and a cleared picture.
    EXPECT_EQ(Tavoro::Cycles(), 6u);
    const uint8_t* frame = Maria::FrameBuffer();
    EXPECT_TRUE(std::all_of(frame, frame + Maria::kFrameSize, [](uint8_t b) { return b == 0; }));
    Run(2);
  }

  // The cartridge RAM after the console RAM in the first version, after the
  // chips in the second.
  Start(Layout::BankedRam, 1);
  for (uint32_t size : {kStateSizeWithRam, kState2SizeWithRam}) {
    const std::vector<uint8_t> state = HandMadeState(Cartridge::Info().digest, size);
    WriteFile(path, state);
    ASSERT_TRUE(Tavoro::LoadState(path)) << ErrorLog::LastMessage();
    EXPECT_EQ(0, std::memcmp(MemoryMap::Ram(), state.data() + 61, 0x4000));
    EXPECT_EQ(0, std::memcmp(MemoryMap::Ram() + 0x4000, state.data() + size - 0x4000, 0x4000)) << size;
    EXPECT_EQ(MemoryMap::RomMap()[0x4000], 0);  // still RAM
  }
}

TEST_F(SaveStateTest, RoundTripsRunOnAsTheSavedMachineDid) {
  constexpr int kFramesAfter = 6;
  for (Layout layout : {Layout::Flat, Layout::Banked, Layout::BankedRam}) {
    for (bool compress : {false, true}) {
      SCOPED_TRACE(std::string(compress ? "zipped " : "plain ") + char('0' + int(layout)));
      Start(layout, 40);
      const std::string path = Path("round.sta");
      ASSERT_TRUE(Tavoro::SaveState(path, compress)) << ErrorLog::LastMessage();
      EXPECT_EQ(Archive::FirstEntrySize(path) != 0, compress);
      const Snapshot saved = Take();
      std::vector<Snapshot> after;
      for (int i = 0; i < kFramesAfter; ++i) {
        Run(1);
        after.push_back(Take());
      }

      ASSERT_TRUE(Tavoro::LoadState(path)) << ErrorLog::LastMessage();
      const Snapshot loaded = Take();
      ExpectRegisters(loaded.regs, saved.regs);
      EXPECT_EQ(loaded.bank, saved.bank);
      const uint32_t restored = layout == Layout::BankedRam ? 0x8000 : 0x4000;
      EXPECT_EQ(0, std::memcmp(loaded.memory.data(), saved.memory.data(), restored));
      EXPECT_TRUE(loaded.memory == saved.memory)
          << "ROM and bank as saved; differs at " << std::hex
          << std::mismatch(loaded.memory.begin(), loaded.memory.end(), saved.memory.begin()).first -
                 loaded.memory.begin();
      for (int i = 0; i < kFramesAfter; ++i) {
        Run(1);
        const Snapshot now = Take();
        ExpectSame(now, after[i]);
      }
    }
  }
}

TEST_F(SaveStateTest, ZippedStateIsARealZip) {
  if (std::system("unzip -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "unzip is not installed";
  Start(Layout::Flat, 3);
  const std::string zipped = Path("slot.sta"), plain = Path("plain.sta");
  ASSERT_TRUE(Tavoro::SaveState(zipped, true));
  ASSERT_TRUE(Tavoro::SaveState(plain, false));
  auto run = [](const std::string& command) {
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
      char buffer[4096];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
      pclose(p);
    }
    return out;
  };
  EXPECT_EQ(run("unzip -Z1 '" + zipped + "'"), "Save.sav\n");
  EXPECT_NE(run("unzip -z '" + zipped + "'").find("\nComment"), std::string::npos);
  const std::string extracted = run("unzip -p '" + zipped + "' Save.sav");
  const std::vector<uint8_t> expected = ReadFile(plain);
  EXPECT_EQ(expected.size(), kState2Size);
  EXPECT_TRUE(std::vector<uint8_t>(extracted.begin(), extracted.end()) == expected);
}

TEST_F(SaveStateTest, StatesThatCannotLoadLeaveTheMachineAsItWas) {
  const std::string invalidSize = "Save state file has an invalid size.";
  const std::string notAState = "File is not a valid Tavoro save state.";
  const std::string other = "0123456789abcdef0123456789abcdef";
  Start(Layout::Flat, 3);
  const std::string digest = Cartridge::Info().digest;
  const std::string good = Path("good.sta");
  ASSERT_TRUE(Tavoro::SaveState(good, true));
  const std::vector<uint8_t> goodZip = ReadFile(good);
  Run(2);  // the running game has moved on from the state
  const Snapshot running = Take();

  std::mt19937 random(7800);
  auto garbage = [&](uint32_t size) {
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = uint8_t(random());
    return bytes;
  };
  auto zipEntry = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = Path(name);
    static const uint8_t kNothing = 0;
    EXPECT_TRUE(Archive::WriteEntry(path, "Save.sav", bytes.empty() ? &kNothing : bytes.data(),
                                    uint32_t(bytes.size())));
    return path;
  };
  auto expectUntouched = [&](const std::string& path, const std::string& message) {
    SCOPED_TRACE(path);
    ErrorLog::Clear();
    EXPECT_FALSE(Tavoro::LoadState(path));
    if (!message.empty()) {
      EXPECT_EQ(ErrorLog::LastMessage(), message);
      EXPECT_EQ(ErrorLog::LastSource(), "Tavoro");
    }
    ExpectSame(Take(), running);
  };

  for (uint32_t size : {0u, 1u, 16u, 61u, 16444u, 16446u, 32828u, 32830u, 33000u, 65536u}) {
    const std::string name = std::to_string(size);
    const std::vector<uint8_t> state = HandMadeState(digest, size);
    WriteFile(Path(name), state);
    expectUntouched(Path(name), invalidSize);
    // A zip with an empty first entry is read as a plain file, of the wrong size.
    expectUntouched(zipEntry(name + ".zip", state), invalidSize);
  }
  expectUntouched(zipEntry("huge.zip", garbage(1 << 20)), invalidSize);

  std::vector<uint8_t> badHeader = HandMadeState(digest, kStateSize);
  badHeader[15] = 'e';
  WriteFile(Path("header.sta"), badHeader);
  expectUntouched(Path("header.sta"), notAState);
  expectUntouched(zipEntry("header.zip", badHeader), notAState);
  WriteFile(Path("garbage.sta"), garbage(kStateSize));
  expectUntouched(Path("garbage.sta"), notAState);

  WriteFile(Path("other.sta"), HandMadeState(other, kStateSize));
  expectUntouched(Path("other.sta"), "Load state digest [" + other +
                                         "] does not match loaded cartridge digest [" + digest + "].");
  std::vector<uint8_t> shortDigest = HandMadeState(digest, kStateSize);
  shortDigest[21 + 31] = 0;  // the digest text ends at a zero byte
  WriteFile(Path("short-digest.sta"), shortDigest);
  expectUntouched(Path("short-digest.sta"), "Load state digest [" + digest.substr(0, 31) +
                                                "] does not match loaded cartridge digest [" +
                                                digest + "].");

  expectUntouched(Path("missing.sta"),
                  "Failed to open the file " + Path("missing.sta") + " for reading.");
  expectUntouched("", "Filename is invalid.");

  // Cuts into the entry, the central directory and the 22-byte end record
  // before the 7-byte archive comment (an archive cut only there still reads).
  for (size_t cut : {size_t(4), size_t(30), goodZip.size() / 2, goodZip.size() - 30,
                     goodZip.size() - 25}) {
    WriteFile(Path("cut.zip"), std::vector<uint8_t>(goodZip.begin(), goodZip.begin() + cut));
    SCOPED_TRACE(std::to_string(cut) + " of " + std::to_string(goodZip.size()));
    expectUntouched(Path("cut.zip"), "");
  }

  // Entries whose directory claims a valid size the data does not have.
  for (uint32_t actual : {100u, 40000u}) {
    std::vector<uint8_t> zip = ReadFile(zipEntry("claim.zip", garbage(actual)));
    auto patch = [&](size_t at) {
      for (int i = 0; i < 4; ++i) zip[at + i] = uint8_t(kStateSize >> (8 * i));
    };
    patch(22);  // the local header's uncompressed size
    for (size_t i = zip.size() - 22; i-- > 0;)
      if (zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 1 && zip[i + 3] == 2) {
        patch(i + 24);  // the central directory's
        break;
      }
    WriteFile(Path("claim.zip"), zip);
    ASSERT_EQ(Archive::FirstEntrySize(Path("claim.zip")), kStateSize);
    expectUntouched(Path("claim.zip"), "");
  }
}

// A cartridge load that fails releases the image but keeps the last digest;
// a state of that game must not load into memory with no cartridge in it.
TEST_F(SaveStateTest, NoStateLoadsWithoutACartridge) {
  Start(Layout::Flat, 3);
  const std::string digest = Cartridge::Info().digest;
  const std::string state = Path("game.sta");
  ASSERT_TRUE(Tavoro::SaveState(state, true));
  ASSERT_FALSE(Cartridge::Load(Path("missing.a78")));
  ASSERT_FALSE(Cartridge::IsLoaded());
  const Snapshot before = Take();
  ErrorLog::Clear();
  EXPECT_FALSE(Tavoro::LoadState(state));
  EXPECT_EQ(ErrorLog::LastMessage(),
            "Load state digest [" + digest + "] does not match loaded cartridge digest [].");
  EXPECT_EQ(ErrorLog::LastSource(), "Tavoro");
  ExpectSame(Take(), before);
}

TEST_F(SaveStateTest, ShortStateForACartridgeWithRamLeavesTheMachineAsItWas) {
  Start(Layout::BankedRam, 12);
  const Snapshot running = Take();
  WriteFile(Path("short.sta"), HandMadeState(Cartridge::Info().digest, kStateSize));
  EXPECT_FALSE(Tavoro::LoadState(Path("short.sta")));
  EXPECT_EQ(ErrorLog::LastMessage(), "Save state file has an invalid size.");
  ExpectSame(Take(), running);
}

TEST_F(SaveStateTest, FailedSaveKeepsThePreviousState) {
  Start(Layout::Flat, 3);
  const std::string plain = Path("slot.sta"), zipped = Path("slot.zip");
  ASSERT_TRUE(Tavoro::SaveState(plain, false));
  ASSERT_TRUE(Tavoro::SaveState(zipped, true));
  const std::vector<uint8_t> oldPlain = ReadFile(plain), oldZipped = ReadFile(zipped);

  // Incompressible RAM, so that the zipped state too outgrows the limit.
  std::mt19937 random(1);
  for (uint32_t a = 0x1800; a < 0x4000; ++a) MemoryMap::Ram()[a] = uint8_t(random());
  // Files may grow to 4 KB only: the writes fail as on a full disk.
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 4096;
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const bool plainSaved = Tavoro::SaveState(plain, false);
  const std::string plainMessage = ErrorLog::LastMessage();
  const bool zipSaved = Tavoro::SaveState(zipped, true);
  const std::string zipMessage = ErrorLog::LastMessage();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(plainSaved);
  EXPECT_EQ(plainMessage, "Failed to write the save state data to the file " + plain + ".");
  EXPECT_FALSE(zipSaved);
  EXPECT_EQ(zipMessage, "Failed to compress the save state data to the file " + zipped + ".");
  EXPECT_TRUE(ReadFile(plain) == oldPlain);
  EXPECT_TRUE(ReadFile(zipped) == oldZipped);
  // No temporary file is left behind.
  const std::vector<std::string> slots = {"slot.sta", "slot.zip"};
  std::vector<std::string> names;
  if (ListFiles(scratch.Path(), names)) {
    EXPECT_EQ(names, slots);
  }

  // Without the limit the same saves replace the old files, and load.
  ASSERT_TRUE(Tavoro::SaveState(plain, false));
  ASSERT_TRUE(Tavoro::SaveState(zipped, true));
  EXPECT_FALSE(ReadFile(plain) == oldPlain);
  if (ListFiles(scratch.Path(), names)) {
    EXPECT_EQ(names, slots);
  }
  EXPECT_TRUE(Tavoro::LoadState(zipped));
  EXPECT_EQ(MemoryMap::Ram()[0x3FFF], uint8_t(ReadFile(plain)[61 + 0x3FFF]));

  const std::string nowhere = Path("no-such-dir/slot.sta");
  EXPECT_FALSE(Tavoro::SaveState(nowhere, false));
  EXPECT_EQ(ErrorLog::LastMessage(), "Failed to open the file " + nowhere + " for writing.");
  EXPECT_FALSE(Tavoro::SaveState(nowhere, true));
  EXPECT_FALSE(Tavoro::SaveState("", true));
  EXPECT_EQ(ErrorLog::LastMessage(), "Filename is invalid.");
}

}  // namespace
