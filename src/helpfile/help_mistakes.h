#ifndef FERRULE_HELPFILE_HELP_MISTAKES_H_
#define FERRULE_HELPFILE_HELP_MISTAKES_H_

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/output_choices.h"
#include "core/settings.h"
#include "helpfile/help_file.h"
#include "platform/platform.h"

namespace ferrule {

// Help-file mistakes that a run takes without a word, for --check-help.
// Each warning names the help file's line and says the fix.

// The help file's line number of field `field`'s name (the first line of
// its block).
int FieldNameLine(const HelpSettings& settings, int field);

// The characters a field can hold: its length, held to the 255 characters
// of a record line from its column.
int EffectiveLength(const FieldLayout& field);

// True when fields `f` and `g` overlap because a rule needs them to: the
// street address and the home phone with the FP rule, which takes the
// phone's area code, as the address printed it, off the address's end.
bool OverlapNeededByRule(const HelpSettings& settings, int f, int g);

// "@Fname 5" written on field 2: the number names another field for the
// role.
void WarnRoleNumbers(const HelpSettings& settings, const HelpFileNotes& notes,
                     std::vector<std::string>& warnings);

// The rule line read where the help file goes on with field blocks: the
// field count of line 2 is too low, and every rule is read off by it.
// The help file is `help_name`, read again to look past the rule line.
void WarnFieldCountTooLow(Platform& host, const HelpSettings& settings, std::string_view help_name,
                          const HelpFileNotes& notes, std::vector<std::string>& warnings);

// A zip field (type Z) on line 0 is never cut, so the ZP rule, which runs
// in the cutting, never fills it.
void WarnZipOnLineZero(const HelpSettings& settings, const HelpFileNotes& notes,
                       std::vector<std::string>& warnings);

// A title wider than the title band, which cuts it.
void WarnTitleWidth(const HelpSettings& settings, std::vector<std::string>& warnings);

// --header-row asked for an output that has no place for it.
void WarnHeaderRow(const HelpSettings& settings, const OutputChoices& choices,
                   std::vector<std::string>& warnings);

// The page heading count read (help file line 5), and with the report
// `report` there and Break on, the page breaks inside its listings: a
// warning when there are some and no count is given.
void PageHeadings(Platform& host, const HelpSettings& settings, const std::string& report,
                  std::ostream& out, std::vector<std::string>& warnings);

}  // namespace ferrule

#endif  // FERRULE_HELPFILE_HELP_MISTAKES_H_
