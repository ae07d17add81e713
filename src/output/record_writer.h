#ifndef FERRULE_OUTPUT_RECORD_WRITER_H_
#define FERRULE_OUTPUT_RECORD_WRITER_H_

#include <cstdint>
#include <string_view>

#include "core/run_state.h"

namespace ferrule {

// How EmitText ends what it writes.
enum class EmitMode {
  kLine,   // the text and CR LF
  kPiece,  // the text alone
};

// Which file a record goes to.
enum class Target {
  kNone,        // nowhere: writes nothing
  kOutput,      // run.files.out, base name and output extension
  kDuplicates,  // run.files.dup, base name and ".DUP"
};

// Writes the current record (the values of fields 1 to the field count, in
// table order) in the format the output extension selects, and adds 1 to
// the counter of the file that received it.
// - write-record flag off: nothing is written, no counter changes;
// - send-to-duplicates flag on and a duplicates file open (dups_count 0 or
//   more): to the duplicates file, counted in run.counters.dups_count;
// - otherwise: to the output file, counted in run.counters.records_out.
// An extension that selects no format writes nothing and counts nothing.
// MRG and LTX change the field values as they write them.
void WriteRecord(RunState& run);

// The one low-level writer of the four formats: `text` is code page 437 and
// is written in the character set run.choices.charset names. A target whose
// file is not open, or kNone, writes nothing. A write the disk refuses ends the program
// with I/O error 101 (ProgramEnd); the file is buffered, so the refusal may
// surface at a later write or at the close. What was written before stays
// in the file.
void EmitText(RunState& run, EmitMode mode, Target target, std::string_view text);

// One record in each format to `target`, then ++counter.
// DIF: "-1,0", "BOT", then per field "1,0" and the quoted value (text
// fields) or "0,value" and "V" (numeric fields); nothing closes the tuple.
// A numeric field's value is shaped by ShapeNumericValue (cell_values.h):
// grouping commas are dropped, and a value that is no number, or an empty
// one, becomes a text cell, "1,0" and the quoted value.
void WriteDifRecord(RunState& run, Target target, int32_t& counter);
// ASC: one line, the fields separated by the ASC separator, text fields
// between quote characters with every quote character inside doubled,
// numeric fields bare, shaped as in DIF (a value that is no number is
// quoted like a text field).
void WriteAscRecord(RunState& run, Target target, int32_t& counter);
// MRG: one line, the MRG separator first when the leading flag is on, then
// every field followed by the separator; separators inside a value are
// replaced, and with Blanks empty fields are filled.
void WriteMrgRecord(RunState& run, Target target, int32_t& counter);
// LTX: one line, every field followed by three blanks; runs of blanks in a
// value fold to one, and empty fields are always filled.
void WriteLtxRecord(RunState& run, Target target, int32_t& counter);

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_RECORD_WRITER_H_
