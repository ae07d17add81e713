#ifndef FERRULE_TESTS_SUPPORT_DATABASE_RUNS_H_
#define FERRULE_TESTS_SUPPORT_DATABASE_RUNS_H_

// Whole runs with the used-records database on, for the tests that kill
// them (SIGKILL in a child process at a chosen point of their file
// traffic) or fill their disk: one help file and one kind of report, so
// that every such test stores the same records and checks them the same
// way.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dupdb/database_repair.h"
#include "dupdb/store/integrity_check.h"
#include "support/help_file_builder.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule::testing {

// The records of a report, and the page stack that makes index pages go
// back to the disk all through a run of them (root splits included).
inline constexpr int kDatabaseRunRecords = 2500;
inline constexpr size_t kSmallPageStack = 40;

inline std::string PaddedTo(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// Record i's number text in an order that splits pages all over the trees.
inline std::string ScatteredNumber(int i) {
  char n[16];
  std::snprintf(n, sizeof n, "%05d", (i * 7919) % 100000);
  return n;
}

// The report of kDatabaseRunRecords records, every key new: ID 1-20, last
// name 21-32, VIN 33-52, deal number 53-62, record i's keys made from
// number(i).
inline std::string DatabaseRunReport(const std::function<std::string(int)>& number) {
  std::string text;
  for (int i = 1; i <= kDatabaseRunRecords; ++i) {
    const std::string n = number(i);
    text += PaddedTo("C" + n, 20) + PaddedTo("NAME" + n, 12) + PaddedTo("VIN" + n, 20) +
            PaddedTo("D" + n, 10) + "\r\n";
  }
  return text;
}

// The help file over that report: its four fields as the three keys, the
// database HAVEUSED on, ASC output.
inline HelpContents DatabaseRunHelp() {
  HelpContents help;
  help.fields = {{"@Cusid 1|1", 1, 1, 20, 'T'},
                 {"@Lname 2", 1, 21, 12, 'T'},
                 {"@Vin# 3|2", 1, 33, 20, 'T'},
                 {"@Deal# 4|3", 1, 53, 10, 'T'}};
  help.use_index = "TRUE";
  help.index_count = 3;
  help.output_ext = ".ASC";
  return help;
}

// Every file of the database HAVEUSED in `dir`, gone.
inline void RemoveDatabase(const TempDir& dir) {
  for (const char* ext : {".DBT", ".IX1", ".IX2", ".IX3", ".OPN", ".CLS", ".LCK"})
    std::remove(dir.File(std::string("HAVEUSED") + ext).c_str());
}

// The customer IDs of the records HAVEUSED.DBT holds, in record order.
inline std::vector<std::string> StoredIds(const TempDir& dir) {
  const std::string bytes = ReadFile(dir.File("HAVEUSED.DBT"));
  std::vector<std::string> ids;
  for (size_t at = 91; at + 91 <= bytes.size(); at += 91)
    ids.push_back(bytes.substr(at + 26, static_cast<uint8_t>(bytes[at + 25])));
  return ids;
}

// Every record of the report stored exactly once, and a database whose
// indexes agree with its data file.
inline ::testing::AssertionResult EveryRecordStoredOnce(const TempDir& dir) {
  std::vector<std::string> ids = StoredIds(dir);
  if (ids.size() != static_cast<size_t>(kDatabaseRunRecords))
    return ::testing::AssertionFailure() << ids.size() << " records stored";
  std::sort(ids.begin(), ids.end());
  if (auto twice = std::adjacent_find(ids.begin(), ids.end()); twice != ids.end())
    return ::testing::AssertionFailure() << *twice << " stored twice";
  std::string report;
  ScriptedHost host(dir.path());
  if (CheckDatabase(host, "HAVEUSED", &report, UsedDatabaseCheckOptions()) != CheckResult::kSound)
    return ::testing::AssertionFailure() << report;
  return ::testing::AssertionSuccess();
}

// Runs `run` in a child process; true when the child died of SIGKILL (a
// child whose kill point lay beyond its run's events ends normally).
inline bool DiesOfKill(const std::function<void()>& run) {
  const pid_t child = ::fork();
  if (child == 0) {
    run();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace ferrule::testing

#endif  // FERRULE_TESTS_SUPPORT_DATABASE_RUNS_H_
