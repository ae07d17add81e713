#include "input/spooler.h"

#include <gtest/gtest.h>

#include "platform/scripted_host.h"

namespace ferrule {
namespace {

TEST(SpoolerTest, InstalledFollowsTheQueueFromVersion3On) {
  ScriptedHost host;
  const DosVersion version = SpoolerStartup();
  EXPECT_EQ(5, version.major);
  int error = -1;
  EXPECT_FALSE(SpoolerInstalled(version.major, host, error));
  EXPECT_EQ(kSpoolerOk, error);
  host.print_queue_installed = true;
  EXPECT_TRUE(SpoolerInstalled(version.major, host, error));
  EXPECT_FALSE(SpoolerInstalled(2, host, error));
  EXPECT_EQ(kSpoolerOldDos, error);
}

TEST(SpoolerTest, SubmitQueuesThePathAsGiven) {
  ScriptedHost host;
  std::string longest(kMaxSpoolPath, 'A');
  int error = -1;
  EXPECT_TRUE(SubmitToSpooler(host, "REPORT.LOG", error));
  EXPECT_TRUE(SubmitToSpooler(host, longest, error));
  EXPECT_EQ((std::vector<std::string>{"REPORT.LOG", longest}), host.print_jobs);
  EXPECT_EQ(kSpoolerOk, error);
}

TEST(SpoolerTest, PathTooLongForTheNameBufferIsRefusedNotCut) {
  ScriptedHost host;
  int error = kSpoolerOk;
  EXPECT_FALSE(SubmitToSpooler(host, std::string(kMaxSpoolPath + 1, 'A'), error));
  EXPECT_EQ(kSpoolerNameTooLong, error);
  EXPECT_TRUE(host.print_jobs.empty());
}

}  // namespace
}  // namespace ferrule
