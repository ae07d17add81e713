/*
 * Runs a chain of changes through a MemoryWritesHost laid over a scripted host on a temporary
 * directory, then looks at both sides. The steps build on each other: the file created is the one
 * renamed, and the one written is then deleted. The memory side is read through Contents and
 * OpenFile, the disk directly.
 */
#include "platform/memory_writes.h"

#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

// Gives the code of the first step that fails, or else that of the close.
int WriteText(Platform& host, const std::string& name, OpenMode mode, std::string_view text) {
  std::unique_ptr<HostFile> file;
  if (Status err = host.OpenFile(name, mode, &file); !err.ok()) return err.code();
  if (Status err = file->Write(text.data(), text.size()); !err.ok()) return err.code();
  return file->Close().code();
}

// What is created, written, replaced, renamed or deleted is so only in
// memory, where it reads back as written; the disk keeps its files.
TEST(MemoryWritesHostTest, ChangesStayInMemoryAndReadBack) {
  testing::TempDir dir;
  testing::WriteFile(dir.File("REPORT.TXT"), "report");
  testing::WriteFile(dir.File("OLD.1"), "old");
  ScriptedHost disk(dir.path());
  MemoryWritesHost host(disk);

  EXPECT_EQ(kDosOk, WriteText(host, "NEW.1", OpenMode::kCreate, "new"));
  // The small letters are meant: the name must reach the same file as OLD.1 below.
  EXPECT_EQ(kDosOk, WriteText(host, "old.1", OpenMode::kCreate, "replaced"));
  EXPECT_EQ(kDosOk, WriteText(host, "REPORT.TXT", OpenMode::kReadWrite, "RE"));
  EXPECT_EQ(kDosOk, host.RenameFile("NEW.1", "MOVED.1").code());
  EXPECT_EQ(kDosOk, host.DeleteFile("REPORT.TXT").code());
  EXPECT_EQ(kDosFileNotFound, host.DeleteFile("NONE").code());

  std::string text;
  EXPECT_TRUE(host.Contents("MOVED.1", &text));
  EXPECT_EQ("new", text);
  EXPECT_TRUE(host.Contents("OLD.1", &text));
  EXPECT_EQ("replaced", text);
  // The rename left NEW.1 among the deleted names, so the lookup ends there.
  EXPECT_FALSE(host.Contents("NEW.1", &text));
  std::unique_ptr<HostFile> file;
  EXPECT_EQ(kDosFileNotFound, host.OpenFile("REPORT.TXT", OpenMode::kRead, &file).code());

  EXPECT_EQ("report", testing::ReadFile(dir.File("REPORT.TXT")));
  EXPECT_EQ("old", testing::ReadFile(dir.File("OLD.1")));
  EXPECT_FALSE(testing::FileThere(dir.File("NEW.1")));
  EXPECT_FALSE(testing::FileThere(dir.File("MOVED.1")));
}

}  // namespace
}  // namespace ferrule
