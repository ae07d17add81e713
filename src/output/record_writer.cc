#include "output/record_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "output/cell_values.h"
#include "output/charset.h"
#include "output/output_format.h"
#include "output/value_shaping.h"

namespace ferrule {

namespace {

constexpr std::string_view kLtxGap = "   ";
// Room for a DIF record of 60 fields of kMaxValue characters: the record's
// start, then per cell "1,0" CR LF, the quoted value and CR LF.
constexpr size_t kDifBlockSize = 11 + kMaxFields * (5 + kMaxValue + 4);

// QuotedDoubling appended to `line`, without a text of its own.
void AppendQuotedDoubling(std::string& line, std::string_view value, char quote) {
  line.push_back(quote);
  // Whole runs between quotes at a time: most values hold none.
  for (size_t at; (at = value.find(quote)) != std::string_view::npos;) {
    line.append(value.data(), at + 1);
    line.push_back(quote);
    value.remove_prefix(at + 1);
  }
  line.append(value);
  line.push_back(quote);
}

}  // namespace

void FileRecordSink::Piece(std::string_view text) {
  if (!file_) return;
  // Code page 437 is what the record holds: written as it is, no copy.
  if (charset_ == OutputCharset::kCp437) return file_->Write(text);
  file_->Write(ToOutputCharset(text, charset_));
}

void FileRecordSink::Line(std::string_view text) {
  if (!file_) return;
  if (charset_ == OutputCharset::kCp437) return file_->WriteLine(text);
  file_->WriteLine(ToOutputCharset(text, charset_));
}

void FileRecordSink::LetteredPiece(std::string_view text, const ExtraLetters& letters) {
  if (file_) file_->Write(ToOutputCharset(text, charset_, letters));
}

void WriteDifRecord(const HelpSettings& settings, const CurrentRecord& record, RecordSink& sink) {
  // The record's cells are gathered and written at once: some 120 small
  // writes a record cost more than the conversions. The output charset maps
  // byte by byte, so the bytes are the same as writing line by line.
  std::array<char, kDifBlockSize> block;
  size_t used = 0;
  auto put = [&](std::string_view piece) {
    std::memcpy(block.data() + used, piece.data(), piece.size());
    used += piece.size();
  };
  // Values are at most kMaxValue long as the rules leave them; before a
  // longer one the block is written out, and the value goes on its own.
  auto put_value = [&](std::string_view text) {
    if (text.size() <= kMaxValue) return put(text);
    sink.Piece(std::string_view(block.data(), used));
    used = 0;
    sink.Piece(text);
  };
  put("-1,0\r\nBOT\r\n");
  const char quote = settings.opts.quote;
  for (int i = 1; i <= settings.opts.field_count; ++i) {
    const bool text_field = IsTextField(settings.fields[i].type);
    const std::string_view value = record.values[i];
    // A quote inside a DIF string stays single: the importers take the
    // string up to its last quote, and would keep a doubled one doubled.
    NumericCell cell;
    if (!text_field) cell = ShapeNumericValue(value);
    const std::string_view text = text_field ? value : std::string_view(cell.text);
    // An empty number ("0," alone) stops one importer reading the file at
    // that cell, so an empty numeric field is an empty text cell.
    const std::string_view quoted(&quote, 1);
    if (text_field || text.empty() || cell.as_text) {
      put("1,0\r\n");
      put(quoted);
      put_value(text);
      put(quoted);
      put("\r\n");
    } else {
      put("0,");
      put_value(text);
      put("\r\nV\r\n");
    }
  }
  sink.Piece(std::string_view(block.data(), used));
}

void WriteAscRecord(const HelpSettings& settings, CurrentRecord& record, RecordSink& sink) {
  std::string& line = record.out_line;
  line.clear();
  for (int i = 1; i <= settings.opts.field_count; ++i) {
    const std::string& value = record.values[i];
    if (i > 1) line.push_back(settings.opts.asc_separator);
    if (IsTextField(settings.fields[i].type)) {
      AppendQuotedDoubling(line, value, settings.opts.quote);
      continue;
    }
    NumericCell cell = ShapeNumericValue(value);
    if (cell.as_text) {
      AppendQuotedDoubling(line, cell.text, settings.opts.quote);
    } else {
      line += cell.text;
    }
  }
  sink.Line(line);
}

void WriteMrgRecord(const HelpSettings& settings, CurrentRecord& record, RecordSink& sink) {
  const Options& opts = settings.opts;
  std::string& line = record.out_line;
  line.clear();
  if (opts.mrg_leading) line += opts.mrg_separator;
  for (int i = 1; i <= settings.opts.field_count; ++i) {
    std::string& value = record.values[i];
    const bool text_field = IsTextField(settings.fields[i].type);
    // A number is written as the report prints it, but for an accounting
    // negative, which a merge reads as the number it is only with a minus.
    if (!text_field)
      if (std::string number = AccountingNegativeNumber(value); !number.empty()) value = number;
    RemoveSeparator(value, opts.mrg_separator, opts.mrg_replacement);
    if (opts.blanks) FillEmpty(value, text_field, opts.blank_fill);
    line += value;
    line += opts.mrg_separator;
  }
  sink.Line(line);
}

void WriteLtxRecord(const HelpSettings& settings, CurrentRecord& record, RecordSink& sink) {
  std::string& line = record.out_line;
  line.clear();
  for (int i = 1; i <= settings.opts.field_count; ++i) {
    std::string& value = record.values[i];
    FoldSpaces(value);
    FillEmpty(value, IsTextField(settings.fields[i].type), settings.opts.blank_fill);
    line += value;
    line += kLtxGap;
  }
  sink.Line(line);
}

bool ToDuplicates(const CurrentRecord& record, const Counters& counters) {
  return record.send_to_dups && counters.dups_count >= 0;
}

namespace {

using FormatWriter = void (*)(const HelpSettings&, CurrentRecord&, RecordSink&);

void WriteDif(const HelpSettings& settings, CurrentRecord& record, RecordSink& sink) {
  WriteDifRecord(settings, record, sink);
}

// Letters code page 437 lacks are resolved once the record's text is made,
// in the file's character set.
[[gnu::noinline]] void WriteWithLetters(FormatWriter write, const HelpSettings& settings,
                                        CurrentRecord& record, RecordSink& sink) {
  std::string text;
  TextRecordSink gathered(text);
  write(settings, record, gathered);
  sink.LetteredPiece(text, record.letters);
}

// The format's writer is fixed with the output, so a record costs the one
// call to its output and no look at the extension.
template <FormatWriter kWrite, bool kRemakes>
class TextOutput final : public RecordOutput {
 public:
  TextOutput(const HelpSettings& settings, OutputCharset charset, std::unique_ptr<TextWriter>& out,
             std::unique_ptr<TextWriter>& dup)
      : settings_(settings), charset_(charset), out_(out), dup_(dup) {}

  void WriteRecord(CurrentRecord& record, Counters& counters) override {
    if (!record.write_record) return;
    const bool to_dups = ToDuplicates(record, counters);
    FileRecordSink sink((to_dups ? dup_ : out_).get(), charset_);
    if (record.letters.empty()) {
      kWrite(settings_, record, sink);
    } else {
      WriteWithLetters(kWrite, settings_, record, sink);
    }
    ++(to_dups ? counters.dups_count : counters.records_out);
  }

  // The lettered pieces stay as they are: PutRecordText resolves them.
  void MakeRecordText(CurrentRecord& record, std::string& text) const override {
    TextRecordSink sink(text);
    kWrite(settings_, record, sink);
  }

  void PutRecordText(std::string_view text, const CurrentRecord& record,
                     Counters& counters) override {
    if (!record.write_record) return;
    const bool to_dups = ToDuplicates(record, counters);
    FileRecordSink sink((to_dups ? dup_ : out_).get(), charset_);
    if (record.letters.empty()) {
      sink.Piece(text);
    } else {
      sink.LetteredPiece(text, record.letters);
    }
    ++(to_dups ? counters.dups_count : counters.records_out);
  }

  bool CanRemakeText() const override { return kRemakes; }
  void Finish(const Counters&) override {}

 private:
  const HelpSettings& settings_;
  OutputCharset charset_;
  std::unique_ptr<TextWriter>& out_;
  std::unique_ptr<TextWriter>& dup_;
};

template <FormatWriter kWrite, bool kRemakes>
std::unique_ptr<RecordOutput> Make(const HelpSettings& settings, OutputCharset charset,
                                   std::unique_ptr<TextWriter>& out,
                                   std::unique_ptr<TextWriter>& dup) {
  return std::make_unique<TextOutput<kWrite, kRemakes>>(settings, charset, out, dup);
}

}  // namespace

std::unique_ptr<RecordOutput> MakeTextOutput(OutputFormat format, const HelpSettings& settings,
                                             OutputCharset charset,
                                             std::unique_ptr<TextWriter>& out,
                                             std::unique_ptr<TextWriter>& dup) {
  // MRG and LTX fill and fold the values as they write them: their text is
  // not made twice.
  switch (format) {
    case OutputFormat::kDif: return Make<WriteDif, true>(settings, charset, out, dup);
    case OutputFormat::kAsc: return Make<WriteAscRecord, true>(settings, charset, out, dup);
    case OutputFormat::kMrg: return Make<WriteMrgRecord, false>(settings, charset, out, dup);
    case OutputFormat::kLtx: return Make<WriteLtxRecord, false>(settings, charset, out, dup);
    case OutputFormat::kXlsx:  // written cell by cell (output/workbook.h)
    case OutputFormat::kNone: return nullptr;
  }
  return nullptr;
}

}  // namespace ferrule
