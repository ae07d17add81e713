#ifndef FERRULE_PLATFORM_PRINT_QUEUE_H_
#define FERRULE_PLATFORM_PRINT_QUEUE_H_

#include <string>

namespace ferrule {

// The host's print queue, reached through its command-line clients `lp` and
// `lpstat` in one directory: lpstat tells whether a default printer is set,
// lp queues a file on it. Both are started by path without a shell, their
// output kept off the screen; one that does not end within the time limit
// is killed and counts as a failure, so printing never hangs the program.
class PrintQueue {
 public:
  static constexpr const char* kClientDir = "/usr/bin";
  static constexpr int kTimeoutMs = 30000;

  // REQUIRES: client_dir is not empty.
  explicit PrintQueue(const std::string& client_dir = kClientDir, int timeout_ms = kTimeoutMs);

  // True when both clients are there and `lpstat -d` names a default
  // destination.
  bool Installed() const;

  // Queues the code page 437 text file at `host_path`: lp is handed a
  // temporary copy in UTF-8, which is what the queue's text filter reads,
  // titled with the file's own name; the copy is removed once lp has ended
  // and the file itself is left as it is. True when lp accepted it.
  bool Submit(const std::string& host_path) const;

 private:
  std::string lp_path_;
  std::string lpstat_path_;
  int timeout_ms_;
};

// The destination that `lpstat -d` output names as the system default, or
// "" when it names none.
std::string DefaultDestinationOf(const std::string& lpstat_output);

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_PRINT_QUEUE_H_
