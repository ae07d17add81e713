// The help-file reader on arbitrary bytes as ORRIS.INI, both pages
// accepted: every input either ends the program through ProgramEnd or
// leaves settings the rest of a run can hold.

#include <cstddef>
#include <cstdint>

#include "core/console.h"
#include "driver/help_steps.h"
#include "driver/run_state.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "platform/program_end.h"
#include "platform/text_file.h"

namespace ferrule::fuzz {

namespace {

void CheckSettings(const RunState& run) {
  const Options& opts = run.settings.opts;
  Check(opts.field_count >= 0 && opts.field_count <= kMaxFields, "field count out of range");
  Check(opts.input_file_count >= 0 && opts.input_file_count <= 3, "input file count out of range");
  Check(opts.index_count >= 0 && opts.index_count <= 3, "index count out of range");
  Check(opts.input_ext.size() <= kMaxExt && opts.output_ext.size() <= kMaxExt,
        "extension longer than its room");
  // A path is taken whole (the file system refuses one too long), so it is
  // at most the help-file line it stands on.
  Check(opts.database_path.size() <= kMaxLineLength, "database path longer than its line");
  Check(!opts.mrg_separator.empty() &&
            opts.mrg_replacement.find(opts.mrg_separator) == std::string::npos,
        "MRG separator that a replacement would bring back");
  const LinePatterns& patterns = run.settings.line_patterns;
  for (int i = 1; i <= kMaxFields; ++i) {
    if (!patterns.group_field[static_cast<size_t>(i)]) continue;
    const int line = run.settings.fields[static_cast<size_t>(i)].line;
    Check(line >= 1 && line <= 3 && !patterns.listings[static_cast<size_t>(line)].header.empty(),
          "group field without a listing's group header");
  }
}

}  // namespace

int FuzzHelpFile(const uint8_t* data, size_t size) {
  Scratch& scratch = Scratch::Get();
  scratch.Clear();
  scratch.Write("ORRIS.INI", AsText(data, size));
  {
    // The inner block ends the run and then its host before the scratch directory is cleared
    // below. The host comes first because the run is built on it.
    ScratchHost host;
    host.keys = "YY";
    RunState run(host);
    run.args = {"DEALER"};
    SetMainWindow(host.screen());
    try {
      ReadHelpFile(run);
      CheckSettings(run);
    } catch (const ProgramEnd&) {
      // A refused help file is an ordinary outcome.
    }
  }
  scratch.Clear();
  return 0;
}

}  // namespace ferrule::fuzz

#ifdef FERRULE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ferrule::fuzz::FuzzHelpFile(data, size);
}
#endif
