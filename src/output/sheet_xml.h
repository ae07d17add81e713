#ifndef FERRULE_OUTPUT_SHEET_XML_H_
#define FERRULE_OUTPUT_SHEET_XML_H_

#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace ferrule {

// The text pieces of the workbook's XML parts.

// Appends code page 437 `text` as UTF-8 character data (not for attribute
// text): & and < escaped, > only after "]]"; the control bytes XML cannot
// hold (all below 32 but tab) written as the glyphs code page 437 draws
// for them, byte 0 as a blank (the _xHHHH_ escape would give the byte back
// in a few readers and seven characters in most); a text that reads as
// such an escape keeps it by the escape of its underscore (_x0041_ as
// _x005F_x0041_), as the format says. Returns the number of characters
// written.
size_t AppendXmlText(std::string& out, std::string_view text);

// True when a text cell must keep blanks XML would let a reader drop: one
// at either end, or two in a row.
bool NeedsPreservedSpace(std::string_view text);

// The column letters of field `n` (1 A, 26 Z, 27 AA, 60 BH).
std::string ColumnName(int n);

// AppendXmlText for text holding the stand-in bytes of `letters`
// (platform/cp437.h): each stand-in written as its letter.
size_t AppendLetteredXmlText(std::string& out, std::string_view text, const ExtraLetters& letters);

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_SHEET_XML_H_
