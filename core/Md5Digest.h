// Md5Digest: the content digest of a cartridge image, 32 lower-case
// hexadecimal digits of its MD5 (RFC 1321).
#pragma once
#include <cstdint>
#include <string>

namespace Md5Digest {

std::string Compute(const uint8_t* data, uint32_t size);

}  // namespace Md5Digest
