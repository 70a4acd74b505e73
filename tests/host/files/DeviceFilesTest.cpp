#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Cartridge.h"
#include "DeviceFiles.h"
#include "GameLoader.h"
#include "HighScoreCart.h"
#include "MemoryMap.h"
#include "SaveKey.h"
#include "SaveKeyBus.h"
#include "TestCartridge.h"
#include "TestFiles.h"

namespace {

using TestFiles::Listing;
using TestFiles::ReadFile;

// The player's files live in the run folder: each test runs in its own.
class DeviceFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(getcwd(home, sizeof home), home);
    ASSERT_EQ(chdir(scratch.Path().c_str()), 0);
    SaveKey::AdvanceLines(SaveKey::kWriteCycleLines);
  }
  void TearDown() override {
    SaveKey::Attach(false);
    HighScoreCart::SetRom(nullptr, 0);
    EXPECT_EQ(chdir(home), 0);
  }
  // One byte written through the bus, its write cycle left running.
  void WriteByte(uint16_t address, uint8_t value) { ASSERT_TRUE(bus.Write(address, {value})); }
  void FinishWriteCycle() { SaveKey::AdvanceLines(SaveKey::kWriteCycleLines); }
  static uint8_t FileByte(const char* name, size_t at) { return ReadFile(name).at(at); }
  void LoadGame(uint8_t devices) {
    TestCartridge::Header header;
    header.devices = devices;
    const std::vector<uint8_t> game = TestCartridge::WithHeader(TestCartridge::Pattern(0x4000), header);
    ASSERT_TRUE(GameLoader::LoadGameBuffer(game.data(), uint32_t(game.size())));
  }

  char home[4096];
  TestFiles::ScratchDir scratch;
  SaveKeyBus::Master bus;
};

TEST_F(DeviceFilesTest, TheMemoryIsWrittenAfterEachWriteCycleAtMostOnceASecond) {
  DeviceFiles::UseRunFolder();
  EXPECT_EQ(Listing("."), std::vector<std::string>{});  // nothing before the device is used
  DeviceFiles::Step(true, 0);
  // First use: a new chip, and its file at once.
  EXPECT_TRUE(SaveKey::IsAttached());
  EXPECT_EQ(ReadFile("savekey.dat"), std::vector<uint8_t>(SaveKey::kSize, 0xFF));

  WriteByte(0x0100, 0x11);
  DeviceFiles::Step(true, 5000);  // the write cycle is still under way
  EXPECT_EQ(FileByte("savekey.dat", 0x0100), 0xFF);
  FinishWriteCycle();
  DeviceFiles::Step(true, 5000);
  EXPECT_EQ(FileByte("savekey.dat", 0x0100), 0x11);

  // Writes that go on are written once a second.
  WriteByte(0x0101, 0x22);
  FinishWriteCycle();
  DeviceFiles::Step(true, 5999);
  EXPECT_EQ(FileByte("savekey.dat", 0x0101), 0xFF);
  DeviceFiles::Step(true, 6000);
  EXPECT_EQ(FileByte("savekey.dat", 0x0101), 0x22);

  // Leaving the game writes what is left, write cycle or not.
  WriteByte(0x0102, 0x33);
  DeviceFiles::Step(true, 6001);
  LoadGame(0);
  EXPECT_EQ(FileByte("savekey.dat", 0x0102), 0x33);
  // That game does not ask for the device: port 2 is the joystick's again.
  DeviceFiles::Step(false, 6002);
  EXPECT_FALSE(SaveKey::IsAttached());
  EXPECT_EQ(Listing("."), std::vector<std::string>{"savekey.dat"});
}

TEST_F(DeviceFilesTest, TheHeaderPlugsTheDeviceInAndAKeptMemoryIsReadBack) {
  std::vector<uint8_t> kept(SaveKey::kSize, 0x00);
  kept[0x7FFF] = 0x5A;
  scratch.Write("savekey.dat", kept);
  DeviceFiles::UseRunFolder();
  LoadGame(Cartridge::DeviceSaveKey);
  DeviceFiles::Step(false, 0);
  EXPECT_TRUE(SaveKey::IsAttached());
  EXPECT_EQ(bus.Read(0x7FFF, 2), (std::vector<uint8_t>{0x5A, 0x00}));
  // Reads change nothing: nothing is written.
  EXPECT_TRUE(DeviceFiles::Flush());
  EXPECT_EQ(ReadFile("savekey.dat"), kept);
}

TEST_F(DeviceFilesTest, FilesOfTheWrongSizeAreRefusedAndNeverOverwritten) {
  const std::vector<uint8_t> rom(HighScoreCart::kRomSize, 0x60);
  scratch.Write("hsc.rom", rom);
  for (size_t size : {size_t(0), size_t(100), size_t(SaveKey::kSize + 1)}) {
    const std::vector<uint8_t> odd(size, 0x00);
    scratch.Write("savekey.dat", odd);
    scratch.Write("hsc.dat", std::vector<uint8_t>(size, 0x00));
    DeviceFiles::UseRunFolder();
    EXPECT_EQ(DeviceFiles::TakeMessage(), "./hsc.dat: not 2048 bytes, left alone");
    DeviceFiles::Step(true, 0);
    EXPECT_EQ(DeviceFiles::TakeMessage(), "./savekey.dat: not 32768 bytes, left alone");
    // The device works as a new one; what it holds is kept nowhere.
    EXPECT_EQ(bus.Read(0x0000, 1), std::vector<uint8_t>{0xFF});
    WriteByte(0x0000, 0x01);
    FinishWriteCycle();
    LoadGame(Cartridge::DeviceHighScore);
    MemoryMap::Ram()[HighScoreCart::kRamAddress] = 0x77;
    DeviceFiles::Step(true, 10000);
    EXPECT_TRUE(DeviceFiles::Flush());
    EXPECT_EQ(ReadFile("savekey.dat"), odd) << size;
    EXPECT_EQ(ReadFile("hsc.dat").size(), size);
  }
  // A ROM image of another size is no device.
  scratch.Write("hsc.rom", std::vector<uint8_t>(4095, 0));
  DeviceFiles::UseRunFolder();
  EXPECT_FALSE(HighScoreCart::HasRom());
  EXPECT_EQ(DeviceFiles::TakeMessage(), "./hsc.rom: not 4096 bytes, not used");
}

TEST_F(DeviceFilesTest, AFailedWriteLeavesTheOldFileWhole) {
  DeviceFiles::UseRunFolder();
  DeviceFiles::Step(true, 0);
  WriteByte(0x0200, 0x42);
  FinishWriteCycle();
  // A file size limit below the memory's size fails the write.
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_DFL);
    const struct rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool flushed = DeviceFiles::Flush();
    _exit(!flushed && DeviceFiles::Message() == "Can't save ./savekey.dat !" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile("savekey.dat"), std::vector<uint8_t>(SaveKey::kSize, 0xFF));
  EXPECT_EQ(Listing("."), std::vector<std::string>{"savekey.dat"});
  EXPECT_TRUE(DeviceFiles::Flush());
  EXPECT_EQ(FileByte("savekey.dat", 0x0200), 0x42);
}

TEST_F(DeviceFilesTest, TheHighScoreRamIsKeptBesideItsRom) {
  // Without the player's ROM image there is no device and no file.
  DeviceFiles::UseRunFolder();
  LoadGame(Cartridge::DeviceHighScore);
  EXPECT_FALSE(HighScoreCart::IsMapped());
  DeviceFiles::Step(false, 5000);
  EXPECT_TRUE(DeviceFiles::Flush());
  EXPECT_EQ(Listing("."), std::vector<std::string>{});

  scratch.Write("hsc.rom", std::vector<uint8_t>(HighScoreCart::kRomSize, 0x60));
  std::vector<uint8_t> ram(HighScoreCart::kRamSize, 0x00);
  ram[0] = 0x99;
  scratch.Write("hsc.dat", ram);
  DeviceFiles::UseRunFolder();
  LoadGame(Cartridge::DeviceHighScore);
  ASSERT_TRUE(HighScoreCart::IsMapped());
  EXPECT_EQ(MemoryMap::Ram()[HighScoreCart::kRamAddress], 0x99);
  // A change is written at the next check, a second after the last one.
  MemoryMap::Ram()[HighScoreCart::kRamAddress + 1] = 0x88;
  DeviceFiles::Step(false, 10000);
  EXPECT_EQ(FileByte("hsc.dat", 1), 0x88);
  MemoryMap::Ram()[HighScoreCart::kRamAddress + 2] = 0x77;
  DeviceFiles::Step(false, 10500);
  EXPECT_EQ(FileByte("hsc.dat", 2), 0x00);
  LoadGame(0);  // leaving the game
  EXPECT_EQ(FileByte("hsc.dat", 2), 0x77);
}

}  // namespace
