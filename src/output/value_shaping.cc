#include "output/value_shaping.h"

#include "core/run_state.h"

namespace ferrule {

namespace {

// Each pass removes one separator, and the replacement can form a new one
// only together with what stands beside it. For pairs the reader accepts,
// the passes shift text along like a bubble sort; a search over all short
// values and settings found no more than a quarter of the length squared
// (about 16,000 for 255 characters). The cap lies far above that, so it
// only ever stops a pair whose replacement holds the separator.
constexpr int kMaxSeparatorPasses = static_cast<int>(kMaxFieldValue * kMaxFieldValue);

}  // namespace

void RemoveSeparator(std::string& value, std::string_view separator, std::string_view replacement) {
  if (separator.empty()) return;
  for (int pass = 0; pass < kMaxSeparatorPasses; ++pass) {
    size_t p = value.find(separator);
    if (p == std::string::npos) return;
    // Inserted before the separator goes, so a value at its limit loses
    // its tail to the replacement, and a separator at the very end gains
    // nothing.
    value.insert(p + separator.size(), replacement);
    if (value.size() > kMaxFieldValue) value.resize(kMaxFieldValue);
    value.erase(p, separator.size());
  }
}

void FoldSpaces(std::string& value) {
  size_t p;
  while ((p = value.find("  ")) != std::string::npos) value.erase(p, 1);
  // A blank at either end would join the gap: four blanks, and a splitter
  // on three would give the next field a leading blank.
  if (!value.empty() && value.back() == ' ') value.pop_back();
  if (!value.empty() && value.front() == ' ') value.erase(0, 1);
}

void FillEmpty(std::string& value, bool text_field, std::string_view blank_fill) {
  if (!value.empty()) return;
  value = text_field ? std::string(blank_fill) : "0";
}

}  // namespace ferrule
