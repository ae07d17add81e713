/*
 * Maps an output extension to its format by its zero-based offset in the format list, once the
 * workbook extensions are dealt with.
 */
#include "output/output_format.h"

#include "core/output_kinds.h"

namespace ferrule {

OutputFormat FormatOf(std::string_view output_ext) {
  static constexpr std::string_view kFormats = kOutputFormatList;
  // Searching for an empty string gives 0, which would select DIF.
  if (output_ext.empty()) return OutputFormat::kNone;
  if (IsWorkbookExt(output_ext)) return kWorkbookBuilt ? OutputFormat::kXlsx : OutputFormat::kNone;
  switch (kFormats.find(output_ext)) {
    case 0: return OutputFormat::kDif;
    case 4: return OutputFormat::kAsc;
    case 8: return OutputFormat::kMrg;
    case 12: return OutputFormat::kLtx;
    default: return OutputFormat::kNone;
  }
}

}  // namespace ferrule
