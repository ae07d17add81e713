/*
 * Reduces lines to keys and recognises repeated page headings by them. Opening lines are noted
 * between StartListing and CloseOpening, which makes them the reference when a count is set and
 * otherwise keeps them in unsaid_. RepeatedOpeningLines matches a page against those, and
 * TakeCount turns the match into count and reference.
 */
#include "core/page_heading.h"

#include <algorithm>

namespace ferrule {

std::string HeadingKey(std::string_view line) {
  std::string key;
  bool in_digits = false;
  for (char c : line) {
    if (c == '\f') continue;
    if (c == ' ' && !key.empty() && key.back() == ' ') continue;
    bool digit = c >= '0' && c <= '9';
    // Only the first digit of a run writes a '#', so 9 and 12 give the same key.
    if (digit && !in_digits) key.push_back('#');
    if (!digit) key.push_back(c);
    in_digits = digit;
  }
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

void PageHeading::StartListing() {
  reference_.clear();
  opening_.clear();
  unsaid_.clear();
}

void PageHeading::NoteOpeningLine(std::string_view line) {
  const int keep = lines_ > 0 ? lines_ : kMaxOpeningLines;
  opening_.push_back(HeadingKey(line));
  if (static_cast<int>(opening_.size()) > keep) opening_.erase(opening_.begin());
}

void PageHeading::CloseOpening() {
  if (lines_ <= 0) unsaid_ = opening_;
  if (lines_ > 0 && static_cast<int>(opening_.size()) == lines_) reference_ = opening_;
  opening_.clear();
}

int PageHeading::RepeatedOpeningLines(const std::vector<std::string>& page) const {
  const size_t have = unsaid_.size();
  // Longest first: opening A, B, C and page B, C, X fail at 3 and match at 2.
  for (size_t n = std::min(have, page.size()); n > 0; --n) {
    bool same = true;
    for (size_t i = 0; i < n && same; ++i) same = unsaid_[have - n + i] == HeadingKey(page[i]);
    if (same) return static_cast<int>(n);
  }
  return 0;
}

void PageHeading::TakeCount(int n) {
  lines_ = n;
  // n must not exceed unsaid_.size(), or the range starts before the vector.
  reference_.assign(unsaid_.end() - n, unsaid_.end());
}

bool PageHeading::IsLine(int i, std::string_view line) {
  if (i < 0 || i >= lines_) return false;
  if (!known()) {
    // Lines are learned only in order from 0.
    if (static_cast<int>(reference_.size()) == i) reference_.push_back(HeadingKey(line));
    return true;
  }
  return reference_[static_cast<size_t>(i)] == HeadingKey(line);
}

bool PageHeading::IsAnyLine(std::string_view line) const {
  if (!known() || lines_ <= 0) return false;
  return std::find(reference_.begin(), reference_.end(), HeadingKey(line)) != reference_.end();
}

}  // namespace ferrule
