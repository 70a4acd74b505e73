// Not yet built: the table stays black.
#include "Palette.h"

#include <cstring>

namespace Palette {
namespace {
uint8_t table[kSize];
const uint8_t builtIn[kSize] = {};
}
void LoadBuffer(const uint8_t* data) { std::memcpy(table, data, kSize); }
bool Load(const std::string&) { return false; }
const uint8_t* Table() { return table; }
const uint8_t* BuiltIn() { return builtIn; }
}  // namespace Palette
