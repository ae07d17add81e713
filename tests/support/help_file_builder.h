#ifndef FERRULE_TESTS_SUPPORT_HELP_FILE_BUILDER_H_
#define FERRULE_TESTS_SUPPORT_HELP_FILE_BUILDER_H_

#include <string>
#include <vector>

namespace ferrule::testing {

// One 6-line block of a help file.
struct HelpBlock {
  std::string name;
  int line = 1, column = 1, length = 1;
  char type = 'T';
};

// The contents of a help file, with test-friendly defaults: one input file,
// ".DAT" input (no record rules), DIF output, every option off.
struct HelpContents {
  std::string title = "Test Run";
  std::vector<HelpBlock> keys{{"Key 1", 0, 1, 0, 'T'}};
  std::vector<HelpBlock> fields;
  std::string blanks = "FALSE";
  std::string brk = "FALSE", dups = "FALSE", dups_in_log = "FALSE", use_index = "FALSE";
  int index_count = 0;
  std::string db_path = "HAVEUSED";
  std::string input_ext = ".DAT";
  std::string output_ext = ".DIF";
  std::string output_options;
  std::string rule_line;
};

// The help file's text, lines ended by CR LF.
std::string HelpFileText(const HelpContents& help);

}  // namespace ferrule::testing

#endif  // FERRULE_TESTS_SUPPORT_HELP_FILE_BUILDER_H_
