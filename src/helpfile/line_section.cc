/*
 * Parses the line pattern section of a help file into the settings. ReadLineSection looks for the
 * marker, then wraps each statement line in a Statement, a cursor that the Read functions move
 * from left to right without going back. Whatever doesn't fit ends the reading through a refusal
 * that carries the statement's line number. The field table and the input file count must be in
 * the settings beforehand, because Group and listing numbers are checked against them.
 */
#include "helpfile/line_section.h"

#include <string>
#include <vector>

#include "core/text_ops.h"

namespace ferrule {

namespace {

constexpr int kMaxColumn = 255;

// A statement being read, character by character.
class Statement {
 public:
  Statement(HelpReading& reading, std::string_view text, int line)
      : reading_(reading), text_(text), line_(line) {}

  // Callers rely on this not returning: they use the checked value right after it, for example as
  // an array index.
  [[noreturn]] void Refuse(std::string_view reason) const {
    RefuseHelpFile(reading_, line_, " Ln; (" + std::string(reason) + ")");
  }

  void SkipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }
  // Moves past blanks first, so trailing blanks count as the end; Peek and Take skip them the same
  // way.
  bool AtEnd() {
    SkipBlanks();
    return at_ >= text_.size();
  }
  char Peek() { return AtEnd() ? '\0' : text_[at_]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++at_;
    return true;
  }
  std::string Word() {
    SkipBlanks();
    size_t start = at_;
    while (at_ < text_.size() &&
           ((text_[at_] >= 'a' && text_[at_] <= 'z') || (text_[at_] >= 'A' && text_[at_] <= 'Z')))
      ++at_;
    return ToUpperCase(text_.substr(start, at_ - start));
  }
  // A whole number of at most 3 digits; -1 when none stands here.
  int Number() {
    SkipBlanks();
    size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && at_ - start < 4) ++at_;
    // The loop takes up to four digits so that 1234 is seen as too long instead of being read as
    // 123 with a 4 left over. The position is not put back on -1; the callers refuse on it.
    if (at_ == start || at_ - start > 3) return -1;
    return std::stoi(std::string(text_.substr(start, at_ - start)));
  }
  // A text in double quotes, \" standing for a double quote.
  std::string Quoted() {
    std::string out;
    // The caller must have seen the quote with Peek, which also leaves the position on it.
    ++at_;  // the opening quote
    for (;;) {
      if (at_ >= text_.size()) Refuse("Pattern: text not closed");
      char c = text_[at_++];
      if (c == '"') return out;
      // A backslash is dropped only before a double quote and is otherwise kept as text: "a\"b"
      // gives a"b.
      if (c == '\\' && at_ < text_.size() && text_[at_] == '"') c = text_[at_++];
      out.push_back(c);
    }
  }
  std::string_view Rest() {
    SkipBlanks();
    std::string_view rest = text_.substr(at_);
    at_ = text_.size();
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    return rest;
  }
  int line() const { return line_; }
  std::string_view text() const { return text_; }

 private:
  HelpReading& reading_;
  // A view only: the string behind it must outlive the Statement.
  std::string_view text_;
  size_t at_ = 0;
  int line_;
};

ColumnTest ReadColumnTest(Statement& s) {
  ColumnTest test;
  test.first = s.Number();
  if (test.first < 1 || test.first > kMaxColumn) s.Refuse("Pattern: column not 1 to 255");
  // A single column is a range of one: "8 letter" gives 8 to 8, "1-3 digit" gives 1 to 3.
  test.last = test.first;
  if (s.Take('-')) {
    test.last = s.Number();
    if (test.last < test.first || test.last > kMaxColumn) s.Refuse("Pattern: bad column range");
  }
  if (s.Peek() == '"') {
    test.holds = ColumnTest::Holds::kText;
    test.text = s.Quoted();
    if (test.text.empty()) s.Refuse("Pattern: empty text");
    return test;
  }
  const std::string what = s.Word();
  using H = ColumnTest::Holds;
  if (what == "DIGIT" || what == "DIGITS") {
    test.holds = H::kDigit;
  } else if (what == "LETTER" || what == "LETTERS") {
    test.holds = H::kLetter;
  } else if (what == "BLANK" || what == "BLANKS") {
    test.holds = H::kBlank;
  } else if (what == "NONBLANK") {
    test.holds = H::kNonBlank;
  } else if (what == "NOT" && s.Word() == "BLANK") {
    // The second word is read only after NOT, and has to be BLANK exactly; NOT BLANKS goes on to
    // the refusal.
    test.holds = H::kNonBlank;
  } else {
    s.Refuse("Pattern: not digit, letter, blank, nonblank or a text");
  }
  return test;
}

LinePattern ReadPattern(Statement& s) {
  LinePattern pattern;
  pattern.help_line = s.line();
  if (s.Peek() == '/') {
    // An expression takes the whole rest of the line, so commas and slashes inside it are its own,
    // and it can't be combined with column tests.
    std::string_view rest = s.Rest();
    // The size test catches a lone "/", which would otherwise pass as its own closing slash.
    if (rest.size() < 2 || rest.back() != '/') s.Refuse("Pattern: expression not closed by /");
    if (!LineRegex::Available())
      s.Refuse("Pattern: expressions are left out of this build (no RE2): use column tests");
    std::string error;
    pattern.regex = LineRegex::Compile(std::string(rest.substr(1, rest.size() - 2)), &error);
    if (!pattern.regex) s.Refuse("Pattern: bad expression: " + error);
    return pattern;
  }
  if (s.AtEnd()) s.Refuse("Pattern: no test");
  for (;;) {
    // After a comma another test must follow: with a trailing comma, Number finds no digits and
    // the statement is refused for its column.
    pattern.tests.push_back(ReadColumnTest(s));
    if (s.AtEnd()) break;
    if (!s.Take(',')) s.Refuse("Pattern: tests not separated by a comma");
  }
  CompileColumnTests(pattern);
  return pattern;
}

// Flags the listed fields as group fields. Commas between the numbers are optional, so "20 21" and
// "20, 21" read alike. Naming a field again is harmless; the later statement's line is then the
// one kept for the refusal.
void ReadGroupFields(HelpSettings& settings, Statement& s, std::vector<int>& group_lines) {
  LinePatterns& patterns = settings.line_patterns;
  if (s.AtEnd()) s.Refuse("Group: no field number");
  while (!s.AtEnd()) {
    int field = s.Number();
    if (field < 1 || field > settings.opts.field_count) s.Refuse("Group: not a field number");
    int line = settings.fields[static_cast<size_t>(field)].line;
    // Also keeps the value usable as a listing number when ReadLineSection looks up the field's
    // header patterns.
    if (line < 1) s.Refuse("Group: field not cut from a listing");
    patterns.group_field[static_cast<size_t>(field)] = true;
    group_lines[static_cast<size_t>(field)] = s.line();
    (void)s.Take(',');
  }
}

void ReadStatement(HelpSettings& settings, Statement& s, std::vector<int>& group_lines) {
  const std::string kind = s.Word();
  if (kind == "GROUP") {
    if (!s.Take(':')) s.Refuse("Group: no colon");
    ReadGroupFields(settings, s, group_lines);
    return;
  }
  if (kind != "RECORD" && kind != "HEADER" && kind != "CLEAR")
    s.Refuse("Pattern: not Record, Header, Clear or Group");
  // A missing or overlong number comes back as -1 and is caught by the same range test.
  const int listing = s.Number();
  if (listing < 1 || listing > settings.opts.input_file_count)
    s.Refuse("Pattern: listing not an input file");
  if (!s.Take(':')) s.Refuse("Pattern: no colon after the listing");
  ListingPatterns& target = settings.line_patterns.listings[static_cast<size_t>(listing)];
  LinePattern pattern = ReadPattern(s);
  // The statement is kept as written, because the check prints it back beside its line number.
  pattern.source = std::string(s.text());
  (kind == "RECORD"   ? target.record
   : kind == "HEADER" ? target.header
                      : target.clear)
      .push_back(std::move(pattern));
}

}  // namespace

void ReadLineSection(HelpLines& lines) {
  HelpReading& reading = lines.reading();
  LinePatterns& patterns = reading.settings.line_patterns;
  patterns = {};
  while (!lines.AtEnd()) {
    std::string line = lines.Line();
    if (ToUpperCase(Trim(line)) == ToUpperCase(kLineSectionMarker)) {
      patterns.on = true;
      break;
    }
  }
  if (!patterns.on) return;
  // The line each group field was named on, for its refusal.
  std::vector<int> group_lines(kMaxFields + 1, 0);
  while (!lines.AtEnd()) {
    const std::string text = Trim(lines.Line());
    if (text.empty() || text[0] == ';') continue;
    // Built afresh for each line from the reading's line counter, so a refusal names this
    // statement. The text lives until the end of the loop body, longer than the view on it.
    Statement s(reading, text, reading.line);
    ReadStatement(reading.settings, s, group_lines);
  }
  // Done only after the last statement, so a Group may stand before the Header it depends on. By
  // now the line counter has moved on, which is why the refusal takes its number from group_lines.
  for (int i = 1; i <= kMaxFields; ++i) {
    if (!patterns.group_field[static_cast<size_t>(i)]) continue;
    const int listing = reading.settings.fields[static_cast<size_t>(i)].line;
    if (patterns.listings[static_cast<size_t>(listing)].header.empty())
      RefuseHelpFile(reading, group_lines[static_cast<size_t>(i)],
                     " Ln; (Group: listing " + std::to_string(listing) + " has no Header)");
  }
}

}  // namespace ferrule
