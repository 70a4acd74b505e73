// Md5Digest: the content digest of a cartridge image, 32 lower-case
// hexadecimal digits of its MD5 (RFC 1321).
#pragma once
#include <cstdint>
#include <string>

namespace Md5Digest {

std::string Compute(const uint8_t* data, uint32_t size);

// The same digest over data that arrives in pieces and never sits in memory
// whole (the runner's sound of a long run): Add the pieces in order to a
// Running from Start, then Finish it once. Lengths are counted in 64 bits.
struct Running {
  uint32_t state[4];
  uint64_t size;       // bytes added so far
  uint8_t block[64];   // the bytes of the block not yet complete
};
Running Start();
void Add(Running& running, const uint8_t* data, uint32_t size);
std::string Finish(Running& running);

}  // namespace Md5Digest
