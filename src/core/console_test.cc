#include "core/console.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/program_end.h"
#include "platform/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

TEST(ConsoleTest, AskYesNoIgnoresOtherKeysAndEchoes) {
  ScriptedHost host;
  RunState run(host);
  host.keys =
      "\r\x1bq"
      "t"
      "F"
      "y"
      "n";
  EXPECT_TRUE(AskYesNo(run, "Go Again?"));
  EXPECT_EQ("Go Again? (Y/N) t", host.Row(1));
  EXPECT_EQ(1, host.screen().WhereX());
  EXPECT_EQ(2, host.screen().WhereY());
  EXPECT_FALSE(AskYesNo(run, "Q"));
  EXPECT_TRUE(AskYesNo(run, "Q"));
  EXPECT_FALSE(AskYesNo(run, "Q"));
  try {
    AskYesNo(run, "Are You Sure!!");
    FAIL();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(kNoKeyLeftCode, end.code);
    EXPECT_NE(std::string::npos, end.message.find("Are You Sure!!"));
  }
}

TEST(ConsoleTest, FileExistsSetsNumberAndText) {
  testing::TempDir dir;
  ScriptedHost host(dir.path());
  RunState run(host);
  EXPECT_FALSE(FileExists(run, "MISSING.TXT"));
  EXPECT_EQ(2, run.error.number);
  EXPECT_EQ(" File not found", run.error.text);
  EXPECT_FALSE(FileExists(run, "NODIR\\X.TXT"));
  EXPECT_EQ(" Invalid Path", run.error.text);
  testing::WriteFile(dir.File("RO.TXT"), "x");
  ::chmod(dir.File("RO.TXT").c_str(), 0444);
  if (::geteuid() != 0) {  // root may write anything
    EXPECT_FALSE(FileExists(run, "RO.TXT"));
    EXPECT_EQ(5, run.error.number);
    EXPECT_EQ(" Unknown File Open Error", run.error.text);
  }
  EXPECT_TRUE(FileExists(run, "RO.TXT", /*for_writing=*/false));
  EXPECT_EQ(0, run.error.number);
  EXPECT_EQ(" Unknown File Open Error", run.error.text);
}

TEST(ConsoleTest, FatalBoxDrawsFrameTextAndEndsWithErrorNumber) {
  ScriptedHost host;
  RunState run(host);
  bool closed = false;
  WritableSettings(run).opts.use_index_file = true;
  run.close_database = [&] { closed = true; };
  run.error.number = 2;
  SetErrorText(run, " File not found");
  try {
    ShowFatalBox(run, "REPORT.TXT");
    FAIL();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(2, end.code);
  }
  EXPECT_TRUE(closed);
  EXPECT_EQ(std::vector<int>{3000}, host.pauses);
  ASSERT_EQ(1u, host.snapshots.size());
  EXPECT_EQ(
      "┌" + std::string() +
          [] {
            std::string s;
            for (int i = 0; i < 35; ++i) s += "─";
            return s;
          }() +
          "┐",
      host.Row(14).substr(host.Row(14).find("┌")));
  EXPECT_NE(std::string::npos, host.Row(15).find("│IMPROPER FILE FORMAT"));
  EXPECT_NE(std::string::npos, host.Row(18).find("│REPORT.TXT"));
  EXPECT_NE(std::string::npos, host.Row(20).find("│ 2 File not found"));
  EXPECT_EQ(0x4B, host.screen().At(45, 15).attr);  // light cyan on red
  EXPECT_EQ(kAttrFrame, host.screen().At(44, 14).attr);
  EXPECT_EQ(15, host.screen().TextAttr());
}

TEST(ConsoleTest, FatalBoxNeverExitsZero) {
  ScriptedHost host;
  RunState run(host);
  for (int n : {0, 256, 300}) {
    run.error.number = n;
    try {
      ShowFatalBox(run, "X");
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(n == 300 ? 44 : kAbnormalEndCode, end.code) << n;
    }
  }
}

}  // namespace
}  // namespace ferrule
