#ifndef FERRULE_HELPFILE_LINE_SECTION_H_
#define FERRULE_HELPFILE_LINE_SECTION_H_

#include <string_view>

#include "helpfile/help_lines.h"

namespace ferrule {

// The line that opens the line pattern section, after the rule line;
// compared trimmed and in any case.
inline constexpr std::string_view kLineSectionMarker = "[Line patterns]";

// Reads the rest of the help file after the rule line into the reading's
// settings.line_patterns (emptied first). Lines before the marker are
// ignored, as everything after the rule line always was, so a help file
// without the marker reads as it did. After it, one statement a line;
// empty lines and lines beginning with ";" are ignored:
//
//   Record 1: 1-6 digit, 8 letter     listing 1's records: all tests hold
//   Header 1: 1 "SALESPERSON:"        a group header line of listing 1
//   Clear 1: 1 "**"                   the line that ends a group of listing 1
//   Record 2: /^[0-9]{6} /            a POSIX extended regular expression
//   Group: 20 21                      fields cut from the group header
//
// A test is a column or a range of columns (from 1) and what they hold:
// digit, letter, blank, nonblank, or a text in double quotes (a double
// quote inside written \"), which then starts at the column. Statements
// of one kind for one listing are alternatives. A group field is cut, at
// its column and length, from the last group header line of the listing
// its line names, and converted by its type like any field.
//
// A statement that cannot be read, a listing that is not an input file, an
// expression that does not compile, a group field that is not in the
// field table, is not cut from a listing or whose listing has no header
// pattern: the help file is refused (fatal box, the error number the
// statement's line).
void ReadLineSection(HelpLines& lines);

}  // namespace ferrule

#endif  // FERRULE_HELPFILE_LINE_SECTION_H_
