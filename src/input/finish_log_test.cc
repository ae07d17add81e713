/*
 * Ends the input of a run over two one-line files and checks what is left: the log on disk, the
 * rows of the main window, and the questions, signals and print jobs the host recorded. The cases
 * combine the log-used flag with a print queue, the DOS version and the key typed at the question.
 */
#include "input/finish_log.h"

#include <gtest/gtest.h>

#include "input/open_input.h"
#include "input/spooler.h"
#include "support/forwarding_platform.h"
#include "support/input_test_fixture.h"

namespace ferrule {
namespace {

// A run that has opened REPORT.1 and REPORT.2 and its log.
struct OpenedRun : InputRun {
  OpenedRun() {
    settings.opts.input_file_count = 2;
    Put("REPORT.1", "a\r\n");
    Put("REPORT.2", "a\r\n");
    dos_major = SpoolerStartup().major;
    Open();
    // Drops what was recorded while opening, so the signal counts below belong to the finish
    // alone.
    host.signals.clear();
  }
};

TEST(FinishLogTest, LogWithoutExceptionIsDeletedSilently) {
  OpenedRun t;
  // With a queue present, the silence comes from the unset log-used flag and not from having no
  // printer to offer.
  t.host.print_queue_installed = true;
  t.Finish();
  EXPECT_FALSE(t.There("REPORT.LOG"));
  EXPECT_TRUE(t.host.questions.empty());
  EXPECT_TRUE(t.host.signals.empty());
  EXPECT_EQ("", t.MainRow(10));
  for (auto& file : t.input) EXPECT_TRUE(file == nullptr);
  EXPECT_TRUE(t.log == nullptr);
  EXPECT_TRUE(t.There("REPORT.1"));
}

TEST(FinishLogTest, LogIsAnnouncedWithoutAPrintQueue) {
  OpenedRun t;
  t.log_used = true;
  t.log->WriteLine("1 Invalid Date ?");
  t.Finish();
  EXPECT_EQ("Log file : REPORT.LOG", t.MainRow(10));
  EXPECT_EQ("  contains a list of exceptions", t.MainRow(11));
  EXPECT_EQ(1u, t.host.signals.size());
  EXPECT_TRUE(t.host.questions.empty());
  // The log's head ends with an empty line, so the first exception stands right after two line
  // ends.
  EXPECT_NE(std::string::npos, t.Get("REPORT.LOG").find("\r\n\r\n1 Invalid Date ?\r\n"));
}

TEST(FinishLogTest, OldDosHasNoSpooler) {
  OpenedRun t;
  t.log_used = true;
  t.host.print_queue_installed = true;
  // The queue is installed, yet major version 2 is enough to have the log announced instead of
  // offered.
  t.dos_major = 2;
  t.Finish();
  EXPECT_EQ("Log file : REPORT.LOG", t.MainRow(10));
  EXPECT_TRUE(t.host.print_jobs.empty());
}

TEST(FinishLogTest, PrinterReadyQueuesTheClosedLog) {
  OpenedRun t;
  t.log_used = true;
  t.host.print_queue_installed = true;
  t.host.keys = "y";
  t.Finish();
  EXPECT_EQ((std::vector<std::string>{"REPORT.LOG"}), t.host.print_jobs);
  EXPECT_EQ("Is your PRINTER ready ? (Y/N) y", t.MainRow(10));
  EXPECT_EQ("REPORT.LOG is printing", t.MainRow(12));
  EXPECT_EQ(1u, t.host.signals.size());
  // Queued after closing: the file holds the whole head.
  EXPECT_EQ(0u, t.Get("REPORT.LOG").find("\x1BM"));
  // No exception was written, so the file is only its head: 2 bytes of ESC M, 80 of title, 2 for
  // the title's line end and 2 for the empty line make 86.
  EXPECT_EQ(86u, t.Get("REPORT.LOG").size());
}

// A queue that refuses the log: the answer is kept as the spooler's error
// code, and the screen says the log is printing as it always did.
class RefusingQueue : public testing::ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;
  bool SubmitPrintJob(std::string_view) override { return false; }
};

TEST(FinishLogTest, ARefusedLogIsNotReported) {
  OpenedRun t;
  t.log_used = true;
  t.host.print_queue_installed = true;
  t.host.keys = "y";
  RefusingQueue queue(t.host);
  // Built by hand so that the refusing queue takes the host's place. The spooler's error code is
  // bound by reference, which is why the refusal can be read from t afterwards.
  LogFinish end{queue, t.input, t.log, t.base_name, t.log_used, t.dos_major, t.spooler_error};
  FinishLog(end);
  EXPECT_EQ(kSpoolerRefused, t.spooler_error);
  EXPECT_EQ("REPORT.LOG is printing", t.MainRow(12));
  EXPECT_TRUE(t.There("REPORT.LOG"));
}

TEST(FinishLogTest, PrinterNotReadyKeepsTheLogUnqueued) {
  OpenedRun t;
  t.log_used = true;
  t.host.print_queue_installed = true;
  t.host.keys = "n";
  t.Finish();
  EXPECT_TRUE(t.host.print_jobs.empty());
  EXPECT_TRUE(t.There("REPORT.LOG"));
  EXPECT_EQ("", t.MainRow(12));
}

TEST(FinishLogTest, LogUsedStaysOnForTheNextRun) {
  OpenedRun t;
  t.log_used = true;
  t.Finish();
  // The second opening creates a log with no exception in it, but the flag is still set from the
  // first run, so the second finish keeps the file.
  t.Open();
  t.Finish();
  EXPECT_TRUE(t.There("REPORT.LOG"));
  EXPECT_TRUE(t.log_used);
}

}  // namespace
}  // namespace ferrule
