#include "driver/run_end.h"

#include <memory>
#include <string>
#include <string_view>

#include "driver/fault_report.h"
#include "driver/output_steps.h"
#include "input/open_input.h"
#include "platform/dos_error.h"

namespace ferrule {

namespace {

// Runs one finishing step; a failure of it is noted, not thrown, so that
// the steps after it still run. A fault it raises is shown first.
template <typename Step>
void Try(Platform& host, ProgramEnd& end, Step step) {
  try {
    step();
  } catch (const Fault& fault) {
    AddMessageLine(end.message, ShowFault(host, fault).message);
  } catch (const ProgramEnd& failed) {
    AddMessageLine(end.message, failed.message);
  }
}

void EraseIfEmpty(RunState& run, const std::string& name, bool no_record) {
  std::unique_ptr<HostFile> file;
  if (!run.host.OpenFile(name, OpenMode::kRead, &file).ok()) return;
  uint64_t size = 0;
  const bool empty = file->Size(&size).ok() && size == 0;
  (void)file->Close();
  if (empty || no_record) (void)run.host.DeleteFile(name);
}

void FinishOutputAfterEnd(RunState& run, ProgramEnd& end) {
  if (!run.files.out && !run.files.dup && !run.files.output) return;
  const bool had_dup = run.files.dup != nullptr;
  Try(run.host, end, [&] { FinishOutputFiles(run); });
  const bool unfinished = run.files.out || run.files.dup;
  // Whatever the finish left open is dropped unwritten: a second finish
  // would append behind a half-done one.
  run.files.out.reset();
  run.files.dup.reset();
  run.files.output.reset();
  if (!unfinished) return;
  // A file the finish could not erase (a full disk stopped it first) goes
  // when it got no record or the disk took nothing of it: an empty file
  // would pass for a finished one.
  EraseIfEmpty(run, OutputFileName(run), run.counters.records_out == 0);
  if (had_dup) EraseIfEmpty(run, DuplicatesFileName(run), run.counters.dups_count <= 0);
}

// A log kept after an early end holds at least its head's first line:
// one of which a full disk took nothing, or not one whole line, would pass
// for a log with nothing to say.
void EraseLogWithoutLine(RunState& run) {
  const std::string name = LogFileName(run.base_name);
  std::unique_ptr<HostFile> file;
  if (!run.host.OpenFile(name, OpenMode::kRead, &file).ok()) return;
  char head[256];
  size_t got = 0;
  const bool read = file->Read(head, sizeof head, &got).ok();
  (void)file->Close();
  if (read && std::string_view(head, got).find('\n') == std::string_view::npos)
    (void)run.host.DeleteFile(name);
}

void CloseFilesAfterEnd(RunState& run, UsedDatabase& db, ProgramEnd& end) {
  if (run.files.log) {
    Try(run.host, end, [&] { run.files.log->Close(); });
    run.files.log.reset();
    EraseLogWithoutLine(run);
  }
  for (auto& input : run.files.input) {
    if (!input) continue;
    Try(run.host, end, [&] { input->Close(); });
    input.reset();
  }
  Try(run.host, end, [&] { CloseUsedDatabase(db); });
}

}  // namespace

void AddMessageLine(std::string& message, const std::string& line) {
  // A file that failed fails again when it is closed: it is said once.
  if (line.empty() || message.find(line) != std::string::npos) return;
  if (message.empty()) {
    message = line;
    return;
  }
  constexpr std::string_view kPrefix = "ferrule: ";
  message += "; ";
  message += line.starts_with(kPrefix) ? line.substr(kPrefix.size()) : line;
}

ProgramEnd EndEarly(RunState& run, UsedDatabase& db, const ProgramEnd& early, const Fault* fault,
                    bool output_open) {
  ProgramEnd end = early;
  if (fault && fault->report == FaultReport::kFatalBox && run.settings.opts.use_index_file) {
    // A failure of the flush is reported when the log is closed below.
    if (run.files.log) {
      try {
        run.files.log->Flush();
      } catch (const ProgramEnd&) {
      }
    }
    try {
      CloseUsedDatabase(db);
    } catch (const Fault& store_fault) {
      end = ShowFault(run.host, store_fault);
      fault = nullptr;
    } catch (const ProgramEnd& other) {
      end = other;
      fault = nullptr;
    }
  }
  if (fault) end = ShowFault(run.host, *fault);
  if (output_open) FinishOutputAfterEnd(run, end);
  CloseFilesAfterEnd(run, db, end);
  return end;
}

}  // namespace ferrule
