#ifndef FERRULE_DUPDB_USED_RECORD_H_
#define FERRULE_DUPDB_USED_RECORD_H_

// The record of the used-records data file: one accepted input record, as
// much of it as later runs need to recognise it again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ferrule {

inline constexpr int kUsedRecordSize = 91;

// Room of each text field (a length byte precedes each on disk).
inline constexpr size_t kFromRoom = 20;
inline constexpr size_t kIdRoom = 14;
inline constexpr size_t kVinRoom = 20;
inline constexpr size_t kDealRoom = 8;
inline constexpr size_t kNameRoom = 20;

// On disk, 91 bytes; integers little-endian, each text a length byte and
// then its room, the bytes past the length zero:
//
//   offset  size  field  meaning
//   0       4     -      0; the store keeps its free-list link here
//   4       1+20  From   input name, " Rec: ", records-in number in 4
//   25      1+14  ID     customer ID (the value of index key 1's field)
//   40      1+20  VIN    vehicle identification number (index key 2)
//   61      1+8   Deal   deal number (index key 3)
//   70      1+20  Name   last name (the Lname field)
struct UsedRecord {
  std::string from;
  std::string id;
  std::string vin;
  std::string deal;
  std::string name;

  bool operator==(const UsedRecord&) const = default;

  // The 91 bytes of the record. A text longer than its room is cut to it.
  std::array<uint8_t, kUsedRecordSize> Encode() const;

  // The record that `bytes` hold; a short span reads as if padded with
  // zeros. A length byte beyond its field's room (a damaged record) is
  // taken as the room, so the texts never reach into the next field.
  static UsedRecord Decode(std::span<const uint8_t> bytes);

  // The field that index key `key` (1 ID, 2 VIN, 3 deal number) is made
  // from, as Decode would give it, without decoding the others.
  static std::string KeyField(std::span<const uint8_t> bytes, int key);
};

}  // namespace ferrule

#endif  // FERRULE_DUPDB_USED_RECORD_H_
