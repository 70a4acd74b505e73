// Not yet built: draws nothing and takes no DMA time.
#include "Maria.h"

namespace Maria {
namespace {
uint8_t frameBuffer[kFrameSize];
}
int32_t RenderScanline() { return 0; }
void Reset() { Clear(); }
void Clear() { for (auto& b : frameBuffer) b = 0; }
const uint8_t* FrameBuffer() { return frameBuffer; }
}  // namespace Maria
