#ifndef FERRULE_PLATFORM_PRINT_QUEUE_H_
#define FERRULE_PLATFORM_PRINT_QUEUE_H_

#include <string>

namespace ferrule {

// The host's print queue, reached through its command-line clients: lpstat
// tells whether a default printer is set, lp queues a file on it. Both are
// started from fixed paths without a shell, their output kept off the
// screen; one that does not end within the time limit is killed and counts
// as a failure, so printing never hangs the program.
class PrintQueue {
 public:
  static constexpr const char* kLp = "/usr/bin/lp";
  static constexpr const char* kLpstat = "/usr/bin/lpstat";
  static constexpr int kTimeoutMs = 30000;

  explicit PrintQueue(std::string lp_path = kLp, std::string lpstat_path = kLpstat,
                      int timeout_ms = kTimeoutMs);

  // True when both clients are there and `lpstat -d` names a default
  // destination.
  bool Installed() const;

  // Runs `lp -- <host_path>` and waits for it: true when lp accepted the
  // file. The path is one argument, whatever characters it holds.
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
