// A whole run in-process where the help file is arbitrary too: every
// setting the reader accepts meets a report, so field layouts, options and
// rules that no bundled help file has are run through the whole record path.
//
// Input: parts split at kPartSeparator: the help file (ORRIS.INI), the
// report (DEALER.TXT), then the numbered line files DEALER.1 to DEALER.3
// for a help file without Break. Names with a drive or a root are refused
// by the host, so the run stays in its scratch directory. A run that ends
// normally must leave every database it wrote checking sound, content
// included, and no open marker.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "driver/run_cycle.h"
#include "dupdb/database_repair.h"
#include "dupdb/open_marker.h"
#include "dupdb/store/integrity_check.h"
#include "dupdb/store/store.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"

namespace ferrule::fuzz {

int FuzzWholeRun(const uint8_t* data, size_t size) {
  static constexpr const char* kFiles[] = {"ORRIS.INI", "DEALER.TXT", "DEALER.1", "DEALER.2",
                                           "DEALER.3"};
  std::vector<std::string_view> parts = SplitParts(AsText(data, size), 5);
  Scratch& scratch = Scratch::Get();
  scratch.Clear();
  for (size_t i = 0; i < parts.size(); ++i) scratch.Write(kFiles[i], parts[i]);
  {
    ScratchHost host;
    // Both pages accepted, an overwrite or "Already split ?" answered yes,
    // every later question no.
    host.keys = "YYYNNN";
    int code = RunCycle(host, {"DEALER"}, nullptr, {}, kMinPageStack);
    if (code == 0) {
      for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
        if (entry.path().extension() != ".DBT") continue;
        std::string db = entry.path().stem().string(), report;
        if (CheckDatabase(host, db, &report, UsedDatabaseCheckOptions()) != CheckResult::kSound)
          Fail("a normal end left a damaged database:\n" + report);
        Check(!OpenMarkerThere(host, db), "a normal end left the open marker");
      }
    }
  }
  scratch.Clear();
  return 0;
}

}  // namespace ferrule::fuzz

#ifdef FERRULE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ferrule::fuzz::FuzzWholeRun(data, size);
}
#endif
