#include "driver/command_line.h"

#include <gtest/gtest.h>

namespace ferrule {
namespace {

TEST(CommandLineTest, OptionsComeBeforeArgumentsAndDashDashEndsThem) {
  CommandLine cl =
      ParseCommandLine({"--keys", "YY", "--screens", "s.txt", "--no-wait", "REP", "X.INI"});
  EXPECT_EQ(CommandLine::Mode::kRun, cl.mode);
  EXPECT_EQ("YY", cl.keys);
  EXPECT_EQ("s.txt", cl.screens_path);
  EXPECT_TRUE(cl.no_wait);
  EXPECT_EQ((std::vector<std::string>{"REP", "X.INI"}), cl.args);

  cl = ParseCommandLine({"--", "--keys"});
  EXPECT_EQ((std::vector<std::string>{"--keys"}), cl.args);
  EXPECT_TRUE(cl.keys.empty());

  cl = ParseCommandLine({"REP", "--no-wait"});  // after the first argument, no more options
  EXPECT_FALSE(cl.no_wait);
  EXPECT_EQ(2u, cl.args.size());
}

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

TEST(CommandLineTest, DatabaseToolsTakeThePathAndTheirWord) {
  CommandLine cl = ParseCommandLine({"--dump-db", "HAVEUSED"});
  EXPECT_EQ(CommandLine::Mode::kDumpDb, cl.mode);
  EXPECT_EQ("HAVEUSED", cl.check_db);
  cl = ParseCommandLine({"--find-db", "HAVEUSED", "ab"});
  EXPECT_EQ(CommandLine::Mode::kFindDb, cl.mode);
  EXPECT_EQ("ab", cl.db_word);
  cl = ParseCommandLine({"--yes", "--forget-run", "HAVEUSED", "dealer"});
  EXPECT_EQ(CommandLine::Mode::kForgetRun, cl.mode);
  EXPECT_EQ("dealer", cl.db_word);
  EXPECT_TRUE(cl.yes);
  EXPECT_FALSE(ParseCommandLine({"--forget-run", "HAVEUSED", "DEALER"}).yes);
  // What no run could have stored or looked up is refused at once.
  for (const std::vector<std::string>& argv :
       std::vector<std::vector<std::string>>{{"--find-db", "HAVEUSED"},
                                             {"--find-db", "HAVEUSED", "A"},
                                             {"--forget-run", "HAVEUSED", ""},
                                             {"--forget-run", "HAVEUSED", "TOOLONGNAME"},
                                             {"--dump-db"}}) {
    cl = ParseCommandLine(argv);
    EXPECT_EQ(CommandLine::Mode::kError, cl.mode) << argv.back();
    EXPECT_FALSE(cl.error.empty());
  }
}

TEST(CommandLineTest, DashHIsHelpOnlyWhereAnOptionMayStand) {
  EXPECT_EQ(CommandLine::Mode::kHelp, ParseCommandLine({"-h"}).mode);
  EXPECT_EQ(CommandLine::Mode::kHelp, ParseCommandLine({"--no-wait", "-h", "REP"}).mode);
  // After the first argument or "--" it is a name, as every other word there.
  CommandLine cl = ParseCommandLine({"REP", "-h"});
  EXPECT_EQ(CommandLine::Mode::kRun, cl.mode);
  EXPECT_EQ((std::vector<std::string>{"REP", "-h"}), cl.args);
  cl = ParseCommandLine({"--", "-h"});
  EXPECT_EQ(CommandLine::Mode::kRun, cl.mode);
  EXPECT_EQ((std::vector<std::string>{"-h"}), cl.args);
  // The argument of an option is taken whole, even when it looks like one.
  cl = ParseCommandLine({"--keys", "-h", "REP"});
  EXPECT_EQ(CommandLine::Mode::kRun, cl.mode);
  EXPECT_EQ("-h", cl.keys);
}

TEST(CommandLineTest, HelpTextNamesEveryOptionTheExitCodesAndTheManualPage) {
  const std::string help = HelpText();
  for (const char* word :
       {"--keys TEXT", "--screens FILE", "--no-wait", "--print-queue DIR|none", "--check-db PATH",
        "--dump-db PATH", "--find-db PATH KEY", "--forget-run PATH NAME", "--yes", "-h, --help",
        "--version", "--", "Exit codes:", "ferrule(1)"}) {
    EXPECT_NE(std::string::npos, help.find(word)) << word;
  }
  for (const char* code : {"\n  0 ", "\n  9 ", "\n  11 ", "\n  97 ", "\n  99 ", "\n  2-5, 15 ",
                           "\n  100, 101, 106 ", "\n  254 ", "\n  255 "}) {
    EXPECT_NE(std::string::npos, help.find(code)) << code;
  }
  // It fits an 80-column terminal.
  for (size_t start = 0, end; start < help.size(); start = end + 1) {
    end = help.find('\n', start);
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
  }
}

}  // namespace
}  // namespace ferrule
