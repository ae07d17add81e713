#ifndef FERRULE_OUTPUT_RECORD_WRITER_H_
#define FERRULE_OUTPUT_RECORD_WRITER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/output_choices.h"
#include "core/record.h"
#include "core/run_counters.h"
#include "core/settings.h"
#include "output/output_format.h"
#include "output/record_output.h"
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

// The record output (output/record_output.h) of the four text formats:
// `format` DIF, ASC, MRG or LTX, written with the run's `settings` to the
// files the slots `out` and `dup` hold at each write (a slot empty takes
// nothing), in the character set `charset` names; null for any other
// format, whose runs write no records. The target of a record:
// - write-record flag off: nothing is written, no counter changes;
// - send-to-duplicates flag on and a duplicates file open (dups_count 0 or
//   more): `dup`, counted in counters.dups_count;
// - otherwise: `out`, counted in counters.records_out.
// Letters code page 437 lacks (the record's `letters`) are resolved once
// the record's text is made, in the file's character set.
std::unique_ptr<RecordOutput> MakeTextOutput(OutputFormat format, const HelpSettings& settings,
                                             OutputCharset charset,
                                             std::unique_ptr<TextWriter>& out,
                                             std::unique_ptr<TextWriter>& dup);

// A RecordSink that gathers the text in `text` (code page 437), for a record
// written ahead and put in its file later.
class TextRecordSink final : public RecordSink {
 public:
  explicit TextRecordSink(std::string& text) : text_(text) {}
  void Piece(std::string_view text) override { text_ += text; }
  // Kept as it is: the text is put in its file with the record's letters.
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
