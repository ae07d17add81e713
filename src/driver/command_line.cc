/*
 * Turns the words of the command line into a CommandLine: settings, a mode and that mode's
 * arguments. The table kOptions drives it: ParseCommandLine builds getopt_long's option lists from
 * the rows, and each option code that comes back leads to a row whose `apply` stores or refuses
 * the value. Mode options only record the mode while operands gather in `args`; CheckArguments
 * looks at them after the scan, when the character set and the whole list are settled. An option's
 * refusal ends the parse at once, with mode kError and the line to show in `error`. HelpText is
 * fixed text, kept beside the table.
 */
#include "driver/command_line.h"

#include <getopt.h>

#include <array>

#include "core/text_ops.h"
#include "helpfile/file_names.h"
#include "output/charset.h"

namespace ferrule {

namespace {

using Mode = CommandLine::Mode;

// What an option takes after its name.
enum class Takes {
  kNothing,
  kValue,     // --name VALUE or --name=VALUE
  kOperands,  // chooses a mode whose operands are the arguments;
              // --name=VALUE gives the first of them
};

// One option: its long name, its short letter (0 for none), what it takes
// and what it does. `apply` returns the line that refuses the value, or
// nothing.
struct OptionRow {
  // Must hold no comma: RefusalOf takes a comma in its list of matching names as the sign of two
  // or more matches.
  const char* name;
  char letter;
  Takes takes;
  // A plain function pointer: the lambdas below capture nothing, which lets the whole table be
  // constexpr.
  std::string (*apply)(CommandLine& cl, const std::string& value);
};

std::string ChooseMode(CommandLine& cl, Mode mode, const char* option) {
  // kRun stands for "no mode chosen yet". The same mode option may be repeated, but --check-db
  // followed by --dump-db gives "--dump-db and --check-db do not go together".
  if (cl.mode != Mode::kRun && cl.mode != mode)
    return "--" + std::string(option) + " and " + cl.mode_option + " do not go together";
  cl.mode = mode;
  // Kept with its dashes, since CheckArguments begins its messages with it.
  cl.mode_option = "--" + std::string(option);
  return {};
}

// clang-format off
constexpr std::array kOptions = {
  OptionRow{"keys", 0, Takes::kValue,
            [](CommandLine& cl, const std::string& v) { cl.keys = v; return std::string(); }},
  OptionRow{"screens", 0, Takes::kValue,
            [](CommandLine& cl, const std::string& v) { cl.screens_path = v; return std::string(); }},
  OptionRow{"no-wait", 0, Takes::kNothing,
            [](CommandLine& cl, const std::string&) { cl.no_wait = true; return std::string(); }},
  OptionRow{"print-queue", 0, Takes::kValue,
            [](CommandLine& cl, const std::string& v) {
              // An empty directory is what "none" is stored as, so an empty value (--print-queue=)
              // is refused rather than taken for none.
              if (v.empty()) return std::string("--print-queue needs a directory or none");
              cl.print_client_dir = v == "none" ? std::string() : v;
              return std::string();
            }},
  OptionRow{"charset", 0, Takes::kValue,
            [](CommandLine& cl, const std::string& v) {
              cl.charset_refusal.clear();  // the option wins over the variable
              if (ParseCharsetName(v, &cl.choices.charset)) return std::string();
              return "--charset takes cp437, utf-8 or latin-1, not " + v;
            }},
  OptionRow{"input-charset", 0, Takes::kValue,
            [](CommandLine& cl, const std::string& v) {
              if (ParseCharsetName(v, &cl.choices.input_charset)) return std::string();
              return "--input-charset takes cp437, utf-8 or latin-1, not " + v;
            }},
  OptionRow{"header-row", 0, Takes::kNothing,
            [](CommandLine& cl, const std::string&) {
              cl.choices.header_row = true;
              return std::string();
            }},
  OptionRow{"four-digit-years", 0, Takes::kNothing,
            [](CommandLine& cl, const std::string&) {
              cl.choices.four_digit_years = true;
              return std::string();
            }},
  OptionRow{"area-code", 0, Takes::kValue,
            [](CommandLine& cl, const std::string& v) {
              if (v == "none") {
                // Clearing the code, rather than leaving it alone, is what overrides a default
                // one.
                cl.choices.area_code.clear();
              } else if (v.size() == 3 && v.find_first_not_of("0123456789") == std::string::npos) {
                cl.choices.area_code = v;
              } else {
                return "--area-code takes an area code of three digits or none, not " + v;
              }
              return std::string();
            }},
  OptionRow{"yes", 0, Takes::kNothing,
            [](CommandLine& cl, const std::string&) { cl.yes = true; return std::string(); }},
  OptionRow{"check-db", 0, Takes::kOperands,
            [](CommandLine& cl, const std::string&) { return ChooseMode(cl, Mode::kCheckDb, "check-db"); }},
  OptionRow{"repair-db", 0, Takes::kOperands,
            [](CommandLine& cl, const std::string&) { return ChooseMode(cl, Mode::kRepairDb, "repair-db"); }},
  OptionRow{"dump-db", 0, Takes::kOperands,
            [](CommandLine& cl, const std::string&) { return ChooseMode(cl, Mode::kDumpDb, "dump-db"); }},
  OptionRow{"find-db", 0, Takes::kOperands,
            [](CommandLine& cl, const std::string&) { return ChooseMode(cl, Mode::kFindDb, "find-db"); }},
  OptionRow{"forget-run", 0, Takes::kOperands,
            [](CommandLine& cl, const std::string&) { return ChooseMode(cl, Mode::kForgetRun, "forget-run"); }},
  OptionRow{"check-help", 0, Takes::kOperands,
            [](CommandLine& cl, const std::string&) { return ChooseMode(cl, Mode::kCheckHelp, "check-help"); }},
  OptionRow{"draft-help", 0, Takes::kOperands,
            [](CommandLine& cl, const std::string&) { return ChooseMode(cl, Mode::kDraftHelp, "draft-help"); }},
  OptionRow{"records", 0, Takes::kValue,
            [](CommandLine& cl, const std::string& v) {
              // Length and digits are checked before std::stoi, so it can neither throw nor
              // overflow: 9999 passes, while 10000, -1 and 00005 (five characters) are refused.
              if (v.empty() || v.size() > 4 || v.find_first_not_of("0123456789") != std::string::npos)
                return "--records takes a number of records from 0 to 9999, not " + v;
              cl.records = std::stoi(v);
              return std::string();
            }},
  OptionRow{"threads", 0, Takes::kValue,
            [](CommandLine& cl, const std::string& v) {
              // The same guard as for --records with one digit fewer: 999 passes, 1000 is refused.
              if (v.empty() || v.size() > 3 || v.find_first_not_of("0123456789") != std::string::npos)
                return "--threads takes a number of threads from 0 to 999, not " + v;
              cl.threads = std::stoi(v);
              return std::string();
            }},
  OptionRow{"force", 0, Takes::kNothing,
            [](CommandLine& cl, const std::string&) { cl.force = true; return std::string(); }},
  OptionRow{"help", 'h', Takes::kNothing,
            [](CommandLine& cl, const std::string&) { cl.mode = Mode::kHelp; return std::string(); }},
  OptionRow{"version", 'V', Takes::kNothing,
            [](CommandLine& cl, const std::string&) { cl.mode = Mode::kVersion; return std::string(); }},
};
// clang-format on

// getopt_long's code for a word that is not an option (the optstring
// begins with "-").
constexpr int kOperandCode = 1;
// Codes of the rows that have no letter: past every byte.
constexpr int kRowCodeBase = 256;

// A letter serves as its own code, so -h and --help reach the same row. Other rows get 256 plus
// their index: charset, row 4, has 260. No code may equal 1, '?' or ':', which the parse loop
// reads as something else.
int CodeOf(size_t row) {
  return kOptions[row].letter != 0 ? kOptions[row].letter : kRowCodeBase + static_cast<int>(row);
}

// The option word the user typed, as far as its name goes.
std::string OptionWord(const char* word) {
  std::string w(word);
  // --charset=utf-8 gives --charset; without a "=" find returns npos and substr keeps the whole
  // word.
  return w.substr(0, w.find('='));
}

// Why getopt_long refused the word at argv[index], which it names with
// `letter` when the word is a short option.
std::string RefusalOf(const std::string& word, int letter, bool missing_value) {
  bool is_long = word.rfind("--", 0) == 0;
  // The codes of rows without a letter start at kRowCodeBase and can come only from a long option,
  // so just the codes below it leave a doubt about which word was refused.
  if (is_long && letter > 0 && letter < kRowCodeBase) {
    // A letter in a group such as -xy is refused before optind passes the
    // word, which may then still be the option before it; a long word
    // names that letter only when it is its option's (--help=x).
    const std::string typed = OptionWord(word.c_str()).substr(2);
    // For --no-wait -xy the word is --no-wait and the letter x: no row has that letter, so the
    // name becomes -x. For --help=x the letter is h and the typed name begins "help", so the long
    // form stands.
    is_long = false;
    for (const OptionRow& row : kOptions)
      if (row.letter == letter && std::string(row.name).rfind(typed, 0) == 0) is_long = true;
  }
  std::string name = is_long ? OptionWord(word.c_str()) : std::string("-") + char(letter);
  // Must come before the search for names, whose answers are about a value too many or a name that
  // is not known.
  if (missing_value) return name + " needs a value";
  if (!is_long) return "unknown option " + name;
  const std::string typed = name.substr(2);
  std::string matches;
  for (const OptionRow& row : kOptions) {
    const std::string full = row.name;
    // An exact name is known to getopt_long, so what it refused is the value: --no-wait=1 gives
    // "--no-wait takes no value".
    if (full == typed) return name + " takes no value";
    // Gathers the names the typed word could be short for: --for matches --forget-run and --force.
    if (full.rfind(typed, 0) == 0) matches += (matches.empty() ? "" : ", ") + ("--" + full);
  }
  if (matches.find(',') != std::string::npos)
    return "ambiguous option " + name + " (" + matches + ")";
  // A single match is a valid abbreviation, so here too the value was refused: --no=1 is answered
  // with the full name, --no-wait.
  if (!matches.empty()) return matches + " takes no value";
  return "unknown option " + name;
}

// The database a path names: PATH and PATH.DBT (in any case) are the same.
std::string DatabasePathOf(const std::string& path) {
  constexpr std::string_view kDataExt = ".DBT";
  // Strictly longer, so that a path of just .DBT is not cut down to nothing. USED.dbt becomes
  // USED, and only one extension is taken off: A.DBT.DBT becomes A.DBT.
  if (path.size() > kDataExt.size() &&
      ToUpperCase(std::string_view(path).substr(path.size() - kDataExt.size())) == kDataExt)
    return path.substr(0, path.size() - kDataExt.size());
  return path;
}

// A word as the user typed it, in the character set of the terminal, as
// the code page 437 text the database holds.
std::string TypedText(const std::string& word, OutputCharset charset) {
  size_t lacking = 0;
  return FromOutputCharset(word, charset, &lacking);
}

// Each mode's arguments, now that all are known.
std::string CheckArguments(CommandLine& cl) {
  // A reference into `cl`: the cases below may set other members but must leave cl.args alone
  // while they use it.
  const std::vector<std::string>& a = cl.args;
  const std::string& mode = cl.mode_option;
  // Names the first argument too many, so the caller must have found more than `most` of them:
  // --check-db A B gives "--check-db takes one PATH, not also B".
  auto extra = [&](size_t most, const char* form) {
    return mode + " takes " + form + ", not also " + a[most];
  };
  switch (cl.mode) {
    case Mode::kRun:
      // A plain run has no mode option to name, hence its own wording. An empty list passes here.
      if (a.size() > 2) return "too many arguments: " + a[2] + " (InputBase [HelpFile])";
      return {};
    case Mode::kCheckHelp:
      if (a.empty()) return mode + " needs HELPFILE [InputBase]";
      if (a.size() > 2) return extra(2, "HELPFILE [InputBase]");
      return {};
    case Mode::kDraftHelp:
      if (a.empty()) return mode + " needs REPORT [HELPFILE]";
      if (a.size() > 2) return extra(2, "REPORT [HELPFILE]");
      return {};
    case Mode::kCheckDb:
    case Mode::kRepairDb:
    case Mode::kDumpDb:
      if (a.empty()) return mode + " needs a PATH";
      if (a.size() > 1) return extra(1, "one PATH");
      // Stored without .DBT, so that the path can serve as the stem of the index files' names as
      // well.
      cl.check_db = DatabasePathOf(a[0]);
      return {};
    case Mode::kFindDb:
      if (a.size() < 2) return mode + " needs PATH KEY";
      if (a.size() > 2) return extra(2, "PATH KEY");
      cl.check_db = DatabasePathOf(a[0]);
      // The character set is final by now, so --charset counts even when it stands after the KEY.
      cl.db_word = TypedText(a[1], cl.choices.charset);
      // Measured after the conversion to code page 437, one byte a character: a lone accented
      // letter typed in UTF-8 is two bytes on the command line but still too short here.
      if (cl.db_word.size() < 2)
        return mode + " needs a KEY of at least 2 characters (a run never looks up a shorter one)";
      return {};
    case Mode::kForgetRun:
      if (a.size() < 2) return mode + " needs PATH NAME";
      if (a.size() > 2) return extra(2, "PATH NAME");
      cl.check_db = DatabasePathOf(a[0]);
      // The name as a run over that input has it: REP.TXT and C:\\DATA\\REP
      // are REP.
      cl.db_word = InputNameOf(TypedText(a[1], cl.choices.charset));
      // Tests the converted name, not the typed word, since a word that is not empty may still
      // leave no name. The message shows the word as typed.
      if (cl.db_word.empty())
        return mode + " needs the input NAME as a run is given it, not \"" + a[1] + "\"";
      return {};
    // Help and version return from the parse loop before any arguments are checked.
    default: return {};
  }
}

// Takes a copy, so the settings read before the refusal stay in the result beside the error.
CommandLine Refused(CommandLine cl, std::string line) {
  cl.mode = Mode::kError;
  cl.error = std::move(line);
  return cl;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& argv, const char* default_charset) {
  // getopt_long from the C library: the option forms every GNU tool takes
  // (--name=value, --name value, unambiguous abbreviations, "--"), with no
  // dependency. The optstring's "-" hands back every other word in its
  // place, whatever POSIXLY_CORRECT says; ":" makes it quiet and tells a
  // missing value from an unknown option.
  std::string shorts = "-:";
  std::vector<option> longs;
  for (size_t row = 0; row < kOptions.size(); ++row) {
    const OptionRow& o = kOptions[row];
    if (o.letter != 0) shorts += o.letter;
    // With optional_argument getopt_long takes only the =VALUE form for a long option. In
    // --check-db PATH the path therefore comes back as an ordinary operand.
    const int has = o.takes == Takes::kValue      ? required_argument
                    : o.takes == Takes::kOperands ? optional_argument
                                                  : no_argument;
    // The null flag makes getopt_long return the last member, the row's code, instead of storing
    // it somewhere.
    longs.push_back({o.name, has, nullptr, CodeOf(row)});
  }
  // getopt_long finds the end of the list by this row of zeros.
  longs.push_back({nullptr, 0, nullptr, 0});

  std::vector<std::string> words;
  words.reserve(argv.size() + 1);
  // getopt_long skips the first word as the program's name, and `argv` comes without one.
  words.emplace_back("ferrule");
  words.insert(words.end(), argv.begin(), argv.end());
  // getopt_long wants char pointers, and these point into `words`. `words` must not grow or change
  // from here on, or they and optarg would dangle.
  std::vector<char*> c_argv;
  for (std::string& w : words) c_argv.push_back(w.data());
  // The closing null that a C argv has; argc does not count it.
  c_argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  CommandLine cl;
  // A null or empty default leaves the character set as it is. A bad one is only noted, not
  // refused yet, so that --charset can still replace it and --help still works.
  if (default_charset != nullptr && *default_charset != '\0' &&
      !ParseCharsetName(default_charset, &cl.choices.charset)) {
    cl.charset_refusal =
        std::string(kCharsetVariable) + " takes cp437, utf-8 or latin-1, not " + default_charset;
  }
  // The operand of --name=VALUE is held apart from cl.args, because operands typed before it may
  // be there already. The flag is needed since the operand itself may be empty.
  std::string mode_operand;
  bool has_mode_operand = false;
  optind = 0;  // 0, not 1: the C library starts afresh, as for a new program
  // Keeps getopt_long from printing messages of its own; RefusalOf words them. optind and opterr
  // are globals of the C library, so two calls of this function must not overlap.
  opterr = 0;
  for (;;) {
    // The leading "-" also keeps getopt_long from reordering c_argv, so an index into it is good
    // for `words` too.
    const int code = getopt_long(argc, c_argv.data(), shorts.c_str(), longs.data(), nullptr);
    if (code == -1) break;
    if (code == kOperandCode) {
      cl.args.emplace_back(optarg);
      continue;
    }
    if (code == '?' || code == ':') {
      // optind is the next word to read, so the refused word is normally the one before it; the
      // bound keeps the index inside `words`. optopt holds the refused letter or row code.
      const int at = optind - 1 < argc ? optind - 1 : argc - 1;
      return Refused(cl, RefusalOf(words[static_cast<size_t>(at)], optopt, code == ':'));
    }
    // Finds the row by the same CodeOf that numbered it. The check after the loop must stay ahead
    // of the uses of kOptions[row] below.
    size_t row = 0;
    while (row < kOptions.size() && CodeOf(row) != code) ++row;
    if (row == kOptions.size()) return Refused(cl, "unknown option");
    // An option without a value and one with an empty value both give "", so the test for a mode's
    // operand further down asks optarg itself.
    const std::string value = optarg != nullptr ? optarg : "";
    // The first refusal wins: options after it are not read, not even --help.
    if (std::string refusal = kOptions[row].apply(cl, value); !refusal.empty())
      return Refused(cl, refusal);
    // Stops at once, so later words are not looked at and neither a bad default character set nor
    // a wrong count of arguments hides the help: --help --nonsense prints it.
    if (cl.mode == Mode::kHelp || cl.mode == Mode::kVersion) return cl;
    if (kOptions[row].takes == Takes::kOperands && optarg != nullptr) {
      mode_operand = value;
      has_mode_operand = true;
    }
  }
  // Reached only when no --charset cleared the note and neither help nor version was asked for.
  if (!cl.charset_refusal.empty()) return Refused(cl, cl.charset_refusal);
  // The scan has already handed over the operands before "--"; what is left from optind on are the
  // words after it, taken as they stand even if they begin with a dash.
  for (int i = optind; i < argc; ++i) cl.args.push_back(words[static_cast<size_t>(i)]);
  // CheckArguments reads by position, so the operand must go first: --find-db=USED 1234 has only
  // 1234 in the list until USED is put before it.
  if (has_mode_operand) cl.args.insert(cl.args.begin(), mode_operand);
  // Comes last because it needs the complete list and the final character set.
  if (std::string refusal = CheckArguments(cl); !refusal.empty()) return Refused(cl, refusal);
  return cl;
}

// Nothing here is built from kOptions: a new or changed option needs its lines edited by hand, and
// so do the ranges, defaults and exit codes quoted. Lines are wrapped by hand with their own \n.
// The example near the end follows from the low 8 bits: 300 - 256 = 44.
std::string HelpText() {
  return "Usage: ferrule [--keys TEXT] [--screens FILE] [--no-wait]\n"
         "               [--print-queue DIR|none] [--charset NAME] [--header-row]\n"
         "               [--input-charset NAME] [--four-digit-years] [--threads N]\n"
         "               [--area-code NNN|none] InputBase [HelpFile]\n"
         "       ferrule --check-db PATH | --repair-db PATH | --dump-db PATH\n"
         "       ferrule --find-db PATH KEY | [--yes] --forget-run PATH NAME\n"
         "       ferrule --check-help HELPFILE [InputBase] [--records N]\n"
         "       ferrule --draft-help REPORT [HELPFILE] [--force]\n"
         "       ferrule -h | --help | -V | --version\n"
         "\n"
         "Translates a line oriented report into a DIF, ASC, MRG, LTX or XLSX\n"
         "(workbook) file, as the help file's output extension (line 12) says.\n"
         "InputBase is the input's name without extension (* picks a file by letter);\n"
         "HelpFile defaults to ORRIS.INI (.INI is added when it has no extension).\n"
         "\n"
         "Options may stand anywhere before --, which ends them; --NAME=VALUE is\n"
         "--NAME VALUE, and a name may be cut short while it names one option.\n"
         "\n"
         "  --keys TEXT      the keys for the program's questions, one byte a key\n"
         "                   (standard input, when it is not a terminal, follows)\n"
         "  --screens FILE   append a snapshot of the screen at every wait and at exit\n"
         "  --no-wait        pauses and tones take no time\n"
         "  --print-queue DIR|none\n"
         "                   the print queue's clients lp and lpstat are in DIR\n"
         "                   (default /usr/bin); none: the log is never offered\n"
         "  --charset NAME   the character set of the output and duplicates files and\n"
         "                   of the database tools' text and KEY or NAME: cp437,\n"
         "                   utf-8, or latin-1 (? for what it lacks); the default is\n"
         "                   $FERRULE_CHARSET, or else cp437. Spreadsheets read\n"
         "                   DIF right in latin-1 only; the XLSX workbook in any\n"
         "  --input-charset NAME\n"
         "                   the character set of the report and the input files:\n"
         "                   cp437 (default), utf-8 or latin-1; a letter code page\n"
         "                   437 lacks is kept for utf-8 and latin-1 output (its\n"
         "                   nearest letter in cp437 output and the database), any\n"
         "                   other character is read as ?; each logged once\n"
         "  --header-row     ASC output: the field names as the first line\n"
         "  --four-digit-years\n"
         "                   dates (type D) written MM/DD/YYYY; a two-digit year\n"
         "                   00-29 is taken as 20xx, 30-99 as 19xx\n"
         "  --area-code NNN|none\n"
         "                   the local area code, which telephone numbers (type H)\n"
         "                   lose (default 504); none: every number keeps its own\n"
         "  --threads N      threads on the records' work (default 0: one for each core\n"
         "                   the program may use, at most 4; 1: one record after\n"
         "                   another); the files written are the same whatever N is\n"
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
         "                   to HELPFILE, or to standard output without it (exit\n"
         "                   code 0 written, 1 HELPFILE there already, 2 no REPORT)\n"
         "  --force          --draft-help may replace an existing HELPFILE\n"
         "  -h, --help       print this text\n"
         "  -V, --version    print the version\n"
         "\n"
         "Exit codes:\n"
         "  0                normal end\n"
         "  9                no arguments (usage text), an unknown option, a missing\n"
         "                   value or argument\n"
         "  11               more than 60 fields or 3 input files in the help file\n"
         "  97               the used-records database is in use by another process\n"
         "                   (standard error names it); nothing was done\n"
         "  98               the used-records database is damaged (see --repair-db)\n"
         "  99               the used-records data file can be neither opened nor created\n"
         "  2-5, 15          a file could not be opened (the IMPROPER FILE FORMAT box)\n"
         "  100, 101, 106    read error, write error (a full disk, a file-size limit),\n"
         "                   a help-file number not a number\n"
         "  a line number    the help-file line refused (128 for a line whose code\n"
         "                   would be 129-192, the codes of ends by a signal)\n"
         "  a record number  the record the run ended at (a confirmed abort, a form\n"
         "                   feed inside a line, input files out of step)\n"
         "  129, 130, 143    ended by SIGHUP, SIGINT, SIGTERM; the files are finished\n"
         "  254              a key wait found no key left\n"
         "  255              any other end that is not normal\n"
         "Only the low 8 bits reach the shell: record 300 ends with 44.\n"
         "\n"
         "The screen: \"Processing Record : IN OUT DUPS\" is shown as each record\n"
         "begins, so OUT and DUPS count the records written to the output and the\n"
         "duplicates file before it (-1: none kept): at the end the last record is\n"
         "missing there, not from the files. \"The OUTPUT file has changed\" and its\n"
         "\"Records.. out\" and \"in\" (the final counts) say the output holds fewer\n"
         "records than were read: the rest went to the duplicates file or were held\n"
         "by the database and kept out. \"Already split ?\" Y (the report gone, its\n"
         "numbered files there) is a re-run: a held record of the same input at the\n"
         "same record number is written again, and nothing is stored.\n"
         "A run replaces the last run's output, duplicates and log files, and erases\n"
         "an output file that got no record.\n"
         "\n"
         "The manual page ferrule(1) describes the help file, the files and examples.\n";
}

}  // namespace ferrule
