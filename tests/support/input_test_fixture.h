#ifndef FERRULE_TESTS_SUPPORT_INPUT_TEST_FIXTURE_H_
#define FERRULE_TESTS_SUPPORT_INPUT_TEST_FIXTURE_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "core/line_patterns.h"
#include "core/log_sink.h"
#include "core/output_choices.h"
#include "core/record.h"
#include "core/run_counters.h"
#include "core/settings.h"
#include "input/finish_log.h"
#include "input/line_skipping.h"
#include "input/open_input.h"
#include "input/record_input.h"
#include "input/record_reader.h"
#include "input/split_report.h"
#include "platform/fault.h"
#include "platform/program_end.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {

// The parts of a run over the base name REPORT that the input stage works
// on, in a fresh directory, with the main window set the way the run cycle
// leaves it; its steps hand the stage those parts and keep what it answers,
// as the driver does. Tests with a table of cases make one per case.
struct InputRun {
  InputRun() : host(dir.path()) { host.screen().Window(20, 2, 59, 18); }

  void Put(const std::string& name, std::string_view bytes) {
    testing::WriteFile(dir.File(name), bytes);
  }
  std::string Get(const std::string& name) const { return testing::ReadFile(dir.File(name)); }
  bool There(const std::string& name) const { return testing::FileThere(dir.File(name)); }

  // The exit code of `step`'s end; the fault it raised is kept in `fault`.
  int EndCode(const std::function<void()>& step) { return testing::EndCode(step, &fault); }

  std::string MainRow(int row) { return testing::MainWindowRow(host.screen(), row); }

  // True when the raised fault asks for the fatal box showing `text`, in
  // the file name or the error text.
  bool BoxShows(std::string_view text) const {
    return fault.report == FaultReport::kFatalBox && (fault.file.find(text) != std::string::npos ||
                                                      fault.text.find(text) != std::string::npos);
  }

  // The run's log as the reading's sink: the log-used flag, and the line
  // when the log is open.
  class Log final : public LogSink {
   public:
    explicit Log(InputRun& t) : t_(t) {}
    void Text(std::string_view text) override {
      t_.log_used = true;
      if (t_.log) t_.log->Write(text);
    }
    void Line(std::string_view text) override {
      t_.log_used = true;
      if (t_.log) t_.log->WriteLine(text);
    }

   private:
    InputRun& t_;
  };

  RecordInput Reading() {
    return {settings, input, listing, base_name, lacking_said, log_sink, error};
  }

  SplitOutcome Split() {
    SplitInput in{host, settings, charset, base_name, error, lacking_said, notices};
    const SplitOutcome outcome = SplitReport(in);
    if (outcome.end == SplitOutcome::End::kNone) return outcome;
    listings_split = true;
    if (outcome.end == SplitOutcome::End::kSplitBefore) {
      rerun = true;
      settings.opts.brk = false;
    } else {
      counters.expected_count = outcome.expected_count;
    }
    return outcome;
  }

  InputOpened Open() {
    InputOpening in{host,           settings, charset, base_name, input_name,
                    listings_split, error,    input,   log,       notices};
    const InputOpened opened = OpenInput(in);
    if (!notices.empty()) log_used = true;
    notices.clear();
    ResetListingLines(listing);
    if (opened.asked_rerun) rerun = opened.rerun;
    if (opened.counted) counters.expected_count = opened.expected_count;
    return opened;
  }

  // Record counters.records_in.
  void Read() {
    RecordInput in = Reading();
    ReadRecord(in, record, counters.records_in);
  }
  bool AtEnd() {
    RecordInput in = Reading();
    return InputAtEnd(in, counters.records_in);
  }
  void ReportSkipped() {
    RecordInput in = Reading();
    ReportSkippedLines(in, host.screen());
  }
  void Finish() {
    LogFinish end{host, input, log, base_name, log_used, dos_major, spooler_error};
    FinishLog(end);
  }

  testing::TempDir dir;
  ScriptedHost host{dir.path()};
  HelpSettings settings;
  OutputCharset charset = OutputCharset::kCp437;
  std::string base_name = "REPORT";
  std::string input_name = "REPORT";
  ConsoleError error;
  Counters counters;
  CurrentRecord record;
  ListingLines listing;
  InputReaders input;
  std::unique_ptr<TextWriter> log;
  std::vector<std::string> notices;  // the split's, before the log exists
  bool lacking_said = false;
  bool listings_split = false;
  bool rerun = false;
  bool log_used = false;
  int dos_major = 0;
  int spooler_error = 0;
  Log log_sink{*this};
  Fault fault;  // the last fault a step raised
};

}  // namespace ferrule

#endif  // FERRULE_TESTS_SUPPORT_INPUT_TEST_FIXTURE_H_
