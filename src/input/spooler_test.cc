/*
 * Checks the spooler calls against a scripted host whose print queue can be switched on and which
 * records the jobs it is given. The version and the queue decide whether a spooler is there, and
 * the path length decides whether a file reaches the queue.
 */
#include "input/spooler.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

TEST(SpoolerTest, InstalledFollowsTheQueueFromVersion3On) {
  testing::TempDir dir;
  ScriptedHost host(dir.path());
  const DosVersion version = SpoolerStartup();
  EXPECT_EQ(5, version.major);
  // Starts at a value that is no spooler code, so the check for kSpoolerOk proves that the call
  // wrote it.
  int error = -1;
  EXPECT_FALSE(SpoolerInstalled(version.major, host, error));
  EXPECT_EQ(kSpoolerOk, error);
  host.print_queue_installed = true;
  EXPECT_TRUE(SpoolerInstalled(version.major, host, error));
  // The queue is still on, so the refusal comes from the version alone.
  EXPECT_FALSE(SpoolerInstalled(2, host, error));
  EXPECT_EQ(kSpoolerOldDos, error);
}

TEST(SpoolerTest, SubmitQueuesThePathAsGiven) {
  testing::TempDir dir;
  ScriptedHost host(dir.path());
  std::string longest(kMaxSpoolPath, 'A');
  EXPECT_EQ(Status::Ok(), SubmitToSpooler(host, "REPORT.LOG"));
  EXPECT_EQ(Status::Ok(), SubmitToSpooler(host, longest));
  EXPECT_EQ((std::vector<std::string>{"REPORT.LOG", longest}), host.print_jobs);
}

TEST(SpoolerTest, PathTooLongForTheNameBufferIsRefusedNotCut) {
  testing::TempDir dir;
  ScriptedHost host(dir.path());
  EXPECT_EQ(Status(kSpoolerNameTooLong),
            SubmitToSpooler(host, std::string(kMaxSpoolPath + 1, 'A')));
  EXPECT_TRUE(host.print_jobs.empty());
}

}  // namespace
}  // namespace ferrule
