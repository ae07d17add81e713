#ifndef FERRULE_CORE_CONSOLE_H_
#define FERRULE_CORE_CONSOLE_H_

#include <string>
#include <string_view>

#include "core/settings.h"
#include "core/text_ops.h"
#include "platform/platform.h"

namespace ferrule {

// The current error text and number: what the fatal message box shows and
// the exit code it ends with.
struct ConsoleError {
  std::string text = " Improper Number form";  // at most kMaxErrorText characters
  int number = 0;
  // A line for standard error that says more than the box can, e.g. that
  // the name is a FIFO; empty when there is none. Setting the text clears it.
  std::string detail;
};

// Named positions inside the main window (columns 20-59, rows 2-18).
enum class Pos {
  kStatus,   // 1, 1
  kMessage,  // 1, 5
  kNotice,   // 1, 10
  kTime,     // 1, 14
};

// Makes the main window the current window (cursor to its top left).
void SetMainWindow(Screen& screen);

// Moves the cursor to the position plus `dcol` columns and `drow` rows,
// relative to the current window.
void GotoPos(Screen& screen, Pos pos, int dcol = 0, int drow = 0);

// The two-tone attention beep: 500 Hz 200 ms, 3000 Hz 300 ms.
void Beep(Platform& host);

// Writes the question and " (Y/N) ", reads keys until one of YNTFyntf,
// echoes it and ends the line. True for Y, T, y, t.
bool AskYesNo(Platform& host, std::string_view question);

// Opens and closes `name`, setting the current error number (the DOS
// result, 0 on success) and the current error text. True when the open
// succeeded. `for_writing` selects the read-and-write test the system uses
// for files it writes or deletes; files that are only read are opened for
// reading, so a read-only help file or input file passes. A name that is
// not a regular file (a FIFO, a device, a directory) fails at once with 5,
// and error.detail then says what it is.
bool FileExists(Platform& host, ConsoleError& error, std::string_view name,
                bool for_writing = true);

// What the line on standard error says of a fatal end where the box's own
// error text does not say it well: what failed (the current error text,
// trimmed, when empty) and the help-file line it was found on (0: none).
struct FatalCause {
  std::string_view what;
  int line = 0;
};

// Ends the program through the fatal message box ("IMPROPER FILE FORMAT")
// for `name`: raises the fault (platform/fault.h, FaultReport::kFatalBox)
// with the current error number and text; the driver closes the database,
// draws the box and ends with the exit code ExitCodeOf(number) (for a
// refused help-file line, number == cause.line: HelpLineExitCode). Never
// returns. The fault carries one line for standard error: "ferrule:
// NAME[ line L]: WHAT", WHAT from `cause`, else error.detail, else the
// error text.
[[noreturn]] void ShowFatalBox(const ConsoleError& error, std::string_view name,
                               const FatalCause& cause = {});

// Ends the program (EndBySignal) when a signal has asked it to end. Called
// between records and between the lines of the other long loops, so that
// the end comes at a point where every file holds whole records.
void EndIfSignalled(Platform& host);

// Draws `title` (the help file's) centred in the title band (row 19).
void DrawTitleBand(Screen& screen, std::string_view title);

// Sets the current error text, cut to its 30 characters.
void SetErrorText(ConsoleError& error, std::string_view text);

}  // namespace ferrule

#endif  // FERRULE_CORE_CONSOLE_H_
