#include "output/output_files.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/output_kinds.h"
#include "core/text_ops.h"
#include "output/cell_values.h"
#include "output/dif_layout.h"
#include "output/output_format.h"
#include "output/record_output.h"
#include "output/record_writer.h"
#include "output/workbook.h"
#include "platform/dos_error.h"
#include "platform/program_end.h"

namespace ferrule {

namespace {

constexpr std::string_view kDifExt = ".DIF";
constexpr std::string_view kDupExt = ".DUP";

// Main window rows of the file names.
constexpr int kUsingRow = 11;
constexpr int kOutputNameRow = 12;
constexpr int kDupNameRow = 13;
constexpr int kNameColumn = 5;

void ShowAt(Screen& screen, int col, int row, std::string_view text) {
  screen.GotoXY(col, row);
  screen.Write(text);
}

void WriteLines(TextWriter& file, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) file.WriteLine(line);
}

void CloseFile(std::unique_ptr<TextWriter>& file) {
  if (!file) return;
  file->Close();
  file.reset();
}

void EraseFile(Platform& host, const std::string& name) {
  Status err = host.DeleteFile(name);
  if (!err.ok()) EndWithIoError(err.code(), "erasing " + name);
}

void Check(const Status& result, const std::string& what) {
  if (!result.ok()) EndWithIoError(result.code(), what);
}

// The width of the record count in the header of an open DIF file: the
// characters from byte 47 to the line's CR. A header the file does not
// hold (cut short) counts as the four-character one.
size_t CountWidth(HostFile& file, const std::string& name) {
  char buf[32];
  size_t got = 0;
  Check(file.Seek(kDifCountOffset), "seeking in " + name);
  Check(file.Read(buf, sizeof buf, &got), "reading " + name);
  std::string_view text(buf, got);
  size_t cr = text.find('\r');
  return cr == std::string_view::npos ? kDifCountWidth : cr;
}

// A count wider than the header's: the file is written anew beside the old
// one, with the new count line, and then takes the old one's name, so that
// a failure on the way leaves the old file whole (and a stray "~" copy).
void RewriteWithCount(Platform& host, const std::string& name, size_t old_width, int32_t count) {
  const std::string temp = name + "~";
  std::unique_ptr<HostFile> from, to;
  Check(host.OpenFile(name, OpenMode::kRead, &from), "opening " + name);
  Check(host.OpenFile(temp, OpenMode::kCreate, &to), "creating " + temp);
  std::vector<char> buf(1 << 16);
  size_t got = 0;
  Check(from->Read(buf.data(), kDifCountOffset, &got), "reading " + name);
  if (got != kDifCountOffset) EndWithIoError(kDosDiskRead, "reading " + name);
  Check(to->Write(buf.data(), got), "writing " + temp);
  std::string text = DifCountText(count);
  Check(to->Write(text.data(), text.size()), "writing " + temp);
  Check(from->Seek(kDifCountOffset + old_width), "seeking in " + name);
  for (;;) {
    Check(from->Read(buf.data(), buf.size(), &got), "reading " + name);
    if (got == 0) break;
    Check(to->Write(buf.data(), got), "writing " + temp);
  }
  Check(to->Close(), "closing " + temp);
  Check(from->Close(), "closing " + name);
  Check(host.RenameFile(temp, name), "renaming " + temp);
}

// Puts the true record count into the closed file's header: over the old
// count when it fits that width (padded with blanks, so that a file whose
// counts have four digits or fewer keeps every other byte), else through
// RewriteWithCount.
void CorrectCount(Platform& host, const std::string& name, int32_t count) {
  std::unique_ptr<HostFile> file;
  Check(host.OpenFile(name, OpenMode::kReadWrite, &file), "opening " + name);
  size_t width = CountWidth(*file, name);
  std::string text = DifCountText(count, width);
  if (text.size() > width) {
    Check(file->Close(), "closing " + name);
    RewriteWithCount(host, name, width, count);
    return;
  }
  Check(file->Seek(kDifCountOffset), "seeking in " + name);
  Check(file->Write(text.data(), text.size()), "writing " + name);
  Check(file->Close(), "closing " + name);
}

// The duplicates counter marks a duplicates file made by OpenOutputFiles;
// a counter without a file (a caller that skipped the open) is not taken
// for one, so nothing is erased that was never made.
bool DuplicatesOpen(const OutputFiles& f) { return f.counters.dups_count >= 0 && f.dup != nullptr; }

// Appends the DIF trailer to the closed file `name`.
void AppendTrailer(Platform& host, const std::string& name) {
  std::string text;
  for (const std::string& line : DifTrailerLines()) text += line + "\r\n";
  std::unique_ptr<HostFile> file;
  Check(host.OpenFile(name, OpenMode::kReadWrite, &file), "opening " + name);
  uint64_t size = 0;
  Check(file->Size(&size), "reading " + name);
  Check(file->Seek(size), "seeking in " + name);
  Check(file->Write(text.data(), text.size()), "writing " + name);
  Check(file->Close(), "closing " + name);
}

// The counts are put right before the trailer is written: a file ended at
// any instant of this has its trailer only with its true counts, and a
// file without one is plainly unfinished, as a second signal then says.
void FinishDif(const OutputFiles& f) {
  const Counters& c = f.counters;
  const bool out_open = f.out != nullptr;
  const bool dups_open = DuplicatesOpen(f);
  const std::string out_name = OutputFileName(f.settings, f.base_name);
  const std::string dup_name = DuplicatesFileName(f.base_name);
  std::string names = out_name;
  if (dups_open) names += " and " + dup_name;
  f.host.SetEndNote("ferrule: ended at once while " + names +
                    " were being finished: a file without its DIF trailer (EOD) is unfinished; "
                    "delete it and run again");
  CloseFile(f.out);
  if (c.records_out == 0) EraseFile(f.host, out_name);
  if (dups_open) {
    CloseFile(f.dup);
    if (c.dups_count == 0) EraseFile(f.host, dup_name);
  }

  bool output_corrected = c.records_out != c.expected_count && c.records_out > 0;
  if (output_corrected) CorrectCount(f.host, out_name, c.records_out);
  if (out_open && c.records_out > 0) AppendTrailer(f.host, out_name);
  // The duplicates header is put right on its own count, also when the
  // output file needed no correction or was erased: records dropped as
  // already held would otherwise leave it claiming tuples it does not have.
  if (dups_open && c.dups_count > 0 && c.dups_count != c.expected_count)
    CorrectCount(f.host, dup_name, c.dups_count);
  if (dups_open && c.dups_count > 0) AppendTrailer(f.host, dup_name);
  f.host.SetEndNote("");
  if (output_corrected && dups_open && c.dups_count > 0)
    f.log.Line(std::string(f.base_name) + ".DUP Has Possible Duplicate records in DIF Format");
}

void FinishOther(const OutputFiles& f) {
  bool dups_open = DuplicatesOpen(f);
  CloseFile(f.out);
  if (f.counters.records_out == 0) EraseFile(f.host, OutputFileName(f.settings, f.base_name));
  if (dups_open) {
    CloseFile(f.dup);
    if (f.counters.dups_count == 0) EraseFile(f.host, DuplicatesFileName(f.base_name));
  }
}

}  // namespace

std::string OutputFileName(const HelpSettings& settings, std::string_view base_name) {
  std::string name(base_name);
  name += IsWorkbookExt(settings.opts.output_ext) ? std::string_view(kWorkbookSuffix)
                                                  : std::string_view(settings.opts.output_ext);
  return name;
}

std::string DuplicatesFileName(std::string_view base_name) {
  return std::string(base_name) + std::string(kDupExt);
}

void OpenOutputFiles(const OutputFiles& f) {
  Screen& screen = f.host.screen();
  std::string out_name = OutputFileName(f.settings, f.base_name);
  const OutputFormat format = FormatOf(f.settings.opts.output_ext);
  const bool book = format == OutputFormat::kXlsx;
  if (book) {
    OpenWorkbook(f.host, f.settings, f.base_name, f.output, f.threads);
  } else {
    f.out = CreateTextWriter(f.host, out_name);
  }
  for (int row : {kUsingRow, kOutputNameRow, kDupNameRow}) {
    screen.GotoXY(1, row);
    screen.ClrEol();
  }
  ShowAt(screen, 1, kUsingRow, "Using :");
  ShowAt(screen, kNameColumn, kOutputNameRow, out_name);
  if (f.settings.opts.dups) {
    if (book) {
      ShowAt(screen, kNameColumn, kDupNameRow, out_name + ": Duplicates");
    } else {
      std::string dup_name = DuplicatesFileName(f.base_name);
      f.dup = CreateTextWriter(f.host, dup_name);
      ShowAt(screen, kNameColumn, kDupNameRow, dup_name);
    }
  }
  if (!book) f.output = MakeTextOutput(format, f.settings, f.charset, f.out, f.dup);
}

void WriteDifHeader(const HelpSettings& settings, int32_t expected_count, TextWriter* out,
                    TextWriter* dup) {
  if (settings.opts.output_ext != kDifExt) return;
  std::vector<std::string> header = DifHeaderLines(settings.opts.field_count, expected_count);
  if (out) WriteLines(*out, header);
  if (dup) WriteLines(*dup, header);
}

void WriteHeaderRow(const HelpSettings& settings, const OutputChoices& choices, RecordSink& out,
                    RecordSink& dup) {
  if (!choices.header_row || FormatOf(settings.opts.output_ext) != OutputFormat::kAsc) return;
  std::string line;
  const int count = settings.opts.field_count;
  for (int i = 1; i <= count; ++i) {
    if (i > 1) line.push_back(settings.opts.asc_separator);
    line +=
        QuotedDoubling(FieldHeading(settings.names[static_cast<size_t>(i)]), settings.opts.quote);
  }
  out.Line(line);
  dup.Line(line);
}

void UnlistErasedFiles(Screen& screen, const HelpSettings& settings, const Counters& counters) {
  const int x = screen.WhereX(), y = screen.WhereY();
  const bool out_gone = counters.records_out == 0;
  const bool dup_gone = !settings.opts.dups || counters.dups_count == 0;
  auto clear = [&](int row) {
    screen.GotoXY(1, row);
    screen.ClrEol();
  };
  if (out_gone) clear(kOutputNameRow);
  if (settings.opts.dups && dup_gone) clear(kDupNameRow);
  if (out_gone && dup_gone) clear(kUsingRow);
  screen.GotoXY(x, y);
}

void FinishOutputFiles(const OutputFiles& f) {
  // Taken out first: whatever fails, the output is not finished twice.
  if (const std::unique_ptr<RecordOutput> output = std::move(f.output)) output->Finish(f.counters);
  if (!f.out && !f.dup) return;  // the workbook: no text file was made
  if (f.settings.opts.output_ext == kDifExt) {
    FinishDif(f);
  } else {
    FinishOther(f);
  }
}

}  // namespace ferrule
