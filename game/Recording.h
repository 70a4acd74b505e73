// Recording: a game recorded in the player for the author to replay with the
// runner. Starting saves the machine's state as "rec/NAME_N.sta" (N the first
// number free for both files) and loads it straight back, so that the player
// goes on from exactly the state a replay starts from; from then on every
// frame's ConsoleInput bytes are kept. Stopping writes them as the runner's
// input script "rec/NAME_N.txt", a line wherever an input changes, ending
// with the comment "# end: frame F picture DIGEST" (the frames recorded and
// the MD5 of the last one's picture). Then
//
//   tavoro-run NAME.a78 --load-state rec/NAME_N.sta --input rec/NAME_N.txt
//
// plays the same game and prints that picture digest. A machine reset (the
// menu's reset, a slot or game load) ends a recording first, since what
// follows it no longer comes from the state and the inputs alone. Both files
// go through the atomic writer.
#pragma once
#include <cstdint>
#include <string>

#include "ConsoleInput.h"

namespace Recording {

bool IsRecording();
// False when no game runs or the state cannot be written.
bool Start();
// Notes the inputs of the frame just run.
void FrameRan(const uint8_t input[ConsoleInput::Count]);
// Writes the script; false when it cannot be written (or nothing is being
// recorded). A recording without a frame writes the script all the same.
bool Stop();
// The files' path without extension, "./rec/NAME_N", of the recording
// started last.
const std::string& Name();
// Back to a fresh process (tests).
void Reset();

}  // namespace Recording
