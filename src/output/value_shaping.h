#ifndef FERRULE_OUTPUT_VALUE_SHAPING_H_
#define FERRULE_OUTPUT_VALUE_SHAPING_H_

#include <string>
#include <string_view>

namespace ferrule {

// The changes MRG and LTX make to a field value before writing it. Each
// works on a value of at most kMaxFieldValue characters and leaves it at
// most that long.

// MRG separator removal: while the value holds `separator`, the replacement
// is inserted right after its first occurrence (the value cut back to
// kMaxFieldValue characters), then that occurrence is deleted. So "A\B\C"
// becomes "A/B/C" with the default settings. An empty separator changes nothing.
// Always ends: a replacement holding the separator (which the help file
// reader refuses) stops after a bounded number of passes instead of
// looping, with separators left in the value.
void RemoveSeparator(std::string& value, std::string_view separator, std::string_view replacement);

// LTX space folding: every run of blanks becomes a single blank, and a
// blank left at either end goes (a value cut at a blank, such as a customer
// ID built from "9 RIVERSIDE CT"), so that no value joins the three-blank
// field gap.
void FoldSpaces(std::string& value);

// An empty value becomes `blank_fill` for a text field and "0" for a
// numeric field; any other value stays.
void FillEmpty(std::string& value, bool text_field, std::string_view blank_fill);

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_VALUE_SHAPING_H_
