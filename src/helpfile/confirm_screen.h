#ifndef FERRULE_HELPFILE_CONFIRM_SCREEN_H_
#define FERRULE_HELPFILE_CONFIRM_SCREEN_H_

#include <string>
#include <string_view>

#include "core/console.h"
#include "core/settings.h"
#include "platform/platform.h"

namespace ferrule {

// What the pages show and name: the settings read, the help file (named
// by a refusal) and the base name of the run's input.
struct ConfirmPages {
  const HelpSettings& settings;
  std::string_view help_name;
  std::string_view base_name;
  std::string_view area_code;  // the local area code (--area-code); empty: none
};

// What happens to the area code of telephone numbers (type H), for the
// second page and the help file check: "Drop area code 504 from
// telephones", or with no local area code "Keep every telephone's area
// code"; empty when no field is a telephone number.
std::string AreaCodeLine(const HelpSettings& settings, std::string_view area_code);

// The two confirmation pages that end the help file reading, in the main
// window. The first shows the field roles and index key fields and asks
// "HelpFile read Successfully ?"; the second shows the input file, the rule
// flags that are on ("I Will:"), the AreaCodeLine and, with UseIndexFile,
// the database, and asks "Is This OK?". Each question is the current error text when asked.
// Returns when both are accepted, the window blanked and the cursor at its
// top left. A No ends the program through the fatal box for the help file
// name, with " HelpFile Bad" after the first page and " Last Line HelpFile
// Bad" after the second; the current error number is left as it was.
void ConfirmHelpFile(Platform& host, ConsoleError& error, const ConfirmPages& pages);

// The first page alone, rows 1 to 11 (no question).
void ShowRolePage(Screen& screen, const HelpSettings& settings);

// The second page alone, up to the question's row (no question).
void ShowRunPage(Screen& screen, const HelpSettings& settings, std::string_view base_name,
                 std::string_view area_code);

}  // namespace ferrule

#endif  // FERRULE_HELPFILE_CONFIRM_SCREEN_H_
