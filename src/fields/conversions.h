#ifndef FERRULE_FIELDS_CONVERSIONS_H_
#define FERRULE_FIELDS_CONVERSIONS_H_

#include <string>
#include <string_view>

namespace ferrule {

// The typed conversions of the field table's type letters (upper case is
// ToUpperCase of core/text_ops.h, dates are in fields/dates.h). Each takes a
// text of up to 255 characters; the caller cuts the result to a field value.
// The forms with `out` write the result there, reusing its room: the record
// loop converts every field of every record.

// The local area code, dropped from the front of a telephone number, when
// the command line names no other.
inline constexpr std::string_view kLocalAreaCode = "504";

// Upper case for type U: every letter of code page 437 that has a capital
// is raised, the accented ones too (the database's keys keep ToUpperCase,
// 'a' to 'z' only, as the stored index files hold them).
void ToUpperCaseCp437(std::string_view text, std::string& out);

// Mixed case, the letters of code page 437 with both cases included (see
// Cp437Upper): the text's first character is raised; in every word the
// upper-case letters after the word's first character are lowered. Words
// are delimited by space, '#', '(', ',', '.', ':' and ';'. Other first
// letters keep their case ("john smith" gives "John smith"). Names keep
// their capitals: a letter after a hyphen (Smith-Jones), after an apostrophe
// that follows a word's one first letter (O'Neil, D'Amico; John's stays),
// after Mc before two letters or more (McKinney), and the words II, III, IV,
// LLC, LLP and PLLC in capitals whole.
void ToMixedCase(std::string_view text, std::string& out);
std::string ToMixedCase(std::string_view text);

// A text of exactly 9 characters grouped 3-2-4 with dashes; any other
// length unchanged.
void FormatNineDigits(std::string_view text, std::string& out);
std::string FormatNineDigits(std::string_view text);

// A telephone number: a ten-digit number in a common form ((ddd) ddd-dddd,
// (ddd)ddd-dddd, ddd.ddd.dddd, ddd ddd dddd, each perhaps after 1 or +1)
// read as ddd-ddd-dddd or 1-ddd-ddd-dddd; then dashes dropped, a leading
// local area code dropped, and written as ddd-dddd, (ddd)ddd-dddd or
// d(ddd)ddd-dddd by its length; a text that fits none of the forms stays in
// its cleaned form. True when the number carried an area code (the local one
// dropped, or a form with one), which for the HPhone field sets the
// record's area-code flag. `local_code` is the local one (empty: none, and
// no number loses its area code).
bool FormatPhone(std::string_view text, std::string& out,
                 std::string_view local_code = kLocalAreaCode);
std::string FormatPhone(std::string_view text);

// A zip code. With the ZP rule off (`zp_rule`), or a text of exactly 5
// characters, or a ZIP+4 (ddddd-dddd or nine digits), the text unchanged.
// Otherwise, when the value of the field just before (`before`) ends in a
// ZIP+4 of its own (no digit before it), that ZIP+4 is the result, dash and
// all; else the result is that value's trailing digits (at most 6). A ZIP+4,
// or trailing digits that are exactly 5, are deleted from that value with
// the separator before them. With no field before (`before` null: a zip in
// first place) the result is empty.
void FormatZip(std::string_view text, bool zp_rule, std::string* before, std::string& out);
std::string FormatZip(std::string_view text, bool zp_rule, std::string* before);

}  // namespace ferrule

#endif  // FERRULE_FIELDS_CONVERSIONS_H_
