/*
 * Checks MD5 digests, compared as lowercase hex strings, through two routes: one Compute call over
 * a whole buffer, and a running state taken through Start, repeated Add and Finish. Both are held
 * to literal digests, and the million-byte value is expected from each, which ties the two routes
 * together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Md5Digest.h"

namespace {

// The length is narrowed to 32 bits, so the text must stay below 4 GiB.
std::string Digest(const std::string& text) {
  return Md5Digest::Compute(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()));
}

TEST(Md5DigestTest, Rfc1321TestSuite) {
  struct Case {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Digest(c.text), c.digest) << '"' << c.text << '"';
}

// Lengths around the 64-byte block where the padding and the length field
// move into a second final block.
TEST(Md5DigestTest, PaddingBoundaries) {
  // Padding adds a 0x80 byte and an 8-byte length: 55 + 1 + 8 fills one block exactly, while 56
  // needs a second.
  struct Case {
    size_t length;
    const char* digest;
  } cases[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"}, {56, "3b0c8ac703f828b04c6c197006d17218"},
      {63, "b06521f39153d618550606be297466d5"}, {64, "014842d480b571495a4a0363793f7367"},
      {65, "c743a45e0d2e6a95cb859adae0248435"}, {128, "e510683b3f5ffe4093d021808bc6ff70"},
      {1000000, "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const Case& c : cases) EXPECT_EQ(Digest(std::string(c.length, 'a')), c.digest) << c.length;
}

// A million "a" in pieces of every awkward length around the block size
// gives the digest of the whole (RFC 1321's own example length).
TEST(Md5DigestTest, PiecesGiveTheDigestOfTheWhole) {
  const std::string text(1000000, 'a');
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (uint32_t piece : {1u, 7u, 55u, 63u, 64u, 65u, 524u, 1000000u}) {
    Md5Digest::Running running = Md5Digest::Start();
    // The last piece is cut to what remains: with pieces of 7, the final Add gets 1 byte at offset
    // 999999.
    for (uint32_t at = 0; at < text.size(); at += piece)
      Md5Digest::Add(running, bytes + at, std::min<uint32_t>(piece, uint32_t(text.size()) - at));
    EXPECT_EQ(Md5Digest::Finish(running), "7707d6ae4e027c70eea2a935c2296f21") << piece;
  }
  Md5Digest::Running empty = Md5Digest::Start();
  // A null pointer with a nonzero length must add nothing, not even to the message length, so the
  // empty message's digest results.
  Md5Digest::Add(empty, nullptr, 5);
  EXPECT_EQ(Md5Digest::Finish(empty), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
