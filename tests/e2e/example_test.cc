// The bundled example, run by the binary exactly as a user would, compared
// byte for byte with examples/expected/ (written by examples/make_expected).

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "platform/cp437.h"
#include "support/run_binary.h"
#include "support/test_support.h"
#ifdef FERRULE_WORKBOOK
#include "support/workbook_reader.h"
#endif

namespace ferrule {
namespace {

namespace fs = std::filesystem;

// Today as the origin-date rule writes it: "5 JAN 90".
std::string Today() {
  static const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d %s %02d", tm.tm_mday, kMonths[tm.tm_mon], tm.tm_year % 100);
  return buf;
}

std::string WithToday(std::string text) {
  const std::string mark = "{TODAY}", today = Today();
  for (size_t at; (at = text.find(mark)) != std::string::npos;)
    text.replace(at, mark.size(), today);
  return text;
}

class ExampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    examples_ = testing::SourceDir() + "/examples";
    for (const char* f : {"DEALER.TXT", "ORRIS.INI", "ASC.INI", "MRG.INI", "LTX.INI", "XLSX.INI"})
      fs::copy_file(examples_ + "/" + f, dir_.File(f));
  }

  // Returns the final screen.
  std::string Run(const std::string& keys, const std::vector<std::string>& args,
                  const std::string& print_queue = testing::kNoPrintQueue) {
    std::vector<std::string> argv{"--no-wait", "--keys", keys, "DEALER"};
    argv.insert(argv.end(), args.begin(), args.end());
    testing::BinaryResult r = testing::RunFerrule(dir_.path(), argv, {}, print_queue);
    EXPECT_EQ(0, r.exit_code) << r.err;
    return r.out;
  }

  // Every file of expected/<name> is in the run's folder with the same bytes
  // (a workbook: the same cells, ExpectSameWorkbook).
  void ExpectFilesOf(const std::string& name) {
    std::string want_dir = examples_ + "/expected/" + name;
    ASSERT_TRUE(fs::is_directory(want_dir)) << want_dir;
    for (const auto& e : fs::directory_iterator(want_dir)) {
      std::string file = e.path().filename().string();
      if (file.ends_with(".xlsx")) continue;
      EXPECT_EQ(WithToday(testing::ReadFile(e.path().string())), testing::ReadFile(dir_.File(file)))
          << name << "/" << file;
    }
  }

  std::string examples_;
  testing::TempDir dir_;
};

TEST_F(ExampleTest, DifRunStoresEveryNewRecordAndSendsDuplicatesAside) {
  Run("YY", {});
  ExpectFilesOf("ORRIS");
  EXPECT_FALSE(testing::FileThere(dir_.File("DEALER.TXT")));  // split, then removed
}

TEST_F(ExampleTest, SecondRunFindsEveryStoredRecord) {
  Run("YY", {});
  Run("YYY", {});  // the pages, then "Does not Exist, Already split ?"
  ExpectFilesOf("AGAIN");
}

#ifdef FERRULE_WORKBOOK
// Days from 30 December 1899 to today, as a workbook's date cell holds it.
int64_t TodaySerial() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  tm.tm_hour = 12;
  std::tm epoch{};
  epoch.tm_year = -1;  // 1899
  epoch.tm_mon = 11;
  epoch.tm_mday = 30;
  epoch.tm_hour = 12;
  return static_cast<int64_t>(std::difftime(timegm(&tm), timegm(&epoch)) / 86400 + 0.5);
}

// The workbook holds the sheets and cells (values, types, styles) of the
// expected one. The OD rule's date cells hold today: where the expected
// workbook has one and the same other day, the run's cell must be today.
TEST_F(ExampleTest, WorkbookHoldsTheExpectedCells) {
  Run("YY", {"XLSX"});
  ExpectFilesOf("XLSX");
  std::string errors;
  auto want = testing::ReadWorkbook(examples_ + "/expected/XLSX/DEALER.xlsx", &errors);
  auto got = testing::ReadWorkbook(dir_.File("DEALER.xlsx"), &errors);
  EXPECT_EQ("", errors);
  ASSERT_EQ(2u, want.size());
  ASSERT_EQ(want.size(), got.size());
  const std::string today = std::to_string(TodaySerial());
  std::string made_on;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].title, got[i].title);
    ASSERT_EQ(want[i].cells.size(), got[i].cells.size()) << want[i].title;
    for (size_t c = 0; c < want[i].cells.size(); ++c) {
      const std::string& w = want[i].cells[c];
      const std::string& g = got[i].cells[c];
      if (w == g) continue;
      // "N7 2 num 46016": column N (ODate), a date cell.
      const std::string head = w.substr(0, w.rfind(' ') + 1);
      const std::string day = w.substr(w.rfind(' ') + 1);
      if (made_on.empty()) made_on = day;
      EXPECT_TRUE(w.starts_with("N") && head.ends_with(" 2 num ") && day == made_on &&
                  g == head + today)
          << want[i].title << ": " << g << ", want " << w;
    }
  }
}
#endif

TEST_F(ExampleTest, EachOtherFormatWritesItsOwnFiles) {
  for (const char* help : {"ASC", "MRG", "LTX"}) {
    SCOPED_TRACE(help);
    // Each format on a fresh copy: the split removes the report.
    fs::copy_file(examples_ + "/DEALER.TXT", dir_.File("DEALER.TXT"),
                  fs::copy_options::overwrite_existing);
    for (const char* n : {"DEALER.1", "DEALER.2", "DEALER.3"}) fs::remove(dir_.File(n));
    Run("YY", {help});
    ExpectFilesOf(help);
  }
}

// The same report printed with a page break every 25 deals, each later
// page repeating the listing's heading (help file line 5: "TRUE 5"), gives
// the same files as the report printed without them.
TEST_F(ExampleTest, PaginatedReportGivesTheSameFiles) {
  for (const char* f : {"DEALER.TXT", "ORRIS.INI"})
    fs::copy_file(examples_ + "/paged/" + f, dir_.File(f), fs::copy_options::overwrite_existing);
  Run("YY", {});
  ExpectFilesOf("ORRIS");
}

// The same report with the help file's heading count left out: the count
// is taken from the first page, said once, and the outputs are the same.
TEST_F(ExampleTest, PaginatedReportWithoutAHeadingCountGivesTheSameFiles) {
  fs::copy_file(examples_ + "/paged/DEALER.TXT", dir_.File("DEALER.TXT"),
                fs::copy_options::overwrite_existing);
  std::string help = testing::ReadFile(examples_ + "/paged/ORRIS.INI");
  const size_t at = help.find("\r\nTRUE 5\r\n");
  ASSERT_NE(std::string::npos, at);
  help.replace(at, 10, "\r\nTRUE\r\n");
  testing::WriteFile(dir_.File("ORRIS.INI"), help);
  const std::string screen = Run("YY", {});
  for (const char* f : {"DEALER.DIF", "DEALER.DUP"})
    EXPECT_EQ(WithToday(testing::ReadFile(examples_ + "/expected/ORRIS/" + f)),
              testing::ReadFile(dir_.File(f)))
        << f;
  const std::string log = testing::ReadFile(dir_.File("DEALER.LOG"));
  const std::string notice =
      "DEALER.TXT line 33: page heading count taken as 5 (help file line 5 sets none)\r\n";
  EXPECT_NE(std::string::npos, log.find(notice)) << log;
  EXPECT_EQ(log.find(notice), log.rfind(notice));  // once
}

// The service report: two listings paged every eight records with the
// heading count given, dates in many forms, long comments, accented names
// and telephone numbers in brackets.
TEST(ServiceExampleTest, ServiceReportGivesItsExpectedFiles) {
  const std::string service = testing::SourceDir() + "/examples/service";
  testing::TempDir dir;
  for (const char* f : {"SERVICE.TXT", "SERVICE.INI"})
    fs::copy_file(service + "/" + f, dir.File(f));
  testing::BinaryResult r =
      testing::RunFerrule(dir.path(), {"--no-wait", "--keys", "YY", "SERVICE", "SERVICE"});
  ASSERT_EQ(0, r.exit_code) << r.err;
  int compared = 0;
  for (const auto& e : fs::directory_iterator(service + "/expected")) {
    const std::string file = e.path().filename().string();
    EXPECT_EQ(testing::ReadFile(e.path().string()), testing::ReadFile(dir.File(file))) << file;
    ++compared;
  }
  EXPECT_EQ(2, compared);
}

// Every help file among the examples passes its own check, beside its
// report.
TEST(ExampleHelpFilesTest, EveryHelpFilePassesTheCheck) {
  int checked = 0;
  for (const auto& e : fs::recursive_directory_iterator(testing::SourceDir() + "/examples")) {
    if (e.path().extension() != ".INI" || e.path().parent_path().filename() == "expected") continue;
    testing::TempDir dir;
    for (const auto& f : fs::directory_iterator(e.path().parent_path()))
      if (f.is_regular_file()) fs::copy_file(f.path(), dir.File(f.path().filename().string()));
    std::string base = "DEALER";
    for (const auto& f : fs::directory_iterator(dir.path()))
      if (f.path().extension() == ".TXT") base = f.path().stem().string();
    testing::BinaryResult r =
        testing::RunFerrule(dir.path(), {"--check-help", e.path().filename().string(), base});
    EXPECT_EQ(0, r.exit_code) << e.path() << "\n" << r.out << r.err;
    ++checked;
  }
  EXPECT_GE(checked, 5);
}

TEST_F(ExampleTest, HeaderRowLeadsTheAscFilesOnly) {
  std::vector<std::string> argv{"--no-wait", "--keys", "YY",     "--header-row",
                                "--charset", "utf-8",  "DEALER", "ASC"};
  testing::BinaryResult r = testing::RunFerrule(dir_.path(), argv, {}, testing::kNoPrintQueue);
  ASSERT_EQ(0, r.exit_code) << r.err;
  const std::string header =
      "\"Cusid\",\"Fname\",\"Middle initial\",\"Lname\",\"Suffix\",\"Titl\",\"Dear\",\"StrAdr\","
      "\"City State Zip\",\"ZPcode\",\"HPhone\",\"Deal#\",\"Deal date\",\"ODate\",\"Vehic\","
      "\"Model\",\"Mod#\",\"Vin#\",\"Model year\",\"SlsPer\",\"Team\",\"Amount\",\"Src\"\r\n";
  for (const char* f : {"DEALER.ASC", "DEALER.DUP"}) {
    std::string want = WithToday(testing::ReadFile(examples_ + "/expected/ASC/" + f));
    EXPECT_EQ(header + want, testing::ReadFile(dir_.File(f))) << f;
  }
  EXPECT_EQ(WithToday(testing::ReadFile(examples_ + "/expected/ASC/DEALER.LOG")),
            testing::ReadFile(dir_.File("DEALER.LOG")));
}

// A print queue of stand-in clients: a default printer, and an lp that keeps
// a copy of the file it is handed.
TEST_F(ExampleTest, LogIsOfferedToAPrintQueueAndQueuedInUtf8OnYes) {
  testing::TempDir queue;
  auto client = [&](const char* name, const std::string& body) {
    testing::WriteFile(queue.File(name), "#!/bin/sh\n" + body);
    fs::permissions(queue.File(name), fs::perms::owner_all);
  };
  client("lpstat", "echo 'system default destination: office'\n");
  client("lp", "for last; do :; done\ncp -- \"$last\" \"" + queue.File("queued") + "\"\n");

  std::string screen = Run("YYN", {}, queue.path());
  EXPECT_NE(std::string::npos, screen.find("Is your PRINTER ready ? (Y/N) N")) << screen;
  EXPECT_EQ(std::string::npos, screen.find("is printing")) << screen;
  EXPECT_FALSE(testing::FileThere(queue.File("queued")));
  ExpectFilesOf("ORRIS");

  for (const char* f : {"DEALER.1", "DEALER.2", "DEALER.3", "HAVEUSED.DBT", "HAVEUSED.IX1",
                        "HAVEUSED.IX2", "HAVEUSED.IX3"})
    fs::remove(dir_.File(f));
  fs::copy_file(examples_ + "/DEALER.TXT", dir_.File("DEALER.TXT"));
  screen = Run("YYY", {}, queue.path());
  EXPECT_NE(std::string::npos, screen.find("Is your PRINTER ready ? (Y/N) Y")) << screen;
  EXPECT_NE(std::string::npos, screen.find("DEALER.LOG is printing")) << screen;
  ExpectFilesOf("ORRIS");  // the log on disk keeps its code page 437
  const std::string log = testing::ReadFile(dir_.File("DEALER.LOG"));
  EXPECT_EQ(Cp437TextToUtf8(log), testing::ReadFile(queue.File("queued")));
}

}  // namespace
}  // namespace ferrule
