#include "helpfile/help_text.h"

namespace ferrule {

namespace {

constexpr size_t kNameWidth = 40;
constexpr size_t kTitleWidth = 55;

void Line(std::string& out, const std::string& text) { out += text + "\r\n"; }

void Block(std::string& out, const DraftEntry& e) {
  Line(out, e.name.substr(0, kNameWidth));
  Line(out, std::to_string(e.line));
  Line(out, std::to_string(e.column));
  Line(out, std::to_string(e.length));
  Line(out, std::string(1, e.type));
  Line(out, e.note.empty() ? "----" : "---- " + e.note);
}

}  // namespace

std::string HelpFileText(const HelpDraft& draft) {
  std::string out;
  Line(out, draft.title.substr(0, kTitleWidth));
  Line(out, std::to_string(draft.fields.size()));
  Line(out, std::to_string(draft.keys.size()));
  // The 4 characters of each option line are its value; what follows is
  // read only after TRUE on line 4 (the fill) and line 5 (the count).
  Line(out, "FALSE      Blanks: empty fields stay empty");
  if (draft.brk)
    Line(out, draft.page_heading_lines > 0
                  ? "TRUE " + std::to_string(draft.page_heading_lines) +
                        "     Break: split the report; heading lines after each page break"
                  : "TRUE       Break: split the report into its listings");
  else
    Line(out, "FALSE      Break: the input is read as it stands");
  Line(out, "FALSE      Dups: no duplicates file");
  Line(out, "FALSE      Dups in Log");
  Line(out, "FALSE      UseIndexFile: the used-records database is off");
  Line(out, "0          index count");
  Line(out, "HAVEUSED");
  // After ".FRL" a number is read; after any other extension nothing.
  Line(out, draft.input_ext == ".FRL" ? ".FRL 0" : draft.input_ext);
  Line(out, ".DIF");
  Line(out, draft.heading_comment);
  for (const DraftEntry& key : draft.keys) Block(out, key);
  for (const DraftEntry& field : draft.fields) Block(out, field);
  Line(out, draft.rule_line);
  for (const std::string& comment : draft.comments) Line(out, comment);
  return out;
}

}  // namespace ferrule
