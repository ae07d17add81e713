#include "fields/name_rules.h"

#include <algorithm>
#include <cstring>

#include "core/text_ops.h"
#include "fields/rule_fields.h"

namespace ferrule {

namespace {

constexpr size_t kNpos = std::string::npos;
constexpr int kWasWidth = 34;  // the old first name in the changed-name note

std::string FirstWord(std::string_view text) { return std::string(text.substr(0, text.find(' '))); }

// The first two words of a first name of three or more: the text up to and
// including its first space, then up to the next space. A name that still
// has the space of "Last, First" in front keeps only that space and one word.
std::string FirstTwoWords(std::string_view name) {
  size_t space = name.find(' ');
  if (space == kNpos) return std::string(name);
  size_t next = name.find(' ', space + 1);
  std::string out(name.substr(0, space + 1));
  out += name.substr(space + 1, next == kNpos ? kNpos : next - space - 1);
  return out;
}

// The field of `role` without its blanks at either end, trimmed where it is.
void TrimRoleValue(RuleRecord& rec, Role role) {
  const long long n = rec.settings.roles[role];
  if (!InFieldTable(n)) return;
  std::string& value = rec.record.values[static_cast<size_t>(n)];
  const std::string_view kept = TrimView(value);
  const size_t front = static_cast<size_t>(kept.data() - value.data());
  value.erase(front + kept.size());
  value.erase(0, front);
}

std::string TitleFor(std::string_view value) {
  switch (value.empty() ? '\0' : value[0]) {
    case '1': return "Mr.";
    case '3': return "Miss";
    case '4': return "Mrs.";
    case '5': return "Dr.";
    case '6': return "Rev.";
    case '9': return "Ms.";
    default: return "";
  }
}

// The legal form of a company, written after a comma ("ACME BODY SHOP,
// INC."): in any case, with a point after it or without, and L.L.C. with
// its points.
bool IsCompanyForm(std::string_view text) {
  static constexpr std::string_view kForms[] = {"INC", "LLC", "L.L.C", "CO",  "CORP",
                                                "LTD", "LLP", "PC",    "PLLC"};
  std::string form = ToUpperCase(TrimView(text));
  if (form.ends_with('.')) form.pop_back();
  for (std::string_view f : kForms)
    if (form == f) return true;
  return false;
}

}  // namespace

std::string JoinCouple(std::string_view first_name) {
  size_t front = first_name.find_first_not_of(' ');
  std::string name(front == kNpos ? std::string_view() : first_name.substr(front));
  if (WordCount(name) == 3) return name;

  std::string partner;
  size_t amp = name.find("& ");
  if (amp != kNpos) {
    partner = name.substr(amp + 2);
    if (WordCount(partner) > 1) partner = FirstWord(partner);
  } else if ((amp = name.find('&')) != kNpos) {
    // "JOHN A &MARY B": the partner is still the name after the ampersand.
    partner = FirstWord(Trim(name.substr(amp + 1)));
  }
  return FirstWord(name) + " & " + partner;
}

void SplitLastFirst(RuleRecord& rec, std::string* note) {
  if (!InFieldTable(rec.settings.roles[kFname])) return;
  // The name is copied to the stack: both parts are set from it, and a value
  // holds at most kMaxValue characters.
  char name_room[kMaxValue];
  const std::string& value = RoleValue(rec, kFname);
  const size_t name_size = std::min(value.size(), sizeof name_room);
  std::memcpy(name_room, value.data(), name_size);
  const std::string_view name(name_room, name_size);
  size_t comma = name.rfind(',');
  if (comma == kNpos || IsCompanyForm(name.substr(comma + 1))) {
    rec.log.Line(RightAligned(rec.number, 4) + " Company Name ?  " + std::string(name));
    SetRoleValue(rec, kLname, name);
    SetRoleValue(rec, kFname, "Company Name");
  } else {
    SetRoleValue(rec, kLname, name.substr(0, comma));
    SetRoleValue(rec, kFname, name.substr(comma + 1));

    // Mixed case made the numeral III of "SMITH III" into "Iii".
    if (size_t iii = RoleValue(rec, kLname).find("Iii"); iii != kNpos) {
      std::string last = RoleValue(rec, kLname);
      last.replace(iii, 3, "III");
      SetRoleValue(rec, kLname, last);
    }

    if (WordCount(RoleValue(rec, kFname)) > 2) {
      std::string first = RoleValue(rec, kFname);
      *note = ".. Was : " + PadRight(first, kWasWidth);
      size_t amp = first.find('&');
      SetRoleValue(rec, kFname,
                   amp != kNpos && amp >= 1 ? JoinCouple(first) : FirstTwoWords(first));
      *note += " Now : " + RoleValue(rec, kFname);
    }
  }
  TrimRoleValue(rec, kFname);
  TrimRoleValue(rec, kLname);
}

void TranslateTitle(RuleRecord& rec) { SetRoleValue(rec, kTitl, TitleFor(RoleValue(rec, kTitl))); }

void AddMiddleInitialAndSuffix(RuleRecord& rec) {
  for (Role role : {kFname, kLname}) {
    long long n = rec.settings.roles[role];
    std::string extra = FieldValue(rec.record, n + 1);
    if (!extra.empty()) SetFieldValue(rec.record, n, FieldValue(rec.record, n) + " " + extra + ".");
  }
}

void MakeFirstNameDear(RuleRecord& rec) {
  std::string first = RoleValue(rec, kFname);
  bool whole = !Contains(first, " ") || Contains(first, "&");
  SetRoleValue(rec, kDear, whole ? first : FirstWord(first));
}

void MakeLastNameDear(RuleRecord& rec) {
  std::string title = RoleValue(rec, kTitl);
  std::string dear = title.empty() ? "Mr. " : title + " ";
  SetRoleValue(rec, kDear, dear + FirstWord(RoleValue(rec, kLname)));
}

}  // namespace ferrule
