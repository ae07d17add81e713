#ifndef FERRULE_HELPFILE_HELP_TEXT_H_
#define FERRULE_HELPFILE_HELP_TEXT_H_

#include <string>
#include <vector>

namespace ferrule {

// A help file to write, as a draft for the user to finish: the settings
// that a draft chooses, and free text for the places where the help file's
// format ignores it.
struct DraftEntry {
  std::string name;  // block line 1, at most 40 characters
  int line = 0;
  int column = 0;
  int length = 0;
  char type = 'U';
  std::string note;  // on the block's separator line
};

struct HelpDraft {
  std::string title;               // at most 55 characters
  bool brk = false;                // Break: split the printed report first
  int page_heading_lines = 0;      // after the Break value, when Break is on
  std::string input_ext;           // BreakFileExt, 4 characters
  std::string heading_comment;     // line 13, which the reader skips
  std::vector<DraftEntry> keys;    // one per input file
  std::vector<DraftEntry> fields;  // at most 60
  std::string rule_line;
  std::vector<std::string> comments;  // after the rule line, which ends the reading
};

// The help file's text, every line ended by CR LF: Blanks, Dups and Dups in
// Log off, the database off (index count 0), DIF output. Notes go where the
// reader takes no text: after the values of the option lines, on line 13,
// on the separator lines and after the rule line.
std::string HelpFileText(const HelpDraft& draft);

}  // namespace ferrule

#endif  // FERRULE_HELPFILE_HELP_TEXT_H_
