// The file-letter selection.

#include <string>
#include <vector>

#include "core/console.h"
#include "core/text_ops.h"
#include "helpfile/file_names.h"

namespace ferrule {

namespace {

// X is not among these letters, so the exit key that SelectFile adds cannot be mistaken for a
// file.
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRST";
constexpr size_t kMaxListed = 20;
// Files 1 to 9 go in the left column and 10 to 20 in the right, on rows 1 to 11. That leaves row
// 11 free at the left for the question.
constexpr int kLeftColumnFiles = 9;
constexpr int kBlankedRows = 11;
constexpr char kDoubleVertical = '\xBA';

void ListFiles(Screen& screen, const std::vector<std::string>& names) {
  const int right_column = screen.WindowWidth() / 2 - 1;
  for (size_t i = 0; i < names.size(); ++i) {
    int n = static_cast<int>(i) + 1;
    if (n <= kLeftColumnFiles) {
      screen.GotoXY(1, n);
    } else {
      screen.GotoXY(right_column, n - kLeftColumnFiles);
      screen.Write(std::string(1, kDoubleVertical));
    }
    screen.SetTextAttr(kAttrLetter);
    screen.Write(kLetters.substr(i, 1));
    screen.SetTextAttr(kAttrNormal);
    screen.Write(" " + names[i]);
  }
}

}  // namespace

int AskLetter(Platform& host, std::string_view question, std::string_view allowed) {
  Screen& screen = host.screen();
  screen.Write(std::string(question) + " ");
  for (;;) {
    int key = host.WaitKey(question);
    if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
    // The range is tested before the cast, because a code above 255 could turn into an allowed
    // letter: 321 would become 'A'.
    if (key > 0 && key < 256 && allowed.find(static_cast<char>(key)) != std::string_view::npos) {
      screen.WriteLn(std::string(1, static_cast<char>(key)));
      return key;
    }
    Beep(host);
  }
}

std::string SelectFile(Platform& host, ConsoleError& error, std::string_view pattern) {
  Screen& screen = host.screen();
  const std::string directory = DirectoryOf(pattern, host.CurrentDirectory());
  const std::string blank_line = RepeatChar(screen.WindowWidth() - 1, ' ');

  screen.GotoXY(1, 1);
  for (int i = 0; i < kBlankedRows; ++i) screen.Write(blank_line);
  screen.GotoXY(1, 1);

  std::vector<std::string> names = host.FindFiles(pattern, kMaxListed);
  // ListFiles takes one letter per name from a string of 20, and substr throws for a start beyond
  // its end, so a longer list must be cut here.
  if (names.size() > kMaxListed) names.resize(kMaxListed);
  ListFiles(screen, names);

  screen.GotoXY(1, kBlankedRows);
  // AskLetter reads its question from error.text, so the text is set first and replaced only after
  // the answer is in.
  SetErrorText(error, "Which File LETTER (X=Exit)?");
  int key = AskLetter(host, error.text, std::string(kLetters) + "X");
  if (key == 'X') {
    SetErrorText(error, " Program aborted by user");
    ShowFatalBox(error, pattern, {"file selection left with X"});
  }
  size_t k = kLetters.find(static_cast<char>(key));
  std::string chosen = directory + (k < names.size() ? names[k] : "");

  screen.GotoXY(1, 1);
  for (int i = 0; i < kBlankedRows; ++i) screen.WriteLn(blank_line);
  screen.GotoXY(1, 1);
  return chosen;
}

}  // namespace ferrule
