// End-to-end: the command line as a user types it, on the real binary.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ferrule
