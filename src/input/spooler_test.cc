#include "input/spooler.h"

#include <gtest/gtest.h>

#include "support/input_test_fixture.h"

namespace ferrule {
namespace {

TEST(SpoolerTest, InstalledFollowsTheQueueFromVersion3On) {
  InputRun t;
  SpoolerStartup(t.run);
  EXPECT_EQ(5, t.run.dos_major);
  EXPECT_FALSE(SpoolerInstalled(t.run));
  EXPECT_EQ(kSpoolerOk, t.run.spooler_error);
  t.host.print_queue_installed = true;
  EXPECT_TRUE(SpoolerInstalled(t.run));
  t.run.dos_major = 2;
  EXPECT_FALSE(SpoolerInstalled(t.run));
  EXPECT_EQ(kSpoolerOldDos, t.run.spooler_error);
}

TEST(SpoolerTest, SubmitQueuesThePathAsGiven) {
  InputRun t;
  SpoolerStartup(t.run);
  std::string longest(kMaxSpoolPath, 'A');
  EXPECT_TRUE(SubmitToSpooler(t.run, "REPORT.LOG"));
  EXPECT_TRUE(SubmitToSpooler(t.run, longest));
  EXPECT_EQ((std::vector<std::string>{"REPORT.LOG", longest}), t.host.print_jobs);
  EXPECT_EQ(kSpoolerOk, t.run.spooler_error);
}

TEST(SpoolerTest, PathTooLongForTheNameBufferIsRefusedNotCut) {
  InputRun t;
  SpoolerStartup(t.run);
  EXPECT_FALSE(SubmitToSpooler(t.run, std::string(kMaxSpoolPath + 1, 'A')));
  EXPECT_EQ(kSpoolerNameTooLong, t.run.spooler_error);
  EXPECT_TRUE(t.host.print_jobs.empty());
}

}  // namespace
}  // namespace ferrule
