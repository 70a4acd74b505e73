// GameDatabase: "./tavoro.dat", eight-line entries keyed by the cartridge
// digest that set the cartridge's title, type, POKEY, controllers, TV
// standard and flags.
#pragma once
#include <string>

namespace GameDatabase {

// Applies the first entry whose key line carries the digest. False only when
// the file cannot be opened.
bool Load(const std::string& digest);

// The database file, "./tavoro.dat" unless changed.
void SetFileName(const std::string& fileName);

}  // namespace GameDatabase
