#include "output/dif_layout.h"

namespace ferrule {

std::string FourCharCount(int64_t count) {
  std::string text = std::to_string(count);
  text.resize(kDifCountWidth, ' ');
  return text;
}

std::vector<std::string> DifHeaderLines(int64_t field_count, int64_t record_count) {
  return {
      "TABLE",  "0,1", "\"\"", "VECTORS", "0," + FourCharCount(field_count),
      "\"\"",   "TUPLES", "0," + FourCharCount(record_count), "\"\"",
      "DATA",   "0,0", "\"\"",
  };
}

std::vector<std::string> DifTrailerLines() { return {"-1,0", "EOD"}; }

}  // namespace ferrule
