// ferrule: translates line oriented report files for databases and
// spreadsheets. See README.md for the options and exit codes.

#include <unistd.h>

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
#include "driver/db_tools/check_db.h"
#include "driver/db_tools/database_modes.h"
#include "driver/mode_end.h"
#include "driver/record_workers.h"
#include "driver/run_cycle.h"
#include "platform/dos_error.h"
#include "platform/fd_io.h"
#include "platform/headless_host.h"
#include "platform/process.h"
#include "platform/program_end.h"
#include "platform/terminal_host.h"

namespace {

using ferrule::CommandLine;
using ferrule::ModeEnd;
using ferrule::Platform;
using Mode = CommandLine::Mode;

constexpr const char* kVersion = "ferrule 1.0.0\n";

// The machine a mode runs on.
enum class Host {
  // No terminal: the machine's files, a screen nobody sees, nothing asked.
  // The modes that only print a text run here too, and touch nothing.
  kHeadless,
  // The terminal as the command line sets it (keys, snapshots, waits, the
  // print queue), finished when the mode ends.
  kRun,
  // The terminal with its one key wait answered: a failure of the store
  // ends through its fatal report, whose wait then takes no key of the
  // user's. kToolNoSignals leaves the end signals their default action.
  kTool,
  kToolNoSignals,
};

using ModeProcedure = ModeEnd (*)(const CommandLine& cl, Platform& host);

ModeEnd PrintHelp(const CommandLine&, Platform&) {
  std::fputs(ferrule::HelpText().c_str(), stdout);
  return {};
}

ModeEnd PrintVersion(const CommandLine&, Platform&) {
  std::fputs(kVersion, stdout);
  return {};
}

ModeEnd RefuseCommandLine(const CommandLine& cl, Platform&) {
  std::fprintf(stderr, "ferrule: %s (ferrule --help lists the options) (exit 9)\n",
               cl.error.c_str());
  return {9, "", nullptr};
}

// The rules that stamp today's date see today in the preview, as in a run;
// the preview's records are made on a host of their own.
ModeEnd CheckHelp(const CommandLine& cl, Platform& host) {
  ferrule::HeadlessHost preview_host;
  return {ferrule::RunCheckHelp(host, preview_host, cl.args, cl.records, cl.choices, std::cout,
                                std::cerr),
          "", nullptr};
}

ModeEnd DraftHelp(const CommandLine& cl, Platform& host) {
  return {ferrule::RunDraftHelp(cl, host), "", nullptr};
}

ModeEnd Run(const CommandLine& cl, Platform& host) {
  ModeEnd end;
  try {
    const int threads =
        cl.threads > 0 ? cl.threads : ferrule::DefaultRecordThreads(ferrule::UsableCores());
    end.code = ferrule::RunCycle(host, cl.args, &end.message, cl.choices, 0, threads);
  } catch (const std::exception& e) {
    // Nothing should get here; if something does, the terminal is still
    // put back and the end is not taken for success.
    end.code = ferrule::kAbnormalEndCode;
    end.message = ferrule::EndLine({end.code, std::string("ferrule: internal error: ") + e.what()});
  }
  return end;
}

struct ModeEntry {
  Mode mode;
  ModeProcedure procedure;
  Host host;
};

// Every mode of the command line: the procedure that runs it and the host
// it runs on.
constexpr ModeEntry kModes[] = {
    {Mode::kRun, Run, Host::kRun},
    {Mode::kHelp, PrintHelp, Host::kHeadless},
    {Mode::kVersion, PrintVersion, Host::kHeadless},
    {Mode::kError, RefuseCommandLine, Host::kHeadless},
    // A check only reads, and a repair killed half-way is done again next
    // time: a signal ends either as it stands.
    {Mode::kCheckDb, ferrule::RunCheckDb, Host::kToolNoSignals},
    {Mode::kRepairDb, ferrule::RunCheckDb, Host::kToolNoSignals},
    {Mode::kDumpDb, ferrule::RunDatabaseMode, Host::kTool},
    {Mode::kFindDb, ferrule::RunDatabaseMode, Host::kTool},
    {Mode::kForgetRun, ferrule::RunDatabaseMode, Host::kTool},
    {Mode::kCheckHelp, CheckHelp, Host::kHeadless},
    {Mode::kDraftHelp, DraftHelp, Host::kHeadless},
};

// Each mode once in the table (kError ends the list of modes).
constexpr bool EveryModeOnce() {
  for (int mode = 0; mode <= static_cast<int>(Mode::kError); ++mode) {
    int entries = 0;
    for (const ModeEntry& entry : kModes) entries += static_cast<int>(entry.mode) == mode;
    if (entries != 1) return false;
  }
  return true;
}
static_assert(EveryModeOnce(), "every mode of the command line has one entry in kModes");

ferrule::TerminalOptions TerminalOptionsFor(const CommandLine& cl, Host host) {
  ferrule::TerminalOptions options;
  if (host == Host::kRun) {
    options.keys = cl.keys;
    options.screens_path = cl.screens_path;
    options.no_wait = cl.no_wait;
    options.print_client_dir = cl.print_client_dir;
  } else {
    options.no_wait = true;
    options.keys.push_back('\r');
    options.catch_end_signals = host == Host::kTool;
  }
  return options;
}

// The modes that print their answer through standard output's buffer
// (the help, the version, the checks) have not succeeded when the answer
// did not get out: they end as the other modes end an output they cannot
// write, with 101, and quietly when the reader went away (a pipe to
// `head`). A code that already says something else keeps it.
void NoSuccessWithoutTheAnswer(ModeEnd& end) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
  const bool reader_gone = ferrule::ReaderGone(STDOUT_FILENO);
  if (end.code != 0) return;
  end.code = ferrule::kDosDiskWrite;
  if (!reader_gone) end.message = "ferrule: standard output cannot be written (exit 101)";
}

// Runs `entry`'s procedure on its host; what the mode still writes is
// written once the host is gone.
int RunMode(const ModeEntry& entry, const CommandLine& cl) {
  ModeEnd end;
  int end_signal = 0;
  if (entry.host == Host::kHeadless) {
    ferrule::HeadlessHost host;
    end = entry.procedure(cl, host);
  } else {
    ferrule::TerminalHost host(TerminalOptionsFor(cl, entry.host));
    end = entry.procedure(cl, host);
    if (entry.host == Host::kRun) {
      // A normal end whose final screen or snapshot could not be written
      // is not a success; an end that has its line already keeps that one
      // line.
      ferrule::ProgramEnd failure = host.Finish();
      if (failure.code != 0 && end.message.empty()) {
        end.code = failure.code;
        end.message = ferrule::EndLine(failure);
      }
      end_signal = host.EndSignal();
    }
  }
  if (end.rest) end.code = end.rest(end.code);
  NoSuccessWithoutTheAnswer(end);
  if (!end.message.empty()) std::fprintf(stderr, "%s\n", end.message.c_str());
  if (end_signal != 0) {
    // The files are finished; now the process ends by the signal it was
    // sent, so a shell or a service manager sees what ended it (a shell
    // shows 128 + the signal, the code RunCycle gave).
    std::fflush(nullptr);
    std::signal(end_signal, SIG_DFL);
    std::raise(end_signal);
  }
  return end.code;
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
  const CommandLine cl = ferrule::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                                   std::getenv(ferrule::kCharsetVariable));
  for (const ModeEntry& entry : kModes)
    if (entry.mode == cl.mode) return RunMode(entry, cl);
  return ferrule::kAbnormalEndCode;  // every mode is in the table
}
