#ifndef FERRULE_HELPFILE_HELP_LINES_H_
#define FERRULE_HELPFILE_HELP_LINES_H_

#include <memory>
#include <string>
#include <string_view>

#include "core/run_console.h"
#include "core/run_state.h"
#include "platform/text_file.h"

namespace ferrule {

// Reads the help file line by line in its fixed order and keeps the
// help-line counter (run.help_line) at the number of lines taken so far, so
// that every message can name the line it is about. Past the end of the
// file every line reads as empty.
class HelpLines {
 public:
  HelpLines(RunState& run, std::unique_ptr<TextReader> file);

  // The next line, whole (at most 255 characters).
  std::string Line();
  // The first `width` characters of the next line.
  std::string Text(size_t width) { return Cut(Line(), width); }
  // The next line, unread.
  void Skip() { (void)Line(); }
  // The first character of the next line, upper-cased; a blank for an
  // empty line.
  char Letter();

  // A whole number from the next line: blanks are skipped, then the number
  // runs to the next blank or the line end; the rest of the line is
  // ignored. A line that holds nothing but blanks does not count as a
  // number: the next line is taken, as often as needed. A text that is not
  // a whole number (see ConvertWholeNumber), or the end of the file before
  // any number, ends the program with I/O error 106.
  int Number() { return NumberFrom(Line()); }
  // The same for a number that follows other text on the line just read;
  // `rest` is the remainder of that line.
  int NumberFrom(std::string_view rest);

  // The number of the line on which the last number was found.
  int number_line() const { return number_line_; }

  // True when no line is left.
  bool AtEnd() { return file_->AtEnd(); }

  void Close() { file_->Close(); }

 private:
  RunState& run_;
  std::unique_ptr<TextReader> file_;
  int number_line_ = 0;
};

// Refuses the help file: the current error number becomes `line`, the
// current error text `what` (cut to 30 characters), and the fatal message
// box is shown for the help file name. Never returns.
[[noreturn]] void RefuseHelpFile(RunState& run, int line, std::string_view what);

// The refusal text `what` (whole, not cut) as standard error says it: " Ln;
// (Column not 0 to 255)" is "Column not 0 to 255", and " x; (Keyword IDX
// Number format)" is "Keyword IDX Number format: x".
std::string RefusalForStandardError(std::string_view what);

}  // namespace ferrule

#endif  // FERRULE_HELPFILE_HELP_LINES_H_
