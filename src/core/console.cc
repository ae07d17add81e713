#include "core/console.h"

#include <algorithm>
#include <array>

#include "platform/dos_error.h"
#include "platform/fault.h"
#include "platform/program_end.h"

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

void GotoPos(Screen& screen, Pos pos, int dcol, int drow) {
  Place p = PlaceOf(pos);
  screen.GotoXY(p.col + dcol, p.row + drow);
}

void Beep(Platform& host) {
  static constexpr std::array<Tone, 2> kBeep{{{500, 200}, {3000, 300}}};
  host.Sound(kBeep);
}

bool AskYesNo(Platform& host, std::string_view question) {
  Screen& screen = host.screen();
  screen.Write(question);
  screen.Write(" (Y/N) ");
  std::string prompt = std::string(question) + " (Y/N)";
  for (;;) {
    int key = host.WaitKey(prompt);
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

void SetErrorText(ConsoleError& error, std::string_view text) {
  error.text = Cut(text, kMaxErrorText);
  error.detail.clear();
}

bool FileExists(Platform& host, ConsoleError& error, std::string_view name, bool for_writing) {
  std::unique_ptr<HostFile> file;
  // The whole name is tested: a name built from a base name of 55
  // characters and an extension is longer than 55, and testing a cut name
  // would test another file than the one then opened.
  Status result = host.OpenFile(name, for_writing ? OpenMode::kReadWrite : OpenMode::kRead, &file);
  if (file) (void)file->Close();
  error.number = result.code();
  switch (result.code()) {
    case kDosFileNotFound: SetErrorText(error, " File not found"); break;
    case kDosPathNotFound: SetErrorText(error, " Invalid Path"); break;
    case kDosTooManyOpenFiles: SetErrorText(error, " Too many open files"); break;
    case kDosInvalidDrive: SetErrorText(error, " Invalid Drive"); break;
    default: SetErrorText(error, " Unknown File Open Error"); break;
  }
  // The box says only " 5 Unknown File Open Error"; standard error says why.
  if (result.code() == kDosAccessDenied) {
    std::string kind = host.NonRegularKind(name);
    if (!kind.empty()) error.detail = kind + ", not a regular file";
    if (kind.empty() && for_writing) {
      kind = host.UnsafeKind(name);
      if (!kind.empty()) error.detail = kind + ", not written";
    }
    if (kind.empty() && !for_writing) {
      kind = host.PlantedLinkKind(name);
      if (!kind.empty()) error.detail = kind + ", not read";
    }
  }
  return result.ok();
}

void EndIfSignalled(Platform& host) {
  if (int sig = host.EndSignal()) EndBySignal(sig);
}

void ShowFatalBox(const ConsoleError& error, std::string_view name, const FatalCause& cause) {
  Fault fault;
  fault.report = FaultReport::kFatalBox;
  fault.number = error.number;
  fault.text = error.text;
  fault.file = name;
  fault.line = cause.line;
  // A refused help-file line ends with its number, unless that would
  // read as a signal's end.
  fault.code = cause.line > 0 && error.number == cause.line ? HelpLineExitCode(cause.line)
                                                            : ExitCodeOf(error.number);
  std::string where(name);
  if (cause.line > 0) where += " line " + std::to_string(cause.line);
  const std::string what = !cause.what.empty()     ? std::string(cause.what)
                           : !error.detail.empty() ? error.detail
                                                   : Trim(error.text);
  fault.message = "ferrule: " + where + ": " + what;
  throw fault;
}

void DrawTitleBand(Screen& screen, std::string_view title) {
  int x1 = screen.WindowLeft(), y1 = screen.WindowTop();
  int x2 = screen.WindowRight(), y2 = screen.WindowBottom();
  uint8_t attr = screen.TextAttr();
  screen.Window(1, 1, Screen::kCols, Screen::kRows);
  screen.SetTextAttr(kAttrFrame);
  screen.GotoXY(21, 19);
  screen.Write(CenterText(title, 36, kDoubleHorizontal));
  // Restoring the window puts the cursor at its top left, as a DOS text
  // window does; the cursor is not moved back to where it was.
  screen.Window(x1, y1, x2, y2);
  screen.SetTextAttr(attr);
}

}  // namespace ferrule
