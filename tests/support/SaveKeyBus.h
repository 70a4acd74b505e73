// SaveKeyBus: the console's side of the SaveKey's two-wire bus for tests,
// bit by bit straight into SaveKey::Drive: start, stop, bytes sent and
// received, and the transfers a program makes of them.
#pragma once
#include <cstdint>
#include <vector>

#include "SaveKey.h"

namespace SaveKeyBus {

// The console's side of the bus, bit by bit: the lines it drives and what
// it reads back on SDA.
struct Master {
  bool Set(bool sda, bool scl) { return SaveKey::Drive(sda, scl); }
  void Start() {
    Set(true, false);
    Set(true, true);
    Set(false, true);
    Set(false, false);
  }
  void Stop() {
    Set(false, false);
    Set(false, true);
    Set(true, true);
  }
  // One clock with SDA at b; the level read while SCL is high.
  bool Bit(bool b) {
    Set(b, false);
    const bool read = Set(b, true);
    Set(b, false);
    return read;
  }
  // A byte sent; true when the chip acknowledged it.
  bool Send(uint8_t byte) {
    for (int i = 7; i >= 0; --i) Bit(byte >> i & 1);
    return !Bit(true);
  }
  uint8_t Receive(bool ack) {
    uint8_t byte = 0;
    for (int i = 0; i < 8; ++i) byte = uint8_t(byte << 1 | (Bit(true) ? 1 : 0));
    Bit(!ack);
    return byte;
  }
  bool Address(uint16_t address) {
    Start();
    return Send(0xA0) && Send(uint8_t(address >> 8)) && Send(uint8_t(address));
  }
  bool Write(uint16_t address, const std::vector<uint8_t>& bytes) {
    bool acked = Address(address);
    for (uint8_t b : bytes) acked = Send(b) && acked;
    Stop();
    return acked;
  }
  // A random read: the address written, a repeated start, then n bytes.
  std::vector<uint8_t> Read(uint16_t address, size_t n) {
    Address(address);
    return ReadCurrent(n);
  }
  std::vector<uint8_t> ReadCurrent(size_t n) {
    Start();
    std::vector<uint8_t> bytes;
    if (!Send(0xA1)) return bytes;
    for (size_t i = 0; i < n; ++i) bytes.push_back(Receive(i + 1 < n));
    Stop();
    return bytes;
  }
};

}  // namespace SaveKeyBus
