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

#include <cstddef>
#include <cstdint>
#include <span>

namespace ferrule {

inline constexpr int kFileHeaderBytes = 14;

struct FileHeader {
  int32_t free_list_head = -1;
  int32_t free_count = 0;
  int32_t root_page = 0;
  uint16_t record_size = 0;
};

// Little-endian field access on raw record bytes.
// REQUIRES: at + 4 (or + 2) <= bytes.size().
int32_t LoadInt32(std::span<const uint8_t> bytes, size_t at);
uint16_t LoadUInt16(std::span<const uint8_t> bytes, size_t at);
void StoreInt32(std::span<uint8_t> bytes, size_t at, int32_t value);
void StoreUInt16(std::span<uint8_t> bytes, size_t at, uint16_t value);

// REQUIRES: record.size() >= kFileHeaderBytes.
FileHeader DecodeFileHeader(std::span<const uint8_t> record);
// Zero-fills the whole record, then writes the four fields.
void EncodeFileHeader(const FileHeader& header, std::span<uint8_t> record);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_STORE_FILE_HEADER_H_
