/*
 * Checks the dump both as exact row text and as field values. The dump's text is gathered in
 * memory through a sink and read back by a small CSV parser, whose fields are compared with
 * records decoded straight from the data file's bytes. Database files are placed in a temporary
 * directory that the scripted host works in.
 */
#include "dupdb/database_dump.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "dupdb/stored_records.h"
#include "dupdb/used_record.h"
#include "support/run_binary.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// The fields of CSV text as RFC 4180 reads them: rows ended by CR LF,
// fields split at commas outside quotes, "" inside quotes a quote.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  // One row with one empty field is there from the start, so back().back() is valid at the first
  // character.
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // The pair must be tested before the single quote, or its first half would end the quoted
      // part.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        rows.back().back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        rows.back().back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      rows.emplace_back(1);
      ++i;
    } else {
      // A CR without an LF after it, or an LF alone, lands here as field text.
      rows.back().back() += c;
    }
  }
  // Text that did not end in CR LF would lose its last real row here.
  rows.pop_back();  // after the last CR LF
  return rows;
}

struct Dumped {
  ToolResult code = ToolResult::kNotDone;
  std::string out;
  std::vector<std::string> errors;
};

// The sink accepts everything, so kWriteFailed cannot come from it.
Dumped Dump(Platform& host, const std::string& path) {
  Dumped d;
  d.code = DumpUsedDatabase(
      host, path,
      [&](std::string_view text) {
        d.out += text;
        return true;
      },
      &d.errors);
  return d;
}

TEST(DumpUsedDatabaseTest, BundledExampleDumpsEveryRecordItHolds) {
  testing::TempDir dir;
  const std::string data = ReadFile(testing::SourceDir() + "/examples/expected/ORRIS/HAVEUSED.DBT");
  ASSERT_EQ(data.size() % kUsedRecordSize, 0u);
  WriteFile(dir.File("HAVEUSED.DBT"), data);
  ScriptedHost host(dir.path());
  const Dumped d = Dump(host, "HAVEUSED");
  ASSERT_EQ(d.code, ToolResult::kDone);
  EXPECT_TRUE(d.errors.empty());
  const auto rows = ParseCsv(d.out);
  // The file's first slot holds no stored record: five slots mean records 1 to 4, with record r
  // starting at r * kUsedRecordSize.
  const size_t records = data.size() / kUsedRecordSize - 1;
  // A dump leaves free records out, so this count, and rows[r] being record r, hold only while the
  // example has no free record.
  ASSERT_EQ(rows.size(), records + 1);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Record", "From", "ID", "VIN", "Deal", "Name"}));
  for (size_t r = 1; r <= records; ++r) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data()) + r * kUsedRecordSize;
    const UsedRecord u = UsedRecord::Decode(std::span(bytes, kUsedRecordSize));
    EXPECT_EQ(rows[r],
              (std::vector<std::string>{std::to_string(r), u.from, u.id, u.vin, u.deal, u.name}))
        << "record " << r;
  }
}

// Only the name varies, and it is the last field, so each expected row differs just before its CR
// LF.
TEST(DumpUsedDatabaseTest, FieldsAreQuotedWhereCsvNeedsIt) {
  struct Case {
    std::string name;
    std::string row;
  } cases[] = {
      {"SMITH", "7,A Rec:    1,ID,VIN,D,SMITH\r\n"},
      {"SMITH, JR", "7,A Rec:    1,ID,VIN,D,\"SMITH, JR\"\r\n"},
      {"O\"NEIL", "7,A Rec:    1,ID,VIN,D,\"O\"\"NEIL\"\r\n"},
      {"A\r\nB", "7,A Rec:    1,ID,VIN,D,\"A\r\nB\"\r\n"},
      {"", "7,A Rec:    1,ID,VIN,D,\r\n"},
  };
  for (const Case& c : cases) {
    // Encoding first means the row is made from record bytes, as in a real dump.
    const auto bytes = UsedRecord{"A Rec:    1", "ID", "VIN", "D", c.name}.Encode();
    std::string row;
    AppendDumpRow(row, 7, bytes);
    EXPECT_EQ(row, c.row) << c.name;
    // Field 5 is the name. Reading it back proves that the quoting loses nothing, even for a name
    // holding CR LF.
    EXPECT_EQ(ParseCsv(row)[0][5], c.name);
  }
}

TEST(DumpUsedDatabaseTest, FilesItCannotDumpGiveALineAndTheirCode) {
  testing::TempDir dir;
  ScriptedHost host(dir.path());
  Dumped d = Dump(host, "NONE");
  EXPECT_EQ(d.code, ToolResult::kNoDataFile);
  EXPECT_EQ(d.errors, std::vector<std::string>{"ferrule: cannot open NONE.DBT: file not found"});

  // This file is there, but its 40 bytes do not fill the header, so the code is kNotDone and not
  // kNoDataFile.
  WriteFile(dir.File("SHORT.DBT"), std::string(40, '\0'));
  d = Dump(host, "SHORT");
  EXPECT_EQ(d.code, ToolResult::kNotDone);
  EXPECT_EQ(d.errors, std::vector<std::string>{"ferrule: SHORT.DBT is shorter than its header"});

  // An ordinary open of a pipe for reading waits for a writer, and none comes here, so a dump that
  // opened it that way would hang.
  ASSERT_EQ(::mkfifo(dir.File("PIPE.DBT").c_str(), 0600), 0);
  d = Dump(host, "PIPE");
  EXPECT_EQ(d.code, ToolResult::kNotDone);
  ASSERT_EQ(d.errors.size(), 1u);
  EXPECT_NE(d.errors[0].find("not a regular file"), std::string::npos) << d.errors[0];
  EXPECT_TRUE(d.out.empty());
}

}  // namespace
}  // namespace ferrule
