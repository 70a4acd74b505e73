/*
 * Gives each console input two fixed names, both looked up by Index.
 */
#include "ConsoleInput.h"

namespace ConsoleInput {

// Entries match Index by position alone; leaving one out still compiles, shifts later names and
// ends in a null pointer.
const char* const kNames[Count] = {
  "J1 RIGHT", "J1 LEFT", "J1 DOWN", "J1 UP", "J1 FIRE1", "J1 FIRE2",
  "J2 RIGHT", "J2 LEFT", "J2 DOWN", "J2 UP", "J2 FIRE1", "J2 FIRE2",
  "RESET", "SELECT", "PAUSE", "LDIFF", "RDIFF",
};

const char* const kScriptNames[Count] = {
  "J1RIGHT", "J1LEFT", "J1DOWN", "J1UP", "J1FIRE1", "J1FIRE2",
  "J2RIGHT", "J2LEFT", "J2DOWN", "J2UP", "J2FIRE1", "J2FIRE2",
  "RESET", "SELECT", "PAUSE", "LDIFF", "RDIFF",
};

}  // namespace ConsoleInput
