/*
 * Tries the process functions on real child processes, mainly small shell scripts written into a
 * temporary directory. A script reports what it saw through a file or its output, and the test
 * compares that text with what it expects. RunProgramAndWait is tried against a pseudo terminal
 * whose modes are read around the call, RunCaptured through the CapturedRun it returns.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dos_path.h"
#include "platform/terminal_host.h"
#include "platform/terminal_mode.h"
#include "support/pseudo_terminal.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

void WriteScript(const std::string& path, const std::string& body) {
  WriteFile(path, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
}

TEST(ProcessTest, TailIsSplitAtBlanks) {
  struct Case {
    const char* tail;
    std::vector<std::string> words;
  };
  const Case kCases[] = {
      {"", {}},
      {"   ", {}},
      {"1.0 FERRULE", {"1.0", "FERRULE"}},
      {"  a   b  ", {"a", "b"}},
      {"tab\tstays", {"tab\tstays"}},
      {"'quoted words' $HOME", {"'quoted", "words'", "$HOME"}},
  };
  for (const Case& c : kCases) EXPECT_EQ(SplitAtBlanks(c.tail), c.words) << c.tail;
}

// The title program as the run cycle names it: "Title.EXE" beside the
// program, in DOS form; the disk has it in lower case.
TEST(ProcessTest, TitleProgramIsFoundInAnotherLetterCaseAndGetsTheTail) {
  TempDir dir;
  // Prints each argument in brackets on its own line, so ran.txt shows where the tail was split.
  WriteScript(dir.File("title.exe"),
              "for a in \"$@\"; do echo \"[$a]\"; done > \"$(dirname \"$0\")/ran.txt\"\n");
  // With the write end closed, a read from this pipe meets end of file instead of waiting for a
  // key.
  int none[2];
  ASSERT_EQ(::pipe(none), 0);
  ::close(none[1]);
  TerminalOptions options;
  options.input_fd = none[0];
  options.output_fd = ::open(dir.File("stdout").c_str(), O_WRONLY | O_CREAT, 0644);
  {
    // The inner block destroys the host before the descriptors it was given are closed.
    TerminalHost host(options);
    host.RunProgram(DosPathOf(dir.path()) + "\\Title.EXE", "1.0 FERRULE  Line Oriented");
  }
  // The two blanks before "Line" in the tail make no empty word.
  EXPECT_EQ(ReadFile(dir.File("ran.txt")), "[1.0]\n[FERRULE]\n[Line]\n[Oriented]\n");
  ::close(options.output_fd);
  ::close(none[0]);
}

TEST(ProcessTest, MissingOrUnstartableProgramChangesNothing) {
  TempDir dir;
  WriteFile(dir.File("plain.exe"), "MZ not for this machine");  // not executable
  WriteFile(dir.File("dos.exe"), "MZ\x90\x00 a DOS program");
  ::chmod(dir.File("dos.exe").c_str(), 0755);
  ::mkdir(dir.File("folder").c_str(), 0755);
  testing::PseudoTerminal pty;
  TerminalMode mode(pty.slave(), pty.slave());
  // Raw mode comes first, so a failed start that left the terminal in normal mode would show in
  // pty.Raw().
  mode.EnterRaw();
  mode.StartDrawing();
  pty.Drain();
  for (const char* name : {"missing.exe", "plain.exe", "folder", "dos.exe"}) {
    EXPECT_FALSE(RunProgramAndWait(dir.File(name), "x", &mode)) << name;
    EXPECT_TRUE(pty.Raw()) << name;
  }
  EXPECT_FALSE(RunProgramAndWait("", "", &mode));
}

// The program sees the terminal in its normal mode; the terminal is raw
// again afterwards.
TEST(ProcessTest, ProgramRunsWithTheTerminalInNormalMode) {
  TempDir dir;
  // stty reports on the terminal that is its standard input, hence the redirect from $1.
  WriteScript(dir.File("show"), "stty -a < \"$1\" > \"$2\"\n");
  testing::PseudoTerminal pty;
  TerminalMode mode(pty.slave(), pty.slave());
  mode.EnterRaw();
  ASSERT_TRUE(pty.Raw());
  // The tail is split at blanks: the slave's name becomes $1 and the result file $2, so neither
  // may contain a blank.
  EXPECT_TRUE(RunProgramAndWait(dir.File("show"), pty.name() + " " + dir.File("modes"), &mode));
  std::string modes = ReadFile(dir.File("modes"));
  // stty shows a mode that is off as "-icanon", so the leading blank matches only the mode
  // switched on. The blank after "echo" below keeps out "echoe" and "echok".
  EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
  EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
  EXPECT_TRUE(pty.Raw());
}

TEST(ProcessTest, CapturedRunKeepsOutputAndExitStatus) {
  TempDir dir;
  WriteScript(dir.File("talk"), "echo \"out $LC_ALL\"; echo err >&2; exit \"$1\"\n");
  CapturedRun ok = RunCaptured({dir.File("talk"), "0"}, 10000);
  EXPECT_TRUE(ok.started);
  EXPECT_TRUE(ok.succeeded);
  EXPECT_EQ(ok.output, "out C\nerr\n");
  CapturedRun failed = RunCaptured({dir.File("talk"), "3"}, 10000);
  EXPECT_TRUE(failed.started);
  EXPECT_FALSE(failed.succeeded);
  // A limit of 3 cuts "out C\nerr\n" down to "out".
  CapturedRun limited = RunCaptured({dir.File("talk"), "0"}, 10000, 3);
  EXPECT_EQ(limited.output, "out");
  EXPECT_FALSE(RunCaptured({dir.File("none")}, 10000).started);
}

TEST(ProcessTest, CapturedRunPastItsDeadlineIsKilled) {
  TempDir dir;
  // exec puts sleep in the shell's place, so the kill hits the sleeping process itself and no
  // child is left holding the output open.
  WriteScript(dir.File("hang"), "exec sleep 30\n");
  CapturedRun run = RunCaptured({dir.File("hang")}, 100);
  EXPECT_TRUE(run.started);
  EXPECT_TRUE(run.timed_out);
  EXPECT_FALSE(run.succeeded);
}

}  // namespace
}  // namespace ferrule
