#include "platform/print_queue.h"

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "platform/process.h"

namespace ferrule {

namespace {

constexpr std::string_view kDefaultLine = "system default destination:";

bool IsRunnable(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

PrintQueue::PrintQueue(std::string lp_path, std::string lpstat_path, int timeout_ms)
    : lp_path_(std::move(lp_path)), lpstat_path_(std::move(lpstat_path)), timeout_ms_(timeout_ms) {}

std::string DefaultDestinationOf(const std::string& lpstat_output) {
  std::istringstream in(lpstat_output);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with(kDefaultLine)) continue;
    std::string name = line.substr(kDefaultLine.size());
    size_t start = name.find_first_not_of(" \t");
    size_t end = name.find_last_not_of(" \t\r");
    if (start == std::string::npos) return "";
    return name.substr(start, end - start + 1);
  }
  return "";
}

bool PrintQueue::Installed() const {
  if (!IsRunnable(lp_path_) || !IsRunnable(lpstat_path_)) return false;
  CapturedRun run = RunCaptured({lpstat_path_, "-d"}, timeout_ms_);
  return run.succeeded && !DefaultDestinationOf(run.output).empty();
}

bool PrintQueue::Submit(const std::string& host_path) const {
  // "--" so that a file name beginning with '-' is never taken for an option.
  return RunCaptured({lp_path_, "--", host_path}, timeout_ms_).succeeded;
}

}  // namespace ferrule
