#include "driver/command_line.h"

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
  for (; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    if (a == "--") {
      ++i;
      break;
    }
    if (a.size() < 2 || a[0] != '-' || a[1] != '-') break;
    if (a == "--keys") {
      if (!value(a, &cl.keys)) return cl;
    } else if (a == "--screens") {
      if (!value(a, &cl.screens_path)) return cl;
    } else if (a == "--no-wait") {
      cl.no_wait = true;
    } else if (a == "--check-db") {
      if (!value(a, &cl.check_db)) return cl;
      cl.mode = CommandLine::Mode::kCheckDb;
    } else if (a == "--repair-db") {
      if (!value(a, &cl.check_db)) return cl;
      cl.mode = CommandLine::Mode::kRepairDb;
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
  cl.args.assign(argv.begin() + static_cast<std::ptrdiff_t>(i), argv.end());
  return cl;
}

std::string HelpText() {
  return "Usage: ferrule [--keys TEXT] [--screens FILE] [--no-wait] InputBase [HelpFile]\n"
         "       ferrule --check-db PATH | --repair-db PATH\n"
         "\n"
         "Translates a line oriented report into a DIF, ASC, MRG or LTX file.\n"
         "InputBase is the input's name without extension (* picks a file by letter);\n"
         "HelpFile defaults to ORRIS.INI (.INI is added when it has no extension).\n"
         "\n"
         "  --keys TEXT     the keys for the program's questions, one byte a key\n"
         "                  (standard input, when it is not a terminal, follows)\n"
         "  --screens FILE  append a snapshot of the screen at every wait and at exit\n"
         "  --no-wait       pauses and tones take no time\n"
         "  --check-db PATH check the used-records database PATH.DBT, PATH.IX1-3\n"
         "  --repair-db PATH rebuild its index files from PATH.DBT, then check it\n"
         "  --help, --version\n";
}

}  // namespace ferrule
