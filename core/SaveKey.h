// SaveKey: the memory device on joystick port 2, a 24LC256 serial EEPROM
// (32 KB in 64-byte pages) on the two-wire bus: SWCHA bit 3 is the clock
// (SCL), bit 2 the data line (SDA). Both lines are open-drain with pull-ups,
// so a line is low when the console drives it low or, for SDA, when the chip
// does. The chip answers to the device address 0xA0 (write) and 0xA1 (read).
// It takes page writes that wrap within their page, reads the current address
// or a random one and goes on reading sequentially through the whole memory
// (wrapping to 0 after the last byte), and after a page write is busy for its
// write cycle, during which it acknowledges nothing (programs poll for its
// end). The same memory sits in the AtariVox, whose speech is not emulated.
//
// Riot drives the lines on every write to SWCHA or CTLSWA while the device is
// attached; the frame loop advances its clock, counted in scanlines. The
// memory is outside the console: a reset or a save state leaves it alone.
#pragma once
#include <cstdint>

namespace SaveKey {

constexpr uint32_t kSize = 32768;
constexpr uint32_t kPageSize = 64;
constexpr uint8_t kDeviceAddress = 0xA0;  // bit 0: 1 reads
// The chip's longest write cycle, 5 ms, in scanlines of 63.5 microseconds.
constexpr uint32_t kWriteCycleLines = 79;
// The port bits of the two lines.
constexpr uint8_t kSda = 0x04;
constexpr uint8_t kScl = 0x08;

// The device plugged into port 2 (in place of the second joystick) or not.
void Attach(bool attached);
bool IsAttached();

// The chip's memory, kSize bytes. A new chip holds 0xFF everywhere.
uint8_t* Memory();
// Every byte 0xFF and the bus idle, as a new chip.
void Erase();

// The line levels the console drives (true: released, pulled up). Returns
// the level of SDA on the bus, where the chip may pull it low.
bool Drive(bool sda, bool scl);
// A console reset: the bus goes idle; a write cycle under way completes.
void ResetBus();

// The device's clock: the frame loop adds each frame's scanlines.
void AdvanceLines(uint32_t lines);
// A write cycle is under way.
bool IsWriting();
// Counts the page writes the chip has taken (each starts a write cycle), so
// that the host can tell when its memory has changed.
uint32_t WriteCount();

}  // namespace SaveKey
