#ifndef FERRULE_OUTPUT_SHEET_XML_H_
#define FERRULE_OUTPUT_SHEET_XML_H_

#include <string>
#include <string_view>

namespace ferrule {

// The text pieces of the workbook's XML parts.

// Appends code page 437 `text` as UTF-8 character data or attribute text:
// &, < and > (and the double quote) escaped; the control bytes XML cannot
// hold or keep (all below 32 but tab and line feed) written as the
// spreadsheet escape _xHHHH_ (byte 1 as _x0001_), which readers turn back
// into the byte; a text that itself reads as such an escape keeps it by
// the escape of its underscore (_x0041_ as _x005F_x0041_). Returns the
// number of characters written.
size_t AppendXmlText(std::string& out, std::string_view text);

// True when a text cell must keep blanks XML would let a reader drop: one
// at either end, or two in a row.
bool NeedsPreservedSpace(std::string_view text);

// The column letters of field `n` (1 A, 26 Z, 27 AA, 60 BH).
std::string ColumnName(int n);

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_SHEET_XML_H_
