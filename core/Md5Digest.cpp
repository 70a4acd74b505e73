// Placeholder until the digest is built.
#include "Md5Digest.h"
namespace Md5Digest {
std::string Compute(const uint8_t*, uint32_t) { return std::string(32, '0'); }
}
