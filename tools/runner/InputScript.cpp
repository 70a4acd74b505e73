/*
 * Turns script text into a list of settings ordered by frame, then plays that list into the input
 * bytes as the frames go by. Parse checks the whole text beforehand and stops at the first bad
 * line. Apply relies on the order Parse leaves: it needs just a position that moves forward, kept
 * by the caller between frames.
 */
#include "InputScript.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace InputScript {
namespace {

// A decimal number made of digits only, that fits in 32 bits.
bool ParseNumber(const std::string& text, uint32_t& value) {
  // 4294967295 has ten digits, so ten are enough and the 64-bit sum cannot overflow; 4294967296
  // passes here and fails the range check below. Leading zeros count towards the ten.
  if (text.empty() || text.size() > 10) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > 0xFFFFFFFFu) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

// "# end: frame N picture DIGEST", the line a recording ends with.
bool ParseEnd(const std::string& line, Recording& recording) {
  std::istringstream words(line);
  std::string hash, end, frameWord, frame, pictureWord, picture, rest;
  // The line must hold exactly six words; a seventh makes it an ordinary comment.
  if (!(words >> hash >> end >> frameWord >> frame >> pictureWord >> picture) || (words >> rest)) return false;
  if (hash != "#" || end != "end:" || frameWord != "frame" || pictureWord != "picture") return false;
  uint32_t frames;
  // Frame 0 is refused because a Recording with 0 frames means that the script is no recording.
  if (!ParseNumber(frame, frames) || frames == 0 || picture.size() != 32) return false;
  for (char c : picture)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  // Set only after all checks, so a line that does not match leaves an earlier result alone; of
  // several matching lines the last one counts.
  recording = {frames, picture};
  return true;
}

}  // namespace

int IndexOf(const std::string& name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int i = 0; i < ConsoleInput::Count; ++i)
    if (upper == ConsoleInput::kScriptNames[i]) return i;
  return -1;
}

// When a line is bad, settings still holds what was read before it, not yet sorted.
bool Parse(const std::string& text, std::vector<Setting>& settings, std::string& error, Recording* recording) {
  settings.clear();
  if (recording) *recording = Recording();
  if (text.size() > kMaxBytes) {
    error = "more than " + std::to_string(kMaxBytes) + " bytes, longer than any script";
    return false;
  }
  std::istringstream lines(text);
  std::string line;
  for (uint32_t number = 1; std::getline(lines, line); ++number) {
    const std::string where = "line " + std::to_string(number) + ": ";
    if (number > kMaxLines) {
      error = where + "more than " + std::to_string(kMaxLines) + " lines, longer than any script";
      return false;
    }
    // Must come before the comment is cut off, since the end line is itself a comment. The result
    // is ignored: an ordinary line is no error.
    if (recording) ParseEnd(line, *recording);
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;  // blank or comment only
    uint32_t frame;
    if (!ParseNumber(word, frame)) {
      error = where + "'" + word + "' is no frame number";
      return false;
    }
    // Frames 0 and 1 become equal here, so their settings keep script order in the sort.
    if (frame == 0) frame = 1;
    bool any = false;
    while (words >> word) {
      // The first '=' divides the word: J1UP=1=0 gives the value "1=0", which is refused below.
      const size_t equals = word.find('=');
      if (equals == std::string::npos) {
        error = where + "'" + word + "' is not NAME=VALUE";
        return false;
      }
      const std::string name = word.substr(0, equals);
      const std::string value = word.substr(equals + 1);
      const int index = IndexOf(name);
      if (index < 0) {
        error = where + "unknown input '" + name + "'";
        return false;
      }
      if (value != "0" && value != "1") {
        error = where + "value of " + name + " must be 0 or 1, not '" + value + "'";
        return false;
      }
      settings.push_back({frame, static_cast<uint8_t>(index), static_cast<uint8_t>(value[0] - '0')});
      any = true;
    }
    if (!any) {
      error = where + "frame " + std::to_string(frame) + " sets no input";
      return false;
    }
  }
  // Lines may come in any frame order. The sort must be stable: when a frame sets the same input
  // twice, Apply writes both in turn and the later one in the script has to win.
  std::stable_sort(settings.begin(), settings.end(),
                   [](const Setting& a, const Setting& b) { return a.frame < b.frame; });
  return true;
}

void Apply(const std::vector<Setting>& settings, uint32_t frame, size_t& next,
           uint8_t input[ConsoleInput::Count]) {
  // Settings of earlier frames not yet applied are caught up here too, in order.
  while (next < settings.size() && settings[next].frame <= frame) {
    const Setting& s = settings[next];
    // A difficulty switch's byte is set for position B (SWCHB bit 6 or 7 =
    // 0), so the script's 1, position A, is the byte 0.
    const bool difficulty = s.index == ConsoleInput::LeftDifficulty || s.index == ConsoleInput::RightDifficulty;
    input[s.index] = difficulty ? uint8_t(!s.value) : s.value;
    ++next;
  }
}

}  // namespace InputScript
