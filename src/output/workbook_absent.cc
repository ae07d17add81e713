// The build without zlib: the workbook extensions select no format
// (FormatOf), so nothing calls these.
#include "output/workbook.h"

namespace ferrule {

void OpenWorkbook(RunState&, uint32_t) {}
void WriteWorkbookRecord(RunState&, bool) {}
void WriteWorkbookRow(RunState&) {}
void FinishWorkbook(RunState&) {}

}  // namespace ferrule
