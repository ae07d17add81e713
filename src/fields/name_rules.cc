#include "fields/name_rules.h"

#include <algorithm>
#include <cstring>

#include "core/console.h"
#include "core/text_ops.h"
#include "fields/log_line.h"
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
void TrimRoleValue(RunState& run, Role role) {
  const long long n = run.settings.roles[role];
  if (!InFieldTable(n)) return;
  std::string& value = run.record.values[static_cast<size_t>(n)];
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

void SplitLastFirst(RunState& run, std::string* note) {
  if (!InFieldTable(run.settings.roles[kFname])) return;
  // The name is copied to the stack: both parts are set from it, and a value
  // holds at most kMaxValue characters.
  char name_room[kMaxValue];
  const std::string& value = RoleValue(run, kFname);
  const size_t name_size = std::min(value.size(), sizeof name_room);
  std::memcpy(name_room, value.data(), name_size);
  const std::string_view name(name_room, name_size);
  size_t comma = name.rfind(',');
  if (comma == kNpos) {
    WriteLogLine(
        run, RightAligned(run.counters.records_in, 4) + " Company Name ?  " + std::string(name));
    SetRoleValue(run, kLname, name);
    SetRoleValue(run, kFname, "Company Name");
  } else {
    SetRoleValue(run, kLname, name.substr(0, comma));
    SetRoleValue(run, kFname, name.substr(comma + 1));

    // Mixed case made the numeral III of "SMITH III" into "Iii".
    if (size_t iii = RoleValue(run, kLname).find("Iii"); iii != kNpos) {
      std::string last = RoleValue(run, kLname);
      last.replace(iii, 3, "III");
      SetRoleValue(run, kLname, last);
    }

    if (WordCount(RoleValue(run, kFname)) > 2) {
      std::string first = RoleValue(run, kFname);
      run.log_used = true;
      *note = ".. Was : " + PadRight(first, kWasWidth);
      size_t amp = first.find('&');
      SetRoleValue(run, kFname,
                   amp != kNpos && amp >= 1 ? JoinCouple(first) : FirstTwoWords(first));
      *note += " Now : " + RoleValue(run, kFname);
    }
  }
  TrimRoleValue(run, kFname);
  TrimRoleValue(run, kLname);
}

void TranslateTitle(RunState& run) { SetRoleValue(run, kTitl, TitleFor(RoleValue(run, kTitl))); }

void AddMiddleInitialAndSuffix(RunState& run) {
  for (Role role : {kFname, kLname}) {
    long long n = run.settings.roles[role];
    std::string extra = FieldValue(run, n + 1);
    if (!extra.empty()) SetFieldValue(run, n, FieldValue(run, n) + " " + extra + ".");
  }
}

void MakeFirstNameDear(RunState& run) {
  std::string first = RoleValue(run, kFname);
  bool whole = !Contains(first, " ") || Contains(first, "&");
  SetRoleValue(run, kDear, whole ? first : FirstWord(first));
}

void MakeLastNameDear(RunState& run) {
  std::string title = RoleValue(run, kTitl);
  std::string dear = title.empty() ? "Mr. " : title + " ";
  SetRoleValue(run, kDear, dear + FirstWord(RoleValue(run, kLname)));
}

}  // namespace ferrule
