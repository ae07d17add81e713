// A whole run in-process on arbitrary report bytes: the split, the reading
// and synchronising, the extraction and conversions, the record rules, the
// duplicate decision and each writer, under one of the bundled example's
// help files.
//
// Input: one control byte, then the report (DEALER.TXT).
//   bits 0-1  the help file: ORRIS, ASC, MRG or LTX (DIF, ASC, MRG, LTX output)
//   bit 2     the database starts as a first run of the example left it
//   bit 3     Escape is typed at record (bits 4-7) + 1 and the abort confirmed
//   bits 4-7  also the output's character set, (bits 4-7) % 3: code page 437,
//             UTF-8, Latin-1; and bit 6 the ASC header row
// A run that ends normally must leave a database that checks sound, content
// included, and no open marker.

#include <cstddef>
#include <cstdint>
#include <string>

#include "driver/run_cycle.h"
#include "dupdb/database_repair.h"
#include "dupdb/open_marker.h"
#include "dupdb/store/integrity_check.h"
#include "dupdb/store/store.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"

namespace ferrule::fuzz {

namespace {

struct HelpChoice {
  const char* help;      // argument 2 and the example's expected folder
  const char* database;  // the help file's database path
};
constexpr HelpChoice kHelpFiles[] = {
    {"ORRIS", "HAVEUSED"}, {"ASC", "ASCUSED"}, {"MRG", "MRGUSED"}, {"LTX", "LTXUSED"}};

constexpr int kEscapeKey = 27;

void PreloadDatabase(const Scratch& scratch, const HelpChoice& choice) {
  for (const char* ext : {".DBT", ".IX1", ".IX2", ".IX3"}) {
    std::string name = std::string(choice.database) + ext;
    scratch.Write(name, SourceFile("examples/expected/" + std::string(choice.help) + "/" + name));
  }
}

}  // namespace

int FuzzRecordPath(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t control = data[0];
  const HelpChoice& choice = kHelpFiles[control & 3];
  Scratch& scratch = Scratch::Get();
  scratch.Clear();
  std::string help_name = std::string(choice.help) + ".INI";
  scratch.Write(help_name, SourceFile("examples/" + help_name));
  scratch.Write("DEALER.TXT", AsText(data + 1, size - 1));
  if (control & 4) PreloadDatabase(scratch, choice);
  {
    ScratchHost host;
    // Both pages accepted; every later question (the printer, an
    // overwrite) answered no, except the abort's when one is typed.
    host.keys = (control & 8) ? "YYYNNN" : "YYNNNN";
    if (control & 8) host.typed_at_poll[(control >> 4) + 1] = kEscapeKey;
    // The smallest page stack: pages are taken and written back all through
    // the run, not only at the close.
    OutputChoices choices;
    choices.charset = static_cast<OutputCharset>((control >> 4) % 3);
    choices.header_row = control & 0x40;
    int code = RunCycle(host, {"DEALER", choice.help}, nullptr, choices, kMinPageStack);
    if (code == 0) {
      std::string report;
      if (CheckDatabase(host, choice.database, &report, UsedDatabaseCheckOptions()) !=
          CheckResult::kSound)
        Fail("a normal end left a damaged database:\n" + report);
      Check(!OpenMarkerThere(host, choice.database), "a normal end left the open marker");
    }
  }
  scratch.Clear();
  return 0;
}

}  // namespace ferrule::fuzz

#ifdef FERRULE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ferrule::fuzz::FuzzRecordPath(data, size);
}
#endif
