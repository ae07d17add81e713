/*
 * Hands out the help file one line at a time and converts the whole numbers in it. Reads go
 * through Line(), where the counter moves, so values and messages agree on the line. A bad number
 * ends the program at once; RefuseHelpFile words the other refusals for the fatal box.
 */
#include "helpfile/help_lines.h"

#include "core/run_console.h"
#include "helpfile/whole_number.h"
#include "platform/dos_error.h"
#include "platform/program_end.h"

namespace ferrule {

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

}  // namespace

HelpLines::HelpLines(RunState& run, std::unique_ptr<TextReader> file)
    : run_(run), file_(std::move(file)) {}

std::string HelpLines::Line() {
  std::string line;
  if (!file_->AtEnd()) {
    file_->ReadLine(&line);
    ++run_.help_line;
  }
  return line;
}

char HelpLines::Letter() {
  std::string line = Line();
  if (line.empty()) return ' ';
  return ToUpperCase(line.substr(0, 1))[0];
}

int HelpLines::NumberFrom(std::string_view rest) {
  std::string line(rest);
  size_t start = 0;
  // Line ends count as blanks before a number; each further line is read
  // only while no number has begun, and the end of the file stops the
  // search.
  for (;;) {
    while (start < line.size() && IsBlank(line[start])) ++start;
    if (start < line.size()) break;
    if (file_->AtEnd()) {
      EndWithIoError(kDosInvalidNumeric, "help file " + run_.help_name + " ends where line " +
                                             std::to_string(run_.help_line + 1) +
                                             " should hold a number");
    }
    line = Line();
    start = 0;
  }
  size_t end = start;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  int value = 0;
  if (ConvertWholeNumber(std::string_view(line).substr(start, end - start), &value) != 0) {
    EndWithIoError(kDosInvalidNumeric, "help file " + run_.help_name + " line " +
                                           std::to_string(run_.help_line) + ": not a whole number");
  }
  // Blank lines skipped above have moved the counter, so this is the line that held the number,
  // not the one where the search began.
  number_line_ = run_.help_line;
  run_.error.number = 0;
  return value;
}

std::string RefusalForStandardError(std::string_view what) {
  const size_t semicolon = what.find("; (");
  if (semicolon == std::string_view::npos || what.back() != ')') return Trim(what);
  const std::string subject = Trim(what.substr(0, semicolon));
  // Three characters go for "; (" and one for the closing parenthesis: a text of 26 characters
  // with the semicolon at 3 leaves 19, "Column not 0 to 255".
  std::string reason(what.substr(semicolon + 3, what.size() - semicolon - 4));
  if (subject != "Ln") reason += ": " + subject;
  return reason;
}

void RefuseHelpFile(RunState& run, int line, std::string_view what) {
  run.error.number = line;
  SetErrorText(run, what);
  const std::string reason = RefusalForStandardError(what);
  ShowFatalBox(run, run.help_name, {reason, line});
}

}  // namespace ferrule
