// Placeholder until the database is built.
#include "GameDatabase.h"
namespace GameDatabase {
bool Load(const std::string&) { return false; }
void SetFileName(const std::string&) {}
}  // namespace GameDatabase
