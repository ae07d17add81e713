#ifndef FERRULE_OUTPUT_OUTPUT_FORMAT_H_
#define FERRULE_OUTPUT_OUTPUT_FORMAT_H_

#include <string_view>

namespace ferrule {

// The output formats, told apart by the output extension.
enum class OutputFormat { kNone, kDif, kAsc, kMrg, kLtx, kXlsx };

// The format an output extension selects: the place where it first occurs
// in ".DIF.ASC.MRG.LTX" (1 DIF, 5 ASC, 9 MRG, 13 LTX). Any other place, no
// place at all, or an empty extension select kNone, and such a run writes
// no records. A shorter extension such as ".AS" still selects by place.
// ".XLS" and "XLSX" select the workbook (IsWorkbookExt) where the build has
// it, else nothing.
OutputFormat FormatOf(std::string_view output_ext);

// True for the type letters of text fields (D H L M S T U Z): quoted in DIF
// and ASC, filled with the blank fill text in MRG and LTX. Every other
// letter makes a numeric field, written bare and filled with "0".
// Inline: the writers ask it for every field of every record.
inline bool IsTextField(char type) {
  // clang-format off
  switch (type) {
    case 'D': case 'H': case 'L': case 'M': case 'S': case 'T': case 'U': case 'Z':
      return true;
    default:
      return false;
  }
  // clang-format on
}

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_OUTPUT_FORMAT_H_
