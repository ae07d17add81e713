#include "driver/input_steps.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::CrLf;

// A run over REPORT.TXT with Break on and two listings, in a fresh
// directory, as the run cycle has it after reading the help file.
struct BreakRun {
  BreakRun() : host(dir.path()), run(host) {
    run.base_name = run.input_name = "REPORT";
    WritableSettings(run).opts.brk = true;
    WritableSettings(run).opts.input_file_count = 2;
    WritableSettings(run).keys[1].length = WritableSettings(run).keys[2].length = 3;
    WritableSettings(run).keys[1].column = WritableSettings(run).keys[2].column = 1;
    host.screen().Window(20, 2, 59, 18);
  }
  void Put(const std::string& name, const std::string& bytes) {
    testing::WriteFile(dir.File(name), bytes);
  }
  testing::TempDir dir;
  ScriptedHost host{dir.path()};
  RunState run;
};

// What the split answers is what the rest of the run goes on from: the
// listings it wrote are read, with its count; a report split before makes
// a re-run that reads them with Break off and counts them itself; its
// notices open the log and make it one to keep.
TEST(InputStepsTest, TheRunGoesOnFromWhatTheSplitAnswers) {
  BreakRun split;
  split.Put("REPORT.TXT", CrLf({"\f", "001 a", "junk", "START REPORT", "\f", "001 b", "002 c"}));
  SplitReport(split.run);
  OpenInput(split.run);
  EXPECT_TRUE(split.run.listings_split);
  EXPECT_FALSE(split.run.rerun);
  EXPECT_TRUE(split.run.settings.opts.brk);
  EXPECT_EQ(2, split.run.counters.expected_count);  // the lines the split copied to file 1
  ++split.run.counters.records_in;
  ReadRecord(split.run);
  EXPECT_EQ("001 a", split.run.record.lines[1]);
  EXPECT_EQ("001 b", split.run.record.lines[2]);

  BreakRun before;
  before.Put("REPORT.1", CrLf({"001 a", "002 b", "003 c"}));
  before.Put("REPORT.2", CrLf({"001 x", "002 y", "003 z"}));
  before.host.keys = "y";
  SplitReport(before.run);
  OpenInput(before.run);
  EXPECT_TRUE(before.run.rerun);
  EXPECT_FALSE(before.run.settings.opts.brk);
  EXPECT_EQ(3, before.run.counters.expected_count);
  EXPECT_FALSE(InputAtEnd(before.run));
}

TEST(InputStepsTest, TheSplitsNoticesFollowTheLogsHeadAndKeepIt) {
  BreakRun t;
  WritableSettings(t.run).opts.input_file_count = 1;
  t.Put("REPORT.TXT", CrLf({"TITLE", "\f", "001 a", "\fTITLE", "002 b"}));
  SplitReport(t.run);
  ASSERT_EQ(1u, t.run.split_notices.size());
  const std::string notice = t.run.split_notices[0];
  OpenInput(t.run);
  EXPECT_TRUE(t.run.split_notices.empty());
  EXPECT_TRUE(t.run.log_used);
  t.run.files.log->Close();
  EXPECT_EQ(testing::LogHead("REPORT.LOG") + notice + "\r\n",
            testing::ReadFile(t.dir.File("REPORT.LOG")));
}

}  // namespace
}  // namespace ferrule
