#include "VideoStandard.h"

namespace Tavoro {
namespace {

// Both standards clear the vertical blank at line 16 and keep it for 20 lines.
// NTSC's last DMA line (258) already lies in the blank; PAL's display area
// ends at 308 and its blank begins on the line after.
constexpr VideoStandard kNtsc = {
    {0, 16, 319, 258},  // displayArea
    {0, 26, 319, 248},  // visibleArea: 223 rows
    60,                 // frequency
    262,                // scanlines
    524,                // tiaSamples
    524,                // pokeySamples
    258,                // blankStart
    "NTSC",
};

// The visible area keeps NTSC's margins of ten lines inside the display area.
constexpr VideoStandard kPal = {
    {0, 16, 319, 308},  // displayArea
    {0, 26, 319, 298},  // visibleArea: 273 rows
    50,                 // frequency
    313,                // scanlines
    626,                // tiaSamples
    626,                // pokeySamples
    309,                // blankStart
    "PAL",
};

static_assert(kPal.scanlines == kMaxScanlines && kNtsc.scanlines < kMaxScanlines,
              "kMaxScanlines is the longest frame");
static_assert(kNtsc.tiaSamples == 2 * kNtsc.scanlines && kPal.tiaSamples == 2 * kPal.scanlines,
              "two samples per scanline");

}  // namespace

const VideoStandard& Ntsc() { return kNtsc; }
const VideoStandard& Pal() { return kPal; }

const VideoStandard& ForTvStandard(uint8_t tvStandard) {
  return tvStandard == kTvStandardPal ? kPal : kNtsc;
}

}  // namespace Tavoro
