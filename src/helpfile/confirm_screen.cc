#include "helpfile/confirm_screen.h"

#include <array>
#include <string>

#include "core/text_ops.h"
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

int ValueOf(const HelpSettings& settings, int item) {
  if (item >= 0) return settings.roles[static_cast<size_t>(item)];
  return settings.index_key_field[static_cast<size_t>(-item - 1)];
}

// Writes a line of blanks one less than the window is wide, `kBlankRuns`
// times without line ends: the runs wrap and blank rows 1 to 12 and most of
// row 13, leaving the rows below (the time rows) alone.
void BlankPage(Screen& screen) {
  const std::string blank_line = RepeatChar(screen.WindowWidth() - 1, ' ');
  screen.GotoXY(1, 1);
  for (int i = 0; i < kBlankRuns; ++i) screen.Write(blank_line);
  screen.GotoXY(1, 1);
}

void Ask(Platform& host, ConsoleError& error, std::string_view help_name, std::string_view question,
         std::string_view refusal, std::string_view page) {
  SetErrorText(error, question);
  if (AskYesNo(host, error.text)) return;
  SetErrorText(error, refusal);
  ShowFatalBox(error, help_name, {"refused on the " + std::string(page) + " confirmation page"});
}

}  // namespace

void ShowRolePage(Screen& screen, const HelpSettings& settings) {
  for (int row = 1; row <= kPageRows; ++row) {
    const RoleRow& r = kRoleRows[static_cast<size_t>(row - 1)];
    std::string text = std::string(r.left_label) + RightAligned(ValueOf(settings, r.left), 3) +
                       std::string(kSeparator);
    if (r.right >= 0)
      text += std::string(r.right_label) + RightAligned(ValueOf(settings, r.right), 3);
    screen.GotoXY(1, row);
    screen.ClrEol();
    screen.Write(text);
  }
  screen.GotoXY(1, kPageRows + 1);
  screen.ClrEol();
}

std::string AreaCodeLine(const HelpSettings& settings, std::string_view area_code) {
  bool phones = false;
  for (int i = 1; i <= settings.opts.field_count; ++i)
    if (settings.fields[static_cast<size_t>(i)].type == 'H') phones = true;
  if (!phones) return {};
  if (area_code.empty()) return "Keep every telephone's area code";
  return "Drop area code " + std::string(area_code) + " from telephones";
}

void ShowRunPage(Screen& screen, const HelpSettings& settings, std::string_view base_name,
                 std::string_view area_code) {
  screen.GotoXY(1, 1);
  // A long list reaches the time rows below the blanked page: every line
  // clears what is left of the text it is written over.
  auto line = [&screen](std::string_view text) {
    screen.ClrEol();
    screen.WriteLn(text);
  };
  line("With : " + std::string(base_name) + settings.opts.input_ext);
  line("I Will:");
  line("");
  for (std::string_view text : RulesInEffect(settings)) line(text);
  if (const std::string phones = AreaCodeLine(settings, area_code); !phones.empty()) line(phones);
  line("");
  if (settings.opts.use_index_file) line("Use Index: " + settings.opts.database_path + ".DBT");
  screen.ClrEol();
}

void ConfirmHelpFile(Platform& host, ConsoleError& error, const ConfirmPages& pages) {
  Screen& screen = host.screen();
  ShowRolePage(screen, pages.settings);
  Ask(host, error, pages.help_name, "HelpFile read Successfully ?", " HelpFile Bad", "first");
  BlankPage(screen);
  ShowRunPage(screen, pages.settings, pages.base_name, pages.area_code);
  Ask(host, error, pages.help_name, "Is This OK?", " Last Line HelpFile Bad", "second");
  BlankPage(screen);
}

}  // namespace ferrule
