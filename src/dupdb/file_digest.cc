#include "dupdb/file_digest.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "dupdb/store/mix_bits.h"
#include "platform/dos_error.h"

namespace ferrule {

namespace {

constexpr uint64_t kMulA = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kMulB = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kAdd = 0x165667B19E3779F9ull;
constexpr size_t kReadBlock = size_t{1} << 20;

uint64_t Rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

// The word of 8 bytes, read as little-endian on every host.
uint64_t Load64(const uint8_t* p) {
  uint64_t v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  }
  return v;
}

// Four independent lanes keep the multiplier busy: each takes one 8-byte
// word of every 32-byte stripe.
uint64_t Round(uint64_t lane, uint64_t word) { return Rotl(lane + word * kMulB, 31) * kMulA; }

}  // namespace

void ByteDigest::Stripe(const uint8_t* p) {
  for (size_t i = 0; i < 4; ++i) lanes_[i] = Round(lanes_[i], Load64(p + 8 * i));
}

void ByteDigest::Add(std::span<const uint8_t> bytes) {
  total_ += bytes.size();
  const uint8_t* p = bytes.data();
  size_t n = bytes.size();
  if (held_count_ > 0) {
    const size_t take = std::min(n, kStripe - held_count_);
    std::memcpy(held_.data() + held_count_, p, take);
    held_count_ += take;
    p += take;
    n -= take;
    if (held_count_ < kStripe) return;
    Stripe(held_.data());
    held_count_ = 0;
  }
  for (; n >= kStripe; p += kStripe, n -= kStripe) Stripe(p);
  std::memcpy(held_.data(), p, n);
  held_count_ = n;
}

uint64_t ByteDigest::Value() const {
  uint64_t h = Rotl(lanes_[0], 1) + Rotl(lanes_[1], 7) + Rotl(lanes_[2], 12) + Rotl(lanes_[3], 18);
  for (uint64_t lane : lanes_) h = (h ^ Round(0, lane)) * kMulA + kAdd;
  h += total_;
  size_t i = 0;
  for (; i + 8 <= held_count_; i += 8)
    h = Rotl(h ^ Round(0, Load64(held_.data() + i)), 27) * kMulA + kAdd;
  for (; i < held_count_; ++i) h = Rotl(h ^ (held_[i] * kMulB), 11) * kMulA;
  return MixBits(h);
}

bool DigestOfFile(HostFile& file, uint64_t size, uint64_t* digest) {
  // Read a block at a time rather than mapped: the block stays in the
  // processor's cache between the copy and the digest, and the copy costs
  // less than the faults of a map's pages.
  ByteDigest d;
  std::vector<uint8_t> block(static_cast<size_t>(std::min<uint64_t>(size, kReadBlock)));
  for (uint64_t at = 0; at < size;) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(block.size(), size - at));
    size_t got = 0;
    if (!file.ReadAt(at, block.data(), want, &got).ok() || got == 0) return false;
    d.Add(std::span(block.data(), got));
    at += got;
  }
  *digest = d.Value();
  return true;
}

}  // namespace ferrule
