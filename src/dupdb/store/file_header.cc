/*
 * Converts between a FileHeader and the first 14 bytes of record 0, each field at its fixed
 * offset.
 */
#include "dupdb/store/file_header.h"

#include <algorithm>

namespace ferrule {

FileHeader DecodeFileHeader(std::span<const uint8_t> record) {
  FileHeader h;
  h.free_list_head = LoadInt32(record, 0);
  h.free_count = LoadInt32(record, 4);
  h.root_page = LoadInt32(record, 8);
  h.record_size = LoadUInt16(record, 12);
  return h;
}

void EncodeFileHeader(const FileHeader& header, std::span<uint8_t> record) {
  // Callers pass a shared work buffer, and this keeps its earlier contents out of the file.
  std::fill(record.begin(), record.end(), uint8_t{0});
  StoreInt32(record, 0, header.free_list_head);
  StoreInt32(record, 4, header.free_count);
  StoreInt32(record, 8, header.root_page);
  StoreUInt16(record, 12, header.record_size);
}

}  // namespace ferrule
