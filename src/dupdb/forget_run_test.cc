#include "dupdb/forget_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dupdb/database_dump.h"
#include "dupdb/database_find.h"
#include "dupdb/database_repair.h"
#include "dupdb/open_marker.h"
#include "dupdb/store/integrity_check.h"
#include "dupdb/stored_records.h"
#include "support/dupdb_test_fixture.h"
#include "support/forwarding_platform.h"

namespace ferrule {
namespace {

using testing::FileThere;
using testing::ReadFile;
using testing::WriteFile;

constexpr int kPerRun = 20;
const std::vector<std::string> kFiles = {"HAVEUSED.DBT", "HAVEUSED.IX1", "HAVEUSED.IX2",
                                         "HAVEUSED.IX3"};

// Record i of the run numbered `run`: keys no other record shares.
Rec RecOf(int run, int i) {
  const std::string n = std::to_string(run) + "X" + std::to_string(i);
  return {"ID" + n, "VIN" + n, "D" + n, "NAME" + n};
}

// Runs over FIRST, SECOND and SECONDS (whose name SECOND begins) have
// stored kPerRun records each: records 1-20, 21-40 and 41-60.
struct ThreeRuns : ::testing::Test {
  void SetUp() override {
    const char* names[] = {"FIRST", "SECOND", "SECONDS"};
    for (int r = 0; r < 3; ++r) {
      t.run.input_name = names[r];
      t.NextRun(false);
      for (int i = 0; i < kPerRun; ++i) t.Process(RecOf(r, i));
    }
    CloseUsedDatabase(t.db);
  }

  // The numbers of the records found under `key`, by the index they were
  // found in ("ID 3" is record 3 found through index 1).
  std::vector<std::string> Found(const std::string& key) {
    std::vector<FoundRecord> found;
    std::vector<std::string> errors;
    (void)FindInUsedDatabase(t.host, "HAVEUSED", key, &found, &errors);
    std::vector<std::string> out;
    const char* names[] = {"", "ID", "VIN", "Deal"};
    for (const FoundRecord& f : found)
      out.push_back(names[f.key] + (" " + std::to_string(f.number)));
    return out;
  }

  ToolResult Forget(const std::string& name, std::string* report = nullptr) {
    ForgetPlan plan;
    std::vector<std::string> errors;
    const ToolResult code = PlanForget(t.host, "HAVEUSED", name, &plan, &errors);
    if (code != ToolResult::kDone) return code;
    std::string text;
    return ForgetRun(t.host, "HAVEUSED", plan, report ? report : &text, &errors);
  }

  CheckResult Check() {
    std::string report;
    return CheckDatabase(t.host, "HAVEUSED", &report, UsedDatabaseCheckOptions());
  }

  // Every record of runs 0 and 2 is found by each key, as the only one.
  void ExpectOthersFound() {
    for (int r : {0, 2})
      for (int i = 0; i < kPerRun; ++i) {
        const std::string n = std::to_string(r * kPerRun + i + 1);
        const Rec rec = RecOf(r, i);
        EXPECT_EQ(Found(rec.id), std::vector<std::string>{"ID " + n}) << rec.id;
        EXPECT_EQ(Found(rec.vin), std::vector<std::string>{"VIN " + n}) << rec.vin;
        EXPECT_EQ(Found(rec.deal), std::vector<std::string>{"Deal " + n}) << rec.deal;
      }
  }

  std::string Dump() {
    std::string rows;
    std::vector<std::string> errors;
    (void)DumpUsedDatabase(
        t.host, "HAVEUSED",
        [&](std::string_view text) {
          rows += text;
          return true;
        },
        &errors);
    return rows;
  }

  static std::string Right4(int n) {
    std::string s = std::to_string(n);
    return std::string(4 - s.size(), ' ') + s;
  }

  DbRun t;
};

TEST_F(ThreeRuns, ForgettingOneRunFreesItsPlacesForTheNextRun) {
  std::string report;
  ASSERT_EQ(Forget("second", &report), ToolResult::kDone) << report;
  EXPECT_NE(report.find("Removed 20 records stored by runs over SECOND; 40 stored records"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Content check: sound"), std::string::npos);
  EXPECT_FALSE(FileThere(t.dir.File("HAVEUSED.OPN")));
  ExpectOthersFound();
  for (int i = 0; i < kPerRun; ++i) EXPECT_TRUE(Found(RecOf(1, i).vin).empty());
  EXPECT_EQ(Check(), CheckResult::kSound);
  EXPECT_EQ(ReadFile(t.dir.File("HAVEUSED.DBT")).size(), 61u * kUsedRecordSize);

  // The next run puts its records where the forgotten ones were, in order.
  t.run.input_name = "FOURTH";
  t.NextRun(false);
  for (int i = 0; i < 5; ++i) {
    t.Process(RecOf(3, i));
    EXPECT_EQ(t.db.current, kPerRun + 1 + i);
  }
  CloseUsedDatabase(t.db);
  EXPECT_EQ(ReadFile(t.dir.File("HAVEUSED.DBT")).size(), 61u * kUsedRecordSize);
  EXPECT_EQ(Check(), CheckResult::kSound);
  EXPECT_EQ(Found(RecOf(3, 4).deal), std::vector<std::string>{"Deal 25"});
  ExpectOthersFound();
}

TEST_F(ThreeRuns, ForgettingTheLastRunShortensTheDataFile) {
  ASSERT_EQ(Forget("SECONDS"), ToolResult::kDone);
  EXPECT_EQ(ReadFile(t.dir.File("HAVEUSED.DBT")).size(), 41u * kUsedRecordSize);
  EXPECT_EQ(Check(), CheckResult::kSound);
  EXPECT_EQ(Found(RecOf(1, 0).id), std::vector<std::string>{"ID 21"});
  EXPECT_TRUE(Found(RecOf(2, 0).id).empty());
}

TEST_F(ThreeRuns, NameWithoutRecordsChangesNothing) {
  std::vector<std::string> before;
  for (const std::string& f : kFiles) before.push_back(ReadFile(t.dir.File(f)));
  ForgetPlan plan;
  std::vector<std::string> errors;
  EXPECT_EQ(PlanForget(t.host, "HAVEUSED", "SECON", &plan, &errors), ToolResult::kNotDone);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0],
            "ferrule: no stored record of HAVEUSED.DBT comes from a run over SECON; nothing was "
            "removed");
  for (size_t i = 0; i < kFiles.size(); ++i) EXPECT_EQ(ReadFile(t.dir.File(kFiles[i])), before[i]);
}

TEST_F(ThreeRuns, ForgetIsRefusedBesideAnOpenMarker) {
  ASSERT_TRUE(PlaceOpenMarker(t.host, "HAVEUSED").ok());
  const std::string data = ReadFile(t.dir.File("HAVEUSED.DBT"));
  ForgetPlan plan;
  std::vector<std::string> errors;
  EXPECT_EQ(PlanForget(t.host, "HAVEUSED", "SECOND", &plan, &errors), ToolResult::kNotDone);
  plan.name = "SECOND";
  plan.records = {21};
  std::string report;
  EXPECT_EQ(ForgetRun(t.host, "HAVEUSED", plan, &report, &errors), ToolResult::kNotDone);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("HAVEUSED.OPN is there"), std::string::npos) << errors[1];
  EXPECT_EQ(ReadFile(t.dir.File("HAVEUSED.DBT")), data);
}

TEST_F(ThreeRuns, ForgetOfAChangedDatabaseDoesNothing) {
  ForgetPlan plan;
  std::vector<std::string> errors;
  ASSERT_EQ(PlanForget(t.host, "HAVEUSED", "SECOND", &plan, &errors), ToolResult::kDone);
  plan.records.pop_back();
  std::string report;
  EXPECT_EQ(ForgetRun(t.host, "HAVEUSED", plan, &report, &errors), ToolResult::kNotDone);
  EXPECT_FALSE(FileThere(t.dir.File("HAVEUSED.OPN")));
  EXPECT_EQ(Found(RecOf(1, 19).id), std::vector<std::string>{"ID 40"});
}

// Stops the program at its n-th write, truncation or deletion, as a kill
// would: before it, or (torn) after half of a write's bytes.
struct Stopped {};
class StoppingHost : public testing::ForwardingPlatform {
 public:
  StoppingHost(Platform& inner, long stop_at, bool torn)
      : ForwardingPlatform(inner), stop_at_(stop_at), torn_(torn) {}

  Status OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override {
    Status err = inner().OpenFile(name, mode, file);
    if (err.ok()) *file = std::make_unique<File>(std::move(*file), *this);
    return err;
  }
  Status DeleteFile(std::string_view name) override {
    Step();
    return inner().DeleteFile(name);
  }
  long steps() const { return steps_; }

 private:
  class File : public testing::ForwardingFile {
   public:
    File(std::unique_ptr<HostFile> f, StoppingHost& host)
        : ForwardingFile(std::move(f)), host_(host) {}
    Status Write(const void* buf, size_t n) override {
      if (host_.torn_ && host_.steps_ + 1 == host_.stop_at_ && n > 1)
        (void)inner().Write(buf, n / 2);
      host_.Step();
      return inner().Write(buf, n);
    }
    Status Truncate(uint64_t size) override {
      host_.Step();
      return inner().Truncate(size);
    }

   private:
    StoppingHost& host_;
  };

  void Step() {
    if (++steps_ == stop_at_) throw Stopped{};
  }
  long stop_at_;
  bool torn_;
  long steps_ = 0;
};

// A forget stopped at any of its steps leaves a database that the next run
// repairs: the forgotten run's records all there or all gone, every other
// record found by each key, the content sound.
TEST_F(ThreeRuns, ForgetStoppedAtAnyStepIsRepairedByTheNextRun) {
  std::vector<std::string> pristine;
  for (const std::string& f : kFiles) pristine.push_back(ReadFile(t.dir.File(f)));
  long total = 0;
  {
    StoppingHost count(t.host, -1, false);
    ForgetPlan plan;
    std::vector<std::string> errors;
    ASSERT_EQ(PlanForget(count, "HAVEUSED", "SECOND", &plan, &errors), ToolResult::kDone);
    std::string report;
    ASSERT_EQ(ForgetRun(count, "HAVEUSED", plan, &report, &errors), ToolResult::kDone);
    total = count.steps();
  }
  ASSERT_GT(total, 8);  // the marker, the links, the header, the settling, the pages, ...
  int all_there = 0, all_gone = 0;
  for (bool torn : {false, true})
    for (long n = 1; n <= total; ++n) {
      SCOPED_TRACE((torn ? "torn write " : "stopped at step ") + std::to_string(n));
      for (size_t i = 0; i < kFiles.size(); ++i) WriteFile(t.dir.File(kFiles[i]), pristine[i]);
      (void)t.host.DeleteFile("HAVEUSED.OPN");
      {
        StoppingHost stopping(t.host, n, torn);
        ForgetPlan plan;
        std::vector<std::string> errors;
        std::string report;
        try {
          if (PlanForget(stopping, "HAVEUSED", "SECOND", &plan, &errors) == ToolResult::kDone)
            (void)ForgetRun(stopping, "HAVEUSED", plan, &report, &errors);
        } catch (const Stopped&) {
        }
      }
      t.run.input_name = "NEXT";
      t.NextRun(false);
      CloseUsedDatabase(t.db);
      // Sound content means every stored record is found by each key; the
      // dump says which records are stored.
      ASSERT_EQ(Check(), CheckResult::kSound);
      const std::string rows = Dump();
      for (int i = 1; i <= kPerRun; ++i) {
        ASSERT_NE(rows.find("FIRST Rec: " + Right4(i)), std::string::npos) << rows;
        ASSERT_NE(rows.find("SECONDS Rec: " + Right4(i)), std::string::npos) << rows;
      }
      int there = 0;
      for (int i = 1; i <= kPerRun; ++i)
        there += rows.find("SECOND Rec: " + Right4(i)) != std::string::npos ? 1 : 0;
      ASSERT_TRUE(there == 0 || there == kPerRun) << there << " of the run's records left";
      (there == 0 ? all_gone : all_there)++;
    }
  // Both sides of the header write that frees the records were reached.
  EXPECT_GT(all_there, 0);
  EXPECT_GT(all_gone, 0);
}

// A run that takes freed places and does not end leaves a header that
// still names them as free. The next run must keep what that run stored
// and fill only the places still free.
TEST_F(ThreeRuns, RunStoppedAfterTakingFreedPlacesLosesNothing) {
  ASSERT_EQ(Forget("SECOND"), ToolResult::kDone);
  t.run.input_name = "FOURTH";
  t.NextRun(false);
  for (int i = 0; i < 5; ++i) t.Process(RecOf(3, i));
  // The files as a kill would leave them: the data records written, the
  // header and the index pages not.
  DbRun after;
  for (const std::string& f : kFiles) WriteFile(after.dir.File(f), ReadFile(t.dir.File(f)));
  WriteFile(after.dir.File("HAVEUSED.OPN"), ReadFile(t.dir.File("HAVEUSED.OPN")));

  after.run.input_name = "FIFTH";
  after.Open();
  for (int i = 0; i < 3; ++i) {
    after.Process(RecOf(4, i));
    EXPECT_EQ(after.db.current, kPerRun + 6 + i);
  }
  CloseUsedDatabase(after.db);
  std::string report;
  EXPECT_EQ(CheckDatabase(after.host, "HAVEUSED", &report, UsedDatabaseCheckOptions()),
            CheckResult::kSound)
      << report;
  EXPECT_EQ(ReadFile(after.dir.File("HAVEUSED.DBT")).size(), 61u * kUsedRecordSize);
  for (int r : {3, 4})
    for (int i = 0; i < (r == 3 ? 5 : 3); ++i) {
      std::vector<FoundRecord> found;
      std::vector<std::string> errors;
      ASSERT_EQ(FindInUsedDatabase(after.host, "HAVEUSED", RecOf(r, i).vin, &found, &errors),
                ToolResult::kDone);
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(found[0].record.id, RecOf(r, i).id);
    }
}

}  // namespace
}  // namespace ferrule
