/*
 * Turns the data file of the used-records database into CSV text. The free list is walked before
 * the scan, because the scan's callback needs it to tell free records from stored ones. Rows
 * gather in one block, which goes to the sink whenever it reaches kOutBlock bytes; what is left
 * goes out after the scan.
 */
#include "dupdb/database_dump.h"

#include <charconv>

#include "dupdb/open_marker.h"
#include "dupdb/stored_records.h"
#include "dupdb/used_record.h"

namespace ferrule {

namespace {

constexpr size_t kOutBlock = 1 << 20;

// The comma goes in front, so this suits every field but a row's first. The value O"NEIL comes out
// as ,"O""NEIL".
void AppendField(std::string& out, std::string_view value) {
  out += ',';
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += value;
    return;
  }
  out += '"';
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

void AppendDumpRow(std::string& out, int32_t number, std::span<const uint8_t> record) {
  // An int32_t takes at most 11 characters with its sign, so to_chars has room enough.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
  const UsedRecord r = UsedRecord::Decode(record);
  AppendField(out, r.from);
  AppendField(out, r.id);
  AppendField(out, r.vin);
  AppendField(out, r.deal);
  AppendField(out, r.name);
  out += "\r\n";
}

ToolResult DumpUsedDatabase(Platform& host, std::string_view db_path, const TextSink& out,
                            std::vector<std::string>* errors) {
  OpenedDataFile data;
  if (ToolResult code = OpenUsedDataFile(host, db_path, OpenMode::kRead, &data, errors);
      code != ToolResult::kDone)
    return code;
  if (OpenMarkerThere(host, db_path))
    errors->push_back("ferrule: " + OpenMarkerName(db_path) +
                      " is there: a run has the database open, or one did not end; the dump "
                      "shows its data file as it is now");
  const FreeListWalk walk = WalkFreeList(*data.file, data.header, data.records);
  std::string block;
  // The spare 256 bytes are for the row that carries the block past kOutBlock; a longer row only
  // makes the string grow.
  block.reserve(kOutBlock + 256);
  block += kDumpHeaderRow;
  bool written = true;
  int64_t failed_at = 0;
  const bool read = ScanRecords(
      *data.file, data.records,
      [&](int32_t r, std::span<const uint8_t> record) {
        // The callback cannot stop the scan, so after a failed write it drops every further row;
        // otherwise later blocks could follow a gap.
        if (!written || IsFreeRecord(record, r, walk.listed)) return;
        AppendDumpRow(block, r, record);
        if (block.size() >= kOutBlock) {
          written = out(block);
          block.clear();
        }
      },
      &failed_at);
  // This also runs after a failed read, so the rows before the failure still go out.
  if (written && !block.empty()) written = out(block);
  if (!written) {
    errors->push_back("ferrule: the dump of " + data.name +
                      " cannot be written to standard output");
    return ToolResult::kWriteFailed;
  }
  if (!read) {
    errors->push_back("ferrule: " + data.name + ": the records from " + std::to_string(failed_at) +
                      " on cannot be read; the dump stops before them");
    return ToolResult::kNotDone;
  }
  return ToolResult::kDone;
}

}  // namespace ferrule
