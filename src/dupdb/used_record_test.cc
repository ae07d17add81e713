/*
 * These tests pin the on-disk form of a used record: exact offsets, the cutting of long texts, the
 * round trip, and reading of damaged or short input. Expected bytes are written out by hand, so a
 * layout change made alike in Encode and Decode still fails.
 */
#include "dupdb/used_record.h"

#include <gtest/gtest.h>

#include <string>

namespace ferrule {
namespace {

std::string Bytes(const std::array<uint8_t, kUsedRecordSize>& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(UsedRecordTest, EncodeLaysOutEachTextAtItsOffset) {
  UsedRecord rec{"REPORT Rec:    7", "SMIMAIN12", "1FABP", "D42", "SMITH"};
  std::string expected(kUsedRecordSize, '\0');
  expected.replace(4, 17, "\x10REPORT Rec:    7");
  expected.replace(25, 10, "\x09SMIMAIN12");
  // Split so that the hex escape does not swallow the 1, F, A and B after it.
  expected.replace(40, 6,
                   "\x05"
                   "1FABP");
  expected.replace(61, 4,
                   "\x03"
                   "D42");
  expected.replace(70, 6, "\x05SMITH");
  EXPECT_EQ(expected, Bytes(rec.Encode()));
}

TEST(UsedRecordTest, TextsLongerThanTheirRoomAreCut) {
  UsedRecord rec{std::string(30, 'F'), std::string(30, 'I'), std::string(30, 'V'),
                 std::string(30, 'D'), std::string(30, 'N')};
  std::string bytes = Bytes(rec.Encode());
  EXPECT_EQ(std::string(4, '\0'), bytes.substr(0, 4));
  EXPECT_EQ("\x14" + std::string(20, 'F'), bytes.substr(4, 21));
  EXPECT_EQ("\x0E" + std::string(14, 'I'), bytes.substr(25, 15));
  EXPECT_EQ("\x14" + std::string(20, 'V'), bytes.substr(40, 21));
  EXPECT_EQ("\x08" + std::string(8, 'D'), bytes.substr(61, 9));
  EXPECT_EQ("\x14" + std::string(20, 'N'), bytes.substr(70, 21));
  // The cut is permanent: decoding gives the 14 and 8 characters that were kept.
  UsedRecord back = UsedRecord::Decode(rec.Encode());
  EXPECT_EQ(std::string(14, 'I'), back.id);
  EXPECT_EQ(std::string(8, 'D'), back.deal);
}

TEST(UsedRecordTest, DecodeGivesBackWhatEncodeWrote) {
  // Includes an empty ID and a deal number that fills its room of 8 exactly.
  UsedRecord rec{"JAN90 Rec: 1234", "", "1G1JC5444R7252367", "12345678", "O'BRIEN"};
  EXPECT_EQ(rec, UsedRecord::Decode(rec.Encode()));
}

TEST(UsedRecordTest, DamagedLengthBytesStayInsideTheirFields) {
  std::array<uint8_t, kUsedRecordSize> bytes{};
  bytes.fill('x');
  bytes[4] = 255;   // From
  bytes[25] = 200;  // ID
  // Taken as it stands, 9 would reach byte 70, the length byte of the name.
  bytes[61] = 9;    // Deal, one past its room
  bytes[70] = 21;   // Name, one past its room and the record
  UsedRecord rec = UsedRecord::Decode(bytes);
  EXPECT_EQ(std::string(20, 'x'), rec.from);
  EXPECT_EQ(std::string(14, 'x'), rec.id);
  EXPECT_EQ(std::string(8, 'x'), rec.deal);
  EXPECT_EQ(std::string(20, 'x'), rec.name);
}

TEST(UsedRecordTest, ShortBufferReadsAsZeroPadded) {
  UsedRecord full{"REPORT Rec:    1", "ID", "VIN", "DEAL", "NAME"};
  auto bytes = full.Encode();
  // The cut at 45 falls inside the VIN's room but after its text, which ends at byte 43, so the
  // VIN survives. The deal number at 61 and the name at 70 lie beyond it.
  UsedRecord part = UsedRecord::Decode(std::span<const uint8_t>(bytes.data(), 45));
  EXPECT_EQ("REPORT Rec:    1", part.from);
  EXPECT_EQ("ID", part.id);
  EXPECT_EQ("VIN", part.vin);
  EXPECT_EQ("", part.deal);
  EXPECT_EQ("", part.name);
  EXPECT_EQ(UsedRecord{}, UsedRecord::Decode({}));
}

}  // namespace
}  // namespace ferrule
