#ifndef FERRULE_CORE_OUTPUT_CHOICES_H_
#define FERRULE_CORE_OUTPUT_CHOICES_H_

// What the command line asks of the files written for importers.

#include <string>

namespace ferrule {

// The character set of the files written for importers (the output and
// duplicates files); everything else stays code page 437.
enum class OutputCharset { kCp437, kUtf8, kLatin1 };

// What the command line asks of the output files.
struct OutputChoices {
  OutputCharset charset = OutputCharset::kCp437;  // --charset
  bool header_row = false;                        // --header-row: ASC field names first
  bool four_digit_years = false;                  // --four-digit-years: dates MM/DD/YYYY
  // --area-code NNN|none: the local area code telephone numbers (type H)
  // lose; empty for none.
  std::string area_code = "504";
  // --input-charset: the set the report and the input files are in; they
  // are read as code page 437.
  OutputCharset input_charset = OutputCharset::kCp437;
};

}  // namespace ferrule

#endif  // FERRULE_CORE_OUTPUT_CHOICES_H_
