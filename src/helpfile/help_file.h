#ifndef FERRULE_HELPFILE_HELP_FILE_H_
#define FERRULE_HELPFILE_HELP_FILE_H_

#include <array>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "helpfile/help_reading.h"
#include "platform/platform.h"

namespace ferrule {

// What the reading sees that the settings do not keep: the field names
// (emptied once read) and the rule line as written.
struct HelpFileNotes {
  std::array<std::string, kMaxFields + 1> field_names;  // entry 0 unused
  // Each field block's separator line (its line 6), which a run skips: a
  // draft's notes on the field.
  std::array<std::string, kMaxFields + 1> field_separators;
  std::string rule_line;
};

// Reads the help file reading.help_name (already determined:
// helpfile/file_names.h) in its fixed order into reading.settings: the
// options, the key entries, the field table, the field roles, the index
// key fields, the rule flags and, after the rule line, the line pattern
// section when the file holds one (helpfile/line_section.h); without it
// everything after the rule line is ignored, as it always was. Fills
// *notes when given. reading.line ends at the number of lines read.
//
// Draws nothing: what the reading shows as it goes (the status row, the
// title band, the key names, the notices) goes to reading.shown at the
// point where it happens. The file is tested and opened through `host`.
//
// Every fault ends the program (ProgramEnd; a Fault for the fatal box): a
// help file that cannot be opened (the open's DOS error), a number line
// that is not a whole number (I/O error 106), a value the run cannot hold
// (the error number the line's number), LTX output without Blanks, more
// than 60 fields or 3 input files (exit code 11, no box). The settings only
// ever hold counts that passed.
//
// Field roles and rule flags are only ever set, so those of an earlier
// reading stay; the index key fields and the line patterns are cleared at
// every reading.
void ReadHelpSettings(Platform& host, HelpReading& reading, HelpFileNotes* notes = nullptr);

// Interprets a field name that begins with "@": "@Keyword n" sets the role
// of the keyword to n, and "@Keyword n|k" also makes n index key field k
// (0 to 3). A name without a blank or with a keyword that does not begin a
// role is ignored. A bad or missing key number after "|" (tested first,
// whatever the keyword), a key number above 3, or a field number that is
// not a whole number ends the program through the fatal box, the current
// error number then being the help-line counter (the name's line).
void ParseFieldKeyword(HelpReading& reading, std::string_view name);

// The ASC options of the output line (already trimmed): empty gives the
// separator ',' and the quote character '"'; otherwise the second character
// is the separator and the fourth the quote character. A text of one to
// three characters ends the program through the fatal box.
void ParseAscOptions(HelpReading& reading, std::string_view options);

// The MRG options (already trimmed), of the form d separator d replacement
// d flag, where d is the first character: sets the MRG separator, the MRG
// replacement (each at most 4 characters) and the leading-separator flag
// (on for "T"). Empty gives the separator "\", the replacement "/" and the
// flag off. A separator that is empty or contained in the replacement would
// make every separator removal endless, and ends the program through the
// fatal box.
void ParseMrgOptions(HelpReading& reading, std::string_view options);

}  // namespace ferrule

#endif  // FERRULE_HELPFILE_HELP_FILE_H_
