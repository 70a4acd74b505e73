// The key=value reader under files far larger than any settings, key map or
// joystick file: it stops at its caps, fails naming the file, and changes no
// field.
#include "KeyValueFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ErrorLog.h"
#include "TestFiles.h"

namespace {

TEST(KeyValueFileTest, FilesLargerThanAnyRealOneFailAndChangeNothing) {
  TestFiles::ScratchDir dir;
  auto text = [&](const std::string& name, const std::string& contents) {
    return dir.Write(name, std::vector<uint8_t>(contents.begin(), contents.end()));
  };
  // These 10 bytes come first in each written file, so a valid value precedes the point where a
  // cap is passed. Padding with kMaxBytes - 10 characters lands exactly on the byte cap, and
  // kMaxLines - 1 newlines exactly on the line cap; one more of either must fail.
  const std::string setting = "clock=300\n";
  struct Case {
    std::string path;
    bool loads;
  } cases[] = {
      {text("bytes.set", setting + std::string(KeyValueFile::kMaxBytes - setting.size(), '#')), true},
      {text("byte-more.set", setting + std::string(KeyValueFile::kMaxBytes - setting.size() + 1, '#')), false},
      {text("lines.set", setting + std::string(KeyValueFile::kMaxLines - 1, '\n')), true},
      {text("line-more.set", setting + std::string(KeyValueFile::kMaxLines, '\n')), false},
      {"/dev/zero", false},
  };
  // /dev/zero never ends and has no newline, so only the byte cap stops the read.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    int32_t clock = 200;
    const KeyValueFile::Key keys[] = {{"clock", &clock}};
    // Cleared for each case, so an earlier case's message cannot satisfy the checks below.
    ErrorLog::Clear();
    EXPECT_EQ(KeyValueFile::Load(c.path, keys, 1), c.loads);
    EXPECT_EQ(clock, c.loads ? 300 : 200);
    if (!c.loads) {
      EXPECT_EQ(ErrorLog::LastMessage(), "The file " + c.path + " holds more than 1048576 bytes or 100000 lines.");
      EXPECT_EQ(ErrorLog::LastSource(), "KeyValueFile");
    }
    int lines = 0;
    EXPECT_EQ(KeyValueFile::ReadLines(c.path, [&](char*) { ++lines; }), c.loads);
  }
}

}  // namespace
