// The integrity check (--check-db) on arbitrary files: it must give a
// verdict on every database, never end the program, never hang, and say
// "sound" only with nothing in its report that names a fault.
//
// Input: up to four parts split at kPartSeparator: FZ.DBT, FZ.IX1, FZ.IX2,
// FZ.IX3. A part that is not there is a file that is not there.

#include <cstddef>
#include <cstdint>
#include <string>

#include "dupdb/store/integrity_check.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"

namespace ferrule::fuzz {

int FuzzIntegrityCheck(const uint8_t* data, size_t size) {
  static constexpr const char* kFiles[] = {"FZ.DBT", "FZ.IX1", "FZ.IX2", "FZ.IX3"};
  std::vector<std::string_view> parts = SplitParts(AsText(data, size), 4);
  Scratch& scratch = Scratch::Get();
  scratch.Clear();
  for (size_t i = 0; i < parts.size(); ++i) scratch.Write(kFiles[i], parts[i]);
  {
    // No key: a key wait would end the program, which the check must not.
    ScratchHost host;
    std::string report;
    int verdict = CheckDatabase(host, "FZ", &report);
    Check(verdict == kCheckSound || verdict == kCheckDamaged || verdict == kCheckNoDataFile,
          "a verdict the check does not name");
    Check(!report.empty(), "a verdict without a report");
    Check(host.questions.empty(), "the check waited for a key");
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
