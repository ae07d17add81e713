#ifndef FERRULE_DUPDB_STORE_MIX_BITS_H_
#define FERRULE_DUPDB_STORE_MIX_BITS_H_

#include <cstdint>

namespace ferrule {

// Spreads every bit of x over the whole word (a well-known 64-bit
// finalizer): the last step of the store's fingerprints and digests, so
// that values that differ in one bit differ in about half of theirs.
inline uint64_t MixBits(uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace ferrule

#endif  // FERRULE_DUPDB_STORE_MIX_BITS_H_
