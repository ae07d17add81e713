#ifndef FERRULE_DUPDB_FILE_DIGEST_H_
#define FERRULE_DUPDB_FILE_DIGEST_H_

// A fast 64-bit digest of a file's bytes, for the close record: any change
// of the bytes (a bit flipped on the disk, a block restored from another
// moment) changes it but for a chance of about one in 2^64. It is no
// defence against a user who means to deceive it, only a witness that the
// bytes are those the clean close left; the change time is the witness
// against edits through the file system.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/platform.h"

namespace ferrule {

// The digest of bytes given in pieces of any size: the pieces' order
// counts, their sizes do not.
class ByteDigest {
 public:
  void Add(std::span<const uint8_t> bytes);
  uint64_t Value() const;

 private:
  static constexpr size_t kStripe = 32;
  void Stripe(const uint8_t* p);

  std::array<uint64_t, 4> lanes_{0x243F6A8885A308D3ull, 0x13198A2E03707344ull,
                                 0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull};
  std::array<uint8_t, kStripe> held_{};
  size_t held_count_ = 0;
  uint64_t total_ = 0;
};

// The digest of the file's first `size` bytes, read a block at a time.
// False when they cannot all be read.
bool DigestOfFile(HostFile& file, uint64_t size, uint64_t* digest);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_FILE_DIGEST_H_
