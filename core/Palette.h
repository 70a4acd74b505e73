// Palette: the console's 256 colours as RGB triples. Every machine reset
// installs the built-in NTSC table.
#pragma once
#include <cstdint>
#include <string>

namespace Palette {

constexpr uint32_t kSize = 768;  // 256 RGB triples

// Copies 768 bytes into the table.
void LoadBuffer(const uint8_t* data);
// Replaces the table from a palette file.
bool Load(const std::string& fileName);

// The current table, 768 bytes.
const uint8_t* Table();
// The built-in NTSC table, 768 bytes.
const uint8_t* BuiltIn();

}  // namespace Palette
