/*
 * Checks that a disk read error on the report ends both the help-file check and the draft with the
 * read error's exit code and a single line on the error stream. A forwarding platform over a
 * scripted host opens files as usual but swaps the report for a file whose reads fail. Both
 * commands run against that one platform, over a temporary directory filled from the example
 * files.
 */
#include "driver/authoring/check_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "driver/authoring/draft_mode.h"
#include "driver/command_line.h"
#include "platform/dos_error.h"
#include "support/forwarding_platform.h"
#include "support/run_binary.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

// Fails every read of the report with the disk's read error.
class FailingReads : public testing::ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;
  class File : public testing::ForwardingFile {
   public:
    using ForwardingFile::ForwardingFile;
    // The byte count is left unset, so a caller has to look at the status before it.
    Status Read(void*, size_t, size_t*) override { return Status(kDosDiskRead); }
  };
  Status OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override {
    std::unique_ptr<HostFile> inner;
    Status err = ForwardingPlatform::OpenFile(name, mode, &inner);
    // The match is on the exact name, so H.INI still reads normally and the check gets as far as
    // the report.
    if (err.ok() && name == "REPORT.TXT")
      *file = std::make_unique<File>(std::move(inner));
    else if (err.ok())
      *file = std::move(inner);
    return err;
  }
};

// A report whose read fails ends the check and the draft as it ends a run:
// exit 100 and one line, not an end that escapes them.
TEST(CheckModeTest, AReadThatFailsEndsLikeARun) {
  testing::TempDir dir;
  const std::string examples = testing::SourceDir() + "/examples/";
  testing::WriteFile(dir.File("REPORT.TXT"), testing::ReadFile(examples + "DEALER.TXT"));
  testing::WriteFile(dir.File("H.INI"), testing::ReadFile(examples + "ORRIS.INI"));
  ScriptedHost real(dir.path());
  FailingReads host(real);

  std::ostringstream out, err;
  EXPECT_EQ(kDosDiskRead, RunCheckHelp(host, host, {"H.INI", "REPORT"}, 5, {}, out, err));
  const std::string said = err.str();
  EXPECT_NE(std::string::npos, said.find("(exit 100)\n")) << said;
  // With the match above, the only newline is the one right after "(exit 100)".
  EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n'));

  CommandLine cl;
  cl.args = {"REPORT.TXT"};
  ::testing::internal::CaptureStderr();
  // RunDraftHelp takes no stream for its errors, so stderr itself is captured around the call.
  EXPECT_EQ(kDosDiskRead, RunDraftHelp(cl, host));
  const std::string line = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, line.find("REPORT.TXT")) << line;
  EXPECT_NE(std::string::npos, line.find("(exit 100)\n")) << line;
  EXPECT_EQ(1, std::count(line.begin(), line.end(), '\n'));
}

}  // namespace
}  // namespace ferrule
