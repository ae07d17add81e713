/*
 * Runs the console helpers against a scripted host that takes its keys from a string and its files
 * from a temporary directory. The tests pin down which keys answer a question, what a file test
 * leaves in the error, and what the fault of a fatal end carries.
 */
#include "core/console.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fault.h"
#include "platform/program_end.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

TEST(ConsoleTest, AskYesNoIgnoresOtherKeysAndEchoes) {
  testing::TempDir dir;
  ScriptedHost host(dir.path());
  // Enter, Escape and q are swallowed by the first question; the other four keys answer one
  // question each, so the fifth question finds none.
  host.keys =
      "\r\x1bq"
      "t"
      "F"
      "y"
      "n";
  EXPECT_TRUE(AskYesNo(host, "Go Again?"));
  EXPECT_EQ("Go Again? (Y/N) t", host.Row(1));
  EXPECT_EQ(1, host.screen().WhereX());
  EXPECT_EQ(2, host.screen().WhereY());
  EXPECT_FALSE(AskYesNo(host, "Q"));
  EXPECT_TRUE(AskYesNo(host, "Q"));
  EXPECT_FALSE(AskYesNo(host, "Q"));
  try {
    AskYesNo(host, "Are You Sure!!");
    FAIL();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(kNoKeyLeftCode, end.code);
    EXPECT_NE(std::string::npos, end.message.find("Are You Sure!!"));
  }
}

TEST(ConsoleTest, FileExistsSetsNumberAndText) {
  testing::TempDir dir;
  ScriptedHost host(dir.path());
  ConsoleError error;
  EXPECT_FALSE(FileExists(host, error, "MISSING.TXT"));
  EXPECT_EQ(2, error.number);
  EXPECT_EQ(" File not found", error.text);
  EXPECT_FALSE(FileExists(host, error, "NODIR\\X.TXT"));
  EXPECT_EQ(" Invalid Path", error.text);
  testing::WriteFile(dir.File("RO.TXT"), "x");
  ::chmod(dir.File("RO.TXT").c_str(), 0444);
  if (::geteuid() != 0) {  // root may write anything
    EXPECT_FALSE(FileExists(host, error, "RO.TXT"));
    EXPECT_EQ(5, error.number);
    EXPECT_EQ(" Unknown File Open Error", error.text);
  }
  EXPECT_TRUE(FileExists(host, error, "RO.TXT", /*for_writing=*/false));
  EXPECT_EQ(0, error.number);
  // A successful open also passes through the default case, so the text is set although the number
  // is 0; go by the number or the result.
  EXPECT_EQ(" Unknown File Open Error", error.text);
}

TEST(ConsoleTest, FatalBoxRaisesTheFaultAndDrawsNothing) {
  testing::TempDir dir;
  ScriptedHost host(dir.path());
  ConsoleError error;
  error.number = 2;
  SetErrorText(error, " File not found");
  try {
    ShowFatalBox(error, "REPORT.TXT", {"", 7});
    FAIL();
  } catch (const Fault& fault) {
    EXPECT_EQ(FaultReport::kFatalBox, fault.report);
    EXPECT_EQ(2, fault.code);
    EXPECT_EQ(2, fault.number);
    EXPECT_EQ(" File not found", fault.text);
    EXPECT_EQ("REPORT.TXT", fault.file);
    EXPECT_EQ(7, fault.line);
    EXPECT_EQ("ferrule: REPORT.TXT line 7: File not found", fault.message);
  }
  EXPECT_TRUE(host.pauses.empty());
  EXPECT_TRUE(host.signals.empty());
  EXPECT_TRUE(host.snapshots.empty());
  EXPECT_EQ(std::string::npos, host.Row(15).find("IMPROPER FILE FORMAT"));
}

TEST(ConsoleTest, FatalBoxNeverExitsZero) {
  ConsoleError error;
  // 0 and 256 both have a low byte of 0, which would read as success, so they end with
  // kAbnormalEndCode; 300 gives 300 - 256 = 44.
  for (int n : {0, 256, 300}) {
    error.number = n;
    try {
      ShowFatalBox(error, "X");
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(n == 300 ? 44 : kAbnormalEndCode, end.code) << n;
    }
  }
}

}  // namespace
}  // namespace ferrule
