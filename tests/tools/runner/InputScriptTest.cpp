/*
 * Feeds short script texts to InputScript::Parse and checks the settings, error text or recording
 * data that come back, then plays settings frame by frame through InputScript::Apply. Parsed
 * settings are the link between the two: each carries a frame, an input index and a value, and
 * Apply needs them in frame order. Each test builds its own settings and input array, so the tests
 * share no state and can run in any order.
 */
#include "InputScript.h"

#include <gtest/gtest.h>

namespace {

using CI = ConsoleInput::Index;

// The lines name frames 120, 0, 180 and 120, and the settings come out as 1, 120, 120, 120, 180.
// The RDIFF line ends in a carriage return, which must not become part of its value.
TEST(InputScript, ParsesSettingsInFrameOrder) {
  std::vector<InputScript::Setting> settings;
  std::string error;
  ASSERT_TRUE(InputScript::Parse(
      "# a comment line\n"
      "\n"
      "120 J1RIGHT=1 j1fire1=1   # names in any case, comment after\n"
      "0 RDIFF=1\r\n"
      "180 J1RIGHT=0\n"
      "120 PAUSE=1\n",
      settings, error))
      << error;
  // ASSERT rather than EXPECT: the checks below index up to settings[4], past the end of a shorter
  // vector.
  ASSERT_EQ(settings.size(), 5u);
  // Frame 0 means the first frame; lines of one frame keep their order.
  EXPECT_EQ(settings[0].frame, 1u);
  EXPECT_EQ(settings[0].index, CI::RightDifficulty);
  EXPECT_EQ(settings[1].frame, 120u);
  EXPECT_EQ(settings[1].index, CI::J1Right);
  EXPECT_EQ(settings[2].index, CI::J1Fire1);
  EXPECT_EQ(settings[3].index, CI::Pause);
  EXPECT_EQ(settings[4].frame, 180u);
  EXPECT_EQ(settings[4].value, 0);
}

TEST(InputScript, EveryConsoleInputHasAName) {
  for (int i = 0; i < ConsoleInput::Count; ++i) {
    std::string name;
    // Spaces separate the settings of a script line, so a name is looked up without those in the
    // table.
    for (const char* c = ConsoleInput::kNames[i]; *c; ++c)
      if (*c != ' ') name += *c;
    EXPECT_EQ(InputScript::IndexOf(name), i) << name;
  }
  EXPECT_EQ(InputScript::IndexOf("J3UP"), -1);
}

// Comment lines count towards the line number, as the last case shows. 99999999999 is all digits
// but does not fit in 32 bits.
TEST(InputScript, ReportsTheBadLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"10 J1UP=1\nten J1UP=1\n", "line 2: 'ten' is no frame number"},
      {"-5 J1UP=1\n", "line 1: '-5' is no frame number"},
      {"99999999999 J1UP=1\n", "line 1: '99999999999' is no frame number"},
      {"5 J1UPP=1\n", "line 1: unknown input 'J1UPP'"},
      {"5 J1UP\n", "line 1: 'J1UP' is not NAME=VALUE"},
      {"5 J1UP=2\n", "line 1: value of J1UP must be 0 or 1, not '2'"},
      {"5 J1UP=\n", "line 1: value of J1UP must be 0 or 1, not ''"},
      {"# only\n5\n", "line 2: frame 5 sets no input"},
  };
  for (const Case& c : cases) {
    std::vector<InputScript::Setting> settings;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, settings, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(InputScript, ApplyHoldsEachValueUntilChanged) {
  std::vector<InputScript::Setting> settings;
  std::string error;
  ASSERT_TRUE(InputScript::Parse("2 J1UP=1\n4 J1UP=0 J2FIRE2=1\n", settings, error));
  uint8_t input[ConsoleInput::Count] = {};
  // Both next and input live across the loop, so a frame without settings, such as 3, still shows
  // what frame 2 set.
  size_t next = 0;
  // Indexed by frame number from 1; element 0 stays unset and is skipped below.
  uint8_t up[6], fire[6];
  for (uint32_t frame = 1; frame <= 5; ++frame) {
    InputScript::Apply(settings, frame, next, input);
    up[frame] = input[CI::J1Up];
    fire[frame] = input[CI::J2Fire2];
  }
  EXPECT_EQ(std::vector<uint8_t>(up + 1, up + 6), (std::vector<uint8_t>{0, 1, 1, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(fire + 1, fire + 6), (std::vector<uint8_t>{0, 0, 0, 1, 1}));
}

}  // namespace

namespace {

// A recording's end line gives its frames and last picture; a line that only
// looks like one is a comment like any other.
TEST(InputScript, ARecordingsEndLineGivesItsFramesAndPicture) {
  const std::string digest = "0123456789abcdef0123456789abcdef";
  struct Case {
    std::string line;
    // 0 where the line must count as a plain comment; a well-formed line for frame 0 gives the
    // same result.
    uint32_t frames;
  } const cases[] = {
      {"# end: frame 300 picture " + digest, 300},
      {"  #   end:   frame 7   picture " + digest + "  ", 7},
      {"# end: frame 0 picture " + digest, 0},
      {"# end: frame 300 picture 0123", 0},
      {"# end: frame 300 picture " + digest + " more", 0},
      {"# end: frames 300 picture " + digest, 0},
      {"# end: frame 3x0 picture " + digest, 0},
      {"# end: frame 300 picture 0123456789abcdef0123456789abcdeg", 0},
  };
  for (const Case& c : cases) {
    std::vector<InputScript::Setting> settings;
    std::string error;
    InputScript::Recording recording;
    // Parse succeeds even for a malformed end line.
    ASSERT_TRUE(InputScript::Parse("1 J1UP=1\n" + c.line + "\n", settings, error, &recording)) << error;
    EXPECT_EQ(recording.frames, c.frames) << c.line;
    EXPECT_EQ(recording.picture, c.frames ? digest : "") << c.line;
    EXPECT_EQ(settings.size(), 1u);
  }
}

}  // namespace
