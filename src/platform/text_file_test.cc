#include "platform/text_file.h"

#include <gtest/gtest.h>

#include "platform/program_end.h"
#include "support/full_disk.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

// AtEnd must be asked before each ReadLine, since at the end ReadLine gives an empty line that
// looks like a blank one in the text.
std::vector<std::string> ReadAll(ScriptedHost& host, const char* name) {
  auto r = OpenTextReader(host, name);
  std::vector<std::string> lines;
  while (!r->AtEnd()) {
    std::string line;
    r->ReadLine(&line);
    lines.push_back(line);
  }
  return lines;
}

TEST(TextReaderTest, LineEndsAndEndOfText) {
  // In "mixed", CR LF ends "a", the lone LF makes an empty line, one CR ends "b", the next makes
  // another empty line, and "c" ends with the file.
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } kCases[] = {
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"lone cr", "a\rb\r", {"a", "b"}},
      {"lone lf", "a\nb", {"a", "b"}},
      {"mixed", "a\r\n\nb\r\rc", {"a", "", "b", "", "c"}},
      {"ctrl z ends",
       std::string("a\r\nb\x1A"
                   "c\r\n"),
       {"a", "b"}},
      {"empty", "", {}},
      {"nul passes", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
  };
  testing::TempDir dir;
  ScriptedHost host(dir.path());
  for (const Case& c : kCases) {
    testing::WriteFile(dir.File("T.TXT"), c.bytes);
    EXPECT_EQ(c.lines, ReadAll(host, "T.TXT")) << c.name;
  }
}

// A line's end found wherever it falls in the bytes the reader looks at
// together: each of CR, LF and Ctrl+Z after lines of every length around
// 16 and 32 bytes, and the first of them when two follow each other.
TEST(TextReaderTest, ALineEndsAtItsFirstEndWhateverItsLength) {
  testing::TempDir dir;
  ScriptedHost host(dir.path());
  for (size_t length = 0; length <= 40; ++length) {
    const std::string text(length, 'x');
    // What the text holds when it ends right after the line.
    const std::vector<std::string> alone =
        length == 0 ? std::vector<std::string>{} : std::vector<std::string>{text};
    struct Case {
      std::string bytes;
      std::vector<std::string> lines;
    } cases[] = {
        {text + "\ny", {text, "y"}}, {text + "\ry", {text, "y"}}, {text + "\x1Ay", alone},
        {text + "\r\x1A\n", {text}}, {text + "\n\r", {text, ""}}, {text, alone},
    };
    for (const Case& c : cases) {
      testing::WriteFile(dir.File("T.TXT"), c.bytes);
      EXPECT_EQ(c.lines, ReadAll(host, "T.TXT")) << length << " bytes before the end";
    }
  }
}

// Whether lines were left behind a Ctrl+Z: only after one, and only for
// more than line ends, blanks and Ctrl+Z bytes, however far on they come.
TEST(TextReaderTest, TextAfterEndIsWhatACtrlZLeftUnread) {
  const std::string z = "\x1A";
  // Longer than the 256 KiB read buffer, so TextAfterEnd has to refill it before it can answer.
  const std::string far_blanks(300 * 1024, ' ');
  struct Case {
    const char* name;
    std::string bytes;
    bool text_after;
  } kCases[] = {
      {"physical end", "a\r\nb\r\n", false},
      {"ctrl z last", "a\r\nb" + z, false},
      {"blanks, line ends, ctrl z", "a" + z + "\r\n \t\r\n" + z + z + "\n", false},
      {"a line after", "a" + z + "b\r\nc\r\n", true},
      {"a line after blanks", "a\r\n" + z + "\r\n  x", true},
      {"text past the buffer", "a" + z + far_blanks + "x", true},
      {"blanks past the buffer", "a" + z + far_blanks + "\r\n", false},
  };
  testing::TempDir dir;
  ScriptedHost host(dir.path());
  for (const Case& c : kCases) {
    testing::WriteFile(dir.File("T.TXT"), c.bytes);
    auto r = OpenTextReader(host, "T.TXT");
    std::string line;
    while (!r->AtEnd()) r->ReadLine(&line);
    EXPECT_EQ(c.text_after, r->TextAfterEnd()) << c.name;
    EXPECT_EQ(c.text_after, r->TextAfterEnd()) << c.name << ", asked again";
    // Looking past the Ctrl+Z empties the buffer but leaves ended_ set, so text found there does
    // not come out as a line.
    EXPECT_TRUE(r->AtEnd()) << c.name;
    r->ReadLine(&line);
    EXPECT_EQ("", line) << c.name;
  }
}

TEST(TextReaderTest, LongLineKeepsFirst255AndEndGivesEmptyLines) {
  testing::TempDir dir;
  testing::WriteFile(dir.File("T.TXT"), std::string(100000, 'x') + "\r\nnext");
  ScriptedHost host(dir.path());
  auto r = OpenTextReader(host, "T.TXT");
  std::string line;
  r->ReadLine(&line);
  EXPECT_EQ(std::string(255, 'x'), line);
  // The 99745 bytes past the limit were consumed with the first line.
  r->ReadLine(&line);
  EXPECT_EQ("next", line);
  EXPECT_TRUE(r->AtEnd());
  r->ReadLine(&line);
  EXPECT_EQ("", line);
  r->Rewind();
  EXPECT_FALSE(r->AtEnd());
}

TEST(TextWriterTest, EndsLinesWithCrLfAndFailingOpenEndsWithItsCode) {
  testing::TempDir dir;
  ScriptedHost host(dir.path());
  auto w = CreateTextWriter(host, "OUT.TXT");
  w->WriteLine("one");
  w->Write("tw");
  w->WriteLine("o");
  w->Close();
  EXPECT_EQ("one\r\ntwo\r\n", testing::ReadFile(dir.File("OUT.TXT")));
  try {
    CreateTextWriter(host, "NODIR\\OUT.TXT");
    FAIL();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(3, end.code);
  }
}

// A full disk: the write ends the program with 101, what fitted stays, and
// nothing is appended behind the torn line afterwards, not even by Close.
TEST(TextWriterTest, FullDiskEndsWithWriteErrorAndNothingFollowsTheTornLine) {
  testing::TempDir dir;
  ScriptedHost inner(dir.path());
  // Room for 8 bytes: "first" with CR LF takes 7, which leaves one for the "s" of "second". Both
  // lines wait in the buffer, so nothing fails before Flush.
  testing::FullDisk host(inner, 8);
  auto w = CreateTextWriter(host, "OUT.TXT");
  w->WriteLine("first");
  w->WriteLine("second");
  EXPECT_EQ(101, testing::EndCode([&] { w->Flush(); }));
  host.set_room(1000);  // room again: still nothing may follow
  w->WriteLine("-1,0");
  // Flush drops the buffered "-1,0" and throws again because failed_ is set; Close still closes
  // the file before passing the ProgramEnd on.
  EXPECT_EQ(101, testing::EndCode([&] { w->Close(); }));
  EXPECT_EQ(-1, testing::EndCode([&] { w->Close(); }));  // closed already
  w.reset();
  EXPECT_EQ("first\r\ns", testing::ReadFile(dir.File("OUT.TXT")));
}

}  // namespace
}  // namespace ferrule
