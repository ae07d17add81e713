#ifndef FERRULE_DRIVER_RUN_STATE_H_
#define FERRULE_DRIVER_RUN_STATE_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/line_patterns.h"
#include "core/output_choices.h"
#include "core/record.h"
#include "core/run_counters.h"
#include "core/settings.h"
#include "output/record_output.h"
#include "platform/platform.h"
#include "platform/text_file.h"

namespace ferrule {

// The files open during a run; an empty pointer is a file not open.
struct OpenFiles {
  std::array<std::unique_ptr<TextReader>, 4> input;  // input files 1-3
  std::unique_ptr<TextWriter> log;                   // the exception log
  std::unique_ptr<TextWriter> out;                   // the output file
  std::unique_ptr<TextWriter> dup;                   // the duplicates file
  // The writer of the records, in the format the output files opened
  // with (output/record_output.h): the workbook, or one to `out` and `dup`.
  std::unique_ptr<RecordOutput> output;
};

// The shared records of one program execution, held by the driver alone.
// The driver hands each stage the parts it uses (the settings, the record,
// a file, a sink for its log lines; see the *_steps files), so no stage
// sees the whole; nothing else is shared.
struct RunState {
  explicit RunState(Platform& h) : host(h) {}
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  Platform& host;
  std::vector<std::string> args;  // command-line arguments 1 and 2 (as given)
  OutputChoices choices;          // command-line choices for the output files
  // Threads on the record work (--threads, the cores already counted for
  // 0); 1 works on one record after another.
  int threads = 1;

  // Help file. Only the help file reader writes the settings (through
  // WritableSettings); every other stage is given them to read.
  const HelpSettings& settings = settings_;
  int help_line = 0;  // help-file lines read so far

  // Names, whole (a name cut to fit would be another file).
  std::string help_name = "ORRIS.INI";
  std::string base_name;
  std::string input_name = "None";
  bool go_again = true;

  ConsoleError error;

  CurrentRecord record;
  // Group header lines, lines that were not records, and file 1's next
  // record line, for listings with line patterns; reset by OpenInput.
  ListingLines listing_lines;

  Counters counters;

  // Input and log.
  bool rerun = false;  // the re-run answer
  // The split has written, or the user says it wrote before, the numbered
  // line files: with one input file the run reads base name + ".1".
  bool listings_split = false;
  bool log_used = false;
  // Log lines found before the log exists (the split's page notices);
  // written right after the log's head when it is created.
  std::vector<std::string> split_notices;
  // The numbered line files are the split's own (code page 437 already),
  // not the input's.
  bool split_files = false;
  bool lacking_logged = false;       // the input's first character not in code page 437
  bool letters_logged = false;       // its first letter kept beyond code page 437
  int dos_major = 0, dos_minor = 0;  // read once at program start, for the print spooler
  int spooler_error = 0;             // result of the last spooler operation

  OpenFiles files;

 private:
  HelpSettings settings_;
  friend HelpSettings& WritableSettings(RunState& run);
};

// The one door to the settings for writing: the help file reader, and tests
// that stand in for it.
inline HelpSettings& WritableSettings(RunState& run) { return run.settings_; }

// The split has turned the report into numbered line files, so the rest of
// this run reads those and must not split again; the next reading of the
// help file sets Break anew.
inline void SwitchBreakOffForRun(RunState& run) { WritableSettings(run).opts.brk = false; }

}  // namespace ferrule

#endif  // FERRULE_DRIVER_RUN_STATE_H_
