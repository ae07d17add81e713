#ifndef FERRULE_HELPFILE_HELP_FILE_H_
#define FERRULE_HELPFILE_HELP_FILE_H_

#include <array>
#include <string>
#include <string_view>

#include "core/run_state.h"

namespace ferrule {

// Reads the help file of a run and lets the user confirm it.
//
// Determines the help file name (argument 2, or the name of the previous
// run), reads the file in its fixed order into run.settings.opts, run.settings.keys,
// run.settings.fields, run.settings.roles, run.settings.index_key_field and run.settings.rules,
// determines the base name, the input name and the go-again flag from argument 1, and shows the two
// confirmation pages. Returns only when the user has accepted both; the main window is then blank
// and the cursor at its top left.
//
// Every fault ends the program (ProgramEnd): a help file that cannot be
// opened (fatal box, the open's DOS error), a number line that is not a
// whole number (I/O error 106), a value the run cannot hold (fatal box, the
// error number the line's number), LTX output without Blanks (fatal box),
// more than 60 fields or 3 input files (exit code 11, no box), and a refused
// page (fatal box, " HelpFile Bad" or " Last Line HelpFile Bad").
//
// After the rule line, the line pattern section, when the file holds one
// (helpfile/line_section.h), fills run.settings.line_patterns; without it
// everything after the rule line is ignored, as it always was.
//
// Field roles and rule flags are only ever set, so those of an earlier
// reading stay; the index key fields and the line patterns are cleared at
// every reading.
// REQUIRES: the main window is the current window.
void ReadHelpFile(RunState& run);

// What the reading sees that the settings do not keep: the field names
// (emptied once read) and the rule line as written.
struct HelpFileNotes {
  std::array<std::string, kMaxFields + 1> field_names;  // entry 0 unused
  std::string rule_line;
};

// The reading part of ReadHelpFile, up to and including the rule line, with
// the same refusals and texts; no base name, no confirmation pages. Fills
// *notes when given.
void ReadHelpSettings(RunState& run, HelpFileNotes* notes = nullptr);

// Interprets a field name that begins with "@": "@Keyword n" sets the role
// of the keyword to n, and "@Keyword n|k" also makes n index key field k
// (0 to 3). A name without a blank or with a keyword that does not begin a
// role is ignored. A bad or missing key number after "|" (tested first,
// whatever the keyword), a key number above 3, or a field number that is
// not a whole number ends the program through the fatal box, the current
// error number then being the help-line counter (the name's line).
void ParseFieldKeyword(RunState& run, std::string_view name);

// The ASC options of the output line (already trimmed): empty gives the
// separator ',' and the quote character '"'; otherwise the second character
// is the separator and the fourth the quote character. A text of one to
// three characters ends the program through the fatal box.
void ParseAscOptions(RunState& run, std::string_view options);

// The MRG options (already trimmed), of the form d separator d replacement
// d flag, where d is the first character: sets the MRG separator, the MRG
// replacement (each at most 4 characters) and the leading-separator flag
// (on for "T"). Empty gives the separator "\", the replacement "/" and the
// flag off. A separator that is empty or contained in the replacement would
// make every separator removal endless, and ends the program through the
// fatal box.
void ParseMrgOptions(RunState& run, std::string_view options);

}  // namespace ferrule

#endif  // FERRULE_HELPFILE_HELP_FILE_H_
