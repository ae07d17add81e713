// A run on a damaged database must not decide on it. The bundled example's
// database after its first run gets the edits the input describes (bytes
// changed, files cut, pages or records copied over others, files deleted);
// then --check-db's check gives its verdict, and the example report is run
// against the database as its second run. A database the check calls
// damaged that the run takes to a normal end (exit 0) is a finding: each of
// its decisions was made on damage. A run that ends normally must also
// leave the database checking sound.
//
// Input: edits of 8 bytes each (a shorter tail is ignored): the file
// (byte 0 % 4: DBT, IX1, IX2, IX3), the kind (byte 1 % 4: set one byte,
// cut, copy a record or page over another, delete the file), a first and a
// second number (bytes 2-4 and 5-7, little-endian), each taken modulo what
// the file holds.

#include <cstddef>
#include <cstdint>
#include <string>

#include "driver/run_cycle.h"
#include "dupdb/database_repair.h"
#include "dupdb/open_marker.h"
#include "dupdb/store/integrity_check.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "platform/program_end.h"

namespace ferrule::fuzz {

namespace {

constexpr const char* kNames[] = {"HAVEUSED.DBT", "HAVEUSED.IX1", "HAVEUSED.IX2", "HAVEUSED.IX3"};
constexpr size_t kRecordSizes[] = {91, 1861, 1861, 1861};
constexpr size_t kEditBytes = 8;

uint32_t Number(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16;
}

void Edit(std::string (&files)[4], bool (&there)[4], const uint8_t* e) {
  const size_t f = e[0] % 4;
  std::string& bytes = files[f];
  const uint32_t a = Number(e + 2), b = Number(e + 5);
  const size_t unit = kRecordSizes[f];
  switch (e[1] % 4) {
    case 0:
      if (!bytes.empty()) bytes[a % bytes.size()] = static_cast<char>(b & 0xFF);
      break;
    case 1: bytes.resize(bytes.empty() ? 0 : a % bytes.size()); break;
    case 2: {
      const size_t units = bytes.size() / unit;
      if (units < 2) break;
      const size_t from = a % units, to = b % units;
      const std::string copy = bytes.substr(from * unit, unit);
      bytes.replace(to * unit, unit, copy);
      break;
    }
    default: there[f] = false;
  }
}

}  // namespace

int CorruptAndRun(const uint8_t* data, size_t size, CheckResult* verdict, int* run_code) {
  std::string files[4];
  bool there[4] = {true, true, true, true};
  for (size_t i = 0; i < 4; ++i)
    files[i] = SourceFile(std::string("examples/expected/ORRIS/") + kNames[i]);
  for (size_t at = 0; at + kEditBytes <= size; at += kEditBytes) Edit(files, there, data + at);

  Scratch& scratch = Scratch::Get();
  scratch.Clear();
  for (size_t i = 0; i < 4; ++i)
    if (there[i]) scratch.Write(kNames[i], files[i]);
  scratch.Write("DEALER.TXT", SourceFile("examples/DEALER.TXT"));
  scratch.Write("ORRIS.INI", SourceFile("examples/ORRIS.INI"));
  {
    ScratchHost host;
    std::string report;
    *verdict = CheckDatabase(host, "HAVEUSED", &report, UsedDatabaseCheckOptions());
    // Both pages accepted, the store's report given its key, every later
    // question no.
    host.keys = "YYYNNN";
    *run_code = RunCycle(host, {"DEALER"}, nullptr, {}, kMinPageStack);
    if (*verdict == CheckResult::kDamaged && *run_code == 0)
      Fail("a run ended normally on a database the check calls damaged:\n" + report);
    if (*run_code == 0) {
      std::string after;
      if (CheckDatabase(host, "HAVEUSED", &after, UsedDatabaseCheckOptions()) !=
          CheckResult::kSound)
        Fail("a normal end left a damaged database:\n" + after);
      Check(!OpenMarkerThere(host, "HAVEUSED"), "a normal end left the open marker");
    }
  }
  scratch.Clear();
  return 0;
}

int FuzzDatabaseCorruption(const uint8_t* data, size_t size) {
  CheckResult verdict = CheckResult::kSound;
  int code = 0;
  return CorruptAndRun(data, size, &verdict, &code);
}

}  // namespace ferrule::fuzz

#ifdef FERRULE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ferrule::fuzz::FuzzDatabaseCorruption(data, size);
}
#endif
