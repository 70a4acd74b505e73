#include "HighScoreCart.h"

#include <cstring>

#include "MemoryMap.h"

namespace HighScoreCart {
namespace {

struct Device {
  bool hasRom;
  bool mapped;
  uint8_t rom[kRomSize];
  uint8_t ram[kRamSize];
};
Device device;

// The live RAM into the device's copy.
void Sync() {
  if (device.mapped) std::memcpy(device.ram, MemoryMap::Ram() + kRamAddress, kRamSize);
}

void Place() {
  std::memcpy(MemoryMap::Ram() + kRamAddress, device.ram, kRamSize);
  MemoryMap::WriteRom(kRomAddress, kRomSize, device.rom);
}

}  // namespace

bool SetRom(const uint8_t* data, uint32_t size) {
  device.hasRom = data != nullptr && size == kRomSize;
  if (device.hasRom) std::memcpy(device.rom, data, kRomSize);
  return device.hasRom;
}

bool HasRom() { return device.hasRom; }

const uint8_t* Ram() {
  Sync();
  return device.ram;
}

void SetRam(const uint8_t* data) {
  std::memcpy(device.ram, data, kRamSize);
  if (device.mapped) std::memcpy(MemoryMap::Ram() + kRamAddress, device.ram, kRamSize);
}

void Store() {
  if (!device.hasRom) return;
  // A second store (the BIOS hands over after a reset) keeps what the RAM
  // holds now.
  Sync();
  Place();
  device.mapped = true;
}

bool IsMapped() { return device.mapped; }

void Unmap() {
  Sync();
  device.mapped = false;
}

void Restore() {
  if (device.mapped) Place();
}

}  // namespace HighScoreCart
