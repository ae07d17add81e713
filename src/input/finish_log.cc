/*
 * Closes a run's input files and log first, then settles what becomes of the log on disk: deleted
 * when unused, offered to the print queue when one is there, otherwise announced. The name is
 * built by LogFileName, which also names the log at its creation, so both ends of a run mean the
 * same file.
 */
#include "input/finish_log.h"

#include "core/console.h"
#include "input/open_input.h"
#include "input/spooler.h"
#include "platform/dos_error.h"
#include "platform/program_end.h"

namespace ferrule {

namespace {

// Each pointer is emptied after its Close, so entries never opened are skipped and a second call
// does nothing.
void CloseFiles(LogFinish& end) {
  for (auto& file : end.files) {
    if (!file) continue;
    file->Close();
    file.reset();
  }
  if (end.log) {
    end.log->Close();
    end.log.reset();
  }
}

void OfferToPrinter(LogFinish& end, const std::string& log_name) {
  Screen& screen = end.host.screen();
  bool ready = AskYesNo(end.host, "Is your PRINTER ready ?");
  // A queue that refuses the file is not reported: the log stays on disk
  // either way.
  if (ready) end.spooler_error = SubmitToSpooler(end.host, log_name).code();
  // Runs after a no as well, clearing the row below the question.
  screen.WriteLn();
  screen.ClrEol();
  if (ready) screen.WriteLn(log_name + " is printing");
}

void AnnounceLog(Screen& screen, const std::string& log_name) {
  screen.WriteLn("Log file : " + log_name);
  screen.ClrEol();
  screen.WriteLn("  contains a list of exceptions");
  screen.ClrEol();
}

}  // namespace

void FinishLog(LogFinish& end) {
  CloseFiles(end);
  const std::string log_name = LogFileName(end.base_name);
  if (!end.log_used) {
    if (Status err = end.host.DeleteFile(log_name); !err.ok())
      EndWithIoError(err.code(), "deleting " + log_name);
    return;
  }
  bool queue = SpoolerInstalled(end.dos_major, end.host, end.spooler_error);
  Beep(end.host);
  GotoPos(end.host.screen(), Pos::kNotice);
  end.host.screen().ClrEol();
  if (queue) {
    OfferToPrinter(end, log_name);
  } else {
    AnnounceLog(end.host.screen(), log_name);
  }
}

}  // namespace ferrule
