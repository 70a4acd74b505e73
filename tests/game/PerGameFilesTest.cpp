// The four per-game files a player keeps (settings, key map, joystick
// options, cheats): a save that fails half way, as on a full card or under a
// write limit, keeps the old file whole and leaves nothing beside it.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CheatTable.h"
#include "HostFixture.h"
#include "HostSettings.h"
#include "JoystickOptions.h"
#include "KeyMapping.h"
#include "SaveSlots.h"
#include "SettingsFile.h"

using namespace HostTest;
using TestFiles::Listing;

namespace {

class PerGameFilesTest : public HostFixture {};

struct Saver {
  const char* kind;
  std::function<bool()> save;
};
const Saver kSavers[] = {
    {"set", [] { return SettingsFile::SaveForGame(); }},
    {"kbd", [] { return KeyMapping::Save(SaveSlots::GameFile("kbd", "kbd")); }},
    {"joy", [] { return JoystickOptions::Save(SaveSlots::GameFile("joy", "joy")); }},
    {"cht", [] { return CheatTable::SaveForGame(); }},
};

TEST_F(PerGameFilesTest, AFailedSaveKeepsTheOldFileWhole) {
  MakeRunFolders();
  HostSettings::Cheat& cheat = HostSettings::Get().cheats[0];
  cheat.status = 1;
  cheat.address = 0x1F00;
  cheat.value = 0xFF;
  std::snprintf(cheat.comment, sizeof cheat.comment, "Lives");
  for (const Saver& c : kSavers) {
    SCOPED_TRACE(c.kind);
    const std::string path = SaveSlots::GameFile(c.kind, c.kind);
    const std::string old = "# the player's old file\n";
    WriteFile(path, old);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      // Room for a few bytes only: every one of these files is longer.
      const struct rlimit limit = {4, 4};
      setrlimit(RLIMIT_FSIZE, &limit);
      _exit(c.save() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported success";
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(Listing(c.kind), std::vector<std::string>{"default." + std::string(c.kind)});
    // Without the limit the same save goes through.
    EXPECT_TRUE(c.save());
    EXPECT_NE(ReadFile(path), old);
  }
}

// A card without the per-game folders (freshly formatted, or a folder the
// player removed): each save makes its own folder, and nothing else.
TEST_F(PerGameFilesTest, ASaveMakesItsMissingFolder) {
  for (const Saver& c : kSavers) {
    SCOPED_TRACE(c.kind);
    EXPECT_TRUE(c.save());
    EXPECT_EQ(Listing(c.kind), std::vector<std::string>{"default." + std::string(c.kind)});
  }
  EXPECT_EQ(Listing("."), (std::vector<std::string>{"cht", "joy", "kbd", "set"}));
}

}  // namespace
