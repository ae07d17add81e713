/*
 * Checks a help file and, when a second argument is given, previews records with it; reports go to
 * out, refusals and program ends to err, and the exit code is returned.
 */
#include "driver/authoring/check_mode.h"

#include "driver/authoring/record_preview.h"
#include "helpfile/help_check.h"
#include "platform/program_end.h"

namespace ferrule {

int RunCheckHelp(Platform& host, Platform& preview_host, const std::vector<std::string>& args,
                 int records, const OutputChoices& choices, std::ostream& out, std::ostream& err) {
  try {
    HelpCheck check = CheckHelpFile(host, args[0], args.size() > 1 ? args[1] : "", choices);
    out << check.report;
    if (!check.refusal.empty()) {
      err << check.refusal << "\n";
      return check.code;
    }
    if (args.size() > 1) {
      RecordPreview preview = PreviewRecords(preview_host, args[0], args[1], records, choices);
      out << preview.text;
      // A code the check has already set is kept; only 0 becomes 1.
      if (preview.ended && check.code == 0) check.code = 1;
    }
    return check.code;
  } catch (const ProgramEnd& end) {
    // Flushed first so that the report written so far comes before the end line.
    out.flush();
    err << EndLine(end) << "\n";
    return end.code;
  }
}

}  // namespace ferrule
