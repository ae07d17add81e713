/*
 * Builds the DIF header and trailer lines, with both counts padded by the same helper.
 */
#include "output/dif_layout.h"

namespace ferrule {

std::string DifCountText(int64_t count, size_t width) {
  std::string text = std::to_string(count);
  // Without this test resize would cut a longer count: 12345 would become 1234 in a width of 4.
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

std::vector<std::string> DifHeaderLines(int64_t field_count, int64_t record_count) {
  return {
      "TABLE",
      "0,1",
      "\"\"",
      "VECTORS",
      "0," + DifCountText(field_count),
      "\"\"",
      "TUPLES",
      "0," + DifCountText(record_count),
      "\"\"",
      "DATA",
      "0,0",
      "\"\"",
  };
}

std::vector<std::string> DifTrailerLines() { return {"-1,0", "EOD"}; }

}  // namespace ferrule
