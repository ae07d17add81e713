#include "helpfile/confirm_screen.h"

#include <array>
#include <string>

#include "core/run_console.h"
#include "helpfile/rule_codes.h"

namespace ferrule {

namespace {

constexpr std::string_view kSeparator = "    \xBA";  // four blanks, double vertical line
constexpr int kPageRows = 11;
constexpr int kBlankRuns = 13;

struct RoleRow {
  std::string_view left_label;
  int left;  // a Role, or -(1 + index key number)
  std::string_view right_label;
  int right;  // a Role, or -1 for nothing
};

constexpr std::array<RoleRow, kPageRows> kRoleRows = {{
    {"SlsPer...:", kSlsPer, " Mod#.....:", kModNo},
    {"Team.....:", kTeam, " Vin#.....:", kVinNo},
    {"CusId....:", kCusid, " Deal#....:", kDealNo},
    {"Fname....:", kFname, " Vehic Typ:", kVehic},
    {"Lname....:", kLname, " Title....:", kTitl},
    {"Dear.....:", kDear, " ORGdate..:", kODate},
    {"StrAdr...:", kStrAdr, " Source...:", kSrc},
    {"HPhone...:", kHPhone, "", -1},
    {"IDX 1....:", -2, "", -1},
    {"IDX 2....:", -3, "", -1},
    {"IDX 3....:", -4, "", -1},
}};

int ValueOf(const RunState& run, int item) {
  if (item >= 0) return run.settings.roles[static_cast<size_t>(item)];
  return run.settings.index_key_field[static_cast<size_t>(-item - 1)];
}

// Writes a line of blanks one less than the window is wide, `kBlankRuns`
// times without line ends: the runs wrap and blank rows 1 to 12 and most of
// row 13, leaving the rows below (the time rows) alone.
void BlankPage(RunState& run) {
  Screen& screen = run.host.screen();
  const std::string blank_line = RepeatChar(screen.WindowWidth() - 1, ' ');
  screen.GotoXY(1, 1);
  for (int i = 0; i < kBlankRuns; ++i) screen.Write(blank_line);
  screen.GotoXY(1, 1);
}

void Ask(RunState& run, std::string_view question, std::string_view refusal,
         std::string_view page) {
  SetErrorText(run, question);
  if (AskYesNo(run, run.error.text)) return;
  SetErrorText(run, refusal);
  ShowFatalBox(run, run.help_name, {"refused on the " + std::string(page) + " confirmation page"});
}

}  // namespace

void ShowRolePage(RunState& run) {
  Screen& screen = run.host.screen();
  for (int row = 1; row <= kPageRows; ++row) {
    const RoleRow& r = kRoleRows[static_cast<size_t>(row - 1)];
    std::string text =
        std::string(r.left_label) + RightAligned(ValueOf(run, r.left), 3) + std::string(kSeparator);
    if (r.right >= 0) text += std::string(r.right_label) + RightAligned(ValueOf(run, r.right), 3);
    screen.GotoXY(1, row);
    screen.ClrEol();
    screen.Write(text);
  }
  screen.GotoXY(1, kPageRows + 1);
  screen.ClrEol();
}

void ShowRunPage(RunState& run) {
  Screen& screen = run.host.screen();
  screen.GotoXY(1, 1);
  // A long list reaches the time rows below the blanked page: every line
  // clears what is left of the text it is written over.
  auto line = [&screen](std::string_view text) {
    screen.ClrEol();
    screen.WriteLn(text);
  };
  line("With : " + run.base_name + run.settings.opts.input_ext);
  line("I Will:");
  line("");
  for (std::string_view text : RulesInEffect(run)) line(text);
  line("");
  if (run.settings.opts.use_index_file)
    line("Use Index: " + run.settings.opts.database_path + ".DBT");
  screen.ClrEol();
}

void ConfirmHelpFile(RunState& run) {
  ShowRolePage(run);
  Ask(run, "HelpFile read Successfully ?", " HelpFile Bad", "first");
  BlankPage(run);
  ShowRunPage(run);
  Ask(run, "Is This OK?", " Last Line HelpFile Bad", "second");
  BlankPage(run);
}

}  // namespace ferrule
