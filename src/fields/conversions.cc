#include "fields/conversions.h"

#include "core/console.h"
#include "core/text_ops.h"

namespace ferrule {

namespace {

bool IsLower(char ch) { return ch >= 'a' && ch <= 'z'; }
bool IsUpper(char ch) { return ch >= 'A' && ch <= 'Z'; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

bool IsWordDelimiter(char ch) {
  // clang-format off
  switch (ch) {
    case ' ': case '#': case '(': case ',': case '.': case ':': case ';':
      return true;
    default:
      return false;
  }
  // clang-format on
}

bool IsHomePhone(const RunState& run, int index) { return index == run.settings.roles[kHPhone]; }

}  // namespace

std::string ToMixedCase(std::string_view text) {
  std::string out(text);
  if (out.empty()) return out;
  if (IsLower(out[0])) out[0] = static_cast<char>(out[0] - 'a' + 'A');
  int count = IsWordDelimiter(out[0]) ? 0 : 1;
  for (size_t i = 1; i < out.size(); ++i) {
    char& ch = out[i];
    if (IsWordDelimiter(ch)) {
      count = 0;
    } else if (++count > 1 && IsUpper(ch)) {
      ch = static_cast<char>(ch - 'A' + 'a');
    }
  }
  return out;
}

std::string FormatNineDigits(std::string_view text) {
  if (text.size() != 9) return std::string(text);
  return InsertText(InsertText(text, "-", 4), "-", 7);
}

std::string FormatPhone(RunState& run, std::string_view text, int index) {
  std::string number;
  for (char ch : text)
    if (ch != '-') number += ch;
  if (number.starts_with(kLocalAreaCode)) {
    number.erase(0, kLocalAreaCode.size());
    if (IsHomePhone(run, index)) run.record.area_code = true;
  }
  // Seven characters are taken for a local number as they stand.
  if (number.size() == 7) return InsertText(number, "-", 4);

  // The local area code is cut only from the front of the text, so
  // "(504)ddd-dddd" keeps it, and its closing bracket becomes a blank that
  // is counted with the digits: eleven characters, written as
  // "5(04 )ddd-dddd". Existing outputs carry that form.

  for (char& ch : number)
    if (!IsDigit(ch)) ch = ' ';
  number = Trim(number);
  switch (number.size()) {
    case 7: return InsertText(number, "-", 4);
    case 8: return InsertText(InsertText(number, "-", 5), "-", 2);
    case 10:
      if (IsHomePhone(run, index)) run.record.area_code = true;
      return InsertText(InsertText(InsertText(number, "(", 1), ")", 5), "-", 9);
    case 11:
      if (IsHomePhone(run, index)) run.record.area_code = true;
      return InsertText(InsertText(InsertText(number, "(", 2), ")", 6), "-", 10);
    default: return number;
  }
}

std::string FormatZip(RunState& run, std::string_view text, int index) {
  if (text.size() == 5 || !run.settings.rules[kRuleZP]) return std::string(text);
  // Entry 0 is never filled by the help file: a zip in first place has no
  // field before it.
  int prev_index = index - 1;
  bool has_prev = index > 1 && index <= kMaxFields + 1;
  std::string prev = has_prev ? run.record.values[static_cast<size_t>(prev_index)] : std::string();

  size_t start = prev.size();
  while (prev.size() - start < 6 && start > 0 && IsDigit(prev[start - 1])) --start;
  std::string zip = prev.substr(start);

  if (zip.size() == 5 && has_prev) {
    size_t cut_from = start > 0 ? start - 1 : 0;  // with the separator before the digits
    prev.erase(cut_from);
    run.record.values[static_cast<size_t>(prev_index)] = prev;
  }
  return zip;
}

}  // namespace ferrule
