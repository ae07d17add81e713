// The build without zlib: the workbook extensions select no format
// (FormatOf), so nothing calls these.
#include "output/workbook.h"

namespace ferrule {

void OpenWorkbook(Platform&, const HelpSettings&, std::string_view, std::unique_ptr<OutputBook>&,
                  uint32_t) {}
void WriteWorkbookRecord(OutputBook*, const CurrentRecord&, bool) {}
void WriteWorkbookRow(OutputBook*, const CurrentRecord&, Counters&) {}
void FinishWorkbook(std::unique_ptr<OutputBook>&, const Counters&) {}

}  // namespace ferrule
