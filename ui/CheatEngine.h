// CheatEngine: up to ten cheats, each an address and a value forced into the
// console's memory once per pass of the game loop. Stored per game in
// "%s/cht/%s.cht", one "status,address,value,comment" line per cheat
// (address and value in hexadecimal).
#pragma once
#include <string>

namespace CheatEngine {

// Writes every enabled cheat's value straight into the memory array.
void Apply();
// Always 0: empties the table, then reads the file if it opens.
int LoadFile(const std::string& path);
int LoadForGame();
// 0 ok, 1 when the file cannot be created.
int SaveForGame();
// The cheat menu; returns when the user leaves it.
void Run();

}  // namespace CheatEngine
