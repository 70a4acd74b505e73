// Md5Digest: MD5 (RFC 1321), over a whole buffer or piece by piece. The digest
// identifies a cartridge image: it keys the game database and is checked when
// a save state is loaded. The cartridge code hands in the image without its
// A78 header, so an image with and without header has the same digest.
#include "Md5Digest.h"

#include <algorithm>
#include <cstring>

namespace Md5Digest {
namespace {

constexpr uint32_t kBlockSize = 64;

// Per-step left rotations, four per round.
constexpr uint32_t kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// floor(abs(sin(i + 1)) * 2^32), the step constants.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

uint32_t RotateLeft(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }

void Transform(uint32_t state[4], const uint8_t* block) {
  uint32_t m[16];
  for (uint32_t i = 0; i < 16; ++i)
    m[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 |
           uint32_t(block[i * 4 + 2]) << 16 | uint32_t(block[i * 4 + 3]) << 24;
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (uint32_t i = 0; i < 64; ++i) {
    uint32_t f, g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      g = (5 * i + 1) & 15;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) & 15;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) & 15;
    }
    uint32_t next = d;
    d = c;
    c = b;
    b = b + RotateLeft(a + f + kSine[i] + m[g], kShift[i]);
    a = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

Running Start() {
  Running running = {{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, 0, {}};
  return running;
}

void Add(Running& running, const uint8_t* data, uint32_t size) {
  if (data == nullptr) return;
  uint32_t held = uint32_t(running.size % kBlockSize);
  running.size += size;
  if (held) {
    const uint32_t fill = std::min(size, kBlockSize - held);
    std::memcpy(running.block + held, data, fill);
    data += fill;
    size -= fill;
    held += fill;
    if (held < kBlockSize) return;
    Transform(running.state, running.block);
  }
  for (; size >= kBlockSize; data += kBlockSize, size -= kBlockSize) Transform(running.state, data);
  if (size) std::memcpy(running.block, data, size);
}

std::string Finish(Running& running) {
  // Padding: 0x80, zeros, and the length in bits as a 64-bit little-endian
  // number, filling one or two final blocks.
  uint8_t tail[2 * kBlockSize] = {};
  const uint32_t rest = uint32_t(running.size % kBlockSize);
  std::memcpy(tail, running.block, rest);
  tail[rest] = 0x80;
  const uint32_t tailSize = rest < kBlockSize - 8 ? kBlockSize : 2 * kBlockSize;
  const uint64_t bits = running.size * 8;
  for (uint32_t i = 0; i < 8; ++i) tail[tailSize - 8 + i] = uint8_t(bits >> (8 * i));
  for (uint32_t offset = 0; offset < tailSize; offset += kBlockSize) Transform(running.state, tail + offset);

  static const char kHex[] = "0123456789abcdef";
  std::string digest(32, '0');
  for (uint32_t i = 0; i < 16; ++i) {
    const uint8_t byte = uint8_t(running.state[i / 4] >> (8 * (i % 4)));
    digest[i * 2] = kHex[byte >> 4];
    digest[i * 2 + 1] = kHex[byte & 15];
  }
  return digest;
}

std::string Compute(const uint8_t* data, uint32_t size) {
  Running running = Start();
  Add(running, data, size);
  return Finish(running);
}

}  // namespace Md5Digest
