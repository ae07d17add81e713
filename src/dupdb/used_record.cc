/*
 * Converts a used record to and from its fixed 91 bytes. Writing and reading go through the same
 * slot table, so the two directions cannot disagree about where a field lies.
 */
#include "dupdb/used_record.h"

#include <algorithm>

namespace ferrule {

namespace {

struct Slot {
  size_t offset;
  size_t room;
};

constexpr Slot kFrom{4, kFromRoom};
constexpr Slot kId{25, kIdRoom};
constexpr Slot kVin{40, kVinRoom};
constexpr Slot kDeal{61, kDealRoom};
constexpr Slot kName{70, kNameRoom};
// The last field must end exactly at the record's end: 70 + 1 + 20 = 91.
static_assert(kName.offset + 1 + kName.room == kUsedRecordSize);

void Put(std::array<uint8_t, kUsedRecordSize>& bytes, Slot slot, const std::string& text) {
  size_t n = std::min(text.size(), slot.room);
  bytes[slot.offset] = static_cast<uint8_t>(n);
  std::copy_n(text.begin(), n, bytes.begin() + static_cast<std::ptrdiff_t>(slot.offset + 1));
}

std::string Get(std::span<const uint8_t> bytes, Slot slot) {
  // This check must come first: without it the subtraction below could wrap around. With 45 bytes,
  // the VIN at 40 can give at most 4 characters.
  if (slot.offset >= bytes.size()) return {};
  size_t n = std::min<size_t>(bytes[slot.offset], slot.room);
  n = std::min(n, bytes.size() - slot.offset - 1);
  const uint8_t* text = bytes.data() + slot.offset + 1;
  return std::string(reinterpret_cast<const char*>(text), n);
}

}  // namespace

std::array<uint8_t, kUsedRecordSize> UsedRecord::Encode() const {
  // Zeroed first, as Put leaves the bytes past each text untouched.
  std::array<uint8_t, kUsedRecordSize> bytes{};
  Put(bytes, kFrom, from);
  Put(bytes, kId, id);
  Put(bytes, kVin, vin);
  Put(bytes, kDeal, deal);
  Put(bytes, kName, name);
  return bytes;
}

std::string UsedRecord::KeyField(std::span<const uint8_t> bytes, int key) {
  return Get(bytes, key == 1 ? kId : key == 2 ? kVin : kDeal);
}

UsedRecord UsedRecord::Decode(std::span<const uint8_t> bytes) {
  UsedRecord r;
  r.from = Get(bytes, kFrom);
  r.id = Get(bytes, kId);
  r.vin = Get(bytes, kVin);
  r.deal = Get(bytes, kDeal);
  r.name = Get(bytes, kName);
  return r;
}

}  // namespace ferrule
