#include "output/output_files.h"

#include <memory>

#include "core/console.h"
#include "output/dif_layout.h"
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

void EraseFile(RunState& run, const std::string& name) {
  int err = run.host.DeleteFile(name);
  if (err != kDosOk) EndWithIoError(err, "erasing " + name);
}

// Writes the four-character count over the old one in the closed file's
// header.
void CorrectCount(RunState& run, const std::string& name, int32_t count) {
  std::unique_ptr<HostFile> file;
  int err = run.host.OpenFile(name, OpenMode::kReadWrite, &file);
  if (err != kDosOk) EndWithIoError(err, "opening " + name);
  err = file->Seek(kDifCountOffset);
  if (err != kDosOk) EndWithIoError(err, "seeking in " + name);
  std::string text = FourCharCount(count);
  err = file->Write(text.data(), text.size());
  if (err != kDosOk) EndWithIoError(err, "writing " + name);
  err = file->Close();
  if (err != kDosOk) EndWithIoError(err, "closing " + name);
}

// The duplicates counter marks a duplicates file made by OpenOutputFiles;
// a counter without a file (a caller that skipped the open) is not taken
// for one, so nothing is erased that was never made.
bool DuplicatesOpen(const RunState& run) { return run.counters.dups_count >= 0 && run.files.dup != nullptr; }

void FinishDif(RunState& run) {
  bool dups_open = DuplicatesOpen(run);
  if (run.files.out) WriteLines(*run.files.out, DifTrailerLines());
  CloseFile(run.files.out);
  if (run.counters.records_out == 0) EraseFile(run, OutputFileName(run));
  if (dups_open) {
    if (run.files.dup) WriteLines(*run.files.dup, DifTrailerLines());
    CloseFile(run.files.dup);
    if (run.counters.dups_count == 0) EraseFile(run, DuplicatesFileName(run));
  }

  bool output_corrected = run.counters.records_out != run.counters.expected_count && run.counters.records_out > 0;
  if (output_corrected) CorrectCount(run, OutputFileName(run), run.counters.records_out);
  // The duplicates header is put right on its own count, also when the
  // output file needed no correction or was erased: records dropped as
  // already held would otherwise leave it claiming tuples it does not have.
  if (dups_open && run.counters.dups_count > 0 && run.counters.dups_count != run.counters.expected_count)
    CorrectCount(run, DuplicatesFileName(run), run.counters.dups_count);
  if (output_corrected && dups_open && run.counters.dups_count > 0) {
    run.log_used = true;
    if (run.files.log) run.files.log->WriteLine(run.base_name + ".DUP Has Possible Duplicate records in DIF Format");
  }
}

void FinishOther(RunState& run) {
  bool dups_open = DuplicatesOpen(run);
  CloseFile(run.files.out);
  if (run.counters.records_out == 0) EraseFile(run, OutputFileName(run));
  if (dups_open) {
    CloseFile(run.files.dup);
    if (run.counters.dups_count == 0) EraseFile(run, DuplicatesFileName(run));
  }
}

}  // namespace

std::string OutputFileName(const RunState& run) {
  return Cut(run.base_name + run.settings.opts.output_ext, kMaxFileName);
}

std::string DuplicatesFileName(const RunState& run) {
  return Cut(run.base_name + std::string(kDupExt), kMaxFileName);
}

void OpenOutputFiles(RunState& run) {
  Screen& screen = run.host.screen();
  std::string out_name = OutputFileName(run);
  run.files.out = CreateTextWriter(run.host, out_name);
  for (int row : {kUsingRow, kOutputNameRow, kDupNameRow}) {
    screen.GotoXY(1, row);
    screen.ClrEol();
  }
  ShowAt(screen, 1, kUsingRow, "Using :");
  ShowAt(screen, kNameColumn, kOutputNameRow, out_name);
  if (run.settings.opts.dups) {
    std::string dup_name = DuplicatesFileName(run);
    run.files.dup = CreateTextWriter(run.host, dup_name);
    ShowAt(screen, kNameColumn, kDupNameRow, dup_name);
  }
}

void WriteDifHeader(RunState& run) {
  if (run.settings.opts.output_ext != kDifExt) return;
  std::vector<std::string> header = DifHeaderLines(run.settings.opts.field_count, run.counters.expected_count);
  if (run.files.out) WriteLines(*run.files.out, header);
  if (run.files.dup) WriteLines(*run.files.dup, header);
}

void FinishOutputFiles(RunState& run) {
  if (run.settings.opts.output_ext == kDifExt) {
    FinishDif(run);
  } else {
    FinishOther(run);
  }
}

}  // namespace ferrule
