#ifndef FERRULE_OUTPUT_WORKBOOK_H_
#define FERRULE_OUTPUT_WORKBOOK_H_

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/settings.h"
#include "output/record_output.h"
#include "platform/platform.h"

namespace ferrule {

// The workbook output (extension ".XLS" or "XLSX", file BASE.xlsx): an Office
// Open XML spreadsheet whose cells carry their types (sheet_cells.h).
//
// Worksheet "Records": a first row of the field names (bold, frozen), then
// one row a record, one column a field, each column as wide as its widest
// value. With the Dups option the possible duplicates go to worksheet
// "Duplicates" of the same workbook (made at the first one), in the same
// layout: one file holds the run, and a second workbook beside it would
// need a name of its own that no other format has. A worksheet holds
// kSheetRows rows; the records after it continue on "Records 2",
// "Records 3" (and "Duplicates 2"), each with its own row of names.
//
// Text cells hold a number in the table of texts (shared_strings.h). The
// rows are deflated into the file as they come (the duplicates into
// BASE.xlsx~ and the table into BASE.xlsx~s until the end, when they are
// copied in behind the records and the scratch files erased), so a report
// of any length costs the memory of a few buffers. A worksheet also ends
// once its XML passes kSheetXmlLimit (before kSheetRows rows of many
// fields), so that every reader can hold it. Its Finish writes the rest of the
// parts; a workbook without any record is erased. A run that ends early
// finishes it the same way, so it opens with the records written; a
// workbook dropped unfinished erases its scratch files.
inline constexpr uint32_t kSheetRows = 1'048'576;
// A worksheet's XML ends past this many bytes: a JavaScript reader holds a
// part as one string, of at most 2^29 characters (some 536 million), and
// leaves out a worksheet whose part is longer.
inline constexpr uint64_t kSheetXmlLimit = 500'000'000;

// Creates BASE.xlsx (OutputFileName) and begins its first worksheet; the
// workbook, the run's record output (output/record_output.h), goes into
// `output` and keeps `host` for the files it makes and erases later. A
// record is a row of "Records" or, sent to the duplicates file, of
// "Duplicates", counted as the text formats count theirs (WriteRecord);
// its text made ahead is the row's cells in the form the rows take them.
// Its Finish ends the worksheets, writes the other parts and the zip
// directory, closes the file and removes the scratch files, and erases
// the workbook when no record reached it (by the counters). Its XML is
// deflated on `threads` - 1 threads of its own beside the calling one
// (none for 1). `sheet_rows` below kSheetRows and `sheet_xml_limit` below
// kSheetXmlLimit are for tests.
void OpenWorkbook(Platform& host, const HelpSettings& settings, std::string_view base_name,
                  std::unique_ptr<RecordOutput>& output, int threads = 1,
                  uint32_t sheet_rows = kSheetRows, uint64_t sheet_xml_limit = kSheetXmlLimit);

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_WORKBOOK_H_
