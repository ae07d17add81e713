#include "driver/run_cycle.h"

#include <algorithm>
#include <string_view>

#include "core/output_kinds.h"
#include "driver/database_steps.h"
#include "driver/fault_report.h"
#include "driver/help_steps.h"
#include "driver/input_steps.h"
#include "driver/output_steps.h"
#include "driver/record_loop.h"
#include "driver/record_steps.h"
#include "driver/run_console.h"
#include "driver/run_end.h"
#include "driver/title_program.h"
#include "dupdb/store/store.h"
#include "dupdb/used_database.h"
#include "fields/extract_fields.h"
#include "fields/record_rules.h"
#include "output/record_writer.h"
#include "platform/dos_error.h"
#include "platform/end_signals.h"
#include "platform/fault.h"
#include "platform/pdf_text.h"
#include "platform/program_end.h"
#include "platform/text_file.h"

namespace ferrule {

namespace {

// The time rows and the "Go Again?" row: rows 14 to 17 of the main window.
constexpr int kTimeRowsBelowPage = 4;

bool Occurs(std::string_view ext, std::string_view list) {
  return !ext.empty() && list.find(ext) != std::string_view::npos;
}

// The eight lines of the usage text, and one more for the options this
// command line has beyond the two arguments.
void WriteUsage(RunState& run) {
  static constexpr const char* kUsage[] = {
      "This program will translate Line Oriented Files to:",
      "  a DIF   file for Spreadsheets (.DIF)",
      "  a MERGE file for Single Char Delimited (.MRG)",
      "  a LUCID file for Three Space Delimited (.LTX)",
      " an ASCII file for Comma Delimited (.ASC)",
      "Proper call is:  ",
      "FERRULE InputFiles[no ext] [HelpfileName]",
      "...If HelpfileName is not specified, ORRIS.INI is used",
      "...ferrule --help lists the options and the exit codes",
  };
  for (const char* line : kUsage) run.host.screen().WriteLn(line);
}

void ShowTime(RunState& run, int row, std::string_view label, const ClockTime& t) {
  GotoPos(run, Pos::kTime, 0, row);
  // The time rows may hold a longer text, such as an answered question.
  run.host.screen().ClrEol();
  run.host.screen().Write(std::string(label) + FormatClock(t));
}

ClockTime ClockOf(const DateTime& t) { return {t.hour, t.minute, t.second}; }

// A long second confirmation page or file list runs down over the time rows,
// and blanking the page leaves those rows as they were: what is left there
// goes, and the begin time comes back to its row. The cursor stays where
// the pages left it: the next stages write there (the split's question
// about a missing report, at the top of the window).
void ClearBelowHelpPages(RunState& run, const ClockTime& begin) {
  Screen& screen = run.host.screen();
  const int x = screen.WhereX(), y = screen.WhereY();
  for (int row = 0; row < kTimeRowsBelowPage; ++row) {
    GotoPos(run, Pos::kTime, 0, row);
    screen.ClrEol();
  }
  ShowTime(run, 0, "  Begin time: ", begin);
  screen.GotoXY(x, y);
}

void ShowSummary(RunState& run) {
  Beep(run);
  Screen& screen = run.host.screen();
  GotoPos(run, Pos::kMessage);
  screen.ClrEol();
  screen.WriteLn("The OUTPUT file has changed");
  screen.ClrEol();
  // Each label with its own counter: the old screen showed them swapped, so
  // a run that wrote 57 of 60 records read "out: 60 / in: 57".
  screen.WriteLn("Records.. out:" + RightAligned(run.counters.records_out, 4));
  screen.ClrEol();
  screen.WriteLn("           in:" + RightAligned(run.counters.records_in, 4));
}

// A report printed to PDF that is no print of lines is refused before the
// database or any file of the run is touched: opening it reads its first
// page with text. A report missing here is the split's to ask about.
void RefuseUnreadablePdf(RunState& run) {
  const std::string report = run.base_name + run.settings.opts.input_ext;
  if (!LooksLikePdf(report, {})) return;
  std::unique_ptr<HostFile> probe;
  if (!run.host.OpenFile(report, OpenMode::kRead, &probe).ok()) return;
  (void)probe->Close();
  OpenTextReader(run.host, report)->Close();
}

void PerformRun(RunState& run, UsedDatabase& db, bool& output_open) {
  EndIfSignalled(run);
  Screen& screen = run.host.screen();
  SetMainWindow(screen);
  screen.ClrScr();
  DateTime begin = run.host.Now();
  int begin_seconds = SecondsOfDay(begin);
  ShowTime(run, 0, "  Begin time: ", ClockOf(begin));

  run.split_files = false;
  run.lacking_logged = false;
  run.letters_logged = false;
  ReadHelpFile(run);
  ClearBelowHelpPages(run, ClockOf(begin));
  RefuseUnreadablePdf(run);
  if (run.settings.opts.use_index_file) OpenUsedDatabase(run, db);
  run.counters.dups_count = run.settings.opts.dups ? 0 : -1;
  run.listings_split = false;
  if (run.settings.opts.brk) SplitReport(run);
  OpenInput(run);
  // Zero before the output files exist: an end while they are open finishes
  // them with this run's counts, never with the last run's.
  run.counters.records_out = 0;
  run.counters.records_in = 0;
  // An end from here to the end of the record loop finishes the output
  // files for the records they hold (EndEarly).
  output_open = true;
  if (OutputSelected(run)) OpenOutputFiles(run);
  WriteDifHeader(run);
  WriteHeaderRow(run);
  ResetRecord(run);
  RunRecords(run, db);
  ReportSkippedLines(run);
  output_open = false;

  if (OutputSelected(run)) {
    FinishOutputFiles(run);
    UnlistErasedFiles(run);
  }
  // The log's lines reach the disk before the database's pages, which may
  // fill it.
  if (run.files.log) run.files.log->Flush();
  if (run.settings.opts.use_index_file) CloseUsedDatabase(db);
  DateTime end = run.host.Now();
  ShowTime(run, 1, " Ending time: ", ClockOf(end));
  ShowTime(run, 2, "Elapsed time: ", ComputeElapsed(begin_seconds, end));
  if (run.counters.records_out != run.counters.records_in && OutputSelected(run)) ShowSummary(run);
  FinishLog(run);
  GotoPos(run, Pos::kTime, 20, 3);
  if (run.go_again) {
    run.host.screen().ClrEol();
    run.go_again = AskYesNo(run, "Go Again?");
  }
}

}  // namespace

bool OutputSelected(const RunState& run) {
  if (kWorkbookBuilt && IsWorkbookExt(run.settings.opts.output_ext)) return true;
  return Occurs(run.settings.opts.output_ext, kOutputFormatList);
}

// Any part of the list matches, so ".ST" or ".TX" switch the rules on too;
// help files in use rely on the test as it stands. A report printed to PDF
// is the same report as its text.
bool RecordRulesRun(const RunState& run) {
  return Occurs(run.settings.opts.input_ext, ".STD.FRL.TXT") ||
         run.settings.opts.input_ext == ".PDF";
}

int SecondsOfDay(const DateTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

ClockTime ComputeElapsed(int begin_seconds, const DateTime& now) {
  constexpr int kDay = 24 * 3600;
  int elapsed = ((SecondsOfDay(now) - begin_seconds) % kDay + kDay) % kDay;
  ClockTime t;
  t.hours = elapsed / 3600;
  int rest = elapsed - t.hours * 3600;
  t.minutes = rest / 60;
  t.seconds = rest % 60;
  return t;
}

std::string FormatClock(const ClockTime& t) {
  return RightAligned(t.hours, 2) + ":" + RightAligned(t.minutes, 2) + ":" +
         RightAligned(t.seconds, 2);
}

namespace {

void Runs(RunState& run, UsedDatabase& db, bool& output_open) {
  SpoolerStartup(run);
  if (run.args.empty()) {
    WriteUsage(run);
    throw ProgramEnd{9, "ferrule: no InputBase given, usage shown"};
  }
  RunTitleProgram(run);
  while (run.go_again) PerformRun(run, db, output_open);
}

}  // namespace

int RunCycle(Platform& host, const std::vector<std::string>& args, std::string* error_message,
             const OutputChoices& choices, size_t page_stack_size, int threads) {
  RunState run(host);
  run.args = args;
  run.choices = choices;
  run.threads = threads;
  ProgramEnd end{0, {}};
  bool ended = false;  // not a normal end
  try {
    // The page stack is reserved at program start, whether or not a run
    // uses the database.
    Store store(host, page_stack_size == 0 ? kDefaultPageStack : page_stack_size);
    UsedDatabase db(store);
    bool output_open = false;
    try {
      Runs(run, db, output_open);
    } catch (const Fault& fault) {
      end = EndEarly(run, db, fault, &fault, output_open);
      ended = true;
    } catch (const ProgramEnd& early) {
      end = EndEarly(run, db, early, nullptr, output_open);
      ended = true;
    }
  } catch (const Fault& fault) {
    // The store could not reserve its page stack.
    end = ShowFault(host, fault);
    ended = true;
  } catch (const ProgramEnd& thrown) {
    end = thrown;
    ended = true;
  }
  // A signal ends the program with its own code, whatever else happened
  // after it came: a script or a service manager must see that it was ended.
  if (int sig = host.EndSignal()) {
    std::string line = "ferrule: ended by " + SignalName(sig);
    if (run.counters.records_in > 0)
      line += " after record " + std::to_string(run.counters.records_in);
    AddMessageLine(line, end.message);
    end = {SignalEndCode(sig), line};
    ended = true;
  }
  if (ended && error_message) *error_message = EndLine(end);
  return end.code;
}

}  // namespace ferrule
