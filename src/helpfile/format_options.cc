// The output options text of help-file line 12, for ASC and MRG output.

#include <string>

#include "core/run_console.h"
#include "helpfile/help_file.h"
#include "helpfile/help_lines.h"

namespace ferrule {

namespace {

// The text after `from` up to the next `delimiter`, or to the end when no
// delimiter follows; *from moves past that delimiter.
std::string_view NextPart(std::string_view text, size_t* from, char delimiter) {
  if (*from >= text.size()) return {};
  size_t end = text.find(delimiter, *from);
  if (end == std::string_view::npos) end = text.size();
  std::string_view part = text.substr(*from, end - *from);
  *from = end + 1;
  return part;
}

}  // namespace

void ParseAscOptions(RunState& run, std::string_view options) {
  Options& opts = WritableSettings(run).opts;
  if (options.empty()) {
    opts.quote = '"';
    opts.asc_separator = ',';
    return;
  }
  if (options.size() < 4) RefuseHelpFile(run, run.help_line, " Ln; (ASC options not 4 chars)");
  opts.asc_separator = options[1];
  opts.quote = options[3];
}

void ParseMrgOptions(RunState& run, std::string_view options) {
  Options& opts = WritableSettings(run).opts;
  if (options.empty()) {
    opts.mrg_leading = false;
    opts.mrg_replacement = "/";
    opts.mrg_separator = "\\";
    return;
  }
  char delimiter = options[0];
  size_t from = 1;
  std::string separator = Cut(NextPart(options, &from, delimiter), kMaxExt);
  std::string replacement = Cut(NextPart(options, &from, delimiter), kMaxExt);
  bool leading = from < options.size() && options[from] == 'T';
  if (separator.empty()) RefuseHelpFile(run, run.help_line, " Ln; (MRG separator empty)");
  if (replacement.find(separator) != std::string::npos)
    RefuseHelpFile(run, run.help_line, " Ln; (MRG replacement has sep)");
  opts.mrg_separator = separator;
  opts.mrg_replacement = replacement;
  opts.mrg_leading = leading;
}

}  // namespace ferrule
