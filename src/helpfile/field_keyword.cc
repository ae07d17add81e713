// Field names that begin with "@": role keywords and index keys.

#include <array>
#include <string>

#include "core/run_console.h"
#include "helpfile/help_file.h"
#include "helpfile/help_lines.h"
#include "helpfile/whole_number.h"

namespace ferrule {

namespace {

constexpr std::string_view kKeywords =
    "CUSIDFNAMELNAMEDEARSTRADRHPHONESLSPERTEAMMOD#VIN#DEAL#VEHICTITLSRCODATEZPCODE";

// Where each role's keyword starts in kKeywords, counted from 0, in the
// order of the Role enumeration.
constexpr std::array<size_t, kRoleCount> kRoleStarts = {0,  5,  10, 15, 19, 25, 31, 37,
                                                        41, 45, 49, 54, 59, 63, 66, 71};

int RoleAt(size_t start) {
  for (int r = 0; r < kRoleCount; ++r)
    if (kRoleStarts[static_cast<size_t>(r)] == start) return r;
  return -1;
}

void ShowOnMessageRow(RunState& run, std::string_view text) {
  GotoPos(run, Pos::kMessage);
  run.host.screen().ClrEol();
  run.host.screen().Write(text);
}

// The index key number after the first "|", or -1 when the name has none.
int IndexKeyNumber(RunState& run, std::string_view name) {
  size_t bar = name.find('|');
  if (bar == std::string_view::npos) return -1;
  if (bar + 1 >= name.size()) RefuseHelpFile(run, run.help_line, " Ln; (Keyword IDX missing)");
  std::string_view digit = name.substr(bar + 1, 1);
  int key = 0;
  if (ConvertWholeNumber(digit, &key) != 0)
    RefuseHelpFile(run, run.help_line, " " + std::string(digit) + "; (Keyword IDX Number format)");
  return key;
}

}  // namespace

void ParseFieldKeyword(RunState& run, std::string_view name) {
  int key = IndexKeyNumber(run, name);

  size_t blank = name.find(' ');
  if (blank == std::string_view::npos) return;
  std::string keyword = ToUpperCase(name.substr(1, blank - 1));
  size_t found = keyword.empty() ? std::string_view::npos : kKeywords.find(keyword);
  if (found == std::string_view::npos) return;

  std::string number_text = Trim(name.substr(blank));
  ShowOnMessageRow(run, number_text);
  int number = 0;
  int fail = ConvertWholeNumber(number_text, &number);
  // A number directly followed by other text ("12|1") counts by its digits.
  if (fail != 0)
    fail = ConvertWholeNumber(Cut(number_text, static_cast<size_t>(fail - 1)), &number);
  if (fail != 0) {
    ShowOnMessageRow(run, number_text);
    RefuseHelpFile(run, run.help_line, " Ln; (Keyword Number format)");
  }
  run.error.number = 0;
  // Only index keys 1 to 3 exist; 0 names the slot that no index uses.
  if (key > 3)
    RefuseHelpFile(run, run.help_line, " " + std::to_string(key) + "; (Keyword IDX Number > 3)");

  int role = RoleAt(found);
  if (role >= 0) WritableSettings(run).roles[static_cast<size_t>(role)] = number;
  if (key >= 0) WritableSettings(run).index_key_field[static_cast<size_t>(key)] = number;
}

}  // namespace ferrule
