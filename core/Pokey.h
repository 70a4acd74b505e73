// Pokey: the sound chip some cartridges carry. The cartridge hook forwards its
// register writes; the frame loop asks for two samples per scanline while the
// cartridge has one.
#pragma once
#include <cstdint>

namespace Pokey {

constexpr uint32_t kBufferSize = 524;

// address 0x4000..0x4008; others ignored.
void SetRegister(uint16_t address, uint8_t data);
void Process(uint32_t length);
void Reset();
void Clear();

const uint8_t* Buffer();

}  // namespace Pokey
