// The draft on arbitrary bytes: a printed report (DEALER.TXT), or, when the
// input has several parts (kPartSeparator), the numbered line files
// DEALER.1 to DEALER.3 of an earlier split. Every input gives a help file
// text, and a drafted help file that the help-file reader takes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/console.h"
#include "driver/authoring/draft_help.h"
#include "driver/authoring/draft_mode.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "helpfile/help_text.h"
#include "platform/program_end.h"

namespace ferrule::fuzz {

int FuzzDraftHelp(const uint8_t* data, size_t size) {
  std::vector<std::string_view> parts = SplitParts(AsText(data, size), 3);
  Scratch& scratch = Scratch::Get();
  scratch.Clear();
  const bool line_files = parts.size() > 1;
  for (size_t i = 0; i < parts.size(); ++i)
    scratch.Write(line_files ? "DEALER." + std::to_string(i + 1) : std::string("DEALER.TXT"),
                  parts[i]);
  {
    ScratchHost host;
    DraftSource source;
    std::string error;
    try {
      if (ReadDraftSource(host, line_files ? "DEALER.1" : "DEALER.TXT", &source, &error)) {
        const HelpDraft draft = DraftHelp(source);
        Check(draft.keys.size() >= 1 && draft.keys.size() <= 3, "a draft of 1 to 3 input files");
        Check(draft.fields.size() <= 60, "a draft of at most 60 fields");
        Check(!HelpFileText(draft).empty(), "an empty help file text");
      }
    } catch (const ProgramEnd&) {
      // A report that cannot be read ends the draft as it ends a run.
    }
  }
  scratch.Clear();
  return 0;
}

}  // namespace ferrule::fuzz

#ifdef FERRULE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ferrule::fuzz::FuzzDraftHelp(data, size);
}
#endif
