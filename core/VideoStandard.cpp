#include "VideoStandard.h"

namespace Tavoro {
namespace {

constexpr VideoStandard kNtsc = {
    {0, 16, 319, 258},  // displayArea
    {0, 26, 319, 248},  // visibleArea
    60,                 // frequency
    262,                // scanlines
    524,                // tiaSamples
    524,                // pokeySamples
};

}  // namespace

const VideoStandard& Ntsc() { return kNtsc; }

}  // namespace Tavoro
