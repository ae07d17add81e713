#ifndef FERRULE_CORE_LOG_SINK_H_
#define FERRULE_CORE_LOG_SINK_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace ferrule {

// Where a record stage reports its exception-log lines: the run's log
// (the driver's RunLog), or a list in a test. The one thing a conversion or a
// rule tells the world besides the record it works on.
class LogSink {
 public:
  // Writes `text` without a line end; the next Line ends that line.
  virtual void Text(std::string_view text) = 0;
  // Writes `text` and the line end.
  virtual void Line(std::string_view text) = 0;

 protected:
  ~LogSink() = default;
};

// The log is code page 437: a record stage that logs a value holding the
// stand-in bytes of letters code page 437 lacks (platform/cp437.h) logs it
// with their nearest letters, through this sink in front of the log.
class FoldedLettersLog final : public LogSink {
 public:
  FoldedLettersLog(LogSink& to, const ExtraLetters& letters) : to_(to), letters_(letters) {}
  void Text(std::string_view text) override { to_.Text(FoldedExtraLetters(text, letters_)); }
  void Line(std::string_view text) override { to_.Line(FoldedExtraLetters(text, letters_)); }

 private:
  LogSink& to_;
  const ExtraLetters& letters_;
};

// The lines as written, each without its line end: for tests, and for a
// record worked on away from the run's log.
class LogLines final : public LogSink {
 public:
  void Text(std::string_view text) override { open_ += text; }
  void Line(std::string_view text) override {
    open_ += text;
    lines.push_back(std::move(open_));
    open_.clear();
  }
  std::vector<std::string> lines;

 private:
  std::string open_;
};

}  // namespace ferrule

#endif  // FERRULE_CORE_LOG_SINK_H_
