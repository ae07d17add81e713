#ifndef FERRULE_OUTPUT_RECORD_WRITER_H_
#define FERRULE_OUTPUT_RECORD_WRITER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/output_choices.h"
#include "core/record.h"
#include "core/run_counters.h"
#include "core/settings.h"
#include "platform/text_file.h"

namespace ferrule {

// Where a writer puts a record's text (code page 437): a piece as it
// stands, or a line and its CR LF.
class RecordSink {
 public:
  virtual void Piece(std::string_view text) = 0;
  virtual void Line(std::string_view text) = 0;
  // A piece holding the stand-in bytes of `letters` (platform/cp437.h): by
  // default written with their nearest code page 437 letters.
  virtual void LetteredPiece(std::string_view text, const ExtraLetters& letters) {
    Piece(FoldedExtraLetters(text, letters));
  }

 protected:
  ~RecordSink() = default;
};

// A file of the run as a RecordSink: the text written in the character set
// `charset` names; a file not open (null) takes nothing. A write the disk
// refuses ends the program with I/O error 101 (ProgramEnd); the file is
// buffered, so the refusal may surface at a later write or at the close.
// What was written before stays in the file.
class FileRecordSink final : public RecordSink {
 public:
  FileRecordSink(TextWriter* file, OutputCharset charset) : file_(file), charset_(charset) {}
  void Piece(std::string_view text) override;
  void Line(std::string_view text) override;
  void LetteredPiece(std::string_view text, const ExtraLetters& letters) override;

 private:
  TextWriter* file_;
  OutputCharset charset_;
};

// Writes the record (the values of fields 1 to the field count, in table
// order) in the format the output extension selects, and adds 1 to the
// counter of the file that received it.
// - write-record flag off: nothing is written, no counter changes;
// - send-to-duplicates flag on and a duplicates file open (dups_count 0 or
//   more): to `dup`, counted in counters.dups_count;
// - otherwise: to `out`, counted in counters.records_out.
// An extension that selects no format writes nothing and counts nothing;
// nor does the workbook's, whose rows are cells (output/workbook.h).
// MRG and LTX change the field values as they write them.
void WriteRecord(const HelpSettings& settings, CurrentRecord& record, Counters& counters,
                 RecordSink& out, RecordSink& dup);

// The record's text in the format the output extension selects, to `sink`
// (what WriteRecord writes, without the choice of file and the counting);
// false, and nothing written, for an extension that selects none of the
// four.
bool WriteRecordText(const HelpSettings& settings, CurrentRecord& record, RecordSink& sink);

// Writes `text`, the record's text as WriteRecordText made it, as WriteRecord
// would have written the record: to the same file, counted the same, and
// not at all with the write-record flag off. The text may be made ahead,
// away from the files; the write, and a disk's refusal, come here.
void PutRecordText(std::string_view text, const CurrentRecord& record, Counters& counters,
                   RecordSink& out, RecordSink& dup);

// A RecordSink that gathers the text in `text` (code page 437), for a record
// written ahead and put in its file later.
class TextRecordSink final : public RecordSink {
 public:
  explicit TextRecordSink(std::string& text) : text_(text) {}
  void Piece(std::string_view text) override { text_ += text; }
  // Kept as it is: PutRecordText writes it with the record's letters.
  void LetteredPiece(std::string_view text, const ExtraLetters&) override { text_ += text; }
  void Line(std::string_view text) override {
    text_ += text;
    text_ += "\r\n";
  }

 private:
  std::string& text_;
};

// True when the record goes to the duplicates file: the send-to-duplicates
// flag on and a duplicates file open.
bool ToDuplicates(const CurrentRecord& record, const Counters& counters);

// One record in each format to `sink`. The settings give the field count,
// the type letters and the format options; record.out_line is the line's
// room, kept between records.
// DIF: "-1,0", "BOT", then per field "1,0" and the quoted value (text
// fields) or "0,value" and "V" (numeric fields); nothing closes the tuple.
// A numeric field's value is shaped by ShapeNumericValue (cell_values.h):
// grouping commas are dropped, and a value that is no number, or an empty
// one, becomes a text cell, "1,0" and the quoted value.
void WriteDifRecord(const HelpSettings& settings, const CurrentRecord& record, RecordSink& sink);
// ASC: one line, the fields separated by the ASC separator, text fields
// between quote characters with every quote character inside doubled,
// numeric fields bare, shaped as in DIF (a value that is no number is
// quoted like a text field).
void WriteAscRecord(const HelpSettings& settings, CurrentRecord& record, RecordSink& sink);
// MRG: one line, the MRG separator first when the leading flag is on, then
// every field followed by the separator; separators inside a value are
// replaced, and with Blanks empty fields are filled. A numeric field's
// accounting negative is written as its number ("(390.64)" as -390.64);
// every other value as it stands.
void WriteMrgRecord(const HelpSettings& settings, CurrentRecord& record, RecordSink& sink);
// LTX: one line, every field followed by three blanks; runs of blanks in a
// value fold to one, and empty fields are always filled.
void WriteLtxRecord(const HelpSettings& settings, CurrentRecord& record, RecordSink& sink);

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_RECORD_WRITER_H_
