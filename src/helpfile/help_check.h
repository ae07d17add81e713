#ifndef FERRULE_HELPFILE_HELP_CHECK_H_
#define FERRULE_HELPFILE_HELP_CHECK_H_

#include <string>

#include "core/output_choices.h"
#include "platform/platform.h"

namespace ferrule {

// What --check-help found.
struct HelpCheck {
  int code = 0;         // 0 clean, 1 with warnings, else the run's exit code
  std::string report;   // for standard output: the settings, then the warnings
  std::string refusal;  // for standard error when the reading refused the file
};

// Reads `help_file` exactly as a run's ReadHelpFile would (same name rules,
// refusals and texts; the screen is `host`'s and nobody sees it), without
// the confirmation pages, and reports the field table, the rules on and
// those asked for but off, the output format and its options, and the
// database settings. Warns about rule codes that are not codes, fields that
// overlap on a line, fields on a line above the input file count, an output
// extension that writes nothing and, with `input_base`, fields that start
// beyond the end of every line of the input file they are cut from (the
// files a run would read: BASE and the input extension for one input file,
// the numbered line files BASE.1 to BASE.3 for more). Writes nothing.
//
// It also warns, naming the help file's line and the fix, about a role
// number that is not its own field's number, a rule line that begins a
// field block (a field count too low), a zip field on line 0, a title wider
// than the title band, --header-row (in `choices`) without ASC output and,
// with `input_base` and Break on, page breaks inside the report's listings
// when no page heading count is given. An overlap of the address and the
// home phone, which the FP rule needs, is no warning.
HelpCheck CheckHelpFile(Platform& host, const std::string& help_file, const std::string& input_base,
                        const OutputChoices& choices = {});

}  // namespace ferrule

#endif  // FERRULE_HELPFILE_HELP_CHECK_H_
