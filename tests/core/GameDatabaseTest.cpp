#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "Cartridge.h"
#include "ErrorLog.h"
#include "GameDatabase.h"
#include "TestFiles.h"

namespace {

const std::string kDigest = "0123456789abcdef0123456789abcdef";
const std::string kOther = "fedcba9876543210fedcba9876543210";

std::string Entry(const std::string& digest, const std::string& title, const std::string& type,
                  const std::string& pokey, const std::string& c1, const std::string& c2,
                  const std::string& tv, const std::string& flags) {
  return "[" + digest + "]\ntitle=" + title + "\ntype=" + type + "\npokey=" + pokey +
         "\ncontroller1=" + c1 + "\ncontroller2=" + c2 + "\nregion=" + tv + "\nflags=" + flags +
         "\n";
}

class GameDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Cartridge::SetTitle("header title");
    Cartridge::SetType(1);
    Cartridge::SetPokey(false);
    Cartridge::SetControllers(1, 1);
    Cartridge::SetTvStandard(0);
    Cartridge::SetFlags(0);
    path = scratch.File("tavoro.dat");
    GameDatabase::SetFileName(path);
  }
  void TearDown() override {
    GameDatabase::SetFileName("./tavoro.dat");
  }
  void Write(const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  bool LoadText(const std::string& text) {
    Write(text);
    return GameDatabase::Load(kDigest);
  }
  const Cartridge::Record& cart = Cartridge::Info();
  TestFiles::ScratchDir scratch;  // one directory per test: ctest runs them side by side
  std::string path;
};

TEST_F(GameDatabaseTest, AppliesEveryFieldOfTheFirstMatchingEntry) {
  ASSERT_TRUE(LoadText("# comment\n" + Entry(kOther, "Other", "5", "1", "2", "2", "1", "2") +
                       "anything between entries\n" +
                       Entry(kDigest, "Game", "3", "true", "2", "3", "1", "129") +
                       Entry(kDigest, "Second", "4", "0", "0", "0", "0", "0")));
  EXPECT_EQ(cart.title, "Game");
  EXPECT_EQ(cart.type, 3);
  EXPECT_TRUE(cart.hasPokey);
  EXPECT_EQ(cart.controller1, 2);
  EXPECT_EQ(cart.controller2, 3);
  EXPECT_EQ(cart.tvStandard, 1);
  EXPECT_EQ(cart.flags, uint32_t(Cartridge::FlagCycleStealing | Cartridge::FlagWsyncIgnored));
}

TEST_F(GameDatabaseTest, NoEntryOrNoFileChangesNothing) {
  const std::string upper = "0123456789ABCDEF0123456789ABCDEF";
  EXPECT_TRUE(LoadText(Entry(upper, "Upper", "3", "1", "2", "2", "1", "1") +
                       Entry(kOther, "Other", "3", "1", "2", "2", "1", "1") +
                       kDigest + "\n" +  // digest in characters 1-32, not 2-33
                       "[" + kDigest.substr(0, 31) + "\n"));
  std::remove(path.c_str());
  EXPECT_FALSE(GameDatabase::Load(kDigest));
  EXPECT_EQ(cart.title, "header title");
  EXPECT_EQ(cart.type, 1);
  EXPECT_FALSE(cart.hasPokey);
  EXPECT_EQ(cart.controller1, 1);
  EXPECT_EQ(cart.flags, 0u);
}

TEST_F(GameDatabaseTest, ValueConversions) {
  const std::pair<const char*, bool> pokeyCases[] = {
      {"true", true}, {"TRUE", true},  {"True", true},  {"1", true},     {" 1", true},
      {"01", true},   {"yes", false},  {"2", false},    {"tRUE", false}, {"true\r", false},
      {"true ", false}, {"", false}};
  for (const auto& c : pokeyCases) {
    SetUp();
    ASSERT_TRUE(LoadText(Entry(kDigest, "t", "0", c.first, "0", "0", "0", "0")));
    EXPECT_EQ(cart.hasPokey, c.second) << c.first;
  }
  const std::pair<const char*, int> typeCases[] = {{"3", 3}, {"259", 3}, {"", 0}, {"3x", 3},
                                                   {"-1", 255}, {"  7", 7}};
  for (const auto& c : typeCases) {
    ASSERT_TRUE(LoadText(Entry(kDigest, "t", c.first, "0", "0", "0", "0", "0")));
    EXPECT_EQ(cart.type, c.second) << c.first;
  }
}

TEST_F(GameDatabaseTest, TitleIsTheTextAfterTheLastEqualsSign) {
  ASSERT_TRUE(LoadText(Entry(kDigest, "a=b", "0", "0", "0", "0", "0", "0")));
  EXPECT_EQ(cart.title, "b");
  // Lines count by position: a title line without "=" is the title, key and all.
  ASSERT_TRUE(LoadText("x" + kDigest + " trailing text\nNo Equals Sign\n1\n1\n2\n3\n4\n5\n"));
  EXPECT_EQ(cart.title, "No Equals Sign");
  EXPECT_EQ(cart.type, 1);
  EXPECT_TRUE(cart.hasPokey);
  EXPECT_EQ(cart.flags, 5u);
  // Carriage returns stay part of the value.
  ASSERT_TRUE(LoadText(Entry(kDigest, "Dos\r", "0", "0", "0", "0", "0", "0")));
  EXPECT_EQ(cart.title, "Dos\r");
}

TEST_F(GameDatabaseTest, EntryCutShortAppliesTheLinesItHas) {
  ASSERT_TRUE(LoadText("[" + kDigest + "]\ntitle=Short\ntype=4\npokey=1"));
  EXPECT_EQ(cart.title, "Short");
  EXPECT_EQ(cart.type, 4);
  EXPECT_TRUE(cart.hasPokey);
  EXPECT_EQ(cart.controller1, 1);  // the rest as the header gave them
  EXPECT_EQ(cart.controller2, 1);
  EXPECT_EQ(cart.flags, 0u);
  SetUp();
  ASSERT_TRUE(LoadText("[" + kDigest + "]"));  // the key line alone, no line feed
  EXPECT_EQ(cart.title, "header title");
}

TEST_F(GameDatabaseTest, LongLinesAreReadInPiecesOf255Characters) {
  // A line of 10 000 characters before the entry is skipped piece by piece.
  const std::string longLine(10000, 'z');
  ASSERT_TRUE(LoadText(longLine + "\n" + Entry(kDigest, "After", "2", "0", "0", "0", "0", "0")));
  EXPECT_EQ(cart.title, "After");
  // A digest starting at character 257 of a line begins the second piece, so
  // it is a key line.
  ASSERT_TRUE(LoadText(std::string(255, 'y') + "[" + kDigest + "]\ntitle=Piece\n"));
  EXPECT_EQ(cart.title, "Piece");
  // A title longer than a piece: its first piece is the title, the rest
  // takes the place of the type line, and every later field shifts by one.
  ASSERT_TRUE(LoadText("[" + kDigest + "]\ntitle=" + std::string(249, 'x') + "42=9\npokey=1\n"));
  EXPECT_EQ(cart.title, std::string(249, 'x'));
  EXPECT_EQ(cart.type, 9);
  EXPECT_TRUE(cart.hasPokey);
}

TEST_F(GameDatabaseTest, BinaryGarbageIsIgnored) {
  std::mt19937 random(7800);
  std::string garbage(65536, '\0');
  for (char& c : garbage) c = char(random());
  ASSERT_TRUE(LoadText(garbage));
  EXPECT_EQ(cart.title, "header title");
  ASSERT_TRUE(LoadText(garbage + "\n" + Entry(kDigest, "Found", "0", "0", "0", "0", "0", "0")));
  EXPECT_EQ(cart.title, "Found");
}

// A database holds a few thousand entries; a file that goes on far past that
// (a device without end, a damaged card) is read no further and fails,
// naming the file. What lies before the point applies.
TEST_F(GameDatabaseTest, FilesLargerThanAnyDatabaseStopWithAMessage) {
  const std::string message = "The game database " + path + " holds more than 4194304 bytes or 1000000 lines.";
  const std::string entry = Entry(kDigest, "Early", "2", "0", "0", "0", "0", "0");
  struct Case {
    const char* what;
    std::string text;
    bool loads;
  } cases[] = {
      {"4 MB in all", std::string((4u << 20) - entry.size() - 1, '#') + "\n" + entry, true},
      {"the entry past 4 MB", std::string(4u << 20, '#') + "\n" + entry, false},
      {"a million lines in all", std::string(1000000 - 8, '\n') + entry, true},
      {"the entry past a million lines", std::string(1000000, '\n') + entry, false},
  };
  for (const Case& c : cases) {
    Cartridge::SetTitle("header title");
    ErrorLog::Clear();
    EXPECT_EQ(LoadText(c.text), c.loads) << c.what;
    EXPECT_EQ(cart.title, c.loads ? "Early" : "header title") << c.what;
    EXPECT_EQ(ErrorLog::LastMessage(), c.loads ? "" : message) << c.what;
  }
  // The entry found before the point is applied; nothing after it is read.
  ASSERT_TRUE(LoadText(entry + std::string(5u << 20, 'z')));
  EXPECT_EQ(cart.title, "Early");

  GameDatabase::SetFileName("/dev/zero");
  Cartridge::SetTitle("header title");
  EXPECT_FALSE(GameDatabase::Load(kDigest));
  EXPECT_EQ(ErrorLog::LastMessage(), "The game database /dev/zero holds more than 4194304 bytes or 1000000 lines.");
  EXPECT_EQ(ErrorLog::LastSource(), "GameDatabase");
  EXPECT_EQ(cart.title, "header title");
}

}  // namespace

// "pokey450" right after the POKEY line sets or clears the POKEY at 0x0450
// and the entry's other lines follow it; without it the flag stays.
TEST_F(GameDatabaseTest, Pokey450LineBesideThePokeyLine) {
  const std::string head = "[" + kDigest + "]\ntitle=Game\ntype=0\npokey=false\n";
  const std::string tail = "controller1=2\ncontroller2=3\nregion=1\nflags=2\n";
  struct Case {
    bool before;
    std::string line;  // "" for none
    bool after;
  } cases[] = {
      {false, "pokey450=true\n", true}, {true, "pokey450=0\n", false}, {false, "POKEY450=1\n", true},
      {true, "", true},                 {false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Cartridge::SetPokey450(c.before);
    ASSERT_TRUE(LoadText(head + c.line + tail));
    EXPECT_EQ(cart.hasPokey450, c.after);
    EXPECT_EQ(cart.controller1, 2);
    EXPECT_EQ(cart.controller2, 3);
    EXPECT_EQ(cart.tvStandard, 1);
    EXPECT_EQ(cart.flags, 2u);
  }
  // Anywhere else it is an ordinary positional line: here the controller 1 line.
  Cartridge::SetPokey450(false);
  ASSERT_TRUE(LoadText("[" + kDigest + "]\ntitle=Game\ntype=0\npokey=false\ncontroller1=2\npokey450=1\n" +
                       "region=1\nflags=2\n"));
  EXPECT_FALSE(cart.hasPokey450);
  EXPECT_EQ(cart.controller2, 1);
}
