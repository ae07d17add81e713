#include "output/cell_values.h"

#include <utility>

namespace ferrule {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The whole part of a number: with `grouped`, one to three digits followed
// by comma-and-three-digit groups (at least one group); otherwise digits
// only. Returns the length matched at the front of `text`, 0 for none.
size_t WholePart(std::string_view text, bool grouped) {
  size_t i = 0;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (!grouped) return i;
  if (i < 1 || i > 3) return 0;
  size_t groups = 0;
  while (i + 4 <= text.size() && text[i] == ',' && IsDigit(text[i + 1]) && IsDigit(text[i + 2]) &&
         IsDigit(text[i + 3])) {
    i += 4;
    ++groups;
  }
  return groups > 0 ? i : 0;
}

// Sign, whole part, then an optional point and digits, and nothing after.
bool IsNumber(std::string_view value, bool grouped) {
  if (!value.empty() && (value[0] == '+' || value[0] == '-')) value.remove_prefix(1);
  size_t whole = WholePart(value, grouped);
  if (grouped && whole == 0) return false;
  value.remove_prefix(whole);
  size_t fraction = 0;
  if (!value.empty() && value[0] == '.') {
    value.remove_prefix(1);
    while (fraction < value.size() && IsDigit(value[fraction])) ++fraction;
    value.remove_prefix(fraction);
  }
  return value.empty() && whole + fraction > 0;
}

// The number an accountant writes negative without a minus in front:
// (390.64), 390.64-, 390.64CR or 390.64 CR (CR in any case), the number
// itself unsigned, plain or grouped. Empty when `value` is none of these.
std::string_view AccountingNegative(std::string_view value) {
  std::string_view number;
  if (value.size() > 2 && value.front() == '(' && value.back() == ')') {
    number = value.substr(1, value.size() - 2);
  } else if (value.size() > 1 && value.back() == '-') {
    number = value.substr(0, value.size() - 1);
  } else if (value.size() > 2 && (value.back() == 'R' || value.back() == 'r') &&
             (value[value.size() - 2] == 'C' || value[value.size() - 2] == 'c')) {
    number = value.substr(0, value.size() - 2);
    if (!number.empty() && number.back() == ' ') number.remove_suffix(1);
  }
  if (number.empty() || number[0] == '+' || number[0] == '-') return {};
  return IsNumber(number, false) || IsNumber(number, true) ? number : std::string_view();
}

}  // namespace

std::string AccountingNegativeNumber(std::string_view value) {
  const std::string_view number = AccountingNegative(value);
  if (number.empty()) return {};
  std::string text(1, '-');
  for (char c : number)
    if (c != ',') text.push_back(c);
  return text;
}

bool IsPlainNumber(std::string_view value) { return value.empty() || IsNumber(value, false); }

NumericCell ShapeNumericValue(std::string_view value) {
  NumericCell cell;
  if (IsPlainNumber(value)) {
    cell.text = value;
  } else if (IsNumber(value, true)) {
    for (char c : value)
      if (c != ',') cell.text.push_back(c);
  } else if (std::string negative = AccountingNegativeNumber(value); !negative.empty()) {
    cell.text = std::move(negative);
  } else {
    cell.as_text = true;
    cell.text = value;
  }
  return cell;
}

std::string FieldHeading(const std::string& name) {
  if (name.empty() || name[0] != '@') return name;
  size_t blank = name.find(' ');
  return name.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
}

std::string QuotedDoubling(std::string_view value, char quote) {
  std::string text(1, quote);
  for (char c : value) {
    text.push_back(c);
    if (c == quote) text.push_back(c);
  }
  text.push_back(quote);
  return text;
}

}  // namespace ferrule
