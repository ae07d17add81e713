// The build without zlib: the workbook extensions select no format
// (FormatOf), so nothing opens a workbook.
#include "output/workbook.h"

namespace ferrule {

void OpenWorkbook(Platform&, const HelpSettings&, std::string_view, std::unique_ptr<RecordOutput>&,
                  int, uint32_t, uint64_t) {}

}  // namespace ferrule
