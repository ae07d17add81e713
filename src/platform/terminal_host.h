#ifndef FERRULE_PLATFORM_TERMINAL_HOST_H_
#define FERRULE_PLATFORM_TERMINAL_HOST_H_

#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ansi_renderer.h"
#include "platform/end_signals.h"
#include "platform/files_host.h"
#include "platform/key_decoder.h"
#include "platform/print_queue.h"
#include "platform/program_end.h"
#include "platform/terminal_mode.h"

namespace ferrule {

struct TerminalOptions {
  std::string keys;               // handed out at key waits first, one byte a key
  std::string screens_path;       // host path; snapshots are appended when not empty
  bool no_wait = false;           // pauses and tones take no time
  std::string base_dir;           // relative DOS names resolve here (current directory when empty)
  int input_fd = STDIN_FILENO;    // the keyboard, or a pipe of keys
  int output_fd = STDOUT_FILENO;  // the terminal, or where the final screen goes
  int error_fd = STDERR_FILENO;   // notices and questions nobody would see
  // Where the print queue's clients lp and lpstat are; empty: there is no
  // print queue.
  std::string print_client_dir = PrintQueue::kClientDir;
  // SIGTERM, SIGHUP and SIGINT are caught and reported by EndSignal();
  // otherwise they keep their default action.
  bool catch_end_signals = true;
};

// The machine the program runs on: a Linux terminal, or a script.
//
// Screen: when the output is a terminal it shows the 80x25 screen drawn
// with ANSI sequences: only the cells that changed, at most about 30 times
// a second from Refresh(), and always before a wait (a key wait, a pause, a
// tone) and at Finish(). Otherwise nothing is written there until Finish()
// prints the final screen as plain text.
//
// Keys for key waits: the bytes of options.keys, then the bytes of the
// input when it is not a terminal, or the terminal's keyboard (raw mode, no
// echo; Escape sequences of special keys decoded). A key wait that finds no
// key left ends the program: ProgramEnd{kNoKeyLeftCode, "ferrule: no key
// left for: <question>"}. KeyWaiting() sees the terminal's keyboard only.
//
// Snapshots (options.screens_path): ScreenText() and a line holding only a
// form feed, appended at each key wait, each pause of 1000 ms or more, and
// at Finish().
//
// End signals (options.catch_end_signals): once SIGTERM, SIGHUP or SIGINT
// has come, EndSignal() names it, pauses and tones end at once, and a key
// wait (also one already waiting) ends the program: EndBySignal. A second
// such signal ends the process at once, the terminal put back.
//
// A terminal smaller than 80x25 gets a notice on standard error at the
// start and is then treated as output that is not a terminal: nothing is
// drawn, the final screen is printed as text. Whenever the screen is not
// drawn, a key wait that reads the keyboard first writes the current
// window as text (when it changed since the last time) and "ferrule:
// waiting for a key: <question>" on standard error, so no question waits
// unseen and no page is confirmed blind.
class TerminalHost : public FilesHost {
 public:
  explicit TerminalHost(TerminalOptions options);
  // Puts the terminal back if Finish() was not called.
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // The end of the program, called once on every way out: the final paint
  // with the cursor put below the screen (or the final screen as plain
  // text), the final snapshot, the terminal restored. Never throws; the
  // first failure is returned (code 0 and no message when all went well),
  // for main to report unless the program is ending with a message of its
  // own. Later calls do nothing.
  ProgramEnd Finish();

  void RunProgram(std::string_view path, std::string_view tail) override;

  bool PrintQueueInstalled() override;
  bool SubmitPrintJob(std::string_view name) override;

  DateTime Now() override;
  void Pause(int ms) override;
  void Sound(std::span<const Tone> tones) override;

  int EndSignal() override;
  void SetEndNote(std::string_view line) override;

  bool KeyWaiting() override;
  int ReadWaitingKey() override;
  int WaitKey(std::string_view question) override;
  int AskOnTerminal(std::string_view question, std::string_view answers) override;

  Screen& screen() override { return screen_; }
  void Refresh() override;
  bool PaintDue() override;

  void WriteErrorLine(std::string_view line) override;

 private:
  enum class Input { kBytes, kNothing, kClosed };

  // Draws what changed; before a wait the cursor is then shown where the
  // screen has it.
  void Paint(bool before_wait);
  void WriteScreen(std::string_view bytes);
  void Snapshot();
  int NextKeyboardKey();  // -1 when the keyboard is gone
  Input ReadKeyboard(int timeout_ms);
  // Waits until `fd` is readable (or the timeout); false when an end
  // signal came first.
  bool WaitReadable(int fd, int timeout_ms);
  void Wait(int64_t ms);
  static int64_t ClockMs();
  static int64_t LoopClockMs();  // ClockMs as the record loop reads it, cheaper

  TerminalOptions options_;
  std::unique_ptr<EndSignals> end_signals_;
  std::optional<PrintQueue> print_queue_;
  TerminalMode mode_;
  Screen screen_;

  CellGrid shown_{};          // what the terminal shows
  bool shown_known_ = false;  // false: the next paint redraws everything
  bool drawn_ = false;        // anything was drawn on the terminal
  uint64_t painted_generation_ = 0;
  int64_t last_paint_ms_ = 0;
  int64_t last_key_poll_ms_ = 0;  // the key test's last read of the keyboard
  bool screen_broken_ = false;
  bool draws_ = false;          // the screen is drawn on the output terminal
  uint64_t shown_as_text_ = 0;  // the screen's generation last written as text

  KeyDecoder decoder_;
  int64_t decoder_clock_ms_ = 0;  // the time up to which the decoder knows
  bool keyboard_closed_ = false;
  size_t next_key_ = 0;
  bool piped_keys_done_ = false;

  // The local time of the last second asked for: the record rules stamp a
  // date on every record, and the time zone's conversion costs more than
  // the rest of the stamp.
  time_t now_second_ = -1;
  DateTime now_{};

  std::vector<std::string> held_error_lines_;  // for standard error after Finish()
  int screens_fd_ = -1;
  bool screens_failed_ = false;
  bool finished_ = false;
};

// The notice for a terminal of `cols` x `rows`; empty when the 80x25 screen
// fits or the size is not known (0).
std::string SmallTerminalNotice(int cols, int rows);

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_TERMINAL_HOST_H_
