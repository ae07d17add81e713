#include "core/console.h"

#include <algorithm>
#include <array>

#include "platform/dos_error.h"
#include "platform/program_end.h"
#include "platform/screen_frame.h"

namespace ferrule {

namespace {

struct Place {
  int col, row;
};

Place PlaceOf(Pos pos) {
  switch (pos) {
    case Pos::kStatus: return {1, 1};
    case Pos::kMessage: return {1, 5};
    case Pos::kNotice: return {1, 10};
    case Pos::kTime: return {1, 14};
  }
  return {1, 1};
}

constexpr char kDoubleHorizontal = '\xCD';

}  // namespace

void SetMainWindow(Screen& screen) { screen.Window(20, 2, 59, 18); }

void GotoPos(RunState& run, Pos pos, int dcol, int drow) {
  Place p = PlaceOf(pos);
  run.host.screen().GotoXY(p.col + dcol, p.row + drow);
}

void Beep(RunState& run) {
  static constexpr std::array<Tone, 2> kBeep{{{500, 200}, {3000, 300}}};
  run.host.Sound(kBeep);
}

bool AskYesNo(RunState& run, std::string_view question) {
  Screen& screen = run.host.screen();
  screen.Write(question);
  screen.Write(" (Y/N) ");
  std::string prompt = std::string(question) + " (Y/N)";
  for (;;) {
    int key = run.host.WaitKey(prompt);
    switch (key) {
      case 'Y':
      case 'y':
      case 'T':
      case 't':
      case 'N':
      case 'n':
      case 'F':
      case 'f':
        screen.WriteLn(std::string(1, static_cast<char>(key)));
        return key == 'Y' || key == 'y' || key == 'T' || key == 't';
      default: break;
    }
  }
}

void SetErrorText(RunState& run, std::string_view text) {
  run.error.text = Cut(text, kMaxErrorText);
  run.error.detail.clear();
}

bool FileExists(RunState& run, std::string_view name, bool for_writing) {
  std::unique_ptr<HostFile> file;
  // The whole name is tested: a name built from a base name of 55
  // characters and an extension is longer than 55, and testing a cut name
  // would test another file than the one then opened.
  int result = run.host.OpenFile(name, for_writing ? OpenMode::kReadWrite : OpenMode::kRead, &file);
  if (file) (void)file->Close();
  run.error.number = result;
  switch (result) {
    case kDosFileNotFound: SetErrorText(run, " File not found"); break;
    case kDosPathNotFound: SetErrorText(run, " Invalid Path"); break;
    case kDosTooManyOpenFiles: SetErrorText(run, " Too many open files"); break;
    case kDosInvalidDrive: SetErrorText(run, " Invalid Drive"); break;
    default: SetErrorText(run, " Unknown File Open Error"); break;
  }
  // The box says only " 5 Unknown File Open Error"; standard error says why.
  if (result == kDosAccessDenied) {
    std::string kind = run.host.NonRegularKind(name);
    if (!kind.empty()) run.error.detail = kind + ", not a regular file";
    if (kind.empty() && for_writing) {
      kind = run.host.UnsafeKind(name);
      if (!kind.empty()) run.error.detail = kind + ", not written";
    }
  }
  return result == kDosOk;
}

void EndIfSignalled(RunState& run) {
  if (int sig = run.host.EndSignal()) EndBySignal(sig);
}

void ShowFatalBox(RunState& run, std::string_view name, const FatalCause& cause) {
  if (run.settings.opts.use_index_file && run.close_database) {
    // The log's lines reach the disk before the database's pages, which may
    // fill it; a failure here is reported when the log is closed on the
    // way out.
    if (run.files.log) {
      try {
        run.files.log->Flush();
      } catch (const ProgramEnd&) {
      }
    }
    run.close_database();
  }
  Beep(run);
  Screen& screen = run.host.screen();
  DrawFrame(screen, 44, 14, 80, 21, FrameLines::kSingle, kAttrFrame);
  screen.Window(45, 15, 79, 20);
  screen.TextColor(kLightCyan);
  screen.TextBackground(kRed);
  screen.ClrScr();
  screen.WriteLn("IMPROPER FILE FORMAT");
  screen.WriteLn("Please check to be");
  screen.WriteLn("sure that the input file");
  screen.WriteLn(Cut(name, kMaxFileName));
  screen.WriteLn("is properly formatted");
  screen.Write(RightAligned(run.error.number, 2) + run.error.text);
  screen.TextColor(kWhite);
  screen.TextBackground(kBlack);
  run.host.Pause(3000);
  const int code = ExitCodeOf(run.error.number);
  std::string where(name);
  if (cause.line > 0) where += " line " + std::to_string(cause.line);
  const std::string what = !cause.what.empty()         ? std::string(cause.what)
                           : !run.error.detail.empty() ? run.error.detail
                                                       : Trim(run.error.text);
  throw ProgramEnd{code, "ferrule: " + where + ": " + what};
}

void DrawTitleBand(RunState& run) {
  Screen& screen = run.host.screen();
  int x1 = screen.WindowLeft(), y1 = screen.WindowTop();
  int x2 = screen.WindowRight(), y2 = screen.WindowBottom();
  uint8_t attr = screen.TextAttr();
  screen.Window(1, 1, Screen::kCols, Screen::kRows);
  screen.SetTextAttr(kAttrFrame);
  screen.GotoXY(21, 19);
  screen.Write(CenterText(run.settings.opts.title, 36, kDoubleHorizontal));
  // Restoring the window puts the cursor at its top left, as a DOS text
  // window does; the cursor is not moved back to where it was.
  screen.Window(x1, y1, x2, y2);
  screen.SetTextAttr(attr);
}

}  // namespace ferrule
