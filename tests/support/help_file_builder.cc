/*
 * Turns a HelpContents into help file text by position: twelve setting lines, a separator, the
 * six-line blocks, then the rule line. Values go out unchecked, so tests can write bad ones.
 */
#include "support/help_file_builder.h"

namespace ferrule::testing {

namespace {

void Block(std::string& out, const HelpBlock& b) {
  out += b.name + "\r\n";
  out += std::to_string(b.line) + "\r\n";
  out += std::to_string(b.column) + "\r\n";
  out += std::to_string(b.length) + "\r\n";
  // std::to_string would write the character's number, 84 for 'T'.
  out += std::string(1, b.type) + "\r\n";
  out += "--------\r\n";
}

}  // namespace

std::string HelpFileText(const HelpContents& s) {
  std::string out;
  auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  line(s.title);
  line(std::to_string(s.fields.size()));
  line(std::to_string(s.keys.size()));
  line(s.blanks);
  line(s.brk);
  line(s.dups);
  line(s.dups_in_log);
  line(s.use_index);
  line(std::to_string(s.index_count));
  line(s.db_path);
  // Only an exact ".FRL" gains the " 0".
  line(s.input_ext == ".FRL" ? ".FRL 0" : s.input_ext);
  line(s.output_ext + (s.output_options.empty() ? "" : " " + s.output_options));
  line("=== blocks ===");
  for (const HelpBlock& b : s.keys) Block(out, b);
  for (const HelpBlock& b : s.fields) Block(out, b);
  line(s.rule_line);
  return out;
}

}  // namespace ferrule::testing
