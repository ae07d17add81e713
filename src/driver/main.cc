// ferrule: translates line oriented report files for databases and
// spreadsheets. See README.md for the options and exit codes.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "driver/authoring/check_mode.h"
#include "driver/authoring/draft_mode.h"
#include "driver/command_line.h"
#include "driver/db_tools/database_modes.h"
#include "driver/record_workers.h"
#include "driver/run_cycle.h"
#include "output/charset.h"
#include "platform/headless_host.h"
#include "platform/process.h"
#include "platform/program_end.h"
#include "platform/terminal_host.h"

namespace {

constexpr const char* kVersion = "ferrule 1.0.0\n";

// The one line of a check that did not find the database sound: its first
// problem, under the file the report names it for ("Data file X.DBT").
std::string CheckFailureLine(const std::string& report, const std::string& path, bool repair,
                             int code) {
  std::string file = path, problem;
  for (size_t start = 0; start < report.size();) {
    size_t end = report.find('\n', start);
    if (end == std::string::npos) end = report.size();
    const std::string line = report.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line[0] != ' ') {
      file = line.substr(line.rfind(' ') + 1);
    } else if (const size_t at = line.find("PROBLEM: "); at != std::string::npos) {
      problem = line.substr(at + 9);
      break;
    }
  }
  std::string text = "ferrule: " + file + ": " + (problem.empty() ? "not sound" : problem);
  if (code == 1 && !repair) text += "; ferrule --repair-db " + path + " rebuilds the index files";
  return text + " (exit " + std::to_string(code) + ")";
}

// --check-db and --repair-db. Both may write (a repair), so a failure of
// the store ends them through its fatal report; its one key wait is
// answered, and its line goes to standard error.
int CheckDb(const std::string& path, bool repair, ferrule::OutputCharset charset) {
  ferrule::TerminalOptions options;
  options.no_wait = true;
  options.keys.push_back('\r');
  // A check only reads, and a repair killed half-way is done again next
  // time: a signal ends either as it stands.
  options.catch_end_signals = false;
  ferrule::TerminalHost host(options);
  std::string report, error_line;
  const int code = ferrule::CheckOrRepairDb(host, path, repair, &report, &error_line);
  std::fputs(ferrule::ToOutputCharset(report, charset).c_str(), stdout);
  if (code != 0 && error_line.empty()) error_line = CheckFailureLine(report, path, repair, code);
  if (!error_line.empty()) std::fprintf(stderr, "%s\n", error_line.c_str());
  return code;
}

// The rules that stamp today's date see today in the preview, as in a run.
int CheckHelp(const std::vector<std::string>& args, int records,
              const ferrule::OutputChoices& choices) {
  ferrule::HeadlessHost host;
  ferrule::HeadlessHost preview_host;
  return ferrule::RunCheckHelp(host, preview_host, args, records, choices, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  // Every write is checked where it is made. A reader that went away
  // (SIGPIPE) or a file-size limit (SIGXFSZ) is then a write that fails,
  // ended as the mode ends such a write: a run finishes its files and ends
  // with 101 as at a full disk, a tool stops its output. Programs the run
  // starts get the default actions back (process.cc).
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  ferrule::CommandLine cl = ferrule::ParseCommandLine(
      std::vector<std::string>(argv + 1, argv + argc), std::getenv(ferrule::kCharsetVariable));
  switch (cl.mode) {
    case ferrule::CommandLine::Mode::kHelp:
      std::fputs(ferrule::HelpText().c_str(), stdout);
      return 0;
    case ferrule::CommandLine::Mode::kVersion: std::fputs(kVersion, stdout); return 0;
    case ferrule::CommandLine::Mode::kError:
      std::fprintf(stderr, "ferrule: %s (ferrule --help lists the options) (exit 9)\n",
                   cl.error.c_str());
      return 9;
    case ferrule::CommandLine::Mode::kCheckDb:
      return CheckDb(cl.check_db, false, cl.choices.charset);
    case ferrule::CommandLine::Mode::kRepairDb:
      return CheckDb(cl.check_db, true, cl.choices.charset);
    case ferrule::CommandLine::Mode::kDumpDb:
    case ferrule::CommandLine::Mode::kFindDb:
    case ferrule::CommandLine::Mode::kForgetRun: return ferrule::RunDatabaseMode(cl);
    case ferrule::CommandLine::Mode::kCheckHelp: return CheckHelp(cl.args, cl.records, cl.choices);
    case ferrule::CommandLine::Mode::kDraftHelp: return ferrule::RunDraftHelp(cl);
    case ferrule::CommandLine::Mode::kRun: break;
  }
  ferrule::TerminalOptions options;
  options.keys = cl.keys;
  options.screens_path = cl.screens_path;
  options.no_wait = cl.no_wait;
  options.print_client_dir = cl.print_client_dir;
  std::string message;
  int code;
  int end_signal = 0;
  {
    ferrule::TerminalHost host(options);
    try {
      const int threads =
          cl.threads > 0 ? cl.threads : ferrule::DefaultRecordThreads(ferrule::UsableCores());
      code = ferrule::RunCycle(host, cl.args, &message, cl.choices, 0, threads);
    } catch (const std::exception& e) {
      // Nothing should get here; if something does, the terminal is still
      // put back and the end is not taken for success.
      code = ferrule::kAbnormalEndCode;
      message = ferrule::EndLine({code, std::string("ferrule: internal error: ") + e.what()});
    }
    // A normal end whose final screen or snapshot could not be written is
    // not a success; an end that has its line already keeps that one line.
    ferrule::ProgramEnd failure = host.Finish();
    if (failure.code != 0 && message.empty()) {
      code = failure.code;
      message = ferrule::EndLine(failure);
    }
    end_signal = host.EndSignal();
  }
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  if (end_signal != 0) {
    // The files are finished; now the process ends by the signal it was
    // sent, so a shell or a service manager sees what ended it (a shell
    // shows 128 + the signal, the code RunCycle gave).
    std::fflush(nullptr);
    std::signal(end_signal, SIG_DFL);
    std::raise(end_signal);
  }
  return code;
}
