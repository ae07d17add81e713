#ifndef FERRULE_CORE_RECORD_H_
#define FERRULE_CORE_RECORD_H_

// The record being translated: its lines, field values and flags.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/cp437.h"

namespace ferrule {

// The record being translated. ResetRecord sets the flags before the first
// record and after each one.
struct CurrentRecord {
  std::array<std::string, 4> lines;  // record line buffer, lines 1-3
  // Field values, at most kMaxFieldValue characters each (the record rules
  // see them cut to kMaxValue); value 0 is never used.
  std::array<std::string, kMaxFields + 1> values;
  std::array<std::string, 4> key_values;  // synchronisation keys of files 1-3
  // The letters code page 437 lacks that the record's lines hold, by the
  // bytes that stand for them in the lines and values; empty for every
  // record of a report that code page 437 can hold.
  ExtraLetters letters;
  bool write_record = true;
  // Set by the duplicate decision, read by the writer. It used to be the Dups
  // option's own flag, cleared by the first reset; the duplicates counter is
  // what remembers the option during the record loop.
  bool send_to_dups = false;
  bool area_code = false;
  // What the conversion of the D fields knew beyond the text it wrote, for
  // the workbook's date cells (NoteDate); set for every D field extraction
  // reads.
  std::array<int16_t, kMaxFields + 1> date_years{};
  std::string unread_dates;
  // The output line the writer builds, kept between records for its room.
  std::string out_line;
};

// The record's fields by number, as the help file names them (roles,
// index key fields, a neighbour of a role's field). A number may lie outside
// the table (a role of 0, the field after field 60, any number the help file
// set): such a field reads as empty and takes no value, and nothing outside
// fields 1 to 60 is ever touched. Entry 0, which extraction never fills,
// stands for every key that no field supplies.

// True for field numbers 1 to 60.
inline bool InFieldTable(long long n) { return n >= 1 && n <= kMaxFields; }

// The value of field `n`, or an empty text outside the table. A reference
// into the record: copy it before setting the same field from it piecewise.
inline const std::string& FieldValue(const CurrentRecord& record, long long n) {
  static const std::string kNoValue;
  return InFieldTable(n) ? record.values[static_cast<size_t>(n)] : kNoValue;
}

// Stores `value` cut to kMaxValue characters in field `n`, in the room the
// field already has (the rules and the duplicate decision set fields every
// record); nothing outside the table.
inline void SetFieldValue(CurrentRecord& record, long long n, std::string_view value) {
  if (InFieldTable(n)) record.values[static_cast<size_t>(n)].assign(value.substr(0, kMaxValue));
}

// What a D field's value stands for beyond its text. The text formats keep
// month/day/two-digit year; a workbook's date cell needs the year the report
// gave, and for a date nothing could read (written as the replacement date)
// the report's own text.
inline constexpr int kNoDateYear = 0;       // nothing noted: the value stands alone
inline constexpr int kUnreadDateYear = -1;  // replaced: see UnreadDateText

// Notes field `n`'s year (a year, kNoDateYear or kUnreadDateYear) and, for
// an unread date, the report's text. unread_dates holds each such text as
// its field number, its length and its bytes, in one string: they are rare,
// and the record's size stays small.
inline void NoteDate(CurrentRecord& record, int n, int year, std::string_view as_read) {
  if (!InFieldTable(n)) return;
  record.date_years[static_cast<size_t>(n)] = static_cast<int16_t>(year);
  if (year != kUnreadDateYear) return;
  as_read = as_read.substr(0, 255);
  record.unread_dates.push_back(static_cast<char>(n));
  record.unread_dates.push_back(static_cast<char>(as_read.size()));
  record.unread_dates.append(as_read);
}

// The text noted for field `n`'s unread date (empty if none).
inline std::string_view UnreadDateText(const CurrentRecord& record, int n) {
  std::string_view all = record.unread_dates;
  while (all.size() >= 2) {
    const auto len = static_cast<size_t>(static_cast<unsigned char>(all[1]));
    if (static_cast<unsigned char>(all[0]) == n) return all.substr(2, len);
    all.remove_prefix(std::min(all.size(), 2 + len));
  }
  return {};
}

}  // namespace ferrule

#endif  // FERRULE_CORE_RECORD_H_
