// The chip's side of the two-wire protocol, driven edge by edge.
//
// A start (SDA falling while SCL is high) begins a transfer, a stop (SDA
// rising while SCL is high) ends it. Between them every byte takes nine
// clocks: eight data bits, most significant first, sampled while SCL is high,
// and an acknowledge bit, low for yes, from the receiver. The chip changes
// SDA only while SCL is low (after a falling edge), so its own output never
// looks like a start or a stop. A transfer begins with the device byte; a
// write then sends the two address bytes and up to a page of data, which the
// chip writes at the stop (the bytes that came in whole; a byte cut short is
// dropped). A read sends bytes from the address pointer on
// until the master answers one with no acknowledge.
#include "SaveKey.h"

#include <cstring>

#include "Tavoro.h"

namespace SaveKey {
namespace {

constexpr uint32_t kAddressMask = kSize - 1;
constexpr uint32_t kPageMask = kPageSize - 1;
constexpr uint8_t kReadBit = 0x01;

// What the next byte on the bus is.
enum class Phase : uint8_t {
  Idle,         // no transfer for the chip: waits for a start
  Device,       // the device byte
  AddressHigh,  // the pointer's high byte
  AddressLow,   // its low byte
  WriteData,    // data bytes into the page buffer
  ReadData,     // bytes the chip sends
};

struct Chip {
  bool attached;
  uint8_t memory[kSize];

  // The bus as the chip last saw it.
  bool sda = true, scl = true;
  bool sdaOut = true;  // false while the chip pulls SDA low

  Phase phase = Phase::Idle;
  uint8_t clocks;  // rising clock edges in this byte: 1-8 data, 9 acknowledge
  uint8_t shift;   // the byte coming in or going out
  bool masterAck;  // the master's answer to the byte the chip sent

  uint16_t pointer;     // the address pointer
  uint16_t pageStart;   // the page the write goes to
  uint8_t pageOffset;   // the next byte's place in it
  uint8_t page[kPageSize];
  bool written[kPageSize];
  uint32_t pageBytes;   // data bytes taken in this write

  uint64_t lineBase;    // scanlines before the current frame
  uint64_t busyUntil;   // the end of the write cycle, in scanlines
  uint32_t writes;
};
Chip chip = [] {
  Chip c{};
  std::memset(c.memory, 0xFF, sizeof c.memory);
  return c;
}();

uint64_t Now() { return chip.lineBase + Tavoro::Scanline(); }

void Idle() {
  chip.phase = Phase::Idle;
  chip.sdaOut = true;
}

// The page buffer into memory, and the write cycle begins.
void Commit() {
  if (chip.pageBytes == 0) return;
  for (uint32_t i = 0; i < kPageSize; ++i)
    if (chip.written[i]) chip.memory[chip.pageStart + i] = chip.page[i];
  chip.pageBytes = 0;
  chip.busyUntil = Now() + kWriteCycleLines;
  ++chip.writes;
}

void Start() {
  // A start before the stop abandons the page write (a random read's
  // address write ends this way).
  chip.pageBytes = 0;
  chip.phase = Phase::Device;
  chip.clocks = 0;
  chip.shift = 0;
  chip.sdaOut = true;
}

void Stop() {
  if (chip.phase == Phase::WriteData) Commit();
  Idle();
}

// A byte has come in: true to acknowledge it.
bool Take(uint8_t byte) {
  switch (chip.phase) {
    case Phase::Device:
      // During the write cycle the chip answers nothing.
      if ((byte & ~kReadBit) != kDeviceAddress || IsWriting()) return false;
      chip.phase = (byte & kReadBit) ? Phase::ReadData : Phase::AddressHigh;
      return true;
    case Phase::AddressHigh:
      chip.pointer = uint16_t((byte << 8) & kAddressMask);
      chip.phase = Phase::AddressLow;
      return true;
    case Phase::AddressLow:
      chip.pointer = uint16_t(chip.pointer | byte);
      chip.pageStart = uint16_t(chip.pointer & ~kPageMask);
      chip.pageOffset = uint8_t(chip.pointer & kPageMask);
      std::memset(chip.written, 0, sizeof chip.written);
      chip.pageBytes = 0;
      chip.phase = Phase::WriteData;
      return true;
    case Phase::WriteData:
      // Within its page the write wraps: the 65th byte overwrites the first.
      chip.page[chip.pageOffset] = byte;
      chip.written[chip.pageOffset] = true;
      chip.pageOffset = uint8_t((chip.pageOffset + 1) & kPageMask);
      chip.pointer = uint16_t(chip.pageStart | chip.pageOffset);
      ++chip.pageBytes;
      return true;
    default:
      return false;
  }
}

// The next byte to send, from the pointer, which moves on through the whole
// memory.
void Load() {
  chip.shift = chip.memory[chip.pointer];
  chip.pointer = uint16_t((chip.pointer + 1) & kAddressMask);
}

void ClockRises(bool sda) {
  if (chip.phase == Phase::Idle) return;
  ++chip.clocks;
  if (chip.clocks <= 8) {
    if (chip.phase != Phase::ReadData) chip.shift = uint8_t(chip.shift << 1 | (sda ? 1 : 0));
  } else {
    chip.masterAck = !sda;
  }
}

void ClockFalls() {
  if (chip.phase == Phase::Idle) return;
  const bool sending = chip.phase == Phase::ReadData;
  if (chip.clocks == 8) {
    // The acknowledge clock: the receiver pulls SDA low for yes.
    if (sending) {
      chip.sdaOut = true;
    } else {
      const bool ack = Take(chip.shift);
      chip.sdaOut = !ack;
      if (!ack) chip.phase = Phase::Idle;  // the line is released after the clock
    }
    return;
  }
  if (chip.clocks == 9) {
    chip.clocks = 0;
    chip.shift = 0;
    chip.sdaOut = true;
    if (!sending) {
      // The device byte of a read was acknowledged: the first byte follows.
      if (chip.phase == Phase::ReadData) {
        Load();
        chip.sdaOut = (chip.shift & 0x80) != 0;
      }
      return;
    }
    // No acknowledge ends the read; the master then sends the stop.
    if (!chip.masterAck) {
      Idle();
      return;
    }
    Load();
    chip.sdaOut = (chip.shift & 0x80) != 0;
    return;
  }
  if (sending) chip.sdaOut = ((chip.shift << chip.clocks) & 0x80) != 0;
}

}  // namespace

void Attach(bool attached) {
  if (attached != chip.attached) ResetBus();
  chip.attached = attached;
}

bool IsAttached() { return chip.attached; }
uint8_t* Memory() { return chip.memory; }

void Erase() {
  std::memset(chip.memory, 0xFF, sizeof chip.memory);
  chip.pageBytes = 0;
  chip.busyUntil = 0;
  chip.sda = chip.scl = true;
  Idle();
}

bool Drive(bool sda, bool scl) {
  const bool line = sda && chip.sdaOut;
  if (scl != chip.scl) {
    chip.scl = scl;
    chip.sda = line;
    if (scl)
      ClockRises(line);
    else
      ClockFalls();
    chip.sda = sda && chip.sdaOut;
  } else if (line != chip.sda) {
    chip.sda = line;
    if (scl) {
      if (line)
        Stop();
      else
        Start();
    }
  }
  return sda && chip.sdaOut;
}

void ResetBus() {
  chip.pageBytes = 0;
  chip.sda = chip.scl = true;
  Idle();
}

void AdvanceLines(uint32_t lines) { chip.lineBase += lines; }
bool IsWriting() { return Now() < chip.busyUntil; }
uint32_t WriteCount() { return chip.writes; }

}  // namespace SaveKey
