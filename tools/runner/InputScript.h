// InputScript: the runner's scripted input. A script says which ConsoleInput
// bytes are held from which frame on, one line each:
//
//   # comment (also after a line's last setting)
//   120 J1RIGHT=1 J1FIRE1=1
//   180 J1RIGHT=0
//
// The number is the frame from which the settings hold (frames count from 1;
// 0 means from the start, as 1). Names are those of ConsoleInput without the
// space, in any case: J1RIGHT J1LEFT J1DOWN J1UP J1FIRE1 J1FIRE2, the same with
// J2, RESET SELECT PAUSE LDIFF RDIFF. Values are 0 (released) or 1 (pressed);
// for LDIFF and RDIFF 1 is position A (pro, SWCHB bit 6 or 7 = 1) and 0
// position B. A value holds until a later line changes it; everything starts
// released, the difficulty switches in position A.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ConsoleInput.h"

namespace InputScript {

struct Setting {
  uint32_t frame;  // first frame (from 1) the value holds
  uint8_t index;   // ConsoleInput::Index
  uint8_t value;   // 0 or 1 as the script says
};

// The largest script read, in bytes and in lines: far above any real one
// (an hour's run has 216000 frames), low enough that a stream without end
// (a device, a runaway generator) fails at once instead of filling memory.
constexpr uint32_t kMaxBytes = 4u << 20;
constexpr uint32_t kMaxLines = 1000000;

// A recorded game's script (the player writes them) ends with the comment
//
//   # end: frame 1234 picture 9c0f...
//
// the number of frames recorded and the digest of the last one's picture.
struct Recording {
  uint32_t frames = 0;  // 0: the script is no recording
  std::string picture;
};

// Parses the script text; the settings come out ordered by frame, lines of
// the same frame in script order. On a bad line, false and error holds
// "line N: what is wrong". A recording's end line fills *recording.
bool Parse(const std::string& text, std::vector<Setting>& settings, std::string& error,
           Recording* recording = nullptr);

// The ConsoleInput index of a script name ("J1RIGHT"), or -1.
int IndexOf(const std::string& name);

// Applies every setting for the frame to input; `next` is the position in
// settings, advanced past what was applied. Call once per frame in order.
void Apply(const std::vector<Setting>& settings, uint32_t frame, size_t& next,
           uint8_t input[ConsoleInput::Count]);

}  // namespace InputScript
