#include "driver/command_line.h"

#include <algorithm>

#include "dupdb/forget_run.h"
#include "output/charset.h"

namespace ferrule {

CommandLine ParseCommandLine(const std::vector<std::string>& argv) {
  CommandLine cl;
  size_t i = 0;
  auto value = [&](const std::string& option, std::string* out) {
    if (i + 1 >= argv.size()) {
      cl.mode = CommandLine::Mode::kError;
      cl.error = option + " needs a value";
      return false;
    }
    *out = argv[++i];
    return true;
  };
  bool dashes = false;
  for (; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    if (a == "--") {
      ++i;
      dashes = true;
      break;
    }
    if (a == "-h") {  // the one short option: what a user tries first
      cl.mode = CommandLine::Mode::kHelp;
      return cl;
    }
    if (a.size() < 2 || a[0] != '-' || a[1] != '-') break;
    if (a == "--keys") {
      if (!value(a, &cl.keys)) return cl;
    } else if (a == "--screens") {
      if (!value(a, &cl.screens_path)) return cl;
    } else if (a == "--charset") {
      std::string name;
      if (!value(a, &name)) return cl;
      if (!ParseCharsetName(name, &cl.choices.charset)) {
        cl.mode = CommandLine::Mode::kError;
        cl.error = "--charset takes cp437, utf-8 or latin-1, not " + name;
        return cl;
      }
    } else if (a == "--header-row") {
      cl.choices.header_row = true;
    } else if (a == "--no-wait") {
      cl.no_wait = true;
    } else if (a == "--print-queue") {
      if (!value(a, &cl.print_client_dir)) return cl;
      if (cl.print_client_dir == "none") {
        cl.print_client_dir.clear();
      } else if (cl.print_client_dir.empty()) {
        cl.mode = CommandLine::Mode::kError;
        cl.error = a + " needs a directory or none";
        return cl;
      }
    } else if (a == "--check-db") {
      if (!value(a, &cl.check_db)) return cl;
      cl.mode = CommandLine::Mode::kCheckDb;
    } else if (a == "--check-help") {
      // HELPFILE [InputBase] follow as the arguments.
      cl.mode = CommandLine::Mode::kCheckHelp;
    } else if (a == "--draft-help") {
      // REPORT [HELPFILE] follow as the arguments.
      cl.mode = CommandLine::Mode::kDraftHelp;
    } else if (a == "--force") {
      cl.force = true;
    } else if (a == "--records") {
      std::string n;
      if (!value(a, &n)) return cl;
      if (n.empty() || n.size() > 4 || n.find_first_not_of("0123456789") != std::string::npos) {
        cl.mode = CommandLine::Mode::kError;
        cl.error = a + " takes a number of records from 0 to 9999, not " + n;
        return cl;
      }
      cl.records = std::stoi(n);
    } else if (a == "--repair-db") {
      if (!value(a, &cl.check_db)) return cl;
      cl.mode = CommandLine::Mode::kRepairDb;
    } else if (a == "--dump-db") {
      if (!value(a, &cl.check_db)) return cl;
      cl.mode = CommandLine::Mode::kDumpDb;
    } else if (a == "--find-db" || a == "--forget-run") {
      if (!value(a, &cl.check_db) || !value(a, &cl.db_word)) return cl;
      const bool find = a == "--find-db";
      cl.mode = find ? CommandLine::Mode::kFindDb : CommandLine::Mode::kForgetRun;
      if (find && cl.db_word.size() < 2) {
        cl.mode = CommandLine::Mode::kError;
        cl.error = a + " needs a KEY of at least 2 characters (a run never looks up a shorter one)";
        return cl;
      }
      if (!find && (cl.db_word.empty() || cl.db_word.size() > kMaxRunName)) {
        cl.mode = CommandLine::Mode::kError;
        cl.error = a + " needs the input NAME as a run shows it: 1 to 8 characters, not \"" +
                   cl.db_word + "\"";
        return cl;
      }
    } else if (a == "--yes") {
      cl.yes = true;
    } else if (a == "--help") {
      cl.mode = CommandLine::Mode::kHelp;
      return cl;
    } else if (a == "--version") {
      cl.mode = CommandLine::Mode::kVersion;
      return cl;
    } else {
      cl.mode = CommandLine::Mode::kError;
      cl.error = "unknown option " + a;
      return cl;
    }
  }
  // The help-file modes take their own options after the names too, as in
  // "--check-help ORRIS DEALER --records 3".
  const bool help_mode =
      cl.mode == CommandLine::Mode::kCheckHelp || cl.mode == CommandLine::Mode::kDraftHelp;
  std::vector<std::string> late;
  for (; i < argv.size(); ++i) {
    if (help_mode && !dashes && (argv[i] == "--records" || argv[i] == "--force")) {
      late.push_back(argv[i]);
      if (argv[i] == "--records" && i + 1 < argv.size()) late.push_back(argv[++i]);
      continue;
    }
    cl.args.push_back(argv[i]);
  }
  if (!late.empty()) {
    CommandLine more = ParseCommandLine(late);
    if (more.mode == CommandLine::Mode::kError) return more;
    if (std::find(late.begin(), late.end(), "--records") != late.end()) cl.records = more.records;
    cl.force = cl.force || more.force;
  }
  return cl;
}

std::string HelpText() {
  return "Usage: ferrule [--keys TEXT] [--screens FILE] [--no-wait]\n"
         "               [--print-queue DIR|none] [--charset NAME] [--header-row]\n"
         "               InputBase [HelpFile]\n"
         "       ferrule --check-db PATH | --repair-db PATH | --dump-db PATH\n"
         "       ferrule --find-db PATH KEY | [--yes] --forget-run PATH NAME\n"
         "       ferrule [--records N] --check-help HELPFILE [InputBase]\n"
         "       ferrule [--force] --draft-help REPORT [HELPFILE]\n"
         "       ferrule -h | --help | --version\n"
         "\n"
         "Translates a line oriented report into a DIF, ASC, MRG or LTX file.\n"
         "InputBase is the input's name without extension (* picks a file by letter);\n"
         "HelpFile defaults to ORRIS.INI (.INI is added when it has no extension).\n"
         "\n"
         "Options (before the arguments; -- ends them):\n"
         "  --keys TEXT      the keys for the program's questions, one byte a key\n"
         "                   (standard input, when it is not a terminal, follows)\n"
         "  --screens FILE   append a snapshot of the screen at every wait and at exit\n"
         "  --no-wait        pauses and tones take no time\n"
         "  --print-queue DIR|none\n"
         "                   the print queue's clients lp and lpstat are in DIR\n"
         "                   (default /usr/bin); none: the log is never offered\n"
         "  --charset NAME   the character set of the output and duplicates files:\n"
         "                   cp437 (default), utf-8, or latin-1 (? for what it lacks)\n"
         "  --header-row     ASC output: the field names as the first line\n"
         "  --check-db PATH  check the used-records database PATH.DBT, PATH.IX1-3\n"
         "                   (exit code 0 sound, 1 damaged, 2 no data file)\n"
         "  --repair-db PATH rebuild the index files from PATH.DBT, then check it\n"
         "  --dump-db PATH   the stored records as CSV on standard output\n"
         "  --find-db PATH KEY\n"
         "                   the stored records whose ID, VIN or deal number is KEY\n"
         "                   as a run looks it up (in capitals), and the index\n"
         "  --forget-run PATH NAME\n"
         "                   remove the records that runs over the input NAME stored\n"
         "                   (asks first), rebuild the index files, check\n"
         "  --yes            --forget-run asks nothing (for scripts)\n"
         "                   (these modes: exit code 0 done; 1 damaged, nothing\n"
         "                   found, or not confirmed; 2 no data file)\n"
         "  --check-help HELPFILE [InputBase]\n"
         "                   read the help file as a run would and report its settings\n"
         "                   and warnings (exit code 0 clean, 1 warnings, else the\n"
         "                   run's code for the refusal); nothing is written. With\n"
         "                   InputBase also the first records a run would make,\n"
         "                   field by field, with what needs a look marked\n"
         "  --records N      the records --check-help shows (default 5; 0: none)\n"
         "  --draft-help REPORT [HELPFILE]\n"
         "                   write a help file guessed from the printed report REPORT\n"
         "                   (or from the numbered line files REPORT.1-3 of a split)\n"
         "                   to HELPFILE, or to standard output without it\n"
         "  --force          --draft-help may replace an existing HELPFILE\n"
         "  -h, --help       print this text\n"
         "  --version        print the version\n"
         "\n"
         "Exit codes:\n"
         "  0                normal end\n"
         "  9                no arguments (usage text), or an unknown option\n"
         "  11               more than 60 fields or 3 input files in the help file\n"
         "  98               the used-records database is damaged (see --repair-db)\n"
         "  99               the used-records data file can be neither opened nor created\n"
         "  2-5, 15          a file could not be opened (the IMPROPER FILE FORMAT box)\n"
         "  100, 101, 106    read error, write error, a help-file number not a number\n"
         "  a line number    the help-file line refused\n"
         "  a record number  the record the run ended at (a confirmed abort, a form\n"
         "                   feed inside a line, input files out of step)\n"
         "  129, 130, 143    ended by SIGHUP, SIGINT, SIGTERM; the files are finished\n"
         "  254              a key wait found no key left\n"
         "  255              any other end that is not normal\n"
         "Only the low 8 bits reach the shell: record 300 ends with 44.\n"
         "\n"
         "The manual page ferrule(1) describes the help file, the files and examples.\n";
}

}  // namespace ferrule
