/*
 * Drives TerminalHost from outside in two settings: a script's, with keys from a pipe and output
 * to a file, and an interactive one, where one pseudo terminal is both keyboard and screen. The
 * tests write into host.screen(), make the host paint or take a snapshot through a key wait, a
 * pause or Finish(), and compare what came out, often byte for byte. Both fixtures set no_wait, so
 * pauses and tones cost no time. Hosts are locals of the test bodies, so they are gone before the
 * fixture closes the descriptors they were given.
 */
#include "platform/terminal_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/program_end.h"
#include "support/pseudo_terminal.h"
#include "support/test_support.h"

namespace ferrule {
namespace {

using testing::PseudoTerminal;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A script's view: keys from a pipe, standard output a file, neither a
// terminal.
class ScriptHostTest : public ::testing::Test {
 protected:
  // Failure throws because the ASSERT macros return from the function and cannot be used in a
  // constructor. The output file is created here, so Stdout() has a file to read even when the
  // host wrote nothing.
  ScriptHostTest() {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    keys_in_ = fds[0];
    keys_out_ = fds[1];
    out_fd_ = ::open(dir_.File("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  ~ScriptHostTest() override {
    ::close(keys_in_);
    // Pipe() leaves -1 here once it has closed the write end, so a descriptor number that may have
    // been reused is not closed a second time.
    if (keys_out_ >= 0) ::close(keys_out_);
    ::close(out_fd_);
  }

  TerminalOptions Options(std::string keys = {}) {
    TerminalOptions options;
    options.keys = std::move(keys);
    options.screens_path = dir_.File("screens");
    options.no_wait = true;
    options.base_dir = dir_.path();
    options.input_fd = keys_in_;
    options.output_fd = out_fd_;
    return options;
  }
  // Feeds keys into the pipe and closes it.
  void Pipe(const std::string& keys) {
    // The bytes are written before anything reads them, so they must fit in the pipe's buffer or
    // this call would block. Closing the write end afterwards is what gives the host an end of
    // input; with it open, a key wait on the drained pipe would not learn that no key is left.
    if (!keys.empty()) {
      ASSERT_EQ(::write(keys_out_, keys.data(), keys.size()), ssize_t(keys.size()));
    }
    ::close(keys_out_);
    keys_out_ = -1;
  }
  std::string Stdout() const { return ReadFile(dir_.File("stdout")); }

  TempDir dir_;
  int keys_in_, keys_out_, out_fd_;
};

// One newline for each empty row. Screen text has 25 rows, so one written row is followed by
// Blank(24).
std::string Blank(int lines) { return std::string(lines, '\n'); }

TEST_F(ScriptHostTest, KeysComeFromOptionsThenPipeThenRunOut) {
  Pipe("c\x1b");
  TerminalHost host(Options("ab"));
  EXPECT_FALSE(host.KeyWaiting()) << "piped keys are not typed keys";
  EXPECT_EQ(host.WaitKey("one"), 'a');
  EXPECT_EQ(host.WaitKey("two"), 'b');
  EXPECT_EQ(host.WaitKey("three"), 'c');
  EXPECT_EQ(host.WaitKey("four"), 27) << "a piped Escape is byte 27 at once";
  try {
    host.WaitKey("Go Again?");
    FAIL() << "no key was left";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, kNoKeyLeftCode);
    EXPECT_EQ(end.message, "ferrule: no key left for: Go Again?");
  }
  EXPECT_THROW(host.WaitKey("again"), ProgramEnd) << "and it stays so";
  EXPECT_FALSE(host.KeyWaiting());
  EXPECT_EQ(host.ReadWaitingKey(), 0);
}

TEST_F(ScriptHostTest, SnapshotsAtWaitsAndAtFinish) {
  Pipe("");
  // Text already in the file must still be there at the end, which shows that snapshots append and
  // do not truncate.
  WriteFile(dir_.File("screens"), "earlier\n\f\n");
  TerminalHost host(Options("y"));
  // Code page 437 bytes: C9, CD and BB are the double-line corner, bar and corner, expected below
  // as U+2554, U+2550 and U+2557 in UTF-8.
  host.screen().Write("Hello \xC9\xCD\xBB");
  host.WaitKey("question");  // snapshot 1
  // Column first, then row: this is the left edge of the last row. The expected text is therefore
  // 1 row, 23 blank ones and "bottom", 25 in all.
  host.screen().GotoXY(1, 25);
  host.screen().Write("bottom");
  host.Pause(999);  // too short to count as a wait
  const std::array<Tone, 2> beep{{{500, 200}, {3000, 300}}};
  host.Sound(beep);   // no snapshot
  host.Pause(60000);  // snapshot 2; no time with --no-wait
  host.Refresh();
  EXPECT_EQ(Stdout(), "") << "nothing on standard output before the end";
  host.Finish();  // snapshot 3
  host.Finish();
  std::string first = "Hello \u2554\u2550\u2557\n" + Blank(24);
  std::string later = "Hello \u2554\u2550\u2557\n" + Blank(23) + "bottom\n";
  EXPECT_EQ(ReadFile(dir_.File("screens")),
            "earlier\n\f\n" + first + "\f\n" + later + "\f\n" + later + "\f\n");
  EXPECT_EQ(Stdout(), later) << "the final screen, plain, once";
}

TEST_F(ScriptHostTest, NoKeyLeftStillTakesTheSnapshot) {
  Pipe("");
  TerminalHost host(Options());
  host.screen().Write("Is your PRINTER ready ? (Y/N) ");
  EXPECT_THROW(host.WaitKey("Is your PRINTER ready ?"), ProgramEnd);
  // The blank written after "(Y/N)" is missing here: trailing spaces of a row are not part of the
  // text.
  EXPECT_EQ(ReadFile(dir_.File("screens")), "Is your PRINTER ready ? (Y/N)\n" + Blank(24) + "\f\n");
}

TEST_F(ScriptHostTest, UnwritableScreensFileEndsTheProgram) {
  Pipe("");
  // A key is supplied so that the wait can only end through the failed snapshot, not for want of a
  // key.
  TerminalOptions options = Options("y");
  options.screens_path = dir_.File("no/such/dir/screens");
  TerminalHost host(options);
  try {
    host.WaitKey("question");
    FAIL() << "the snapshot could not be written";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, kDosFileNotFound) << end.message;
    EXPECT_NE(end.message.find(options.screens_path), std::string::npos);
  }
  host.Finish();  // the final screen still comes out
  EXPECT_EQ(Stdout(), Blank(25));
}

TEST_F(ScriptHostTest, FilesAndDirectoryAreTheBaseDirectory) {
  Pipe("");
  WriteFile(dir_.File("report.std"), "x");
  TerminalHost host(Options());
  std::unique_ptr<HostFile> file;
  EXPECT_EQ(host.OpenFile("REPORT.STD", OpenMode::kRead, &file).code(), 0)
      << "letter case falls back";
  EXPECT_EQ(host.FindFiles("REP*.*", 20), std::vector<std::string>{"report.std"});
  EXPECT_EQ(host.CurrentDirectory(), DosPathOf(dir_.path()));
  std::string self = host.ProgramPath();
  EXPECT_EQ(self.substr(0, 3), "C:\\");
  EXPECT_EQ(self.find('/'), std::string::npos) << self;
  DateTime now = host.Now();
  EXPECT_GE(now.year, 2024);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12 && now.day >= 1 && now.day <= 31);
}

// The interactive view: keyboard and screen are a (pseudo) terminal.
class TerminalHostTest : public ::testing::Test {
 protected:
  TerminalOptions Options(std::string keys = {}) {
    TerminalOptions options;
    options.keys = std::move(keys);
    options.no_wait = true;
    options.input_fd = pty_.slave();
    options.output_fd = pty_.slave();
    return options;
  }
  PseudoTerminal pty_;
};

TEST_F(TerminalHostTest, KeyboardKeysAreDecoded) {
  TerminalHost host(Options("n"));
  // False although "n" is scripted, as those keys serve key waits only. This call must come before
  // any typing: in line mode the terminal would hold the bytes back until Enter and turn byte 3
  // into a signal.
  EXPECT_FALSE(host.KeyWaiting());  // the keyboard is raw from here on
  ASSERT_TRUE(pty_.Raw());
  // The arrow's three bytes and the letter arrive in one burst, so the decoder has to end the
  // sequence at "A" and keep "y" for the next wait.
  pty_.Type("\x1b[Ay");
  EXPECT_EQ(host.WaitKey("first"), 'n') << "the scripted key comes first";
  EXPECT_EQ(host.WaitKey("second"), kKeyUp);
  EXPECT_EQ(host.WaitKey("third"), 'y');
  pty_.Type("\x1b");
  EXPECT_EQ(host.WaitKey("bare Escape"), 27);
  pty_.Type("\x03");
  // ReadWaitingKey() does not wait, so poll until the byte has arrived. The bound of 2000 rounds
  // of 1 ms makes a lost key fail the test, not hang it.
  for (int i = 0; i < 2000 && !host.KeyWaiting(); ++i) ::usleep(1000);
  EXPECT_EQ(host.ReadWaitingKey(), 3) << "Ctrl+C is a key, not a signal";
  pty_.Type("\r");
  EXPECT_EQ(host.WaitKey("Enter"), 13);
  host.Finish();
  EXPECT_TRUE(pty_.Canonical());
}

TEST_F(TerminalHostTest, PaintsChangesOnlyAndPutsTheTerminalBack) {
  TerminalHost host(Options("abc"));
  host.screen().SetTextAttr(kAttrNormal);
  host.screen().GotoXY(3, 2);
  host.screen().Write("Go");
  host.WaitKey("first");
  std::string first = pty_.Drain();
  EXPECT_NE(first.find("\x1b[2J"), std::string::npos) << "the first paint redraws everything";
  EXPECT_NE(first.find("\x1b[0;93;40mGo"), std::string::npos);
  // Both sequences are 6 bytes long, hence 12. ANSI positions are row first: "Go" started at
  // column 3 of row 2, so the cursor belongs at 2;5.
  EXPECT_EQ(first.substr(first.size() - 12), "\x1b[2;5H\x1b[?25h")
      << "cursor shown where text goes";

  host.screen().Write("!");
  host.WaitKey("second");
  // The whole update for one cell: cursor hidden, moved, colour set, character, colour reset,
  // cursor placed one column on and shown.
  EXPECT_EQ(pty_.Drain(), "\x1b[?25l\x1b[2;5H\x1b[0;93;40m!\x1b[0m\x1b[2;6H\x1b[?25h");

  host.WaitKey("third");
  EXPECT_EQ(pty_.Drain(), "\x1b[?25l\x1b[2;6H\x1b[?25h") << "nothing changed, nothing drawn";

  host.Finish();
  std::string last = pty_.Drain();
  EXPECT_EQ(last.find("\x1b[2J"), std::string::npos) << "no clear at the end";
  EXPECT_NE(last.find("\x1b[25;1H\r"), std::string::npos) << "cursor below the screen";
  // 4 + 5 + 6 = 15 bytes, the sequence TerminalMode::Restore() writes, so it has to come after the
  // last drawing.
  EXPECT_EQ(last.substr(last.size() - 15), "\x1b[0m\x1b[?7h\x1b[?25h");
  EXPECT_TRUE(pty_.Canonical());
}

TEST_F(TerminalHostTest, BellRingsOncePerSignal) {
  TerminalHost host(Options());
  // Gets the first full paint out of the way, so that what is drained below comes from Sound()
  // alone.
  host.Pause(0);
  pty_.Drain();
  const std::array<Tone, 2> beep{{{500, 200}, {3000, 300}}};
  host.Sound(beep);
  std::string out = pty_.Drain();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 1) << out;
}

TEST_F(TerminalHostTest, ScreenIsRedrawnAfterAnotherProgram) {
  TempDir dir;
  WriteFile(dir.File("title.exe"), "#!/bin/sh\nexit 0\n");
  ::chmod(dir.File("title.exe").c_str(), 0755);
  TerminalHost host(Options("x"));
  host.screen().Write("kept");
  host.WaitKey("first");
  // Drops the first paint, whose own clear sequence would otherwise satisfy the search at the end.
  pty_.Drain();
  host.RunProgram(DosPathOf(dir.path()) + "\\TITLE.EXE", "");
  EXPECT_TRUE(pty_.Raw());
  host.Refresh();
  // Refresh() may hold a paint back to keep its rate; a pause paints regardless, even one of 0 ms.
  host.Pause(0);
  EXPECT_NE(pty_.Drain().find("\x1b[2J"), std::string::npos) << "what it drew is painted over";
}

TEST(SmallTerminalNoticeTest, OnlyForAKnownSizeBelow80x25) {
  EXPECT_EQ("", SmallTerminalNotice(80, 25));
  EXPECT_EQ("", SmallTerminalNotice(132, 50));
  EXPECT_EQ("", SmallTerminalNotice(0, 0));  // size not known
  EXPECT_EQ(0u,
            SmallTerminalNotice(60, 20).find("ferrule: the terminal is 60x20, smaller than 80x25"));
  EXPECT_NE("", SmallTerminalNotice(80, 24));
}

// A 60x20 terminal: a notice, nothing drawn, the questions on standard
// error, and the final screen as plain text.
TEST_F(TerminalHostTest, SmallTerminalIsNotDrawnAndQuestionsGoToStandardError) {
  winsize small{};
  small.ws_col = 60;
  small.ws_row = 20;
  // The size has to be set before the host is constructed, because the notice is given at the
  // start.
  ASSERT_EQ(0, ::ioctl(pty_.slave(), TIOCSWINSZ, &small));
  int err[2];
  ASSERT_EQ(0, ::pipe(err));
  TerminalOptions options = Options();
  options.error_fd = err[1];
  {
    TerminalHost host(options);
    host.screen().Write("shown at the end");
    pty_.Type("yn");
    EXPECT_EQ('y', host.WaitKey("Is This OK? (Y/N)"));
    // The same page is not shown again.
    EXPECT_EQ('n', host.WaitKey("Sure? (Y/N)"));
    EXPECT_EQ(std::string::npos, pty_.Drain().find('\x1b')) << "nothing drawn";
    host.Finish();
    EXPECT_EQ(0u, pty_.Drain().find("shown at the end"));
  }
  ::close(err[1]);
  std::string text(4096, '\0');
  // Everything was written before this point and is far shorter than 4096 bytes, so one read gets
  // it all. With the write end closed, an empty pipe returns 0 and does not block.
  ssize_t n = ::read(err[0], text.data(), text.size());
  ::close(err[0]);
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  // The page being asked about, as text, comes before its question.
  EXPECT_EQ(SmallTerminalNotice(60, 20) +
                "\nshown at the end\nferrule: waiting for a key: Is This OK? (Y/N)\n"
                "ferrule: waiting for a key: Sure? (Y/N)\n",
            text);
}

}  // namespace
}  // namespace ferrule
