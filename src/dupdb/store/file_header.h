#ifndef FERRULE_DUPDB_STORE_FILE_HEADER_H_
#define FERRULE_DUPDB_STORE_FILE_HEADER_H_

// Record 0 of every data and index file.
//
//   Offset  Size  Field          Meaning
//   0       4     FreeListHead   first free record number; -1: none
//   4       4     FreeCount      records on the free list
//   8       4     RootPage       index files: root page, 0 for an empty tree;
//                                data files: 0
//   12      2     RecordSize     the file's record size in bytes
//   14      ...   -              zero up to the end of the record
//
// All integers little-endian. A free record keeps the number of the next
// free record (-1 at the end) in its first four bytes.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace ferrule {

inline constexpr int kFileHeaderBytes = 14;

struct FileHeader {
  int32_t free_list_head = -1;
  int32_t free_count = 0;
  int32_t root_page = 0;
  uint16_t record_size = 0;
};

// Little-endian field access on raw record bytes; in line, as packing and
// unpacking a page takes two for each of its items.
// REQUIRES: at + 4 (or + 2) <= bytes.size().
inline int32_t LoadInt32(std::span<const uint8_t> bytes, size_t at) {
  if constexpr (std::endian::native == std::endian::little) {
    int32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  }
  uint32_t v = static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
               static_cast<uint32_t>(bytes[at + 2]) << 16 |
               static_cast<uint32_t>(bytes[at + 3]) << 24;
  return static_cast<int32_t>(v);
}

inline uint16_t LoadUInt16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline void StoreInt32(std::span<uint8_t> bytes, size_t at, int32_t value) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(bytes.data() + at, &value, 4);
    return;
  }
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void StoreUInt16(std::span<uint8_t> bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// REQUIRES: record.size() >= kFileHeaderBytes.
FileHeader DecodeFileHeader(std::span<const uint8_t> record);
// Zero-fills the whole record, then writes the four fields.
void EncodeFileHeader(const FileHeader& header, std::span<uint8_t> record);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_STORE_FILE_HEADER_H_
