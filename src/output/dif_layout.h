#ifndef FERRULE_OUTPUT_DIF_LAYOUT_H_
#define FERRULE_OUTPUT_DIF_LAYOUT_H_

#include <cstdint>
#include <string>
#include <vector>

namespace ferrule {

// The DIF framing of the output and duplicates files. Every line ends with
// CR LF; offsets count bytes from 0.
//
//   line  text                          bytes  offset
//   1     TABLE                           7       0
//   2     0,1                             5       7
//   3     ""                              4      12
//   4     VECTORS                         9      16
//   5     0,<field count, 4 chars>        8      25
//   6     ""                              4      33
//   7     TUPLES                          8      37
//   8     0,<record count, 4 chars>       8      45   count at 47-50
//   9     ""                              4      53
//   10    DATA                            6      57
//   11    0,0                             5      63
//   12    ""                              4      68
//   data (the tuples of the record writer) from byte 72
//   trailer: -1,0 and EOD
//
// In DIF terms the vectors are the fields and the tuples the records. A
// count of five digits or more is written whole, so line 8 and every
// offset after it grow by a byte for each digit past the fourth. The record
// count starts at a fixed place so that the end of a run can correct it in
// place when the new count fits the old one's width; a wider count makes
// the end of the run write the file anew (output_files.cc).

inline constexpr uint64_t kDifCountOffset = 47;
inline constexpr uint64_t kDifDataOffset = 72;
inline constexpr size_t kDifCountWidth = 4;

// A count as the header holds it: its decimal digits, padded on the right
// with blanks to `width` (at least 4) characters ("7   ", "26  ", "1234";
// 12345 gives "12345"; 7 in a width of 5 gives "7    ").
std::string DifCountText(int64_t count, size_t width = kDifCountWidth);

// The 12 header lines, without line ends.
std::vector<std::string> DifHeaderLines(int64_t field_count, int64_t record_count);

// The 2 trailer lines, without line ends.
std::vector<std::string> DifTrailerLines();

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_DIF_LAYOUT_H_
