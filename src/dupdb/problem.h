#ifndef FERRULE_DUPDB_PROBLEM_H_
#define FERRULE_DUPDB_PROBLEM_H_

#include <string>
#include <utility>

#include "platform/status.h"

namespace ferrule {

// The result of a database step whose failure the caller expects and
// handles, where the caller must also say why (a line for standard error,
// a refusal, the first problem a check finds): a Status with the text that
// says what stands in the way. Where a failed file or store step stands in
// the way, the Status is that step's, with its number, errno and context;
// where the step found the trouble itself (a damaged file, another
// process's lock) it is the text alone. A caller that means to drop one
// says so with (void); one that forgets is told by the compiler.
class [[nodiscard]] Problem {
 public:
  Problem() = default;
  // The steps build their texts as they always have: an empty one is none.
  Problem(std::string text) : text_(std::move(text)) {}
  Problem(const char* text) : text_(text) {}
  Problem(Status status, std::string text) : status_(std::move(status)), text_(std::move(text)) {}

  bool ok() const { return text_.empty(); }
  const std::string& text() const { return text_; }
  // The failed step behind the problem; ok when there was none.
  const Status& status() const { return status_; }

 private:
  Status status_;
  std::string text_;
};

}  // namespace ferrule

#endif  // FERRULE_DUPDB_PROBLEM_H_
