#include "dupdb/file_digest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ferrule {
namespace {

uint64_t DigestInPieces(const std::vector<uint8_t>& bytes, size_t piece) {
  ByteDigest d;
  for (size_t at = 0; at < bytes.size(); at += piece)
    d.Add(std::span(bytes).subspan(at, std::min(piece, bytes.size() - at)));
  return d.Value();
}

// The pieces the bytes come in (a map, blocks of a read) do not count;
// every bit of the bytes, and their length, does.
TEST(ByteDigestTest, DependsOnTheBytesAloneAndOnEachOfThem) {
  std::vector<uint8_t> bytes(1000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
  const uint64_t whole = DigestInPieces(bytes, bytes.size());
  for (size_t piece : {1, 7, 31, 32, 33, 100}) EXPECT_EQ(whole, DigestInPieces(bytes, piece));
  for (size_t at : {0, 31, 32, 500, 999}) {
    for (uint8_t bit = 1; bit != 0; bit = static_cast<uint8_t>(bit << 1)) {
      bytes[at] ^= bit;
      EXPECT_NE(whole, DigestInPieces(bytes, 64)) << at << " " << int{bit};
      bytes[at] ^= bit;
    }
  }
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_NE(whole, DigestInPieces(longer, 64));
  EXPECT_NE(DigestInPieces({}, 1), DigestInPieces(std::vector<uint8_t>(32, 0), 32));
}

}  // namespace
}  // namespace ferrule
