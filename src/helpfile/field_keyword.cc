// Field names that begin with "@": role keywords and index keys.

#include <array>
#include <string>

#include "core/text_ops.h"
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

// The index key number after the first "|", or -1 when the name has none.
int IndexKeyNumber(HelpReading& r, std::string_view name) {
  size_t bar = name.find('|');
  if (bar == std::string_view::npos) return -1;
  if (bar + 1 >= name.size()) RefuseHelpFile(r, r.line, " Ln; (Keyword IDX missing)");
  std::string_view digit = name.substr(bar + 1, 1);
  int key = 0;
  if (ConvertWholeNumber(digit, &key) != 0)
    RefuseHelpFile(r, r.line, " " + std::string(digit) + "; (Keyword IDX Number format)");
  return key;
}

}  // namespace

void ParseFieldKeyword(HelpReading& r, std::string_view name) {
  int key = IndexKeyNumber(r, name);

  size_t blank = name.find(' ');
  if (blank == std::string_view::npos) return;
  std::string keyword = ToUpperCase(name.substr(1, blank - 1));
  size_t found = keyword.empty() ? std::string_view::npos : kKeywords.find(keyword);
  if (found == std::string_view::npos) return;

  std::string number_text = Trim(name.substr(blank));
  r.shown.KeywordNumber(number_text);
  int number = 0;
  int fail = ConvertWholeNumber(number_text, &number);
  // A number directly followed by other text ("12|1") counts by its digits.
  if (fail != 0)
    fail = ConvertWholeNumber(Cut(number_text, static_cast<size_t>(fail - 1)), &number);
  if (fail != 0) {
    r.shown.KeywordNumber(number_text);
    RefuseHelpFile(r, r.line, " Ln; (Keyword Number format)");
  }
  r.error.number = 0;
  // Only index keys 1 to 3 exist; 0 names the slot that no index uses.
  if (key > 3) RefuseHelpFile(r, r.line, " " + std::to_string(key) + "; (Keyword IDX Number > 3)");

  int role = RoleAt(found);
  if (role >= 0) r.settings.roles[static_cast<size_t>(role)] = number;
  if (key >= 0) r.settings.index_key_field[static_cast<size_t>(key)] = number;
}

}  // namespace ferrule
