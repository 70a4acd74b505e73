// HighScoreCart: the High Score Cartridge, which sits between the console and
// a game that asks for it (header byte 58 bit 0). It adds 2 KB of
// battery-backed RAM at 0x1000-0x17FF and its own 4 KB ROM at 0x3000-0x3FFF,
// whose routines the game calls to keep its score tables in that RAM. The ROM
// is not part of the program: the host hands over an image when the player
// has one, and without it a game plays as on a console without the device.
//
// While mapped the RAM lives in the memory array, where the processor and
// MARIA reach it like any RAM; the device takes it back before every reset,
// and puts it and the ROM back over a save state's memory, since what the
// battery keeps is outside the console.
#pragma once
#include <cstdint>

namespace HighScoreCart {

constexpr uint16_t kRamAddress = 0x1000;
constexpr uint32_t kRamSize = 2048;
constexpr uint16_t kRomAddress = 0x3000;
constexpr uint32_t kRomSize = 4096;

// The ROM image: true and kept when it is kRomSize bytes; otherwise false and
// the device is gone. A null image removes it.
bool SetRom(const uint8_t* data, uint32_t size);
bool HasRom();

// The RAM as the device holds it now (kRamSize bytes).
const uint8_t* Ram();
// New RAM contents (kRamSize bytes), also in the address space while mapped.
void SetRam(const uint8_t* data);

// RAM and ROM into the address space, when there is a ROM (the cartridge's
// store calls it for a game that asks for the device).
void Store();
bool IsMapped();
// Before a reset: the RAM taken back from the address space, unmapped.
void Unmap();
// After a save state's memory has been put in: RAM and ROM again, if mapped.
void Restore();

}  // namespace HighScoreCart
