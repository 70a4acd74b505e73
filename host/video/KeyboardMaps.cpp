// KeyboardMaps: the tables.
#include "KeyboardMaps.h"

namespace KeyboardMaps {
namespace {

// [map][row][column][face X, Y, B, A]
const uint8_t kTable[kMaps][3][3][kFaces] = {
    {{{',', 'a', 'b', 'c'}, {'.', 'd', 'e', 'f'}, {'!', 'g', 'h', 'i'}},
     {{'-', 'j', 'k', 'l'}, {9, 'm', ' ', 'n'}, {'|', 'o', 'p', 'q'}},
     {{'(', 'r', 's', 't'}, {':', 'u', 'v', 'w'}, {')', 'x', 'y', 'z'}}},
    {{{'^', 'A', 'B', 'C'}, {'\\', 'D', 'E', 'F'}, {'*', 'G', 'H', 'I'}},
     {{'_', 'J', 'K', 'L'}, {9, 'M', ' ', 'N'}, {'"', 'O', 'P', 'Q'}},
     {{'=', 'R', 'S', 'T'}, {';', 'U', 'V', 'W'}, {'/', 'X', 'Y', 'Z'}}},
    {{{23, 0, 23, '1'}, {0, 0, 25, '2'}, {24, 0, 24, '3'}},
     {{14, 0, 0, '4'}, {9, 17, ' ', '5'}, {10, 0, 18, '6'}},
     {{27, 0, 0, '7'}, {26, 0, 0, '8'}, {0, 0, '0', '9'}}},
    {{{',', '(', '.', ')'}, {'"', '<', '\'', '>'}, {'-', '[', '_', ']'}},
     {{'!', '{', '?', '}'}, {9, 0, ' ', 0}, {'+', '\\', '=', '/'}},
     {{':', '@', ';', '#'}, {'~', '$', '`', '%'}, {'*', '^', '|', '&'}}},
};

}  // namespace

uint8_t Character(int map, int column, int row, int face) {
  if (map < 0 || map >= kMaps || column < 0 || column > 2 || row < 0 || row > 2 || face < 0 ||
      face >= kFaces)
    return 0;
  return kTable[map][row][column][face];
}

const char* Label(uint8_t code) {
  switch (code) {
    case 9: return "DEL";    // editor: delete before the cursor
    case 10: return "RET";   // editor: split the line
    case 14: return "TAB";   // editor: insert a tab
    case 17: return "CLR";   // editor: empty the line
    case 18: return "TOP";   // editor: start of the text
    case 23: return "LD";    // left difficulty switch
    case 24: return "RD";    // right difficulty switch
    case 25: return "PAU";   // pause
    case 26: return "SEL";   // console SELECT
    case 27: return "RST";   // console RESET
    case ' ': return "SPC";
    default: return nullptr;
  }
}

}  // namespace KeyboardMaps
