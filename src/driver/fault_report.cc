#include "driver/fault_report.h"

#include <span>

#include "core/console.h"
#include "dupdb/store/store_error.h"
#include "platform/dos_error.h"
#include "platform/screen_frame.h"

namespace ferrule {

namespace {

constexpr const char* kErrorFileName = "KSTORE.ERR";
constexpr uint8_t kWhiteOnBlack = 15;
constexpr int kFrameLeft = 5, kFrameTop = 18, kFrameRight = 75, kFrameBottom = 23;
constexpr int kFatalBoxPauseMs = 3000;

std::string Num(long long n) { return std::to_string(n); }

void DrawFatalBox(Platform& host, const Fault& fault) {
  Beep(host);
  Screen& screen = host.screen();
  DrawFrame(screen, 44, 14, 80, 21, FrameLines::kSingle, kAttrFrame);
  screen.Window(45, 15, 79, 20);
  screen.TextColor(kLightCyan);
  screen.TextBackground(kRed);
  screen.ClrScr();
  screen.WriteLn("IMPROPER FILE FORMAT");
  screen.WriteLn("Please check to be");
  screen.WriteLn("sure that the input file");
  screen.WriteLn(Cut(fault.file, kMaxFileName));
  screen.WriteLn("is properly formatted");
  // This is the sixth and last row of the window, so no line end follows. Number 2 is padded to
  // two places, and the text brings its own leading space.
  screen.Write(RightAligned(fault.number, 2) + fault.text);
  screen.TextColor(kWhite);
  screen.TextBackground(kBlack);
  host.Pause(kFatalBoxPauseMs);
}

// True when the whole error file reached the disk. One that the disk
// took only in part (or not at all: a full disk) is deleted again, so that
// no empty report is left for one that says something.
bool WriteErrorFile(Platform& host, const std::string& text) {
  std::unique_ptr<HostFile> file;
  if (!host.OpenFile(kErrorFileName, OpenMode::kCreate, &file).ok()) return false;
  bool written = file->Write(text.data(), text.size()).ok();
  written = file->Close().ok() && written;
  if (!written) (void)host.DeleteFile(kErrorFileName);
  return written;
}

void DrawStoreBox(Screen& screen, std::string_view detail_line, bool error_file_written) {
  DrawFrame(screen, kFrameLeft, kFrameTop, kFrameRight, kFrameBottom, FrameLines::kDouble,
            kWhiteOnBlack);
  screen.GotoXY(kFrameLeft + 24, kFrameTop);
  screen.Write(" Keyed Store Error ");

  screen.Window(kFrameLeft + 2, kFrameTop + 1, kFrameRight - 2, kFrameBottom - 1);
  screen.TextColor(kWhite);
  screen.TextBackground(kBlack);
  screen.GotoXY(2, 2);
  screen.Write(detail_line);
  const std::string_view last = error_file_written ? "See KSTORE.ERR for more information"
                                                   : "Could not create error file KSTORE.ERR";
  // Centres the text in the window, whose column 1 is screen column 7: 35 characters start at 33 -
  // 17 = 16, which is screen column 22.
  screen.GotoXY(33 - static_cast<int>(last.size()) / 2, 4);
  screen.Write(last);
}

void ShowStoreReport(Platform& host, const Fault& fault) {
  const Tone tone{220, 200};
  host.Sound(std::span<const Tone>(&tone, 1));
  const bool written = WriteErrorFile(host, StoreErrorFileText(fault, host.Now()));
  Screen& screen = host.screen();
  DrawStoreBox(screen, Num(fault.number) + fault.text, written);
  host.WaitKey("Keyed Store Error");
  // Row 24 lies outside the box's four-row window, so the full window must come back before the
  // cursor moves there. An end thrown by the key wait skips these steps.
  screen.Window(1, 1, Screen::kCols, Screen::kRows);
  screen.GotoXY(1, 24);
  screen.LowVideo();
  screen.ClrEol();
}

}  // namespace

ProgramEnd ShowFault(Platform& host, const Fault& fault) {
  try {
    switch (fault.report) {
      case FaultReport::kFatalBox: DrawFatalBox(host, fault); break;
      case FaultReport::kKeyedStore: ShowStoreReport(host, fault); break;
    }
  } catch (const ProgramEnd& failed) {
    // A full disk ends with 101 however its report ends: a scripted run
    // that has no key left for the store's report ran short of disk, not
    // of keys, and its one line says which file was full.
    if (fault.report == FaultReport::kKeyedStore && fault.code == kDosDiskWrite &&
        failed.code == kNoKeyLeftCode)
      return fault;
    return failed;
  }
  return fault;
}

}  // namespace ferrule
