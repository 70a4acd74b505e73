// GameDatabase: "./tavoro.dat", eight-line entries keyed by the cartridge
// digest that set the cartridge's title, type, POKEY, controllers, TV
// standard and flags.
#pragma once
#include <string>

namespace GameDatabase {

// Applies the first entry whose key line carries the digest. False when the
// file cannot be opened, and when it holds more than any database does (4 MB
// or a million lines): the entries before that point still apply, and the
// error log (source "GameDatabase") names the file.
bool Load(const std::string& digest);

// The database file, "./tavoro.dat" unless changed.
void SetFileName(const std::string& fileName);

}  // namespace GameDatabase
