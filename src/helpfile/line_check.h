#ifndef FERRULE_HELPFILE_LINE_CHECK_H_
#define FERRULE_HELPFILE_LINE_CHECK_H_

#include <ostream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/platform.h"

namespace ferrule {

// --check-help's part for the line pattern section: the statements read,
// and with `base` (extension already dropped) what the patterns make of
// each listing's lines. For every listing with patterns, the first
// kLinePreviewLines lines, each marked record, group header (with the
// group fields cut from it), group end, blank or other, and the counts over
// the whole listing. A listing is read from the file a run would read
// (BASE and the input extension for one input file, BASE.1 to BASE.3 for
// more); with Break on and only the report there, from the report, cut
// into listings by the split's own reader (core/report_reader.h), page
// headings dropped as the split drops them. Warns about a
// listing in which no line is a record, and about listings whose record
// counts differ (the run would go out of step).
inline constexpr int kLinePreviewLines = 66;
void CheckLinePatterns(Platform& host, const HelpSettings& settings, const std::string& base,
                       std::ostream& out, std::vector<std::string>& warnings);

}  // namespace ferrule

#endif  // FERRULE_HELPFILE_LINE_CHECK_H_
