#ifndef FERRULE_TESTS_SUPPORT_SCRIPTED_HOST_H_
#define FERRULE_TESTS_SUPPORT_SCRIPTED_HOST_H_

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/files_host.h"
#include "platform/platform.h"

namespace ferrule {

// The host for in-process tests: real files under a test's own temp folder,
// and a clock, keys, pauses, tones, the screen and the print queue all in
// memory where a test can set and read them.
class ScriptedHost : public FilesHost {
 public:
  // REQUIRES: base_dir names the test's temp folder (TempDir), so that
  // whatever the code under test writes by a relative name lands there and
  // never in the directory the tests run in. An empty one throws.
  explicit ScriptedHost(std::string base_dir);

  std::string ProgramPath() override { return program_path; }
  void RunProgram(std::string_view path, std::string_view tail) override;

  bool PrintQueueInstalled() override { return print_queue_installed; }
  bool SubmitPrintJob(std::string_view name) override;

  DateTime Now() override { return now; }
  void Pause(int ms) override;
  void Sound(std::span<const Tone> tones) override;

  int EndSignal() override { return end_signal; }

  bool KeyWaiting() override;
  int ReadWaitingKey() override;
  int WaitKey(std::string_view question) override;

  Screen& screen() override { return screen_; }
  void Refresh() override { ++refreshes; }
  bool PaintDue() override { return paint_due; }
  void WriteErrorLine(std::string_view line) override { error_lines.emplace_back(line); }

  // Appends a snapshot of the screen, as the binary's --screens file would.
  void Snapshot() { snapshots.push_back(ScreenText(screen_)); }
  std::string LastSnapshot() const { return snapshots.empty() ? "" : snapshots.back(); }
  // Row `row` (1-25) of the current screen as UTF-8, trailing blanks cut.
  std::string Row(int row) const;

  // What the test sets.
  std::string keys;                  // handed out at key waits, in order
  std::deque<int> keyboard;          // keys "typed" during the record loop
  std::map<int, int> typed_at_poll;  // key typed just before the n-th KeyWaiting (from 1)
  // End signals, as the terminal host reports SIGTERM, SIGHUP or SIGINT:
  // the signal received so far (a test may set it at any time), one that
  // comes just before the n-th KeyWaiting (from 1), and one that comes
  // while the n-th key wait (from 1) waits, which then ends the program.
  int end_signal = 0;
  // Whether a Refresh would show the screen now (false: as a terminal host
  // between its paints, or one that draws nothing).
  bool paint_due = true;
  std::map<int, int> signal_at_poll;
  std::map<int, int> signal_at_wait;
  DateTime now{1990, 1, 5, 9, 5, 0};
  std::string program_path = "C:\\FERRULE\\FERRULE.EXE";
  bool print_queue_installed = false;

  // What the program did.
  std::vector<std::string> snapshots;
  std::vector<std::string> questions;  // one entry per key wait
  std::vector<int> pauses;             // milliseconds
  std::vector<std::vector<Tone>> signals;
  std::vector<std::string> programs_run;
  std::vector<std::string> print_jobs;
  std::vector<std::string> error_lines;  // for standard error
  int refreshes = 0;
  int key_polls = 0;

 private:
  Screen screen_;
  size_t next_key_ = 0;
};

}  // namespace ferrule

#endif  // FERRULE_TESTS_SUPPORT_SCRIPTED_HOST_H_
