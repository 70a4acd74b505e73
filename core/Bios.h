// Bios: the optional console BIOS image "./7800.rom". When enabled, a reset
// stores it so that it ends at 0xFFFF; the program switches between it and
// the cartridge with INPTCTRL bit 2 until it sets the lock bit (MemoryMap).
#pragma once
#include <cstdint>
#include <string>

namespace Bios {

bool Load(const std::string& fileName);
bool IsLoaded();
void Release();
// Stores the image when one is held and the BIOS is enabled.
void Store();

bool IsEnabled();
void SetEnabled(bool enabled);

// The image's size (file sizes are taken modulo 65536) and the file it came
// from.
uint16_t ImageSize();
const std::string& FileName();

}  // namespace Bios
