#include "driver/command_line.h"

#include <gtest/gtest.h>

namespace ferrule {
namespace {

TEST(CommandLineTest, OptionsComeBeforeArgumentsAndDashDashEndsThem) {
  CommandLine cl = ParseCommandLine({"--keys", "YY", "--screens", "s.txt", "--no-wait", "REP", "X.INI"});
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

}  // namespace
}  // namespace ferrule
