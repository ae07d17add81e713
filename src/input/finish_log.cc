/*
 * Closes the input files and the log first, because the log is then deleted or handed to the print
 * queue by its name. The log-used flag decides which way it goes: unset, the file is removed and
 * nothing is shown; set, the program beeps, clears the notice row and either offers the log to the
 * printer or says where the exceptions are.
 */
#include "input/finish_log.h"

#include "core/run_console.h"
#include "input/open_input.h"
#include "input/spooler.h"
#include "platform/dos_error.h"
#include "platform/program_end.h"

namespace ferrule {

namespace {

void CloseFiles(RunState& run) {
  for (auto& file : run.files.input) {
    // Files are opened into slots 1 up to the file count, so the other slots hold null.
    if (!file) continue;
    file->Close();
    file.reset();
  }
  if (run.files.log) {
    run.files.log->Close();
    run.files.log.reset();
  }
}

void OfferToPrinter(RunState& run, const std::string& log_name) {
  Screen& screen = run.host.screen();
  bool ready = AskYesNo(run, "Is your PRINTER ready ?");
  // A queue that refuses the file is not reported: the log stays on disk
  // either way.
  if (ready) (void)SubmitToSpooler(run, log_name);
  screen.WriteLn();
  screen.ClrEol();
  if (ready) screen.WriteLn(log_name + " is printing");
}

void AnnounceLog(RunState& run, const std::string& log_name) {
  Screen& screen = run.host.screen();
  screen.WriteLn("Log file : " + log_name);
  screen.ClrEol();
  screen.WriteLn("  contains a list of exceptions");
  screen.ClrEol();
}

}  // namespace

void FinishLog(RunState& run) {
  CloseFiles(run);
  const std::string log_name = LogFileName(run);
  if (!run.log_used) {
    if (int err = run.host.DeleteFile(log_name); err != kDosOk)
      EndWithIoError(err, "deleting " + log_name);
    return;
  }
  bool queue = SpoolerInstalled(run);
  Beep(run);
  GotoPos(run, Pos::kNotice);
  run.host.screen().ClrEol();
  if (queue) {
    OfferToPrinter(run, log_name);
  } else {
    AnnounceLog(run, log_name);
  }
}

}  // namespace ferrule
