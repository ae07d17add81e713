#include "driver/db_tools/database_modes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/db_tools/check_db.h"
#include "dupdb/database_dump.h"
#include "dupdb/stored_records.h"
#include "support/pseudo_terminal.h"
#include "support/run_binary.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::ReadFile;
using testing::WriteFile;

const std::vector<std::string> kFiles = {"HAVEUSED.DBT", "HAVEUSED.IX1", "HAVEUSED.IX2",
                                         "HAVEUSED.IX3"};

// The bundled example's database (59 records of a run over DEALER) in a
// fresh directory.
struct ExampleDatabase {
  ExampleDatabase() {
    for (const std::string& f : kFiles)
      WriteFile(dir.File(f), ReadFile(testing::SourceDir() + "/examples/expected/ORRIS/" + f));
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> bytes;
    for (const std::string& f : kFiles) bytes.push_back(ReadFile(dir.File(f)));
    return bytes;
  }
  testing::TempDir dir;
};

TEST(ForgetWithConsentTest, NothingIsRemovedUnlessTheAnswerIsYes) {
  struct Case {
    Consent answer;
    std::string error;
  } cases[] = {
      {Consent::kNo, "ferrule: not confirmed; nothing was removed"},
      {Consent::kNoTerminal,
       "ferrule: --forget-run asks before it removes anything, and there is no terminal to ask "
       "on; give --yes to remove without asking. Nothing was removed"},
  };
  for (const Case& c : cases) {
    ExampleDatabase db;
    const auto before = db.Files();
    ScriptedHost host(db.dir.path());
    std::string out, question;
    std::vector<std::string> errors;
    const ToolResult code = ForgetWithConsent(
        host, "HAVEUSED", "dealer", false,
        [&](std::string_view q) {
          question = q;
          return c.answer;
        },
        &out, &errors);
    EXPECT_EQ(code, ToolResult::kNotDone);
    EXPECT_EQ(out, "59 of 59 stored records come from runs over DEALER\n");
    EXPECT_EQ(question, "Remove them from HAVEUSED? (Y/N) ");
    EXPECT_EQ(errors, std::vector<std::string>{c.error});
    EXPECT_EQ(db.Files(), before);
  }
}

TEST(ForgetWithConsentTest, YesAsksNothing) {
  ExampleDatabase db;
  ScriptedHost host(db.dir.path());
  std::string out;
  std::vector<std::string> errors;
  const ToolResult code = ForgetWithConsent(
      host, "HAVEUSED", "DEALER", true,
      [](std::string_view) {
        ADD_FAILURE() << "asked";
        return Consent::kNo;
      },
      &out, &errors);
  EXPECT_EQ(code, ToolResult::kDone) << out;
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(ReadFile(db.dir.File("HAVEUSED.DBT")).size(), 91u);
}

// A check that finds the database not sound says its first problem and the
// file it is in, beside the report; the tool's one line is made of them,
// with the repair to run after a check.
TEST(CheckOrRepairDbTest, TheFirstProblemAndItsFileMakeTheLine) {
  struct Case {
    const char* mode;
    std::string file, bytes;  // written over the start of `file`, or it is cut to 3000 bytes
    std::string problem, problem_file, line;
  } cases[] = {
      {"--check-db", "HAVEUSED.IX2", "", "1139 bytes of a partial record at the end",
       "HAVEUSED.IX2",
       "ferrule: HAVEUSED.IX2: 1139 bytes of a partial record at the end; ferrule --repair-db "
       "HAVEUSED rebuilds the index files (exit 1)\n"},
      {"--repair-db", "HAVEUSED.DBT", std::string(16, 'X'),
       "record size 22616, the used-records database needs 91", "HAVEUSED.DBT",
       "ferrule: HAVEUSED.DBT: record size 22616, the used-records database needs 91 (exit "
       "1)\n"},
  };
  for (const Case& c : cases) {
    ExampleDatabase db;
    std::string bytes = ReadFile(db.dir.File(c.file));
    if (c.bytes.empty())
      bytes.resize(3000);
    else
      bytes.replace(0, c.bytes.size(), c.bytes);
    WriteFile(db.dir.File(c.file), bytes);
    {
      ScriptedHost host(db.dir.path());
      const std::string before = ReadFile(db.dir.File(c.file));
      const DatabaseCheck check =
          CheckOrRepairDb(host, "HAVEUSED", std::string_view(c.mode) == "--repair-db");
      EXPECT_EQ(check.code, 1) << check.report;
      EXPECT_EQ(check.problem, c.problem) << check.report;
      EXPECT_EQ(check.problem_file, c.problem_file) << check.report;
      WriteFile(db.dir.File(c.file), before);
    }
    const auto r = testing::RunFerrule(db.dir.path(), {c.mode, "HAVEUSED"});
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_EQ(r.err, c.line);
  }
}

// The line names the whole file, a path with blanks included: the check
// says which file, the line is not read back from its report.
TEST(CheckOrRepairDbTest, TheLineNamesAFileWhosePathHasBlanks) {
  testing::TempDir dir;
  ASSERT_EQ(::mkdir(dir.File("my db").c_str(), 0755), 0);
  for (const std::string& f : kFiles) {
    std::string bytes = ReadFile(testing::SourceDir() + "/examples/expected/ORRIS/" + f);
    if (f == "HAVEUSED.IX2") bytes.resize(3000);
    WriteFile(dir.File("my db/" + f), bytes);
  }
  const auto r = testing::RunFerrule(dir.path(), {"--check-db", "my db/HAVEUSED"});
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_EQ(r.err,
            "ferrule: my db/HAVEUSED.IX2: 1139 bytes of a partial record at the end; ferrule "
            "--repair-db my db/HAVEUSED rebuilds the index files (exit 1)\n");
}

// A repair refused before it began says why on its report's first line;
// the tool's line gives that text, not a word of it taken for a file.
TEST(CheckOrRepairDbTest, ARefusedRepairsLineIsItsReason) {
  ExampleDatabase db;
  std::filesystem::rename(db.dir.File("HAVEUSED.DBT"), db.dir.File("REAL.DBT"));
  std::filesystem::create_symlink("REAL.DBT", db.dir.File("HAVEUSED.DBT"));
  const auto r = testing::RunFerrule(db.dir.path(), {"--repair-db", "HAVEUSED"});
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_EQ(r.err,
            "ferrule: HAVEUSED.DBT: a symbolic link; the used-records database HAVEUSED is not "
            "used (exit 1)\n");
}

// The modes as a script meets them: the real binary, standard input a pipe.
TEST(DatabaseModesBinaryTest, DumpFindAndForgetFromAScript) {
  ExampleDatabase db;
  ScriptedHost host(db.dir.path());
  std::string dumped;
  std::vector<std::string> errors;
  ASSERT_EQ(DumpUsedDatabase(
                host, "HAVEUSED",
                [&](std::string_view text) {
                  dumped += text;
                  return true;
                },
                &errors),
            ToolResult::kDone);
  auto r = testing::RunFerrule(db.dir.path(), {"--dump-db", "HAVEUSED"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, dumped);
  EXPECT_EQ(r.err, "");

  r = testing::RunFerrule(db.dir.path(), {"--find-db", "HAVEUSED", "zxevf11j3la004402"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "Index,Record,From,ID,VIN,Deal,Name\r\n"
            "VIN,2,DEALER Rec:    2,THEORCHI12,ZXEVF11J3LA004402,104502,Theriot\r\n");

  const auto before = db.Files();
  r = testing::RunFerrule(db.dir.path(), {"--forget-run", "HAVEUSED", "DEALER"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "59 of 59 stored records come from runs over DEALER\n");
  EXPECT_NE(r.err.find("there is no terminal to ask on; give --yes"), std::string::npos) << r.err;
  EXPECT_EQ(db.Files(), before);

  r = testing::RunFerrule(db.dir.path(), {"--yes", "--forget-run", "HAVEUSED", "DEALER"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("Content check: sound"), std::string::npos) << r.out;
  r = testing::RunFerrule(db.dir.path(), {"--find-db", "HAVEUSED", "ZXEVF11J3LA004402"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");

  r = testing::RunFerrule(db.dir.path(), {"--dump-db", "ELSEWHERE"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "ferrule: cannot open ELSEWHERE.DBT: file not found\n");
}

// On a terminal the question is asked on standard error and one key
// answers it, as every question of the program: Y or T removes; N, F,
// Escape and Ctrl+C keep; other keys, Enter among them, are ignored.
TEST(DatabaseModesBinaryTest, ForgetAsksOnTheTerminal) {
  struct Case {
    std::string typed;
    int exit_code;
    size_t data_bytes;
    const char* echo;
  } cases[] = {{"y", 0, 91, "y\n"},        {"\nxT", 0, 91, "T\n"},     {"n", 1, 60 * 91, "n\n"},
               {"\rF", 1, 60 * 91, "F\n"}, {"\x1b", 1, 60 * 91, "\n"}, {"\x03", 1, 60 * 91, "\n"}};
  for (const Case& c : cases) {
    ExampleDatabase db;
    testing::PseudoTerminal tty;
    testing::RunningFerrule ferrule(db.dir.path(), {"--forget-run", "HAVEUSED", "DEALER"},
                                    tty.slave());
    // Typed once the question waits (the terminal is then in raw mode, so
    // Ctrl+C is a key and not the terminal's signal).
    for (int waited = 0; !tty.Raw() && !ferrule.Ended() && waited < 20000; waited += 10)
      ::usleep(10 * 1000);
    tty.Type(c.typed);
    const auto r = ferrule.Wait(20000);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.typed << r.err;
    EXPECT_NE(r.err.find(std::string("Remove them from HAVEUSED? (Y/N) ") + c.echo),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadFile(db.dir.File("HAVEUSED.DBT")).size(), c.data_bytes) << c.typed;
  }
}

}  // namespace
}  // namespace ferrule
