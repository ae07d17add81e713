#include "input/open_input.h"

#include "core/console.h"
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

void OpenInputFile(InputOpening& in, int k, const std::string& name) {
  // Input files are only read, so a read-only one is good enough.
  if (!FileExists(in.host, in.error, name, /*for_writing=*/false)) ShowFatalBox(in.error, name);
  in.files[k] = OpenTextReader(in.host, name);
  // The split writes its numbered line files in code page 437, or with the
  // UTF-8 mark in UTF-8 when the report was read in another set, so that
  // letters code page 437 lacks reach them as the report has them.
  if (!in.listings_split) {
    ReadInInputCharset(in.charset, *in.files[k]);
  } else if (in.files[k]->TakeUtf8Mark()) {
    ReadInInputCharset(OutputCharset::kUtf8, *in.files[k]);
  }
}

// Creating the log over the single input file would empty the input before
// a record of it is read.
void RefuseLogOverInput(InputOpening& in, const std::string& log_name) {
  if (InputFileCount(in.settings) != 1) return;
  if (ToUpperCase(log_name) != ToUpperCase(std::string(in.base_name) + in.settings.opts.input_ext))
    return;
  in.error.number = kDosAccessDenied;
  SetErrorText(in.error, " Log would overwrite input");
  ShowFatalBox(in.error, log_name);
}

void CreateLog(InputOpening& in) {
  std::string name = LogFileName(in.base_name);
  RefuseLogOverInput(in, name);
  in.log = CreateTextWriter(in.host, name);
  // ESC M: twelve characters per inch on the printer the log goes to.
  in.log->Write(std::string{kEscape, 'M'});
  in.log->WriteLine(CenterText(" " + name + " ", kLogWidth, kDoubleHorizontal));
  in.log->WriteLine();
  for (const std::string& notice : in.notices) in.log->WriteLine(notice);
}

int32_t CountRecords(InputOpening& in) {
  Screen& screen = in.host.screen();
  GotoPos(screen, Pos::kStatus);
  screen.ClrEol();
  screen.WriteLn("Counting record...");
  int32_t count = 0;
  // The count is written to the screen only where it may be seen: when a
  // paint is due, before a signal ends the program, and at the end. Each
  // writing replaces the one before, so the screen is the same as if every
  // count were written, for a fraction of the time on a million lines.
  int32_t written = 0;
  auto write_count = [&] {
    written = count;
    GotoPos(screen, Pos::kStatus, kCountColumn);
    screen.ClrEol();
    screen.Write(std::to_string(count));
  };
  TextReader& file = *in.files[1];
  std::string line;
  while (!file.AtEnd()) {
    file.ReadLine(&line);
    if (!IsRecordLine(in.settings.line_patterns, 1, line)) continue;
    ++count;
    if (in.host.PaintDue()) write_count();
    in.host.Refresh();
    // A long count ends promptly when asked to; nothing is written yet.
    if (in.host.EndSignal() != 0) write_count();
    EndIfSignalled(in.host);
  }
  if (written != count) write_count();
  file.Rewind();
  return count;
}

}  // namespace

std::string LogFileName(std::string_view base_name) { return std::string(base_name) + ".LOG"; }

InputOpened OpenInput(InputOpening& in) {
  InputOpened opened;
  const std::string base(in.base_name);
  const int count = InputFileCount(in.settings);
  if (count == 1) {
    // The report is gone once split: its one listing is in base name ".1".
    OpenInputFile(in, 1, base + (in.listings_split ? ".1" : in.settings.opts.input_ext));
    GotoPos(in.host.screen(), Pos::kNotice);
    in.host.screen().ClrEol();
    if (in.settings.opts.use_index_file) {
      opened.asked_rerun = true;
      opened.rerun = AskYesNo(
          in.host, std::string(in.input_name) + in.settings.opts.input_ext + " run before?");
    }
  } else {
    for (int k = 1; k <= count; ++k) OpenInputFile(in, k, base + "." + std::to_string(k));
  }
  CreateLog(in);
  if (in.settings.opts.brk) return opened;
  opened.counted = true;
  if (in.files[1]) opened.expected_count = CountRecords(in);
  return opened;
}

}  // namespace ferrule
