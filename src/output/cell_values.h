#ifndef FERRULE_OUTPUT_CELL_VALUES_H_
#define FERRULE_OUTPUT_CELL_VALUES_H_

#include <string>
#include <string_view>

namespace ferrule {

// How DIF and ASC write the value of a numeric field (a type letter other
// than D H L M S T U Z) so that a spreadsheet's importer keeps it whole.
// The numeric fields are written as the report prints them: no conversion
// selects them, so their values are the cut and trimmed report text.
//
// A plain number is what every importer reads as that number:
//   an optional sign (+ or -), then digits with an optional decimal point
//   and digits after it ("12", "-3", "10995.00", "12.", ".5"),
// and the empty value (an empty cell, as before). Leading zeros stay
// ("02134" is a plain number; a field that must keep them belongs in a
// text field, type T).
// A grouped number is a plain number whose whole part is written with
// grouping commas: one to three digits, then groups of a comma and three
// digits ("12,400.00", "-1,000", "1,000,000").
// An accounting negative is an unsigned plain or grouped number in
// brackets, or followed by a minus or by CR (in any case, a blank before it
// or not): "(390.64)", "268.10-", "1,000.00CR", "390.64 cr".
// Anything else ("N/A", "12-400", "1,00", "(-5)", "12 400", a value
// holding the ASC separator or the quote character) is not a number.
bool IsPlainNumber(std::string_view value);

// The accounting negative `value` as a plain number, a minus in front and
// no grouping commas ("(1,390.64)" gives "-1390.64"); empty when `value` is
// no accounting negative.
std::string AccountingNegativeNumber(std::string_view value);

// What to write for a numeric field's value.
struct NumericCell {
  bool as_text = false;  // true: write it as a text cell (quoted)
  std::string text;      // the number without grouping commas, or the value
};

// A plain number is written as it is; a grouped number without its commas
// ("12,400.00" gives "12400.00"); an accounting negative as the plain
// number with a minus in front ("(1,390.64)" gives "-1390.64"); anything
// else unchanged, as a text cell.
NumericCell ShapeNumericValue(std::string_view value);

// `value` between two `quote` characters, every `quote` inside it doubled
// (the comma-delimited convention: `A "B" C` gives `"A ""B"" C"`).
std::string QuotedDoubling(std::string_view value, char quote);

// The heading of a field in a row of names: a name that gives the field its
// role ("@Lname 4", "@Cusid 1|1") as its keyword as the help file spells it
// ("Lname", "Cusid"); every other name as it stands.
std::string FieldHeading(const std::string& name);

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_CELL_VALUES_H_
