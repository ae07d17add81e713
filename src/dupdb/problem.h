#ifndef FERRULE_DUPDB_PROBLEM_H_
#define FERRULE_DUPDB_PROBLEM_H_

#include <string>
#include <utility>

namespace ferrule {

// The result of a database step whose failure the caller expects and
// handles, where the caller must also say why (a line for standard error,
// a refusal, the first problem a check finds): none, or the text that says
// what stands in the way. Status (platform/status.h) is the same for a
// failure a number says all of. A caller that means to drop one says so
// with (void); one that forgets is told by the compiler.
class [[nodiscard]] Problem {
 public:
  Problem() = default;
  // The steps build their texts as they always have: an empty one is none.
  Problem(std::string text) : text_(std::move(text)) {}
  Problem(const char* text) : text_(text) {}

  bool ok() const { return text_.empty(); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace ferrule

#endif  // FERRULE_DUPDB_PROBLEM_H_
