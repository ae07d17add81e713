#ifndef FERRULE_OUTPUT_WORKBOOK_H_
#define FERRULE_OUTPUT_WORKBOOK_H_

#include <cstdint>

#include "core/run_state.h"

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
// The rows are deflated into the file as they come (the duplicates into
// BASE.xlsx~ until the end), so a report of any length costs the memory of
// a few buffers. FinishWorkbook writes the rest of the parts; a workbook
// without any record is erased. A run that ends early finishes it the same
// way, so it opens with the records written.
inline constexpr uint32_t kSheetRows = 1'048'576;

// Creates BASE.xlsx into run.files.book and shows its name as
// OpenOutputFiles shows the output file's. `sheet_rows` below kSheetRows is
// for tests.
void OpenWorkbook(RunState& run, uint32_t sheet_rows = kSheetRows);

// The current record as one row, of "Records" or, with `to_dups`,
// "Duplicates".
void WriteWorkbookRecord(RunState& run, bool to_dups);

// Ends the worksheets, writes the workbook's other parts and its zip
// directory, closes it and removes the duplicates' scratch file; erases the
// workbook when no record reached it. Leaves run.files.book empty.
void FinishWorkbook(RunState& run);

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_WORKBOOK_H_
