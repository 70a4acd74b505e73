// Driving the menus and reading their screens back: the scripted button
// words, a file size limit that makes a save fail part way, the text at a
// place (the 6 by 10 font over a black background), its colour, and the
// messages shown during their second, caught through the virtual clock's
// delay hook.
#pragma once
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "Font.h"
#include "HostFixture.h"
#include "Platform.h"

namespace MenuScreen {

// Scripts the buttons for a menu about to run: a short hold of nothing for
// its first wait for release, each word tapped 200 ms after the last
// (beyond the key repeat), then the leave word unless it is 0.
inline void ScriptWords(const std::vector<uint32_t>& words, uint32_t leave) {
  Platform::ScriptHold(10);
  for (uint32_t w : words) {
    Platform::ScriptTap(w);
    Platform::ScriptHold(200);
  }
  if (leave) Platform::ScriptTap(leave);
}

// While it lives, files grow to at most the given bytes and SIGXFSZ is
// ignored: a write past the limit fails as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_;
  void (*previous_)(int);
};

// The characters of the n cells from (x, y): a cell is read as the printable
// character whose glyph covers exactly its lit pixels ('?' for none).
inline std::string TextAt(int x, int y, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    uint8_t rows[Font::kHeight];
    for (int r = 0; r < Font::kHeight; ++r) {
      rows[r] = 0;
      for (int c = 0; c < Font::kWidth; ++c)
        if (HostTest::ScreenRgb(x + 6 * i + c, y + r) != 0) rows[r] |= 0x20 >> c;
    }
    char found = '?';
    for (int ch = ' '; ch < 127 && found == '?'; ++ch) {
      bool same = true;
      for (int r = 0; r < Font::kHeight && same; ++r) same = Font::Row(uint8_t(ch), r) == rows[r];
      if (same) found = char(ch);
    }
    text += found;
  }
  return text;
}

// The colour (0xRRGGBB as ScreenRgb gives it) of the first lit pixel of the
// cell at (x, y); 0 when none is lit.
inline uint32_t ColourAt(int x, int y) {
  for (int r = 0; r < Font::kHeight; ++r)
    for (int c = 0; c < Font::kWidth; ++c)
      if (uint32_t rgb = HostTest::ScreenRgb(x + c, y + r)) return rgb;
  return 0;
}

constexpr uint32_t kCyan = 0x00FCF8, kPlain = 0x8080F8, kGreen = 0x00FC00, kRed = 0xF80000,
                   kYellow = 0xF8FC00, kWhite = 0xF8FCF8;

// A message as read at its place when its one-second pause begins.
struct Message {
  std::string text;
  uint32_t colour;
};

// Collects the messages of the menus run while it lives: every pause of a
// second reads n cells at (x, y).
class Messages {
 public:
  Messages(int x, int y, int n) {
    Platform::SetDelayHook([this, x, y, n](uint32_t ms) {
      if (ms != 1000) return;
      std::string text = TextAt(x, y, n);
      text.erase(text.find_last_not_of(' ') + 1);
      seen_.push_back({text, ColourAt(x, y)});
    });
  }
  ~Messages() { Platform::SetDelayHook(nullptr); }
  const std::vector<Message>& Seen() const { return seen_; }
  // The texts alone, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Message& m : seen_) texts.push_back(m.text);
    return texts;
  }

 private:
  std::vector<Message> seen_;
};

}  // namespace MenuScreen
