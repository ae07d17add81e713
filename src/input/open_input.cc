#include "input/open_input.h"

#include "core/run_console.h"
#include "input/line_skipping.h"
#include "input/record_reader.h"
#include "platform/dos_error.h"

namespace ferrule {

namespace {

constexpr char kEscape = 27;
constexpr char kDoubleHorizontal = '\xCD';
constexpr int kLogWidth = 80;
// The count follows "Counting record..." directly.
constexpr int kCountColumn = 18;

void OpenInputFile(RunState& run, int k, const std::string& name) {
  // Input files are only read, so a read-only one is good enough.
  if (!FileExists(run, name, /*for_writing=*/false)) ShowFatalBox(run, name);
  run.files.input[k] = OpenTextReader(run.host, name);
  // The numbered line files a split wrote are code page 437 already.
  // With one input file, the report itself unless the split wrote BASE.1.
  const bool split_own = InputFileCount(run) == 1 ? run.listings_split : run.split_files;
  if (!split_own) ReadInInputCharset(run, *run.files.input[k]);
}

// Creating the log over the single input file would empty the input before
// a record of it is read.
void RefuseLogOverInput(RunState& run, const std::string& log_name) {
  if (InputFileCount(run) != 1) return;
  if (ToUpperCase(log_name) != ToUpperCase(run.base_name + run.settings.opts.input_ext)) return;
  run.error.number = kDosAccessDenied;
  SetErrorText(run, " Log would overwrite input");
  ShowFatalBox(run, log_name);
}

void CreateLog(RunState& run) {
  std::string name = LogFileName(run);
  RefuseLogOverInput(run, name);
  run.files.log = CreateTextWriter(run.host, name);
  // ESC M: twelve characters per inch on the printer the log goes to.
  run.files.log->Write(std::string{kEscape, 'M'});
  run.files.log->WriteLine(CenterText(" " + name + " ", kLogWidth, kDoubleHorizontal));
  run.files.log->WriteLine();
  for (const std::string& notice : run.split_notices) run.files.log->WriteLine(notice);
  if (!run.split_notices.empty()) run.log_used = true;
  run.split_notices.clear();
}

void CountRecords(RunState& run) {
  Screen& screen = run.host.screen();
  GotoPos(run, Pos::kStatus);
  screen.ClrEol();
  screen.WriteLn("Counting record...");
  run.counters.expected_count = 0;
  TextReader& file = *run.files.input[1];
  std::string line;
  while (!file.AtEnd()) {
    file.ReadLine(&line);
    if (!IsRecordLine(run, 1, line)) continue;
    ++run.counters.expected_count;
    GotoPos(run, Pos::kStatus, kCountColumn);
    screen.ClrEol();
    screen.Write(std::to_string(run.counters.expected_count));
    run.host.Refresh();
    // A long count ends promptly when asked to; nothing is written yet.
    EndIfSignalled(run);
  }
  file.Rewind();
}

}  // namespace

std::string LogFileName(const RunState& run) { return run.base_name + ".LOG"; }

void OpenInput(RunState& run) {
  int count = InputFileCount(run);
  if (count == 1) {
    // The report is gone once split: its one listing is in base name ".1".
    OpenInputFile(run, 1,
                  run.base_name + (run.listings_split ? ".1" : run.settings.opts.input_ext));
    GotoPos(run, Pos::kNotice);
    run.host.screen().ClrEol();
    if (run.settings.opts.use_index_file)
      run.rerun = AskYesNo(run, run.input_name + run.settings.opts.input_ext + " run before?");
  } else {
    for (int k = 1; k <= count; ++k) OpenInputFile(run, k, run.base_name + "." + std::to_string(k));
  }
  CreateLog(run);
  ResetListingLines(run);
  if (run.settings.opts.brk) return;
  if (run.files.input[1]) {
    CountRecords(run);
  } else {
    run.counters.expected_count = 0;
  }
}

}  // namespace ferrule
