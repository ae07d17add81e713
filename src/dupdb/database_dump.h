#ifndef FERRULE_DUPDB_DATABASE_DUMP_H_
#define FERRULE_DUPDB_DATABASE_DUMP_H_

// --dump-db: what the used-records database holds, as CSV.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dupdb/tool_result.h"
#include "platform/platform.h"

namespace ferrule {

// Where a tool's text goes (standard output); false when it cannot be
// written.
using TextSink = std::function<bool(std::string_view)>;

// The header row of a dump, and its row for stored record `number` whose
// bytes are `record`: the record number, From, ID, VIN, Deal and Name,
// each field quoted when it holds a comma, a double quote, CR or LF (a
// double quote doubled), CR LF at the end. The texts are the stored bytes.
inline constexpr std::string_view kDumpHeaderRow = "Record,From,ID,VIN,Deal,Name\r\n";
void AppendDumpRow(std::string& out, int32_t number, std::span<const uint8_t> record);

// Writes the header row and one row for every stored record of PATH.DBT,
// in data-file order, free records left out, through `out` in large
// pieces. Reads the data file only, front to back. An open marker beside
// it (a run has the database open, or did not end) adds a line to *errors
// and the dump goes on: the data file is the truth either way.
// Returns ToolResult::kDone, ToolResult::kNoDataFile, ToolResult::kNotDone (the data file cannot
// be read through) or ToolResult::kWriteFailed, each but the first with its line
// in *errors (stored_records.h).
[[nodiscard]] ToolResult DumpUsedDatabase(Platform& host, std::string_view db_path,
                                          const TextSink& out, std::vector<std::string>* errors);

}  // namespace ferrule

#endif  // FERRULE_DUPDB_DATABASE_DUMP_H_
