#include "platform/terminal_host.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <ctime>

#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/fd_io.h"
#include "platform/process.h"
#include "platform/program_end.h"

namespace ferrule {

namespace {

// About 30 frames a second: enough for the progress line, and a record
// loop of thousands of records a second writes almost nothing.
constexpr int64_t kPaintIntervalMs = 33;
// How often the record loop's key test reads the keyboard.
constexpr int64_t kKeyPollIntervalMs = 20;

constexpr char kHideCursor[] = "\x1b[?25l";  // DECTCEM off
constexpr char kShowCursor[] = "\x1b[?25h";  // DECTCEM on
constexpr char kBell[] = "\a";

// A line for standard error; a descriptor that takes no more loses it.
void WriteLineTo(int fd, const std::string& line) { (void)WriteAll(fd, line + "\n"); }

std::optional<PrintQueue> QueueAt(const std::string& client_dir) {
  if (client_dir.empty()) return std::nullopt;
  return PrintQueue(client_dir);
}

}  // namespace

TerminalHost::TerminalHost(TerminalOptions options)
    : FilesHost(options.base_dir),
      options_(std::move(options)),
      print_queue_(QueueAt(options_.print_client_dir)),
      mode_(options_.input_fd, options_.output_fd) {
  if (options_.catch_end_signals) end_signals_ = std::make_unique<EndSignals>();
  draws_ = mode_.output_is_terminal();
  winsize size{};
  if (draws_ && ::ioctl(options_.output_fd, TIOCGWINSZ, &size) == 0) {
    const std::string notice = SmallTerminalNotice(size.ws_col, size.ws_row);
    if (!notice.empty()) {
      // Drawn, the screen would lose its lower rows and the fatal box its
      // right side; as text at the end it is whole.
      WriteLineTo(options_.error_fd, notice);
      draws_ = false;
    }
  }
}

std::string SmallTerminalNotice(int cols, int rows) {
  if (cols <= 0 || rows <= 0 || (cols >= Screen::kCols && rows >= Screen::kRows)) return "";
  return "ferrule: the terminal is " + std::to_string(cols) + "x" + std::to_string(rows) +
         ", smaller than 80x25: the screen is not drawn, the final screen is printed at the end";
}

TerminalHost::~TerminalHost() {
  // An end that did not pass through Finish(): at least the shell's prompt
  // comes below the screen.
  if (!finished_ && drawn_ && !screen_broken_)
    WriteAll(options_.output_fd, CursorTo(1, Screen::kRows) + "\r\n");
  mode_.Restore();
  if (screens_fd_ >= 0) ::close(screens_fd_);
}

int64_t TerminalHost::ClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t TerminalHost::LoopClockMs() {
  // The record loop asks twice a record (the paint and the key test), and a
  // precise reading cost more than the rest of the terminal's share of a
  // run. The coarse clock is the same clock read at its last tick (a few
  // milliseconds), fine enough for intervals of 20 and 33 ms.
#ifdef CLOCK_MONOTONIC_COARSE
  timespec t{};
  if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &t) == 0)
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
#endif
  return ClockMs();
}

// --- Screen ---------------------------------------------------------------

void TerminalHost::WriteScreen(std::string_view bytes) {
  if (WriteAll(options_.output_fd, bytes)) return;
  screen_broken_ = true;
  EndWithIoError(kDosDiskWrite, "screen");
}

void TerminalHost::Paint(bool before_wait) {
  if (!draws_ || screen_broken_) return;
  // Keys typed while the screen shows must not be echoed into it.
  mode_.EnterRaw();
  mode_.StartDrawing();
  CellGrid wanted = GridOf(screen_);
  std::string out = kHideCursor;
  out += shown_known_ ? RenderChanges(shown_, wanted) : RenderFull(wanted);
  if (screen_.bells() > 0) {
    out += kBell;  // a bell written to the screen, once per paint
    screen_.ClearBells();
  }
  if (before_wait) {
    // The PC showed its cursor where the text goes next.
    out += CursorTo(screen_.WindowLeft() + screen_.WhereX() - 1,
                    screen_.WindowTop() + screen_.WhereY() - 1);
    out += kShowCursor;
  }
  shown_ = wanted;
  shown_known_ = true;
  drawn_ = true;
  painted_generation_ = screen_.generation();
  last_paint_ms_ = ClockMs();
  WriteScreen(out);
}

void TerminalHost::Refresh() {
  if (screen_.generation() == painted_generation_ || !draws_) return;
  if (LoopClockMs() - last_paint_ms_ < kPaintIntervalMs) return;
  Paint(false);
}

bool TerminalHost::PaintDue() {
  return draws_ && !screen_broken_ && LoopClockMs() - last_paint_ms_ >= kPaintIntervalMs;
}

void TerminalHost::Snapshot() {
  // After a failure the program is ending with its message already.
  if (options_.screens_path.empty() || screens_failed_) return;
  if (screens_fd_ < 0) {
    // The snapshots may go to a FIFO that someone watches; one nobody reads
    // (ENXIO) must not hang the open, so it is opened without blocking.
    // They show the records: like every other output, the file is not
    // reached through a link, nor is it one another user may have planted.
    const std::string& path = options_.screens_path;
    const std::string what = "screens file " + path;
    bool last_is_link = false;
    if (PassesPlantedLink(path, &last_is_link) && !last_is_link) {
      screens_failed_ = true;
      EndWithIoError(kDosAccessDenied, what, kPlantedLinkKind);
    }
    screens_fd_ =
        ::open(path.c_str(),
               O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW,
               files_.CreationMode());
    if (screens_fd_ < 0) {
      screens_failed_ = true;
      const int err = errno;
      if (err == ENXIO) EndWithIoError(kDosAccessDenied, what, "a FIFO that nobody reads");
      // Refused as a link (ELOOP), or in a sticky directory as a file of
      // another user's (EACCES).
      struct stat link;
      if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        EndWithIoError(kDosAccessDenied, what, "a symbolic link, not written");
      EndWithIoError(DosErrorFromErrno(err), what);
    }
    struct stat st;
    if (::fstat(screens_fd_, &st) != 0) {
      screens_failed_ = true;
      EndWithIoError(DosErrorFromErrno(errno), what);
    }
    const std::string unsafe = UnsafeToWrite(st, path, false);
    if (!unsafe.empty()) {
      screens_failed_ = true;
      ::close(screens_fd_);
      screens_fd_ = -1;
      EndWithIoError(kDosAccessDenied, what, unsafe + ", not written");
    }
    int fl = ::fcntl(screens_fd_, F_GETFL);
    if (fl >= 0) ::fcntl(screens_fd_, F_SETFL, fl & ~O_NONBLOCK);
  }
  if (!WriteAll(screens_fd_, ScreenText(screen_) + "\f\n")) {
    screens_failed_ = true;
    EndWithIoError(kDosDiskWrite, "screens file " + options_.screens_path);
  }
}

ProgramEnd TerminalHost::Finish() {
  if (finished_) return {};
  finished_ = true;
  ProgramEnd failure;
  try {
    if (draws_) {
      Paint(false);
      // Below the drawn screen, with the line ended: the shell's prompt
      // comes after the final screen, which stays visible.
      if (!screen_broken_) WriteScreen(CursorTo(1, Screen::kRows) + "\r\n");
    } else {
      // Plain text on a (small) terminal wants its normal modes back first.
      mode_.Restore();
      if (!WriteAll(options_.output_fd, ScreenText(screen_)))
        EndWithIoError(kDosDiskWrite, "final screen");
    }
  } catch (const ProgramEnd& end) {
    failure = end;
  }
  try {
    Snapshot();
  } catch (const ProgramEnd& end) {
    if (failure.code == 0) failure = end;
  }
  mode_.Restore();
  for (const std::string& line : held_error_lines_) WriteLineTo(options_.error_fd, line);
  held_error_lines_.clear();
  return failure;
}

// --- Keys -----------------------------------------------------------------

int TerminalHost::EndSignal() { return end_signals_ ? end_signals_->received() : 0; }

void TerminalHost::SetEndNote(std::string_view line) {
  if (end_signals_) ferrule::SetEndNote(line);
}

bool TerminalHost::WaitReadable(int fd, int timeout_ms) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {end_signals_ ? end_signals_->wake_fd() : -1, POLLIN, 0}};
  for (;;) {
    if (EndSignal()) return false;
    int ready = ::poll(fds, 2, timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    return ready != 0 && !EndSignal();
  }
}

TerminalHost::Input TerminalHost::ReadKeyboard(int timeout_ms) {
  if (keyboard_closed_) return Input::kClosed;
  pollfd in[2] = {{options_.input_fd, POLLIN, 0},
                  {end_signals_ ? end_signals_->wake_fd() : -1, POLLIN, 0}};
  int ready = ::poll(in, 2, timeout_ms);
  if (ready < 0 && errno != EINTR) {
    keyboard_closed_ = true;
    return Input::kClosed;
  }
  if (ready > 0 && in[0].revents != 0) {
    char buf[64];
    ssize_t n = ::read(options_.input_fd, buf, sizeof buf);
    if (n > 0) {
      decoder_.Add(std::string_view(buf, static_cast<size_t>(n)));
      decoder_clock_ms_ = ClockMs();
      return Input::kBytes;
    }
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal hung up: no key will come again.
      keyboard_closed_ = true;
      decoder_.Timeout(kEscapeTimeoutMs);
      return Input::kClosed;
    }
  }
  int64_t now = ClockMs();
  decoder_.Timeout(static_cast<int>(std::min<int64_t>(now - decoder_clock_ms_, kEscapeTimeoutMs)));
  decoder_clock_ms_ = now;
  return Input::kNothing;
}

int TerminalHost::NextKeyboardKey() {
  mode_.EnterRaw();
  while (!decoder_.HasKey()) {
    if (EndSignal()) return -1;
    int timeout = decoder_.Pending() ? decoder_.MsUntilTimeout() : -1;
    if (ReadKeyboard(timeout) == Input::kClosed && !decoder_.HasKey()) return -1;
  }
  return decoder_.PopKey();
}

bool TerminalHost::KeyWaiting() {
  if (!mode_.input_is_terminal()) return false;
  if (decoder_.HasKey()) return true;
  // The record loop asks after every record; the keyboard is read at most
  // once a poll interval, so a run costs no system call per record and
  // Escape still stops it within a few hundredths of a second.
  const int64_t now = LoopClockMs();
  if (now - last_key_poll_ms_ < kKeyPollIntervalMs) return false;
  last_key_poll_ms_ = now;
  mode_.EnterRaw();
  ReadKeyboard(0);
  return decoder_.HasKey();
}

int TerminalHost::ReadWaitingKey() { return decoder_.HasKey() ? decoder_.PopKey() : 0; }

int TerminalHost::WaitKey(std::string_view question) {
  // Asked to end: no question is put any more.
  if (int sig = EndSignal()) EndBySignal(sig);
  Paint(true);
  Snapshot();
  if (next_key_ < options_.keys.size())
    return static_cast<unsigned char>(options_.keys[next_key_++]);
  if (!mode_.input_is_terminal()) {
    while (!piped_keys_done_) {
      // A pipe may stay open with no key coming; a signal still ends the wait.
      if (!WaitReadable(options_.input_fd, -1)) break;
      unsigned char byte;
      ssize_t n = ::read(options_.input_fd, &byte, 1);
      if (n == 1) return byte;
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      piped_keys_done_ = true;  // the end of the pipe, or no input at all
    }
  } else {
    // Nobody sees a question on a screen that is not drawn: it goes to
    // standard error, where the user at the keyboard reads it.
    if (!draws_) {
      // The page the question is about, when it changed since the last one
      // shown: a confirmation is not asked blind.
      if (screen_.generation() != shown_as_text_) {
        shown_as_text_ = screen_.generation();
        const std::string page = WindowText(screen_);
        if (!page.empty()) (void)WriteAll(options_.error_fd, page);
      }
      WriteLineTo(options_.error_fd, "ferrule: waiting for a key: " + std::string(question));
    }
    int key = NextKeyboardKey();
    if (key >= 0) return key;
  }
  if (int sig = EndSignal()) EndBySignal(sig);
  throw ProgramEnd{kNoKeyLeftCode, "ferrule: no key left for: " + std::string(question)};
}

int TerminalHost::AskOnTerminal(std::string_view question, std::string_view answers) {
  const int in = options_.input_fd;
  if (::isatty(in) != 1) return kNoTerminal;
  (void)WriteAll(options_.error_fd, question);
  // The key is read as it is typed, with no echo and no signal from
  // Ctrl+C, and the terminal's modes are put back after it.
  termios saved{};
  const bool moded = ::tcgetattr(in, &saved) == 0;
  if (moded) {
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    (void)::tcsetattr(in, TCSANOW, &raw);
  }
  int answer = 0;
  for (;;) {
    pollfd p{in, POLLIN, 0};
    if (EndSignal() != 0) break;
    const int ready = ::poll(&p, 1, 100);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    char key = 0;
    const ssize_t n = ::read(in, &key, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    if (answers.find(upper) != std::string_view::npos) {
      answer = static_cast<unsigned char>(key);
      break;
    }
    if (key == 3 || key == 27) break;  // Ctrl+C, Escape
  }
  if (moded) (void)::tcsetattr(in, TCSANOW, &saved);
  std::string end;
  if (answer != 0) end.push_back(static_cast<char>(answer));
  (void)WriteAll(options_.error_fd, end + "\n");
  return answer;
}

// --- Time -----------------------------------------------------------------

void TerminalHost::Wait(int64_t ms) {
  if (options_.no_wait || ms <= 0) return;
  // A signal cuts the wait short; the program ends at its next stop.
  const int64_t until = ClockMs() + ms;
  pollfd wake{end_signals_ ? end_signals_->wake_fd() : -1, POLLIN, 0};
  for (int64_t left = ms; left > 0 && !EndSignal(); left = until - ClockMs()) {
    if (::poll(&wake, 1, static_cast<int>(std::min<int64_t>(left, 1000))) > 0) return;
  }
}

void TerminalHost::Pause(int ms) {
  Paint(true);
  if (ms >= 1000) Snapshot();
  Wait(ms);
}

void TerminalHost::Sound(std::span<const Tone> tones) {
  Paint(true);
  if (draws_ && !screen_broken_) WriteScreen(kBell);
  int64_t total = 0;
  for (const Tone& t : tones) total += t.ms > 0 ? t.ms : 0;
  Wait(total);
}

DateTime TerminalHost::Now() {
  time_t t = ::time(nullptr);
  if (t == now_second_) return now_;
  tm local{};
  ::localtime_r(&t, &local);
  now_second_ = t;
  now_ = DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
  return now_;
}

// --- Files, programs, printing ---------------------------------------------

void TerminalHost::WriteErrorLine(std::string_view line) {
  if (draws_ && !finished_) {
    held_error_lines_.emplace_back(line);
    return;
  }
  WriteLineTo(options_.error_fd, std::string(line));
}

void TerminalHost::RunProgram(std::string_view path, std::string_view tail) {
  const std::string host_path = files_.Resolve(path);
  // Run as the caller (often root), a program another user could have put
  // in its place would be their code running with the caller's rights.
  if (const std::string why = UntrustedProgram(host_path); !why.empty()) {
    WriteErrorLine("ferrule: " + host_path + " not run: " + why);
    return;
  }
  if (RunProgramAndWait(host_path, tail, &mode_)) {
    // The program may have drawn anything anywhere.
    shown_known_ = false;
  }
}

bool TerminalHost::PrintQueueInstalled() { return print_queue_ && print_queue_->Installed(); }

bool TerminalHost::SubmitPrintJob(std::string_view name) {
  return print_queue_ && print_queue_->Submit(files_.Resolve(name));
}

}  // namespace ferrule
