#ifndef FERRULE_PLATFORM_STATUS_H_
#define FERRULE_PLATFORM_STATUS_H_

namespace ferrule {

// The result of a step that may fail in a way its caller expects and
// handles: success, or a DOS error number (platform/dos_error.h) or a
// store status. A caller that means to drop a failure says so with (void);
// one that forgets is told by the compiler. A failure the program cannot go
// on from is a Fault (platform/fault.h), never a Status.
class [[nodiscard]] Status {
 public:
  constexpr Status() = default;
  constexpr explicit Status(int code) : code_(code) {}
  static constexpr Status Ok() { return Status(); }

  constexpr bool ok() const { return code_ == 0; }
  constexpr int code() const { return code_; }
  friend constexpr bool operator==(Status, Status) = default;

 private:
  int code_ = 0;
};

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_STATUS_H_
