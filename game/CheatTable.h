// CheatTable: up to ten cheats, each an address and a value forced into the
// console's memory once per pass of the game loop. Stored per game in
// "%s/cht/%s.cht", one "status,address,value,comment" line per cheat
// (address and value in hexadecimal). The cheat menu (CheatEngine) edits it.
#pragma once
#include <string>

namespace CheatTable {

// Writes every enabled cheat's value straight into the memory array.
void Apply();
// Empties the table, then reads the file; false when it cannot be opened
// (the table stays empty).
bool LoadFile(const std::string& path);
bool LoadForGame();
// False when the file cannot be written.
bool SaveForGame();

}  // namespace CheatTable
