#ifndef FERRULE_PLATFORM_STATUS_H_
#define FERRULE_PLATFORM_STATUS_H_

#include <string>
#include <string_view>
#include <utility>

namespace ferrule {

// The result of a step that may fail in a way its caller expects and
// handles: success, or a DOS error number (platform/dos_error.h) or a
// store status. A failure the host reported also keeps the host's errno
// and what was being done to which file, so that a caller or a test can
// tell one failure from another of the same number; neither ever reaches
// a screen or a file the program writes, which show the number alone.
// A caller that means to drop a failure says so with (void); one that
// forgets is told by the compiler. A failure the program cannot go on
// from is a Fault (platform/fault.h), never a Status.
class [[nodiscard]] Status {
 public:
  Status() = default;
  explicit Status(int code) : code_(code) {}
  Status(int code, int host_errno, std::string context)
      : code_(code), host_errno_(host_errno), context_(std::move(context)) {}
  static Status Ok() { return Status(); }

  bool ok() const { return code_ == 0; }
  int code() const { return code_; }
  // The errno the host set when it failed; 0 where no host call failed
  // (a refusal the program made, or a host that has none).
  int host_errno() const { return host_errno_; }
  // What was done to which file, by its host path ("write /work/OUT.DIF");
  // may be empty.
  const std::string& context() const { return context_; }
  // For a developer's eyes: the context, the number and the host's words.
  std::string ToString() const;

  // Two results are the same when their numbers are: the number is what
  // every caller decides by.
  friend bool operator==(const Status& a, const Status& b) { return a.code_ == b.code_; }

 private:
  int code_ = 0;
  int host_errno_ = 0;
  std::string context_;
};

// A failed host call: `code`, the errno it set and what was being done
// (`what`, "read") to which file (`file`).
Status HostError(int code, int host_errno, std::string_view what, std::string_view file);

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_STATUS_H_
