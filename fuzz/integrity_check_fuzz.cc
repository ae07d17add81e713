// --check-db's procedure on arbitrary files: the integrity check with
// content, and the repair first when the open marker is there. Without a
// marker it must give a verdict on every database and never end the
// program; with one, the repair may end through the store's fatal report.
// Nothing may hang.
//
// Input: up to five parts split at kPartSeparator: FZ.DBT, FZ.IX1, FZ.IX2,
// FZ.IX3 and the open marker. A part that is not there is a file that is
// not there.

#include <cstddef>
#include <cstdint>
#include <string>

#include "dupdb/database_repair.h"
#include "dupdb/open_marker.h"
#include "dupdb/store/integrity_check.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "platform/program_end.h"

namespace ferrule::fuzz {

int FuzzIntegrityCheck(const uint8_t* data, size_t size) {
  const std::string files[] = {"FZ.DBT", "FZ.IX1", "FZ.IX2", "FZ.IX3", OpenMarkerName("FZ")};
  std::vector<std::string_view> parts = SplitParts(AsText(data, size), 5);
  Scratch& scratch = Scratch::Get();
  scratch.Clear();
  for (size_t i = 0; i < parts.size(); ++i) scratch.Write(files[i], parts[i]);
  const bool marker = parts.size() == 5;
  {
    ScratchHost host;
    // Without a marker no key is there: a key wait would end the program,
    // which the check must not. The repair's fatal report gets its key.
    if (marker) host.keys.push_back('\r');
    std::string report, error_line;
    try {
      const ToolResult verdict = CheckUsedDatabase(host, "FZ", &report, &error_line);
      Check(verdict == ToolResult::kDone || verdict == ToolResult::kNotDone ||
                verdict == ToolResult::kNoDataFile,
            "a verdict the check does not name");
      Check(!report.empty(), "a verdict without a report");
      Check(marker || host.questions.empty(), "the check waited for a key");
    } catch (const ProgramEnd&) {
      Check(marker, "the check without a repair ended the program");
    }
  }
  scratch.Clear();
  return 0;
}

}  // namespace ferrule::fuzz

#ifdef FERRULE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ferrule::fuzz::FuzzIntegrityCheck(data, size);
}
#endif
