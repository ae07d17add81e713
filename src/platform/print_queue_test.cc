/*
 * Drives PrintQueue against small shell scripts that take the place of lp and lpstat in a temp
 * directory, so no printer or print system is needed. The lp script writes its arguments to "args"
 * and copies the file it was handed to "queued", and the tests read both back once Submit has
 * returned. Writing a script again under the same name changes the setup, which lets one test step
 * through several states. The parsing of lpstat's output is checked directly, without a process.
 */
#include "platform/print_queue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <vector>

#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Stand-ins for the two clients, in a temp directory.
class PrintQueueTest : public ::testing::Test {
 protected:
  // PrintQueue passes over a client without execute permission, so the mode is set as soon as the
  // script exists.
  void Client(const char* name, const std::string& body) {
    WriteFile(dir_.File(name), "#!/bin/sh\n" + body);
    ::chmod(dir_.File(name).c_str(), 0755);
  }
  PrintQueue Queue(int timeout_ms = PrintQueue::kTimeoutMs) const {
    return PrintQueue(dir_.path(), timeout_ms);
  }
  // lp records its arguments, one a line, keeps a copy of the file it was
  // given (the last argument) and answers as CUPS does.
  void RecordingLp(int exit_code = 0) {
    // The empty loop leaves `last` holding the final argument. The copy has to be made while the
    // script runs, since Submit removes its temporary file afterwards. ">" starts "args" afresh on
    // each run.
    Client("lp", "printf '%s\\n' \"$@\" > \"" + dir_.File("args") +
                     "\"\nfor last; do :; done\ncp -- \"$last\" \"" + dir_.File("queued") +
                     "\"\necho 'request id is office-7 (1 file(s))'\nexit " +
                     std::to_string(exit_code) + "\n");
  }
  void DefaultPrinter() {
    // With any argument but -d the test fails and becomes the script's exit status, so a wrong
    // call counts as a failure too.
    Client("lpstat", "[ \"$1\" = -d ] && echo 'system default destination: office'\n");
  }
  // The arguments the last lp got.
  std::vector<std::string> LpArgs() const {
    std::vector<std::string> args;
    std::istringstream in(ReadFile(dir_.File("args")));
    for (std::string line; std::getline(in, line);) args.push_back(line);
    return args;
  }

  TempDir dir_;
};

TEST_F(PrintQueueTest, InstalledWhenBothClientsAndDefaultPrinterAreThere) {
  RecordingLp();
  DefaultPrinter();
  EXPECT_TRUE(Queue().Installed());
}

TEST_F(PrintQueueTest, NotInstalledWithoutClientsOrDefault) {
  EXPECT_FALSE(Queue().Installed()) << "no clients";
  DefaultPrinter();
  EXPECT_FALSE(Queue().Installed()) << "no lp";
  RecordingLp();
  Client("lpstat", "echo 'no system default destination'\n");
  EXPECT_FALSE(Queue().Installed()) << "no default";
  Client("lpstat", "echo 'system default destination: office'; exit 1\n");
  EXPECT_FALSE(Queue().Installed()) << "lpstat failed";
  // exec puts sleep in the shell's place, so the kill at the time limit hits sleep itself and
  // leaves no child behind.
  Client("lpstat", "exec sleep 30\n");
  EXPECT_FALSE(Queue(100).Installed()) << "lpstat hangs";
  // lpstat works again here, so lp's missing execute permission is the one reason left.
  DefaultPrinter();
  ::chmod(dir_.File("lp").c_str(), 0644);
  EXPECT_FALSE(Queue().Installed()) << "lp not executable";
}

// The queue's text filter reads UTF-8: a printout of the log must show its
// frame, not empty boxes, while the log on disk keeps its bytes.
TEST_F(PrintQueueTest, SubmitHandsLpAUtf8CopyTitledWithTheFileName) {
  RecordingLp();
  // In code page 437, 0xCD is U+2550, 0x82 is U+00E9 and 0xE9 is U+0398; the escape byte and the
  // line ends pass unchanged.
  const std::string log = "\x1bM\xCD\xCD REPORT.LOG \xCD\xCD\r\n\r\n \x82t\xE9\r\n";
  WriteFile(dir_.File("REPORT.LOG"), log);
  ASSERT_TRUE(Queue().Submit(dir_.File("REPORT.LOG")));
  std::vector<std::string> args = LpArgs();
  ASSERT_EQ(4u, args.size());
  EXPECT_EQ("-t", args[0]);
  EXPECT_EQ("REPORT.LOG", args[1]);
  EXPECT_EQ("--", args[2]);
  EXPECT_NE(dir_.File("REPORT.LOG"), args[3]);
  EXPECT_EQ("\x1bM\u2550\u2550 REPORT.LOG \u2550\u2550\r\n\r\n \u00E9t\u0398\r\n",
            ReadFile(dir_.File("queued")));
  EXPECT_FALSE(testing::FileThere(args[3])) << "the copy is removed";
  EXPECT_EQ(log, ReadFile(dir_.File("REPORT.LOG")));
}

TEST_F(PrintQueueTest, SubmitKeepsAnyFileNameOneArgument) {
  RecordingLp();
  // A shell would split the first name or run parts of it. The second follows -t, so it is taken
  // as that option's value.
  const std::string kNames[] = {"my report; rm -rf x $(id) `id` 'q' \"d\".LOG",
                                "-rf.LOG"};  // one that would pass for an option
  for (const std::string& name : kNames) {
    WriteFile(dir_.File(name), "x\r\n");
    EXPECT_TRUE(Queue().Submit(dir_.File(name))) << name;
    std::vector<std::string> args = LpArgs();
    ASSERT_EQ(4u, args.size()) << name;
    EXPECT_EQ(name, args[1]);
    EXPECT_EQ("x\r\n", ReadFile(dir_.File("queued"))) << name;
  }
}

TEST_F(PrintQueueTest, SubmitFailsWhenLpRefusesOrIsMissingAndLeavesNoCopy) {
  WriteFile(dir_.File("REPORT.LOG"), "x\r\n");
  EXPECT_FALSE(Queue().Submit(dir_.File("REPORT.LOG"))) << "no lp";
  RecordingLp(1);
  EXPECT_FALSE(Queue().Submit(dir_.File("REPORT.LOG"))) << "lp refused";
  // The script records its arguments before it exits with 1, so the copy's path is known after a
  // refusal too.
  EXPECT_FALSE(testing::FileThere(LpArgs().back())) << "the copy is removed";
  EXPECT_FALSE(Queue().Submit(dir_.File("NOLOG.LOG"))) << "no file to print";
  Client("lp", "exec sleep 30\n");
  EXPECT_FALSE(Queue(100).Submit(dir_.File("REPORT.LOG"))) << "lp hangs";
}

TEST(DefaultDestinationTest, ReadsTheNameFromLpstat) {
  struct Case {
    const char* output;
    const char* name;
  };
  // The label must open a line, so "no system default destination" doesn't match; blanks around
  // the name are trimmed, and lines before the label are skipped.
  const Case kCases[] = {
      {"system default destination: office\n", "office"},
      {"system default destination:   Laser_2  \n", "Laser_2"},
      {"no system default destination\n", ""},
      {"system default destination: \n", ""},
      {"", ""},
      {"lpstat: Bad file descriptor\nsystem default destination: hall\n", "hall"},
  };
  for (const Case& c : kCases) EXPECT_EQ(DefaultDestinationOf(c.output), c.name) << c.output;
}

}  // namespace
}  // namespace ferrule
