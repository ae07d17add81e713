/*
 * Draws each report of the help file's reading straight onto the host's screen and keeps nothing
 * but the host. Most reports first move to a named row and clear it, so a newer text replaces the
 * older one there. Key names and keyword numbers share the message row through OnMessageRow, so
 * only the latest shows.
 */
#include "driver/help_screen.h"

#include <string>

#include "core/console.h"
#include "core/output_kinds.h"

namespace ferrule {

namespace {

constexpr std::string_view kOutputList = kOutputFormatList;
constexpr int kTracePauseMs = 80;
constexpr int kWarningPauseMs = 2000;

}  // namespace

void HelpScreen::Reading() {
  Screen& screen = host_.screen();
  GotoPos(screen, Pos::kStatus);
  screen.ClrEol();
  screen.Write("Reading Help file Ln..:");
}

void HelpScreen::Title(std::string_view title) { DrawTitleBand(host_.screen(), title); }

void HelpScreen::TracePause() { host_.Pause(kTracePauseMs); }

void HelpScreen::OnMessageRow(std::string_view text) {
  Screen& screen = host_.screen();
  GotoPos(screen, Pos::kMessage);
  screen.ClrEol();
  screen.Write(text);
}

void HelpScreen::KeyName(std::string_view name) { OnMessageRow(name); }

void HelpScreen::KeywordNumber(std::string_view text) { OnMessageRow(text); }

// Only the words up to OUTPUT take the warning colour; the normal one is back before the
// extension. Each row is cleared before its text.
void HelpScreen::NoOutput(std::string_view output_ext) {
  Screen& screen = host_.screen();
  GotoPos(screen, Pos::kNotice);
  Beep(host_);
  screen.ClrEol();
  screen.SetTextAttr(kAttrWarning);
  screen.Write("WARNING: NO OUTPUT ");
  screen.SetTextAttr(kAttrNormal);
  screen.WriteLn("with " + std::string(output_ext));
  screen.ClrEol();
  screen.WriteLn(std::string("Only: ") + std::string(kOutputList));
  host_.Pause(kWarningPauseMs);
}

void HelpScreen::LtxWithoutBlanks() {
  Screen& screen = host_.screen();
  GotoPos(screen, Pos::kNotice);
  screen.WriteLn("Fill blanks must be true");
  screen.ClrEol();
  screen.Write("   for .LTX output");
  screen.ClrEol();
}

// Sets no position: the text starts where the title band left the cursor. With ORRIS.INI the first
// line has 41 characters and wraps in a 40-column window.
void HelpScreen::TooMany(std::string_view help_name) {
  Beep(host_);
  host_.screen().WriteLn("Fatal Error, Too many fields or " + std::string(help_name));
  host_.screen().WriteLn("is improperly formatted.");
}

}  // namespace ferrule
