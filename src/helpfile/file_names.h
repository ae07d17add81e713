#ifndef FERRULE_HELPFILE_FILE_NAMES_H_
#define FERRULE_HELPFILE_FILE_NAMES_H_

#include <string>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "platform/platform.h"

namespace ferrule {

// The directory of `path` with its drive and a final backslash. A path
// without a drive takes the current drive; a path without any backslash
// takes the whole current directory `current_directory` (the host's). With
// C:\WORK current: C:\DATA\REP.TXT gives C:\DATA\, REP.TXT gives C:\WORK\,
// DATA\REP.TXT gives C:DATA\, \DATA\REP.TXT gives C:\DATA\ and A:REP.TXT
// gives A:\.
std::string DirectoryOf(std::string_view path, std::string_view current_directory);

// The name part of `path`, without directory (up to the last backslash or
// colon) and extension (from the last full stop), upper-cased and cut to
// 8 characters.
std::string BaseNameOf(std::string_view path);

// The input name a run over argument 1 `arg` (without `*`) works with:
// BaseNameOf the base name, which is `arg` cut before its first full stop.
std::string InputNameOf(std::string_view arg);

// Writes `question` and a blank at the cursor and waits for one of the keys
// in `allowed` (lower-case letters count as upper case); every other key
// sounds the attention beep. Echoes the key, ends the line and returns it.
int AskLetter(Platform& host, std::string_view question, std::string_view allowed);

// The file-letter selection: lists the first 20 files that match `pattern`
// under the letters A to T in the main window and asks for a letter.
// Returns the pattern's directory followed by the chosen file's name (the
// directory alone for a letter with no file), whole, and
// leaves rows 1 to 11 blank with the cursor at the top left. X ends the
// program through the fatal box for the pattern (" Program aborted by
// user"). With no matching file the list is empty and the question still
// offers X. The question is the current error text when asked.
std::string SelectFile(Platform& host, ConsoleError& error, std::string_view pattern);

// The help file name of a run over the command-line arguments `args`
// (argument 1 first): argument 2 when given, otherwise `previous`, the
// name the previous run used; ".INI" is added to a name whose last
// component has no full stop, and a name with "*" is chosen with
// SelectFile.
std::string DetermineHelpFileName(const std::vector<std::string>& args, std::string_view previous,
                                  Platform& host, ConsoleError& error);

// The names a run's files are named from, and whether it offers another
// run.
struct RunNames {
  std::string base_name;
  std::string input_name;
  bool go_again = false;
};

// The run's names from argument 1 `arg`: with "*", the go-again flag on
// and the file chosen with SelectFile (".*" added to a pattern without a
// full stop); without, the flag off and `arg` itself. Either way the base
// name is cut before its first full stop, and the input name is BaseNameOf
// the base name.
RunNames DetermineBaseName(std::string_view arg, Platform& host, ConsoleError& error);

}  // namespace ferrule

#endif  // FERRULE_HELPFILE_FILE_NAMES_H_
