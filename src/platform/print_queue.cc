#include "platform/print_queue.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/cp437.h"
#include "platform/fd_io.h"
#include "platform/process.h"

namespace ferrule {

namespace {

constexpr std::string_view kDefaultLine = "system default destination:";

// A fixed place rather than the environment's choice: the program takes its
// settings from the command line only.
constexpr const char* kCopyTemplate = "/tmp/ferrule-print-XXXXXX";

bool IsRunnable(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool ReadWhole(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A file of its own in kCopyTemplate's directory, readable by this user
// only, removed when this goes out of scope.
class TemporaryCopy {
 public:
  explicit TemporaryCopy(const std::string& text) {
    std::string name = kCopyTemplate;
    int fd = ::mkstemp(name.data());
    if (fd < 0) return;
    path_ = name;
    written_ = WriteAll(fd, text);
    if (::close(fd) != 0) written_ = false;
  }
  ~TemporaryCopy() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryCopy(const TemporaryCopy&) = delete;
  TemporaryCopy& operator=(const TemporaryCopy&) = delete;

  bool written() const { return written_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool written_ = false;
};

std::string FileNameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

PrintQueue::PrintQueue(const std::string& client_dir, int timeout_ms)
    : lp_path_(client_dir + "/lp"), lpstat_path_(client_dir + "/lpstat"), timeout_ms_(timeout_ms) {}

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
  std::string text;
  if (!ReadWhole(host_path, &text)) return false;
  TemporaryCopy copy(Cp437TextToUtf8(text));
  if (!copy.written()) return false;
  // lp has sent the data to the queue by the time it ends, so the copy can
  // go then. "--" so that no name is ever taken for an option.
  return RunCaptured({lp_path_, "-t", FileNameOf(host_path), "--", copy.path()}, timeout_ms_)
      .succeeded;
}

}  // namespace ferrule
