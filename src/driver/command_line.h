#ifndef FERRULE_DRIVER_COMMAND_LINE_H_
#define FERRULE_DRIVER_COMMAND_LINE_H_

#include <string>
#include <vector>

#include "driver/run_state.h"
#include "platform/print_queue.h"

namespace ferrule {

// What the command line asks for. Options may stand anywhere before "--",
// each as --name VALUE or --name=VALUE; the words that are not options are
// the arguments, in their order.
struct CommandLine {
  enum class Mode {
    kRun,
    kHelp,
    kVersion,
    kCheckDb,
    kCheckHelp,
    kRepairDb,
    kDumpDb,
    kFindDb,
    kForgetRun,
    kDraftHelp,
    kError
  };
  Mode mode = Mode::kRun;
  std::string mode_option;   // the option that chose a mode other than a run
  std::string keys;          // --keys TEXT
  std::string screens_path;  // --screens FILE
  bool no_wait = false;      // --no-wait
  std::string check_db;      // the PATH of --check-db, --repair-db, --dump-db, ...
  std::string db_word;       // the KEY of --find-db, the NAME of --forget-run
  bool yes = false;          // --yes: --forget-run asks nothing
  int records = 5;           // --records N: the records --check-help shows
  int threads = 0;           // --threads N: threads on the record work; 0: a core each
  bool force = false;        // --force: --draft-help may replace a file
  // --print-queue DIR|none: the directory of the print queue's clients lp
  // and lpstat; empty for none.
  std::string print_client_dir = PrintQueue::kClientDir;
  OutputChoices choices;          // --charset NAME, --header-row
  std::vector<std::string> args;  // InputBase [HelpFile]; HELPFILE [InputBase] of --check-help
  std::string error;              // for kError: one line naming what is wrong
  std::string charset_refusal;    // a default charset that is no charset's name
};

// The environment variable that names a site's default for --charset.
inline constexpr const char* kCharsetVariable = "FERRULE_CHARSET";

// Reads the words after the program's name; `default_charset` (the value
// of kCharsetVariable, or null) stands for --charset when the option is
// not given. Never fails: what cannot be taken gives kError with its line
// in `error`. The KEY of --find-db and the NAME of --forget-run are made
// code page 437 text from the --charset set, the NAME the input name a
// run over it has, and a database PATH loses a .DBT extension.
CommandLine ParseCommandLine(const std::vector<std::string>& argv,
                             const char* default_charset = nullptr);

// The text --help prints.
std::string HelpText();

}  // namespace ferrule

#endif  // FERRULE_DRIVER_COMMAND_LINE_H_
