// Not yet built: silent.
#include "Tia.h"

namespace Tia {
namespace {
uint8_t buffer[kBufferSize];
}
void SetRegister(uint16_t, uint8_t) {}
void Process(uint32_t) {}
void Reset() { Clear(); }
void Clear() { for (auto& b : buffer) b = 0; }
const uint8_t* Buffer() { return buffer; }
}  // namespace Tia
