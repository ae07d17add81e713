// --check-help with a report on arbitrary bytes: the help file (ORRIS.INI)
// and the report (DEALER.TXT), split at kPartSeparator; the check, its
// line-pattern preview and the first records a run would make, on the
// report as the split reads it. Every input ends with a report and an exit
// code, never through an end that escapes the check.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "driver/authoring/check_mode.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"

namespace ferrule::fuzz {

int FuzzCheckHelp(const uint8_t* data, size_t size) {
  static constexpr const char* kFiles[] = {"ORRIS.INI", "DEALER.TXT"};
  std::vector<std::string_view> parts = SplitParts(AsText(data, size), 2);
  Scratch& scratch = Scratch::Get();
  scratch.Clear();
  for (size_t i = 0; i < parts.size(); ++i) scratch.Write(kFiles[i], parts[i]);
  {
    ScratchHost host;
    ScratchHost preview_host;
    std::ostringstream out, err;
    const int code = RunCheckHelp(host, preview_host, {"ORRIS.INI", "DEALER"}, 3, {}, out, err);
    Check(code >= 0 && code <= 255, "an exit code out of range");
  }
  scratch.Clear();
  return 0;
}

}  // namespace ferrule::fuzz

#ifdef FERRULE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ferrule::fuzz::FuzzCheckHelp(data, size);
}
#endif
