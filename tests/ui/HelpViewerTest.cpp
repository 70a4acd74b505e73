// HelpViewer: the text read once, its screen, and paging by scripted buttons.
#include "HelpViewer.h"

#include "ButtonInput.h"
#include "Font.h"
#include "HostFixture.h"
#include "MenuScreen.h"
#include "Platform.h"

using namespace HostTest;
using namespace ButtonInput;

namespace {

class HelpViewerTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    HelpViewer::Reset();
  }
  // Thirty lines "line 0" .. "line 29", the first ending in CR LF.
  void WriteThirtyLines() {
    std::string text = "line 0\r\n";
    for (int i = 1; i < 30; ++i) text += "line " + std::to_string(i) + "\n";
    WriteFile("help.txt", text);
  }
  // Taps the words 200 ms apart and leaves with Select.
  static void Run(const std::vector<uint32_t>& words) {
    MenuScreen::ScriptWords(words, SELECT);
    HelpViewer::Run();
    EXPECT_TRUE(Platform::ScriptDone());
  }
};

TEST_F(HelpViewerTest, PagesStopAtTheFirstAndLastScreen) {
  WriteThirtyLines();
  struct Step {
    std::vector<uint32_t> words;
    int first;
  } const steps[] = {
      {{UP}, 0},
      {{LEFT}, 0},
      {{RIGHT}, 24},
      {{RIGHT}, 24},  // 24 + 25 is not below 30
      {{DOWN, DOWN, DOWN, DOWN, DOWN}, 29},
      {{DOWN}, 29},
      {{UP}, 28},
      {{LEFT}, 4},
      {{LEFT}, 0},  // below 25: to the top
  };
  for (const Step& s : steps) {
    MenuScreen::ScriptWords(s.words, SELECT);
    HelpViewer::Run();
    EXPECT_EQ(HelpViewer::FirstLine(), s.first);
  }
}

TEST_F(HelpViewerTest, OnlySelectLeaves) {
  WriteThirtyLines();
  Run({B, A, Y, X, START, DOWN});  // had one of them left, Down would be unread
  EXPECT_EQ(HelpViewer::FirstLine(), 1);
}

TEST_F(HelpViewerTest, TheTextIsReadOnceAndShownInCyanFromTheFirstVisibleLine) {
  WriteThirtyLines();
  EXPECT_EQ(HelpViewer::LineCount(), 30);
  EXPECT_STREQ(HelpViewer::Line(0), "line 0");
  Run({DOWN, DOWN});
  WriteFile("help.txt", "changed\n");
  HelpViewer::Draw();
  EXPECT_EQ(HelpViewer::LineCount(), 30);
  // "line 2" on the first row at x = 40, "line 25" on the last.
  auto glyphColour = [](int x, int y, char c) -> uint32_t {
    for (int r = 0; r < Font::kHeight; ++r)
      for (int col = 0; col < Font::kWidth; ++col)
        if (Font::Row(uint8_t(c), r) & (0x20 >> col)) return ScreenRgb(x + col, y + r);
    return 0;
  };
  EXPECT_EQ(glyphColour(40 + 6 * 5, 0, '2'), 0x00FCF8u);
  EXPECT_EQ(glyphColour(40 + 6 * 5, 230, '2'), 0x00FCF8u);
  EXPECT_EQ(glyphColour(40 + 6 * 6, 230, '5'), 0x00FCF8u);
}

TEST_F(HelpViewerTest, WithoutTheFileItSaysSoForTheWholeRun) {
  EXPECT_EQ(HelpViewer::LineCount(), 1);
  EXPECT_STREQ(HelpViewer::Line(0), "no help file found !");
  WriteFile("help.txt", "now there\n");
  Run({DOWN});
  EXPECT_STREQ(HelpViewer::Line(0), "no help file found !");
  EXPECT_EQ(HelpViewer::FirstLine(), 0);
}

}  // namespace

namespace {

// The viewer draws from x = 40, and text goes on to the next row once a
// glyph would reach x = 394: 59 characters fit on the 400-pixel screen.
TEST(ShippedHelpTest, EveryLineFitsTheScreen) {
  const std::string text = ReadFile(std::string(TAVORO_RUN_DIR) + "/help.txt");
  if (text.empty()) GTEST_SKIP() << "the run folder is not staged";
  size_t start = 0;
  int line = 1;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    EXPECT_LE(end - start, 59u) << "help.txt line " << line << ": " << text.substr(start, end - start);
    start = end + 1;
    ++line;
  }
}

}  // namespace
