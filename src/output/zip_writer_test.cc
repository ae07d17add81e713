#include "output/zip_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/dos_error.h"
#include "support/forwarding_platform.h"
#include "support/scripted_host.h"
#include "support/test_support.h"
#include "support/workbook_reader.h"

namespace ferrule {
namespace {

using Members = std::map<std::string, std::string>;

// Text that deflates but not to nothing, longer than the writer's buffer
// when asked for: every line differs from the one before.
std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "<row r=\"" + std::to_string(i) + "\"><c t=\"n\"><v>" +
            std::to_string(i * 7919 % 10007) + "</v></c></row>\n";
  return text;
}

class ZipWriterTest : public ::testing::Test {
 protected:
  std::unique_ptr<HostFile> Create(const std::string& name) {
    std::unique_ptr<HostFile> file;
    EXPECT_EQ(kDosOk, host.OpenFile(name, OpenMode::kCreate, &file).code());
    return file;
  }
  // The archive's members as a reader inflates them; *errors stays empty
  // when each agrees with its directory entry.
  Members Read(const std::string& name, std::string* errors) {
    return testing::ReadZip(testing::ReadFile(dir.File(name)), errors);
  }

  testing::TempDir dir;
  ScriptedHost host{dir.path()};
};

TEST_F(ZipWriterTest, MembersComeBackAsWrittenWholeOrInPieces) {
  const std::string big = Lines(20000);  // several times the writer's buffer
  ASSERT_GT(big.size(), 3u * 256 * 1024);
  {
    auto file = Create("A.ZIP");
    ZipWriter zip(*file, "A.ZIP");
    zip.Add("[Content_Types].xml", "<Types/>");
    zip.Begin("xl/worksheets/sheet1.xml");
    for (size_t at = 0; at < big.size(); at += 7000) zip.Write(big.substr(at, 7000));
    EXPECT_EQ(big.size(), zip.member_size());
    zip.End();
    zip.Add("empty.xml", "");
    zip.Finish();
    ASSERT_EQ(3u, zip.entries().size());
    EXPECT_EQ("xl/worksheets/sheet1.xml", zip.entries()[1].name);
    EXPECT_EQ(big.size(), zip.entries()[1].size);
    EXPECT_LT(zip.entries()[1].packed, big.size() / 2);
    EXPECT_EQ(kDosOk, file->Close().code());
  }
  std::string errors;
  const Members members = Read("A.ZIP", &errors);
  EXPECT_EQ("", errors);
  EXPECT_EQ((Members{{"[Content_Types].xml", "<Types/>"},
                     {"xl/worksheets/sheet1.xml", big},
                     {"empty.xml", ""}}),
            members);
}

// The head of a worksheet (its column widths) is known only at its end: the
// reserved blanks are filled in place, and the member's CRC is that of the
// filled text.
TEST_F(ZipWriterTest, AReservedSpanIsFilledInPlace) {
  const std::string rest = Lines(3000);
  {
    auto file = Create("R.ZIP");
    ZipWriter zip(*file, "R.ZIP");
    zip.Begin("sheet.xml");
    zip.Reserve(12);
    zip.Write(rest);
    zip.Fill("<cols>12</c>");
    zip.End();
    zip.Finish();
    EXPECT_EQ(kDosOk, file->Close().code());
  }
  std::string errors;
  const Members members = Read("R.ZIP", &errors);
  EXPECT_EQ("", errors);
  EXPECT_EQ((Members{{"sheet.xml", "<cols>12</c>" + rest}}), members);
}

// The duplicates' sheets are written to a file of their own and copied in
// behind the records' sheets at the end.
TEST_F(ZipWriterTest, MembersOfAnotherFileAreAppendedWithTheirOwnEntries) {
  auto scratch = Create("S.TMP");
  ZipWriter other(*scratch, "S.TMP");
  other.Add("dups1.xml", Lines(100));
  other.Add("dups2.xml", "<d/>");
  other.Flush();
  {
    auto file = Create("B.ZIP");
    ZipWriter zip(*file, "B.ZIP");
    zip.Add("sheet1.xml", "<s/>");
    zip.AppendMembers(*scratch, other.position(), other.entries());
    zip.Finish();
    ASSERT_EQ(3u, zip.entries().size());
    EXPECT_EQ(kDosOk, file->Close().code());
  }
  std::string errors;
  const Members members = Read("B.ZIP", &errors);
  EXPECT_EQ("", errors);
  EXPECT_EQ((Members{{"sheet1.xml", "<s/>"}, {"dups1.xml", Lines(100)}, {"dups2.xml", "<d/>"}}),
            members);
}

// A file that takes no more ends the program with the file's DOS error,
// and nothing more is written after it.
TEST_F(ZipWriterTest, AFailedWriteEndsWithItsErrorAndStaysFailed) {
  class FullFile : public testing::ForwardingFile {
   public:
    using ForwardingFile::ForwardingFile;
    Status Write(const void*, size_t) override {
      ++writes;
      return Status(kDosDiskWrite);
    }
    int writes = 0;
  };
  FullFile file(Create("F.ZIP"));
  ZipWriter zip(file, "F.ZIP");
  zip.Add("a.xml", "<a/>");
  EXPECT_EQ(kDosDiskWrite, testing::EndCode([&] { zip.Flush(); }));
  EXPECT_EQ(1, file.writes);
  EXPECT_EQ(kDosDiskWrite, testing::EndCode([&] { zip.Finish(); }));
  EXPECT_EQ(1, file.writes);
}

}  // namespace
}  // namespace ferrule
