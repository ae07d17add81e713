#include "platform/print_queue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Stand-ins for the two clients, in a temp directory.
class PrintQueueTest : public ::testing::Test {
 protected:
  void Client(const char* name, const std::string& body) {
    WriteFile(dir_.File(name), "#!/bin/sh\n" + body);
    ::chmod(dir_.File(name).c_str(), 0755);
  }
  PrintQueue Queue(int timeout_ms = PrintQueue::kTimeoutMs) const {
    return PrintQueue(dir_.File("lp"), dir_.File("lpstat"), timeout_ms);
  }
  // lp records its arguments, one a line, and answers as CUPS does.
  void RecordingLp(int exit_code = 0) {
    Client("lp", "printf '%s\\n' \"$@\" > \"" + dir_.File("args") +
                     "\"\necho 'request id is office-7 (1 file(s))'\nexit " +
                     std::to_string(exit_code) + "\n");
  }
  void DefaultPrinter() {
    Client("lpstat", "[ \"$1\" = -d ] && echo 'system default destination: office'\n");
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
  Client("lpstat", "exec sleep 30\n");
  EXPECT_FALSE(Queue(100).Installed()) << "lpstat hangs";
  DefaultPrinter();
  ::chmod(dir_.File("lp").c_str(), 0644);
  EXPECT_FALSE(Queue().Installed()) << "lp not executable";
}

TEST_F(PrintQueueTest, SubmitPassesTheFileAsOneArgument) {
  RecordingLp();
  const std::string kNames[] = {
      dir_.File("REPORT.LOG"), dir_.File("my report; rm -rf x $(id) `id` 'q' \"d\".LOG"),
      "-rf.LOG",  // a name that would pass for an option
  };
  for (const std::string& name : kNames) {
    EXPECT_TRUE(Queue().Submit(name)) << name;
    EXPECT_EQ(ReadFile(dir_.File("args")), "--\n" + name + "\n") << name;
  }
}

TEST_F(PrintQueueTest, SubmitFailsWhenLpRefusesOrIsMissing) {
  EXPECT_FALSE(Queue().Submit(dir_.File("REPORT.LOG"))) << "no lp";
  RecordingLp(1);
  EXPECT_FALSE(Queue().Submit(dir_.File("REPORT.LOG"))) << "lp refused";
  Client("lp", "exec sleep 30\n");
  EXPECT_FALSE(Queue(100).Submit(dir_.File("REPORT.LOG"))) << "lp hangs";
}

TEST(DefaultDestinationTest, ReadsTheNameFromLpstat) {
  struct Case {
    const char* output;
    const char* name;
  };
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
