// End-to-end: the command line as a user types it, on the real binary.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/help_file_builder.h"
#include "support/run_binary.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::CrLf;
using testing::RunFerrule;

// The options of a run in every position, and in both forms, give the same
// run: the same output and no key left waiting.
TEST(CommandLineE2eTest, OptionsInEveryPositionGiveTheSameRun) {
  testing::TempDir dir;
  testing::HelpContents help;
  help.fields = {{"Name", 1, 1, 10, 'T'}};
  help.output_ext = ".ASC";
  testing::WriteFile(dir.File("SVC2.INI"), testing::HelpFileText(help));
  const std::vector<std::vector<std::string>> lines = {
      {"--no-wait", "--keys", "YY", "--charset", "utf-8", "SVC", "SVC2"},
      {"SVC", "SVC2", "--no-wait", "--keys", "YY", "--charset", "utf-8"},
      {"SVC", "--keys=YY", "SVC2", "--charset=utf-8", "--no-wait"},
      {"--charset=utf-8", "SVC", "--no-wait", "SVC2", "--keys", "YY"},
  };
  for (const std::vector<std::string>& args : lines) {
    testing::WriteFile(dir.File("SVC.DAT"), CrLf({"TH\x90RIOT"}));
    testing::BinaryResult r = RunFerrule(dir.path(), args);
    EXPECT_EQ(0, r.exit_code) << args[0] << ": " << r.err;
    EXPECT_EQ(CrLf({"\"TH\xC3\x89RIOT\""}), testing::ReadFile(dir.File("SVC.ASC"))) << args[0];
  }
}

TEST(CommandLineE2eTest, RefusedWordsAreOneLineWithTheHintAndExit9) {
  testing::TempDir dir;
  struct {
    std::vector<std::string> args;
    const char* line;
  } cases[] = {
      {{"-v"}, "unknown option -v"},
      {{"SVC", "--nonsense"}, "unknown option --nonsense"},
      {{"SVC", "--keys"}, "--keys needs a value"},
      {{"--forget-run", "SVCUSED"}, "--forget-run needs PATH NAME"},
  };
  for (const auto& c : cases) {
    testing::BinaryResult r = RunFerrule(dir.path(), c.args);
    EXPECT_EQ(9, r.exit_code) << c.line;
    EXPECT_EQ(std::string("ferrule: ") + c.line + " (ferrule --help lists the options) (exit 9)\n",
              r.err);
    EXPECT_EQ("", r.out);
  }
  testing::BinaryResult v = RunFerrule(dir.path(), {"SVC", "-V"});
  EXPECT_EQ(0, v.exit_code);
  EXPECT_EQ(RunFerrule(dir.path(), {"--version"}).out, v.out);
}

// A help file named without its extension gets ".INI" however its
// directories are named: a full stop in one is no extension.
TEST(CommandLineE2eTest, AHelpFileInADirectoryWithAFullStopGetsIni) {
  testing::TempDir dir;
  testing::HelpContents help;
  help.fields = {{"Name", 1, 1, 10, 'T'}};
  help.output_ext = ".ASC";
  std::filesystem::create_directory(dir.File("my.conf"));
  testing::WriteFile(dir.File("my.conf/ORRIS.INI"), testing::HelpFileText(help));
  for (const std::string& name :
       {std::string("my.conf/ORRIS"), dir.File("my.conf/ORRIS"), std::string("./my.conf/ORRIS")}) {
    testing::WriteFile(dir.File("SVC.DAT"), CrLf({"SMITH"}));
    std::filesystem::remove(dir.File("SVC.ASC"));
    testing::BinaryResult r = RunFerrule(dir.path(), {"--no-wait", "--keys", "YY", "SVC", name});
    EXPECT_EQ(0, r.exit_code) << name << ": " << r.err;
    EXPECT_EQ(CrLf({"\"SMITH\""}), testing::ReadFile(dir.File("SVC.ASC"))) << name;
  }
}

// A report printed in UTF-8 (or Latin-1), read as code page 437: the
// output as if the report had been code page 437, what it lacks a ? with
// one log line a run. A split report's numbered line files are UTF-8,
// with its mark, and read as such.
TEST(CommandLineE2eTest, InputCharsetReadsAReportInUtf8OrLatin1) {
  struct {
    const char* charset;
    const char* brk;
    std::string report;
  } cases[] = {
      {"utf-8", "FALSE", "TH\u00C9RIOT\r\n\u20ACURO\r\nB\u00C9\u20AC\r\n"},
      {"latin-1", "FALSE", "TH\xC9RIOT\r\n\xA4URO\r\nB\xC9\xA4\r\n"},
      {"utf-8", "TRUE",
       "HEAD\r\n\f\r\nTH\u00C9RIOT\r\n\u20ACURO\r\nB\u00C9\u20AC\r\nSTART REPORT\r\n\f\r\n"
       "1\r\n2\r\n3\r\n"},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    testing::HelpContents help;
    help.fields = {{"Name", 1, 1, 10, 'T'}};
    help.output_ext = ".ASC";
    help.brk = c.brk;
    if (*c.brk == 'T') help.keys.push_back({"Key 2", 0, 1, 0, 'T'});
    testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
    testing::WriteFile(dir.File("SVC.DAT"), c.report);
    testing::BinaryResult r =
        RunFerrule(dir.path(), {"--no-wait", "--keys", "YY", "--input-charset", c.charset, "SVC"});
    ASSERT_EQ(0, r.exit_code) << c.charset << r.err;
    EXPECT_EQ(CrLf({"\"TH\x90RIOT\"", "\"?URO\"", "\"B\x90?\""}),
              testing::ReadFile(dir.File("SVC.ASC")))
        << c.charset << c.brk;
    const std::string log = testing::ReadFile(dir.File("SVC.LOG"));
    EXPECT_NE(std::string::npos,
              log.find(std::string(*c.brk == 'T' ? "SVC.DAT line 4" : "SVC.DAT record 2") +
                       ": a character code page 437 lacks was read as ?"))
        << log;
    EXPECT_EQ(log.find("lacks"), log.rfind("lacks")) << log;
  }
}

// A run on `dir` with FERRULE_CHARSET set to `value` on purpose.
testing::BinaryResult RunWithCharsetVariable(const std::string& dir,
                                             const std::vector<std::string>& args,
                                             const std::string& value) {
  return RunFerrule(dir, args, {}, testing::kNoPrintQueue, {"FERRULE_CHARSET=" + value});
}

// FERRULE_CHARSET in the tests' own environment, as the shell of whoever
// runs them may have it.
class ShellCharset {
 public:
  explicit ShellCharset(const char* value) { ::setenv("FERRULE_CHARSET", value, 1); }
  ~ShellCharset() { ::unsetenv("FERRULE_CHARSET"); }
  ShellCharset(const ShellCharset&) = delete;
  ShellCharset& operator=(const ShellCharset&) = delete;
};

// The variable is the default and the option wins; one in the shell that
// runs the tests reaches no binary, whose output would then depend on it.
TEST(CommandLineE2eTest, FerruleCharsetIsTheDefaultAndTheOptionWins) {
  ShellCharset shell("utf-8");
  testing::TempDir dir;
  testing::HelpContents help;
  help.fields = {{"Name", 1, 1, 10, 'T'}};
  help.output_ext = ".ASC";
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  struct {
    const char* variable;  // null: none given on purpose
    std::vector<std::string> options;
    std::string asc;
  } cases[] = {
      {"utf-8", {}, "\"TH\xC3\x89RIOT\""},
      {"LATIN-1", {}, "\"TH\xC9RIOT\""},
      {"utf-8", {"--charset", "cp437"}, "\"TH\x90RIOT\""},
      {"", {}, "\"TH\x90RIOT\""},
      {nullptr, {}, "\"TH\x90RIOT\""},
  };
  for (const auto& c : cases) {
    const std::string variable = c.variable ? c.variable : "(none)";
    testing::WriteFile(dir.File("SVC.DAT"), CrLf({"TH\x90RIOT"}));
    std::vector<std::string> args = {"--no-wait", "--keys", "YY", "SVC"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    testing::BinaryResult r = c.variable ? RunWithCharsetVariable(dir.path(), args, c.variable)
                                         : RunFerrule(dir.path(), args);
    EXPECT_EQ(0, r.exit_code) << variable << r.err;
    EXPECT_EQ(CrLf({c.asc}), testing::ReadFile(dir.File("SVC.ASC"))) << variable;
  }
  testing::BinaryResult r = RunWithCharsetVariable(dir.path(), {"SVC"}, "ebcdic");
  EXPECT_EQ(9, r.exit_code);
  EXPECT_EQ(
      "ferrule: FERRULE_CHARSET takes cp437, utf-8 or latin-1, not ebcdic (ferrule --help lists "
      "the options) (exit 9)\n",
      r.err);
}

// The database tools on a database a run made, with the names and texts a
// user types: PATH or PATH.DBT, NAME as given to the run, KEY in the
// terminal's character set.
TEST(CommandLineE2eTest, DatabaseToolsTakeWhatAUserTypes) {
  testing::TempDir dir;
  testing::HelpContents help;
  help.fields = {
      {"@Cusid 1|1", 1, 1, 6, 'T'}, {"@Vin# 2|2", 1, 7, 6, 'T'}, {"@Deal# 3|3", 1, 13, 6, 'T'}};
  help.use_index = "TRUE";
  help.index_count = 3;
  help.db_path = "SVCUSED";
  testing::WriteFile(dir.File("ORRIS.INI"), testing::HelpFileText(help));
  testing::WriteFile(dir.File("SVC.DAT"), CrLf({"PI\xA5P  V1    D1", "OTHER1V2    D2"}));
  ASSERT_EQ(0, RunFerrule(dir.path(), {"--no-wait", "--keys", "YYY", "SVC.DAT"}).exit_code);

  for (const char* path : {"SVCUSED", "SVCUSED.DBT", "svcused.dbt"}) {
    testing::BinaryResult r = RunFerrule(dir.path(), {"--check-db", path});
    EXPECT_EQ(0, r.exit_code) << path << r.out;
    EXPECT_EQ("", r.err);
  }
  // Every failing mode: its one line on standard error.
  for (const char* mode : {"--check-db", "--repair-db", "--dump-db"}) {
    testing::BinaryResult r = RunFerrule(dir.path(), {mode, "NONE.DBT"});
    EXPECT_EQ(2, r.exit_code) << mode;
    EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << mode << r.err;
    EXPECT_NE(std::string::npos, r.err.find("NONE.DBT")) << mode << r.err;
  }

  testing::BinaryResult r =
      RunFerrule(dir.path(), {"--find-db", "SVCUSED.DBT", "pi\u00D1p", "--charset=utf-8"});
  EXPECT_EQ(0, r.exit_code) << r.err;
  EXPECT_NE(std::string::npos, r.out.find(",PI\u00D1P,V1,")) << r.out;
  EXPECT_EQ(1, RunFerrule(dir.path(), {"--find-db", "SVCUSED", "pi\u00D1p"}).exit_code);
  r = RunWithCharsetVariable(dir.path(), {"--dump-db", "SVCUSED"}, "utf-8");
  EXPECT_NE(std::string::npos, r.out.find(",PI\u00D1P,V1,")) << r.out;
  r = RunFerrule(dir.path(), {"--dump-db", "SVCUSED"});
  EXPECT_NE(std::string::npos, r.out.find(",PI\xA5P,V1,")) << r.out;

  r = RunFerrule(dir.path(), {"--forget-run", "SVCUSED.DBT", "svc.dat", "--yes"});
  EXPECT_EQ(0, r.exit_code) << r.err;
  EXPECT_EQ(0u, r.out.find("2 of 2 stored records come from runs over SVC\n")) << r.out;
}

}  // namespace
}  // namespace ferrule
