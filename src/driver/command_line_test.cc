/*
 * Pins down how words on the command line become a CommandLine, by parsing literal word lists and
 * comparing the fields that come back. Each parse starts afresh from its list and an optional
 * default charset, so the tests share no state and can run in any order. Refusals are checked
 * through kError and, in the tables, through the exact text of the message, so rewording a message
 * in the parser means changing it here too. The last test reads the help text instead, checking
 * the entries it must name and its line width.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

namespace ferrule {
namespace {

// The first parse is the reference, and the other orders and spellings must give the same fields.
// In the last row a prefix is enough because it fits one option alone: --no can only be --no-wait,
// while the refusals below show --c fitting three.
TEST(CommandLineTest, OptionsStandAnywhereBeforeDashDashInEitherForm) {
  const CommandLine expected =
      ParseCommandLine({"--keys", "YY", "--screens", "s.txt", "--no-wait", "REP", "X.INI"});
  EXPECT_EQ(CommandLine::Mode::kRun, expected.mode);
  EXPECT_EQ("YY", expected.keys);
  EXPECT_EQ("s.txt", expected.screens_path);
  EXPECT_TRUE(expected.no_wait);
  EXPECT_EQ((std::vector<std::string>{"REP", "X.INI"}), expected.args);
  for (const std::vector<std::string>& argv : std::vector<std::vector<std::string>>{
           {"REP", "X.INI", "--keys", "YY", "--screens", "s.txt", "--no-wait"},
           {"REP", "--keys=YY", "X.INI", "--no-wait", "--screens=s.txt"},
           {"--no-wait", "REP", "--screens", "s.txt", "X.INI", "--keys", "YY"},
           {"--no", "--ke=YY", "--scr", "s.txt", "REP", "X.INI"},  // abbreviations
       }) {
    const CommandLine cl = ParseCommandLine(argv);
    EXPECT_EQ(CommandLine::Mode::kRun, cl.mode) << cl.error;
    EXPECT_EQ(expected.keys, cl.keys) << argv[0];
    EXPECT_EQ(expected.screens_path, cl.screens_path) << argv[0];
    EXPECT_TRUE(cl.no_wait) << argv[0];
    EXPECT_EQ(expected.args, cl.args) << argv[0];
  }
  // After "--" every word is an argument; an option's value is taken whole.
  CommandLine cl = ParseCommandLine({"--keys", "--no-wait", "--", "--keys", "-h"});
  // --keys takes the very next word, so --no-wait becomes its value and the flag stays false. The
  // first "--" then ends the options and is itself dropped from the arguments.
  EXPECT_EQ("--no-wait", cl.keys);
  EXPECT_FALSE(cl.no_wait);
  EXPECT_EQ((std::vector<std::string>{"--keys", "-h"}), cl.args);
  EXPECT_EQ("", ParseCommandLine({"--keys=", "REP"}).keys);
  EXPECT_EQ(0, ParseCommandLine({"REP"}).threads);
  EXPECT_EQ(12, ParseCommandLine({"--threads=12", "REP"}).threads);
  // Without the option the area code is 504. The word none turns it into an empty string, which is
  // different from leaving the option out.
  EXPECT_EQ("504", ParseCommandLine({"REP"}).choices.area_code);
  EXPECT_EQ("318", ParseCommandLine({"--area-code", "318", "REP"}).choices.area_code);
  EXPECT_EQ("", ParseCommandLine({"--area-code=none", "REP"}).choices.area_code);
}

// The whole message is compared, so each row also fixes which word gets the blame. Of -xy only -x
// is named, as short options are read letter by letter; of two database options the later one
// comes first in the message; and an ambiguous prefix lists its candidates. The -1 after --threads
// is taken as the value despite its dash, so it fails the range and is not reported as an unknown
// option. An empty value leaves the message ending in a space.
TEST(CommandLineTest, RefusalsNameTheWordInOneLine) {
  struct {
    std::vector<std::string> argv;
    const char* error;
  } cases[] = {
      {{"REP", "--bogus"}, "unknown option --bogus"},
      {{"--bogus=1", "REP"}, "unknown option --bogus"},
      {{"-v", "REP"}, "unknown option -v"},
      {{"--no-wait", "-xy", "REP"}, "unknown option -x"},
      {{"REP", "--keys"}, "--keys needs a value"},
      {{"--no-wait=1", "REP"}, "--no-wait takes no value"},
      {{"--help=1"}, "--help takes no value"},
      {{"--c", "REP"}, "ambiguous option --c (--charset, --check-db, --check-help)"},
      {{"--charset", "ebcdic", "REP"}, "--charset takes cp437, utf-8 or latin-1, not ebcdic"},
      {{"REP", "X", "Y"}, "too many arguments: Y (InputBase [HelpFile])"},
      {{"--check-db", "A", "--dump-db", "B"}, "--dump-db and --check-db do not go together"},
      {{"--check-db"}, "--check-db needs a PATH"},
      {{"--dump-db", "A", "B"}, "--dump-db takes one PATH, not also B"},
      {{"--find-db", "A"}, "--find-db needs PATH KEY"},
      {{"--check-help"}, "--check-help needs HELPFILE [InputBase]"},
      {{"--threads", "-1", "REP"}, "--threads takes a number of threads from 0 to 999, not -1"},
      {{"--threads=1000", "REP"}, "--threads takes a number of threads from 0 to 999, not 1000"},
      {{"--area-code", "31", "REP"},
       "--area-code takes an area code of three digits or none, not 31"},
      {{"--area-code=3180", "REP"},
       "--area-code takes an area code of three digits or none, not 3180"},
      {{"--area-code", "NONE", "REP"},
       "--area-code takes an area code of three digits or none, not NONE"},
      {{"--area-code=", "REP"}, "--area-code takes an area code of three digits or none, not "},
  };
  for (const auto& c : cases) {
    const CommandLine cl = ParseCommandLine(c.argv);
    // The expected message labels the failure, since the rows have no names of their own.
    EXPECT_EQ(CommandLine::Mode::kError, cl.mode) << c.error;
    EXPECT_EQ(c.error, cl.error);
  }
}

// Only the exact word none switches the clients off, leaving the directory empty. A directory that
// really has that name is reached as ./none, and an empty value is refused rather than read as
// none.
TEST(CommandLineTest, PrintQueueNamesTheClientsDirectoryOrNone) {
  EXPECT_EQ("/usr/bin", ParseCommandLine({"REP"}).print_client_dir);
  EXPECT_EQ("/opt/cups/bin",
            ParseCommandLine({"--print-queue", "/opt/cups/bin", "REP"}).print_client_dir);
  CommandLine cl = ParseCommandLine({"--print-queue", "none", "REP"});
  EXPECT_EQ(CommandLine::Mode::kRun, cl.mode);
  EXPECT_EQ("", cl.print_client_dir);
  EXPECT_EQ("./none", ParseCommandLine({"--print-queue", "./none", "REP"}).print_client_dir);
  EXPECT_EQ(CommandLine::Mode::kError, ParseCommandLine({"--print-queue", "", "REP"}).mode);
  EXPECT_EQ(CommandLine::Mode::kError, ParseCommandLine({"--print-queue"}).mode);
}

TEST(CommandLineTest, HelpVersionCheckAndErrors) {
  EXPECT_EQ(CommandLine::Mode::kHelp, ParseCommandLine({"--help"}).mode);
  EXPECT_EQ(CommandLine::Mode::kVersion, ParseCommandLine({"--version", "X"}).mode);
  // Case matters for the short form: -V asks for the version, while -v is refused as unknown.
  EXPECT_EQ(CommandLine::Mode::kVersion, ParseCommandLine({"REP", "-V"}).mode);
  CommandLine cl = ParseCommandLine({"--check-db", "HAVEUSED"});
  EXPECT_EQ(CommandLine::Mode::kCheckDb, cl.mode);
  EXPECT_EQ("HAVEUSED", cl.check_db);
  cl = ParseCommandLine({"--repair-db", "HAVEUSED"});
  EXPECT_EQ(CommandLine::Mode::kRepairDb, cl.mode);
  EXPECT_EQ("HAVEUSED", cl.check_db);
  EXPECT_EQ(CommandLine::Mode::kError, ParseCommandLine({"--repair-db"}).mode);
  EXPECT_EQ(CommandLine::Mode::kError, ParseCommandLine({"--keys"}).mode);
  EXPECT_EQ(CommandLine::Mode::kError, ParseCommandLine({"--bogus", "REP"}).mode);
  EXPECT_TRUE(ParseCommandLine({}).args.empty());
}

TEST(CommandLineTest, DatabaseToolsTakeThePathAndTheirWordInAnyOrder) {
  CommandLine cl = ParseCommandLine({"--dump-db", "HAVEUSED"});
  EXPECT_EQ(CommandLine::Mode::kDumpDb, cl.mode);
  EXPECT_EQ("HAVEUSED", cl.check_db);
  EXPECT_EQ("HAVEUSED", ParseCommandLine({"--dump-db=HAVEUSED"}).check_db);
  cl = ParseCommandLine({"--find-db", "HAVEUSED", "ab"});
  EXPECT_EQ(CommandLine::Mode::kFindDb, cl.mode);
  // The key keeps its lower case here, whereas the name given to --forget-run below is raised to
  // capitals.
  EXPECT_EQ("ab", cl.db_word);
  for (const std::vector<std::string>& argv : std::vector<std::vector<std::string>>{
           {"--yes", "--forget-run", "HAVEUSED", "dealer"},
           {"--forget-run", "--yes", "HAVEUSED", "dealer"},
           {"--forget-run", "HAVEUSED", "dealer", "--yes"},
           {"--forget-run=HAVEUSED", "--yes", "dealer"},
       }) {
    // In the second row --yes stands between --forget-run and its path, so the path cannot simply
    // be the word after the option. It is the first word left over that is not an option, and the
    // name is the next.
    cl = ParseCommandLine(argv);
    EXPECT_EQ(CommandLine::Mode::kForgetRun, cl.mode) << cl.error;
    EXPECT_EQ("HAVEUSED", cl.check_db);
    EXPECT_EQ("DEALER", cl.db_word);
    EXPECT_TRUE(cl.yes);
  }
  EXPECT_FALSE(ParseCommandLine({"--forget-run", "HAVEUSED", "DEALER"}).yes);
  // What no run could have stored or looked up is refused at once.
  for (const std::vector<std::string>& argv :
       std::vector<std::vector<std::string>>{{"--find-db", "HAVEUSED"},
                                             {"--find-db", "HAVEUSED", "A"},
                                             {"--forget-run", "HAVEUSED", ""},
                                             {"--forget-run", "HAVEUSED", ".TXT"},
                                             {"--dump-db"}}) {
    // A one-letter key is refused where the two-letter ab above is accepted. The name .TXT fails
    // like the empty one because nothing is left once its extension is gone.
    cl = ParseCommandLine(argv);
    EXPECT_EQ(CommandLine::Mode::kError, cl.mode) << argv.back();
    EXPECT_FALSE(cl.error.empty());
  }
}

TEST(CommandLineTest, DatabaseToolsTakeWhatAUserTypes) {
  // PATH.DBT in any case is PATH; the NAME is the input name a run over it
  // has; KEY and NAME are typed in the --charset set.
  struct {
    // The --find-db rows put --charset after the key, so the key can be converted only once all
    // the words are read. Ñ arrives as two bytes in UTF-8 or as D1 in Latin-1, and both become A5,
    // its code page 437 byte; with no charset given, A5 passes through unchanged. For names, the
    // directory and extension go, the rest is capitalised and cut to eight characters:
    // TOOLONGNAME.TXT gives TOOLONGN. A path of just .DBT stays whole.
    std::vector<std::string> argv;
    const char* path;
    const char* word;
  } cases[] = {
      {{"--check-db", "SVCUSED.DBT"}, "SVCUSED", ""},
      {{"--repair-db", "db/SVCUSED.dbt"}, "db/SVCUSED", ""},
      {{"--dump-db", "SVCUSED"}, "SVCUSED", ""},
      {{"--dump-db", ".DBT"}, ".DBT", ""},
      {{"--forget-run", "SVCUSED.DbT", "SVC.TXT"}, "SVCUSED", "SVC"},
      {{"--forget-run", "SVCUSED", "C:\\DATA\\svc.std"}, "SVCUSED", "SVC"},
      {{"--forget-run", "SVCUSED", "TOOLONGNAME.TXT"}, "SVCUSED", "TOOLONGN"},
      {{"--find-db", "SVCUSED", "PI\u00D1P O B17", "--charset=utf-8"}, "SVCUSED", "PI\xA5P O B17"},
      {{"--find-db", "SVCUSED", "PI\xD1P", "--charset", "latin-1"}, "SVCUSED", "PI\xA5P"},
      {{"--find-db", "SVCUSED", "PI\xA5P"}, "SVCUSED", "PI\xA5P"},
  };
  for (const auto& c : cases) {
    const CommandLine cl = ParseCommandLine(c.argv);
    EXPECT_EQ(c.path, cl.check_db) << cl.error;
    // The second word labels the failure, so every row needs at least two words.
    EXPECT_EQ(c.word, cl.db_word) << c.argv[1];
  }
  // FERRULE_CHARSET is the default; --charset wins over it, even over a
  // value that names no set.
  EXPECT_EQ("PI\xA5P", ParseCommandLine({"--find-db", "DB", "PI\u00D1P"}, "UTF-8").db_word);
  EXPECT_EQ(OutputCharset::kUtf8, ParseCommandLine({"REP"}, "utf-8").choices.charset);
  // An empty variable counts as not set and gives code page 437, unlike ebcdic below, which is
  // refused.
  EXPECT_EQ(OutputCharset::kCp437, ParseCommandLine({"REP"}, "").choices.charset);
  EXPECT_EQ(OutputCharset::kLatin1,
            ParseCommandLine({"--charset", "latin1", "REP"}, "utf-8").choices.charset);
  // A bad default can be refused only after the last word, because a --charset standing later
  // still overrides it.
  EXPECT_EQ(CommandLine::Mode::kRun, ParseCommandLine({"REP", "--charset=cp437"}, "ebcdic").mode);
  const CommandLine bad = ParseCommandLine({"REP"}, "ebcdic");
  EXPECT_EQ(CommandLine::Mode::kError, bad.mode);
  // The message names the variable, not --charset, so the user knows where the bad value came
  // from.
  EXPECT_EQ("FERRULE_CHARSET takes cp437, utf-8 or latin-1, not ebcdic", bad.error);
}

TEST(CommandLineTest, DashHIsHelpWhereverAnOptionMayStand) {
  EXPECT_EQ(CommandLine::Mode::kHelp, ParseCommandLine({"-h"}).mode);
  EXPECT_EQ(CommandLine::Mode::kHelp, ParseCommandLine({"--no-wait", "-h", "REP"}).mode);
  EXPECT_EQ(CommandLine::Mode::kHelp, ParseCommandLine({"REP", "-h"}).mode);
  // After "--" it is a name, as every other word there.
  CommandLine cl = ParseCommandLine({"--", "-h"});
  EXPECT_EQ(CommandLine::Mode::kRun, cl.mode);
  EXPECT_EQ((std::vector<std::string>{"-h"}), cl.args);
  // The argument of an option is taken whole, even when it looks like one.
  cl = ParseCommandLine({"--keys", "-h", "REP"});
  // --keys has already consumed -h as its value, so this stays a run and no help is asked for.
  EXPECT_EQ(CommandLine::Mode::kRun, cl.mode);
  EXPECT_EQ("-h", cl.keys);
}

TEST(CommandLineTest, HelpTextNamesEveryOptionTheExitCodesAndTheManualPage) {
  const std::string help = HelpText();
  for (const char* word :
       {"--keys TEXT", "--screens FILE", "--no-wait", "--print-queue DIR|none", "--check-db PATH",
        "--dump-db PATH", "--find-db PATH KEY", "--forget-run PATH NAME", "--yes", "--threads N",
        "--area-code NNN|none", "XLSX", "-h, --help", "-V, --version", "--",
        "Exit codes:", "ferrule(1)"}) {
    EXPECT_NE(std::string::npos, help.find(word)) << word;
  }
  // The line break and two spaces before each code, and the space after it, tie the match to the
  // start of a table row. Without them 9 would also be found inside 99.
  for (const char* code : {"\n  0 ", "\n  9 ", "\n  11 ", "\n  97 ", "\n  99 ", "\n  2-5, 15 ",
                           "\n  100, 101, 106 ", "\n  254 ", "\n  255 "}) {
    EXPECT_NE(std::string::npos, help.find(code)) << code;
  }
  // It fits an 80-column terminal.
  for (size_t start = 0, end; start < help.size(); start = end + 1) {
    // The walk needs the text to end in a newline: start moves just past each one found, and the
    // loop ends when that is the end of the text.
    end = help.find('\n', start);
    // The newline itself is not counted, so a line of exactly 80 bytes passes.
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
  }
}

}  // namespace
}  // namespace ferrule
