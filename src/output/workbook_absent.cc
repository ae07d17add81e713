// The build without zlib: the workbook extensions select no format
// (FormatOf), so nothing calls these.
#include "output/workbook.h"

namespace ferrule {

void OpenWorkbook(Platform&, const HelpSettings&, std::string_view, std::unique_ptr<OutputBook>&,
                  int, uint32_t, uint64_t) {}
void WriteWorkbookRecord(OutputBook*, const CurrentRecord&, bool) {}
void PrepareWorkbookRow(const HelpSettings&, const CurrentRecord&, std::string&) {}
void PutWorkbookRow(OutputBook*, std::string_view, const CurrentRecord&, Counters&) {}
void WriteWorkbookRow(OutputBook*, const CurrentRecord&, Counters&) {}
void FinishWorkbook(std::unique_ptr<OutputBook>&, const Counters&) {}

}  // namespace ferrule
