#include "dupdb/store/file_header.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace ferrule {

int32_t LoadInt32(std::span<const uint8_t> bytes, size_t at) {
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

uint16_t LoadUInt16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void StoreInt32(std::span<uint8_t> bytes, size_t at, int32_t value) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(bytes.data() + at, &value, 4);
    return;
  }
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void StoreUInt16(std::span<uint8_t> bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

FileHeader DecodeFileHeader(std::span<const uint8_t> record) {
  FileHeader h;
  h.free_list_head = LoadInt32(record, 0);
  h.free_count = LoadInt32(record, 4);
  h.root_page = LoadInt32(record, 8);
  h.record_size = LoadUInt16(record, 12);
  return h;
}

void EncodeFileHeader(const FileHeader& header, std::span<uint8_t> record) {
  std::fill(record.begin(), record.end(), uint8_t{0});
  StoreInt32(record, 0, header.free_list_head);
  StoreInt32(record, 4, header.free_count);
  StoreInt32(record, 8, header.root_page);
  StoreUInt16(record, 12, header.record_size);
}

}  // namespace ferrule
