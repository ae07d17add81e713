#ifndef FERRULE_CORE_OUTPUT_KINDS_H_
#define FERRULE_CORE_OUTPUT_KINDS_H_

#include <string_view>

namespace ferrule {

// The four record formats, by their output extensions: where an extension
// occurs in the list says which (1 DIF, 5 ASC, 9 MRG, 13 LTX).
inline constexpr std::string_view kOutputFormatList = ".DIF.ASC.MRG.LTX";

// True when this build writes the workbook (it needs zlib).
#ifdef FERRULE_WORKBOOK
inline constexpr bool kWorkbookBuilt = true;
#else
inline constexpr bool kWorkbookBuilt = false;
#endif

// The output extensions that select the workbook: ".XLS", which is what
// the help file's four characters keep of ".XLSX", and "XLSX" written
// without its point. Letter case as the other extensions: upper.
inline bool IsWorkbookExt(std::string_view ext) { return ext == ".XLS" || ext == "XLSX"; }

// The workbook's file name ends so, whatever the extension that chose it.
inline constexpr std::string_view kWorkbookSuffix = ".xlsx";

}  // namespace ferrule

#endif  // FERRULE_CORE_OUTPUT_KINDS_H_
