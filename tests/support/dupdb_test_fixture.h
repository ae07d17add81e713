#ifndef FERRULE_TESTS_SUPPORT_DUPDB_TEST_FIXTURE_H_
#define FERRULE_TESTS_SUPPORT_DUPDB_TEST_FIXTURE_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/console.h"
#include "driver/host_notices.h"
#include "driver/run_log.h"
#include "driver/run_state.h"
#include "dupdb/decision_record.h"
#include "dupdb/duplicate_decision.h"
#include "dupdb/store/store.h"
#include "dupdb/used_database.h"
#include "platform/program_end.h"
#include "platform/text_file.h"
#include "support/forwarding_platform.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {

// Field numbers of the test's field table.
inline constexpr int kIdField = 1, kVinField = 2, kDealField = 3, kNameField = 4, kSlsPerField = 5,
                     kVehicField = 6;

// The values one input record brings.
struct Rec {
  std::string id, vin, deal, name;
};

// Passes everything to `inner`, its files through ForwardingFile, which sets
// no disk room aside: the store then writes each record as it stores it.
class RecordsAtOnce : public testing::ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;
  Status OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override {
    Status err = inner().OpenFile(name, mode, file);
    if (err.ok()) *file = std::make_unique<testing::ForwardingFile>(std::move(*file));
    return err;
  }
};

// A run of the input REPORT with the database HAVEUSED in a fresh
// directory: index keys 1-3 are fields 1-3, the last name field 4,
// SlsPer 5 and Vehic 6; the exception log is open and a duplicates file is
// in use.
//
// With `records_at_once` the store writes through a host that sets no disk
// room aside, so each record reaches the data file as it is stored (rather
// than gathered with the next ones): a copy of the files taken mid-run is
// then what a crash at that point leaves, every record processed included.
struct DbRun {
  explicit DbRun(int index_count = 3, bool records_at_once = false)
      : host(dir.path()),
        at_once(host),
        run(host),
        store(records_at_once ? static_cast<Platform&>(at_once) : host),
        db(store) {
    run.input_name = "REPORT";
    WritableSettings(run).opts.use_index_file = true;
    WritableSettings(run).opts.index_count = index_count;
    WritableSettings(run).opts.database_path = "HAVEUSED";
    WritableSettings(run).opts.field_count = 6;
    WritableSettings(run).index_key_field = {0, kIdField, kVinField, kDealField};
    WritableSettings(run).roles[kCusid] = kIdField;
    WritableSettings(run).roles[kVinNo] = kVinField;
    WritableSettings(run).roles[kDealNo] = kDealField;
    WritableSettings(run).roles[kLname] = kNameField;
    WritableSettings(run).roles[kSlsPer] = kSlsPerField;
    WritableSettings(run).roles[kVehic] = kVehicField;
    run.counters.dups_count = 0;
    run.files.log = CreateTextWriter(host, "REPORT.LOG");
    SetMainWindow(host.screen());
  }
  ~DbRun() {
    try {
      CloseUsedDatabase(db);
    } catch (const ProgramEnd&) {
    }
  }

  void Open() { OpenUsedDatabase(host, run.settings, run.input_name, db); }
  // The end of one run and the start of the next over the same database.
  void NextRun(bool rerun) {
    CloseUsedDatabase(db);
    run.counters.records_in = 0;
    run.rerun = rerun;
    Open();
  }

  // One input record through the decision, as the run cycle takes it.
  void Process(const Rec& r) {
    ++run.counters.records_in;
    run.record.write_record = true;
    run.record.send_to_dups = false;
    for (std::string& v : run.record.values) v.clear();
    Value(kIdField) = r.id;
    Value(kVinField) = r.vin;
    Value(kDealField) = r.deal;
    Value(kNameField) = r.name;
    CheckDuplicate(Decision(), db);
  }

  // The decision's view of the run's current record.
  DecisionRecord Decision() {
    return DecisionRecord{
        run.settings, run.record, run.counters.records_in, run.input_name, run.rerun, log, notices};
  }

  std::string& Value(int n) { return run.record.values[static_cast<size_t>(n)]; }

  // Where the record goes, by the writers' target rule.
  std::string Target() const {
    if (!run.record.write_record) return "nowhere";
    return run.record.send_to_dups && run.counters.dups_count >= 0 ? "dups" : "output";
  }

  // Records in the data file, the header not counted.
  int32_t Stored() const { return db.data.record_count - 1; }

  // The exception log's bytes so far, and those written since the last call.
  std::string Log() {
    run.files.log->Flush();
    return testing::ReadFile(dir.File("REPORT.LOG"));
  }
  std::string NewLog() {
    std::string all = Log();
    std::string fresh = all.substr(log_seen_);
    log_seen_ = all.size();
    return fresh;
  }

  // Row `row` (1-17) of the main window, trailing blanks cut.
  std::string MainRow(int row) {
    std::string text = host.screen().RowBytes(row + 1).substr(19, 40);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  // Runs `step` and gives the exit code and message with which it ended
  // the program; code -1 when it returned.
  static ProgramEnd EndOf(const std::function<void()>& step) {
    try {
      step();
    } catch (const ProgramEnd& end) {
      return end;
    }
    return {-1, {}};
  }

  testing::TempDir dir;
  ScriptedHost host{dir.path()};
  RecordsAtOnce at_once;
  RunState run;
  Store store;
  UsedDatabase db;
  RunLog log{run};
  HostNotices notices{host};

 private:
  size_t log_seen_ = 0;
};

// The lines of one duplicate report: the message line, then the OLD and
// the New record. The OLD column is 34 characters wide.
inline std::string ReportText(std::string_view message_line, const Rec& old_rec,
                              std::string_view old_from, const Rec& new_rec,
                              std::string_view new_from) {
  auto row = [](std::string_view label, std::string_view old_value, std::string_view new_value) {
    std::string line(label);
    line += old_value;
    line.resize(label.size() + 34, ' ');
    return line + std::string(label) + std::string(new_value);
  };
  const std::string from = row("From : ", old_from, new_from),
                    id = row("ID   : ", old_rec.id, new_rec.id),
                    vin = row("VIN  : ", old_rec.vin, new_rec.vin),
                    deal = row("Deal : ", old_rec.deal, new_rec.deal),
                    name = row("Name : ", old_rec.name, new_rec.name);
  return testing::CrLf({"", message_line,
                        "      OLD Record                                New Record", from, id, vin,
                        deal, name});
}

}  // namespace ferrule

#endif  // FERRULE_TESTS_SUPPORT_DUPDB_TEST_FIXTURE_H_
