/*
 * Loads cartridge images, zips and save states through GameLoader and checks what each call does
 * to the running console. The console, the loaded cartridge and the database file name are global,
 * so the fixture points the database into a scratch directory and the tests read results straight
 * from Cartridge::Info and MemoryMap::Ram. A typical test builds an image in memory, loads it from
 * a buffer or file, runs some frames and compares memory with a snapshot or a frame counter.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Archive.h"
#include "Cartridge.h"
#include "GameDatabase.h"
#include "GameLoader.h"
#include "Maria.h"
#include "MemoryMap.h"
#include "SaveStateCartridges.h"
#include "Tavoro.h"
#include "TestFiles.h"

namespace {

using SaveStateCartridges::Layout;
const uint8_t kNoInput[ConsoleInput::Count] = {};

class GameLoaderTest : public ::testing::Test {
 protected:
  // The name is set before each test, but no database exists there until a test writes one.
  void SetUp() override { GameDatabase::SetFileName(Path("tavoro.dat")); }
  void TearDown() override { GameDatabase::SetFileName("./tavoro.dat"); }
  std::string Path(const std::string& name) const { return scratch.File(name); }
  void Write(const std::string& name, const void* data, size_t size) {
    std::FILE* file = std::fopen(Path(name).c_str(), "wb");
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  // Returns a copy, so a snapshot taken before a call stays unchanged while the live memory moves
  // on.
  static std::vector<uint8_t> Memory() {
    return std::vector<uint8_t>(MemoryMap::Ram(), MemoryMap::Ram() + MemoryMap::kSize);
  }
  static void Run(int frames) {
    for (int i = 0; i < frames; ++i) Tavoro::ExecuteFrame(kNoInput);
  }
  TestFiles::ScratchDir scratch;
};

TEST_F(GameLoaderTest, DatabaseTypeDecidesTheLayoutOfTheReset) {
  // A 128 KB image without header is taken for a SuperGame board by its size;
  // the database can say otherwise.
  const std::vector<uint8_t> cart = SaveStateCartridges::Build(Layout::Banked);
  // Dropping the 128-byte header leaves 8 banks of 0x4000 bytes, 128 KB, so the last one, bank 7,
  // starts at offset 0x1C000.
  const std::vector<uint8_t> image(cart.begin() + 128, cart.end());
  const uint8_t* bank7 = image.data() + 7 * 0x4000;

  // With no database to consult, the size alone decides the type. The result of remove is ignored
  // because the file need not exist.
  std::remove(Path("tavoro.dat").c_str());
  ASSERT_TRUE(GameLoader::LoadGameBuffer(image.data(), uint32_t(image.size())));
  EXPECT_EQ(Cartridge::Info().type, Cartridge::Banked);
  EXPECT_EQ(0, std::memcmp(MemoryMap::Ram() + 0xC000, bank7, 0x4000));

  // The entry is keyed by the digest that the first load computed, so it matches when the same
  // bytes are loaded again.
  const std::string entry = "[" + Cartridge::Info().digest +
                            "]\ntitle=Flat Test\ntype=0\npokey=0\ncontroller1=1\n"
                            "controller2=1\nregion=0\nflags=0\n";
  Write("tavoro.dat", entry.data(), entry.size());
  ASSERT_TRUE(GameLoader::LoadGameBuffer(image.data(), uint32_t(image.size())));
  EXPECT_EQ(Cartridge::Info().type, Cartridge::Flat);  // 128 KB flat stores nothing
  EXPECT_EQ(Cartridge::Info().title, "Flat Test");
  // Bank 7 was visible at 0xC000 under the banked layout; a difference here proves that the reset
  // followed the type from the database.
  EXPECT_NE(0, std::memcmp(MemoryMap::Ram() + 0xC000, bank7, 0x4000));
  EXPECT_TRUE(Tavoro::IsActive());
}

TEST_F(GameLoaderTest, EveryLoadResetsAndAFailedOneDoesNot) {
  const std::vector<uint8_t> cart = SaveStateCartridges::Build(Layout::Flat);
  Write("game.a78", cart.data(), cart.size());
  ASSERT_TRUE(GameLoader::LoadGame(Path("game.a78")));
  Run(5);
  // The test cartridge raises this byte once a frame, so it tells how many frames ran since the
  // reset.
  ASSERT_EQ(MemoryMap::Ram()[SaveStateCartridges::kCounter], 5);
  // The same image again: the console starts over.
  ASSERT_TRUE(GameLoader::LoadGame(Path("game.a78")));
  EXPECT_EQ(MemoryMap::Ram()[SaveStateCartridges::kCounter], 0);
  EXPECT_EQ(Maria::FrameBuffer()[Maria::kFrameWidth * 100], 0);
  ASSERT_TRUE(Archive::WriteEntry(Path("game.zip"), "game.a78", cart.data(), uint32_t(cart.size())));
  ASSERT_TRUE(GameLoader::LoadGame(Path("game.zip")));
  // Three frames take memory away from its state after a reset, so a failed load that reset the
  // console would show up in the comparison below.
  Run(3);

  // A missing file releases the image, but the console keeps its address space.
  const std::vector<uint8_t> before = Memory();
  EXPECT_FALSE(GameLoader::LoadGame(Path("missing.a78")));
  EXPECT_FALSE(Cartridge::IsLoaded());
  EXPECT_TRUE(Memory() == before);
  // 128 bytes are no more than a header, with no image behind it.
  EXPECT_FALSE(GameLoader::LoadGameBuffer(cart.data(), 128));
}

TEST_F(GameLoaderTest, StatesAreZippedAndAnotherGamesStateLeavesTheGameRunning) {
  // The argument 1 yields a different cartridge from the default one built below; the refusal of
  // other.sta depends on that.
  const std::vector<uint8_t> other = SaveStateCartridges::Build(Layout::Flat, 1);
  ASSERT_TRUE(GameLoader::LoadGameBuffer(other.data(), uint32_t(other.size())));
  Run(2);
  ASSERT_TRUE(GameLoader::SaveState(Path("other.sta")));

  const std::vector<uint8_t> cart = SaveStateCartridges::Build(Layout::Flat);
  ASSERT_TRUE(GameLoader::LoadGameBuffer(cart.data(), uint32_t(cart.size())));
  Run(4);
  ASSERT_TRUE(GameLoader::SaveState(Path("slot.sta")));
  EXPECT_EQ(Archive::FirstEntrySize(Path("slot.sta")), 16445u);
  // The counter goes from 4 to 7, so the 4 expected after loading slot.sta can only come from the
  // state.
  Run(3);
  const std::vector<uint8_t> running = Memory();
  EXPECT_FALSE(GameLoader::LoadState(Path("other.sta")));
  EXPECT_TRUE(Memory() == running);
  EXPECT_TRUE(GameLoader::LoadState(Path("slot.sta")));
  EXPECT_EQ(MemoryMap::Ram()[SaveStateCartridges::kCounter], 4);
  EXPECT_FALSE(GameLoader::SaveState(Path("no-such-dir/slot.sta")));
}

// A zip as the file requester loads it: the first entry named like an
// image, inflated into the cartridge; one without any image keeps the game.
// Each failure says why on the stream the player names.
TEST_F(GameLoaderTest, ArchivesLoadByTheirImageEntryAndFailuresSayWhy) {
  const std::vector<uint8_t> cart = SaveStateCartridges::Build(Layout::Flat);
  Write("game.a78", cart.data(), cart.size());
  ASSERT_TRUE(GameLoader::LoadGame(Path("game.a78")));
  const std::string digest = Cartridge::Info().digest;

  const std::string readme = "read me";
  ASSERT_TRUE(Archive::WriteEntry(Path("one.zip"), "readme.txt",
                                  reinterpret_cast<const uint8_t*>(readme.data()), uint32_t(readme.size())));
  ASSERT_FALSE(GameLoader::LoadGameArchive(Path("one.zip")));
  EXPECT_TRUE(Cartridge::IsLoaded());  // no image in it: the game stays
  // An image in a folder of the archive.
  ASSERT_TRUE(Archive::WriteEntry(Path("two.zip"), "dir/game.a78", cart.data(), uint32_t(cart.size())));
  // Released first, so the digest checked below must come from the archive and not from the game
  // loaded earlier.
  Cartridge::Release();
  ASSERT_TRUE(GameLoader::LoadGameArchive(Path("two.zip")));
  EXPECT_EQ(Cartridge::Info().digest, digest);
  EXPECT_EQ(Cartridge::Info().imageSize, cart.size() - Cartridge::kHeaderSize);

  std::FILE* said = std::tmpfile();
  ASSERT_NE(said, nullptr);
  GameLoader::ReportFailuresTo(said);
  Write("tiny.a78", cart.data(), 100);
  // The results are kept and checked after the stream is detached. The three failures must come in
  // this order, since the text is compared as a whole.
  const bool tiny = GameLoader::LoadGame(Path("tiny.a78"));
  const bool none = GameLoader::LoadGameArchive(Path("one.zip"));
  // A cartridge image stands in for a state here, and its size gives it away.
  const bool state = GameLoader::LoadState(Path("game.a78"));
  EXPECT_TRUE(GameLoader::LoadGame(Path("game.a78")));  // says nothing
  // Detached before fclose, so the loader does not hold on to a closed stream.
  GameLoader::ReportFailuresTo(nullptr);
  EXPECT_FALSE(tiny || none || state);
  // C requires a repositioning between writing to a stream and reading from it.
  std::rewind(said);
  std::string text;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, said)) text.append(buffer, n);
  std::fclose(said);
  EXPECT_EQ(text, "tavoro: cannot load " + Path("tiny.a78") + ": The cartridge file " + Path("tiny.a78") +
                      " holds 100 bytes: too few for a cartridge image.\n"
                      "tavoro: cannot load " + Path("one.zip") + ": The zip file " + Path("one.zip") +
                      " holds no file whose name contains a78 or bin.\n"
                      "tavoro: cannot load the state " + Path("game.a78") +
                      ": Save state file has an invalid size.\n");
}

}  // namespace
