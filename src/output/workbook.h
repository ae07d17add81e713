#ifndef FERRULE_OUTPUT_WORKBOOK_H_
#define FERRULE_OUTPUT_WORKBOOK_H_

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/output_book.h"
#include "core/record.h"
#include "core/run_counters.h"
#include "core/settings.h"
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
// fields), so that every reader can hold it. FinishWorkbook writes the rest of the
// parts; a workbook without any record is erased. A run that ends early
// finishes it the same way, so it opens with the records written; a
// workbook dropped unfinished erases its scratch files.
inline constexpr uint32_t kSheetRows = 1'048'576;
// A worksheet's XML ends past this many bytes: a JavaScript reader holds a
// part as one string, of at most 2^29 characters (some 536 million), and
// leaves out a worksheet whose part is longer.
inline constexpr uint64_t kSheetXmlLimit = 500'000'000;

// Creates BASE.xlsx (OutputFileName) into `book` and begins its first
// worksheet; the workbook keeps `host` for the files it makes and erases
// later. Its XML is deflated on `threads` - 1 threads of its own beside
// the calling one (none for 1). `sheet_rows` below kSheetRows and
// `sheet_xml_limit` below kSheetXmlLimit are for tests.
void OpenWorkbook(Platform& host, const HelpSettings& settings, std::string_view base_name,
                  std::unique_ptr<OutputBook>& book, int threads = 1,
                  uint32_t sheet_rows = kSheetRows, uint64_t sheet_xml_limit = kSheetXmlLimit);

// The record as one row, of "Records" or, with `to_dups`, "Duplicates".
// Nothing when no workbook is open (null).
void WriteWorkbookRecord(OutputBook* book, const CurrentRecord& record, bool to_dups);
// The row of `record` made ahead, on any thread, for PutWorkbookRow: its
// cells' values and texts in the form the workbook's rows take them.
void PrepareWorkbookRow(const HelpSettings& settings, const CurrentRecord& record,
                        std::string& prepared);
// WriteWorkbookRow with the row made ahead by PrepareWorkbookRow from the
// same record: the same bytes.
void PutWorkbookRow(OutputBook* book, std::string_view prepared, const CurrentRecord& record,
                    Counters& counters);
// WriteRecord's work for the workbook: nothing when the write-record flag
// is off; else the record as a row of the sheet ToDuplicates names,
// counted in the counter of that target.
void WriteWorkbookRow(OutputBook* book, const CurrentRecord& record, Counters& counters);

// Ends the worksheets, writes the workbook's other parts and its zip
// directory, closes it and removes the duplicates' scratch file; erases the
// workbook when no record reached it (by the counters). Leaves `book`
// empty.
void FinishWorkbook(std::unique_ptr<OutputBook>& book, const Counters& counters);

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_WORKBOOK_H_
