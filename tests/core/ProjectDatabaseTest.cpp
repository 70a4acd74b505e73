// The game database shipped with the program knows every cartridge of the
// project, and its entries agree with the cartridges' own headers.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "Cartridge.h"
#include "GameDatabase.h"

namespace {

std::vector<std::string> ProjectCartridges() {
  std::vector<std::string> names;
  if (DIR* dir = opendir(TAVORO_ROMS_DIR)) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".a78") == 0) names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

TEST(ProjectDatabaseTest, EveryProjectCartridgeHasAnEntryMatchingItsHeader) {
  const std::vector<std::string> names = ProjectCartridges();
  if (names.empty()) GTEST_SKIP() << "no cartridges built in " TAVORO_ROMS_DIR;
  GameDatabase::SetFileName(TAVORO_ASSETS_DIR "/tavoro.dat");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Cartridge::Load(std::string(TAVORO_ROMS_DIR) + "/" + name));
    const Cartridge::Record header = Cartridge::Info();
    // Fields the header cannot give, so that only an entry brings them back.
    Cartridge::SetTitle("");
    Cartridge::SetType(7);
    Cartridge::SetPokey(!header.hasPokey);
    Cartridge::SetPokey450(!header.hasPokey450);
    ASSERT_TRUE(GameDatabase::Load(header.digest));
    // A changed or new cartridge: the message is the entry to add.
    EXPECT_EQ(Cartridge::Info().title, header.title)
        << "assets/tavoro.dat needs this entry:\n[" << header.digest << "] " << name
        << "\ntitle=" << header.title << "\ntype=" << int(header.type)
        << "\npokey=" << (header.hasPokey ? "true" : "false")
        << "\npokey450=" << (header.hasPokey450 ? "true" : "false")
        << "\ncontroller1=" << int(header.controller1)
        << "\ncontroller2=" << int(header.controller2) << "\nregion=" << int(header.tvStandard)
        << "\nflags=1\n";
    EXPECT_EQ(Cartridge::Info().type, header.type);
    EXPECT_EQ(Cartridge::Info().hasPokey, header.hasPokey);
    EXPECT_EQ(Cartridge::Info().hasPokey450, header.hasPokey450);
    EXPECT_EQ(Cartridge::Info().controller1, header.controller1);
    EXPECT_EQ(Cartridge::Info().controller2, header.controller2);
    EXPECT_EQ(Cartridge::Info().tvStandard, header.tvStandard);
    // The console's timing, as without an entry.
    EXPECT_EQ(Cartridge::Info().flags, uint32_t(Cartridge::FlagCycleStealing));
  }
  GameDatabase::SetFileName("./tavoro.dat");
  Cartridge::Release();
}

}  // namespace
