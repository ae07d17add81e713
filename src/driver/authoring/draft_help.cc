#include "driver/authoring/draft_help.h"

#include <algorithm>
#include <set>

#include "core/page_heading.h"
#include "core/text_ops.h"
#include "driver/authoring/draft_lines.h"
#include "driver/authoring/record_pattern.h"

namespace ferrule {

namespace {

constexpr int kMaxDraftFields = 60;
constexpr int kMaxListings = 3;
constexpr double kMost = 0.8;  // "nearly all" values of a column
constexpr int kZipLength = 5;

bool IsTextLine(const std::string& line) { return ShapeOfLine(line).kind == LineForm::kText; }

// A title in capitals with blanks and dots taken out: "R.O. NO" gives "RONO".
std::string Compact(std::string_view name) {
  std::string out;
  for (char c : ToUpperCase(name))
    if (c != ' ' && c != '.') out.push_back(c);
  return out;
}

bool TitleIs(const std::string& name, std::initializer_list<std::string_view> heads) {
  const std::string c = Compact(name);
  for (std::string_view head : heads)
    for (std::string_view tail : {"", "#", "NO", "NBR", "NUM", "NUMBER"})
      if (c == std::string(head) + std::string(tail)) return true;
  return false;
}

std::string Cols(int column, int length) {
  return length <= 1
             ? "column " + std::to_string(column)
             : "columns " + std::to_string(column) + "-" + std::to_string(column + length - 1);
}

const char* TypeReason(char type) {
  switch (type) {
    case 'D': return "D: dates";
    case 'H': return "H: telephone numbers";
    case 'Z': return "Z: zip codes";
    case 'N': return "N: numbers";
    case 'M': return "M: names in capitals";
    default: return "U: text";
  }
}

// A field of the draft before it has its number: roles are named by it.
struct Planned {
  DraftEntry entry;
  std::string role;                     // "Deal#", "Fname", ...: the name becomes "@Role n"
  const DraftColumn* column = nullptr;  // the column it is cut from, if any
  bool group = false;                   // cut from the group header line
  std::string unsure;                   // what the draft is unsure of
};

using Listings = std::vector<DraftListing>;

std::string LinesOfListing(const DraftListing& l) {
  const ListingShape& s = *l.shape;
  if (s.line_numbers.empty()) return "no lines";
  std::string lines = std::to_string(s.lines.size()) + " lines copied";
  if (l.patterned)
    lines += ", " + std::to_string(std::count(l.record.begin(), l.record.end(), true)) +
             " of them records";
  return "report lines " + std::to_string(s.line_numbers.front()) + "-" +
         std::to_string(s.line_numbers.back()) + " (" + lines + ")";
}

std::string TitleOf(const DraftSource& source) {
  if (!source.shape.listings.empty())
    for (const std::string& line : source.shape.listings[0].opening)
      if (IsTextLine(line)) {
        std::string t = Trim(line);
        if (size_t gap = t.find("  "); gap != std::string::npos) t.resize(gap);
        if (!t.empty()) return Cut(t, 55);
      }
  return Cut("Drafted from " + source.name, 55);
}

// Where the split finds the listings, and the page heading count.
void NoteListings(const DraftSource& source, const Listings& listings, size_t total,
                  std::vector<std::string>& notes) {
  if (source.from_report && !source.shape.splittable) {
    notes.push_back("No page break in the first 15 lines: the split cannot read " + source.name +
                    ", so Break is off and every line of it is a record.");
    return;
  }
  if (!source.from_report) {
    notes.push_back("Read from " + std::to_string(listings.size()) +
                    " numbered line file(s) of an earlier split: Break is off.");
    return;
  }
  notes.push_back("Listings: " + std::to_string(listings.size()) + " of the report's " +
                  std::to_string(total) + ".");
  for (size_t k = 0; k < listings.size(); ++k) {
    const ListingShape& s = *listings[k].shape;
    std::string where = "  Listing " + std::to_string(k + 1) + ": " + LinesOfListing(listings[k]) +
                        ", after the page break on line " + std::to_string(s.opening_break);
    where += s.end_line > 0 ? "; the marker on line " + std::to_string(s.end_line) + " ends it"
                            : "; the report's end ends it";
    if (s.page_breaks > 0) where += "; " + std::to_string(s.page_breaks) + " page break(s) inside";
    notes.push_back(where + ".");
  }
  if (total > listings.size())
    notes.push_back("  The section after listing " + std::to_string(listings.size()) +
                    " has no column in step with listing 1: no field is cut from it.");
  if (source.shape.refused_at > 0)
    notes.push_back("A run would end at report line " + std::to_string(source.shape.refused_at) +
                    ": the line after the page break of line " +
                    std::to_string(source.shape.refused_page) +
                    " matches no page heading; give the heading count after the Break value "
                    "(help file line 5).");
  notes.push_back(source.shape.page_heading_lines > 0
                      ? "Page headings: " + std::to_string(source.shape.page_heading_lines) +
                            " lines after each page break inside a listing repeat the "
                            "listing's heading (line 5)."
                      : "Page headings: none repeat inside the listings (line 5 has no count).");
}

// Input files and their keys. One listing from a split is read from its
// numbered line file by a run with one input file; when a section (a
// summary) follows it, the draft keeps the two numbered line files the
// split writes, the second used by no field, and keys of no length are
// never compared.
void DraftKeys(const Listings& listings, size_t total, HelpDraft& draft) {
  std::vector<std::string>& notes = draft.comments;
  size_t files = listings.size();
  if (draft.brk && files == 1 && total >= 2) {
    files = 2;
    notes.push_back(
        "Input files: 2, since the split of a single listing is read from its numbered line "
        "files; the section after it goes to the second, which no field uses, and the keys "
        "are not compared.");
  } else if (draft.brk && files == 1) {
    notes.push_back(
        "Input file: 1, the report's only listing, read from its numbered line file after "
        "the split, which drops the lines above its page break.");
  }
  for (size_t k = 0; k < files; ++k) {
    DraftEntry key;
    key.line = static_cast<int>(k) + 1;
    key.type = 'N';
    if (k < listings.size() && listings[k].key >= 0) {
      const DraftColumn& c = listings[k].keys[static_cast<size_t>(listings[k].key)];
      key.column = c.guess.column;
      key.length = c.guess.length;
      key.type = c.type;
      key.name = "Key " + std::to_string(k + 1) + ": " +
                 (c.guess.name.empty() ? "key" : c.guess.name) + ", listing " +
                 std::to_string(k + 1);
      key.note = Cols(key.column, key.length) + ", the same on every record of each listing";
    } else {
      key.name = "Key " + std::to_string(k + 1) + ": none";
      key.note = "length 0: not compared";
    }
    draft.keys.push_back(key);
  }
  if (listings.size() > 1) {
    const DraftColumn& c = listings[0].keys[static_cast<size_t>(listings[0].key)];
    notes.push_back("Keys: " + (c.guess.name.empty() ? std::string("the column") : c.guess.name) +
                    " (" + Cols(c.guess.column, c.guess.length) + "), " +
                    std::to_string(c.guess.length) +
                    " characters, holds the same text on the same record of each listing.");
  }
}

// Fields, listing by listing, the keys of later listings left out.
std::vector<Planned> PlanFields(const Listings& listings, std::vector<std::string>& notes) {
  std::vector<Planned> planned;
  for (size_t k = 0; k < listings.size(); ++k) {
    const DraftListing& l = listings[k];
    if (!l.columns.empty())
      notes.push_back("Listing " + std::to_string(k + 1) + " fields: from " +
                      l.columns[0].guess.from +
                      (l.columns[0].guess.from == "the ruler"
                           ? " of dashes under the column titles."
                           : " (those blank on nearly every record), as wide as the widest "
                             "value seen: widen them where the report can print more."));
    for (size_t i = 0; i < l.columns.size(); ++i) {
      if (k > 0 && static_cast<int>(i) == l.key) continue;
      const DraftColumn& c = l.columns[i];
      Planned p;
      p.column = &c;
      p.entry.name =
          c.guess.name.empty() ? "Field " + Cols(c.guess.column, c.guess.length) : c.guess.name;
      p.entry.line = static_cast<int>(k) + 1;
      p.entry.column = c.guess.column;
      p.entry.length = c.guess.length;
      p.entry.type = c.type;
      p.entry.note =
          Cols(c.guess.column, c.guess.length) + " (" + c.guess.from + "); " + TypeReason(c.type);
      if (!c.sure) p.unsure = std::string("type ") + c.type + " holds for most values, not all";
      if (c.guess.cut_at_title)
        p.unsure += std::string(p.unsure.empty() ? "" : "; ") +
                    "cut where a title starts over digits turning to letters";
      planned.push_back(p);
    }
  }
  return planned;
}

bool CommaNames(const DraftColumn& c, double share) {
  return Share(NonEmpty(c.values),
               [](const std::string& v) { return v.find(", ") != std::string::npos; }) >= share;
}

// What the roles of a draft found: a note on each, and the rules they need.
struct FoundRoles {
  std::vector<std::string> notes;
  bool split_name = false;  // FL: a name printed LAST, FIRST
  bool move_zip = false;    // ZP: a zip code at the end of a value
};

// A field for the zip code just past the field `at`, whose values end in
// one (`c`).
void InsertZip(std::vector<Planned>& planned, size_t at, const DraftColumn& c, FoundRoles& found) {
  const DraftEntry e = planned[at].entry;
  found.move_zip = true;
  Planned zip;
  const int length = std::max(kZipLength, static_cast<int>(c.zip_at_end));
  zip.entry = {"Zip",  e.line, e.column + e.length,
               length, 'Z',    "just past " + e.name + ": ZP moves its zip here"};
  zip.role = "ZPcode";
  planned.insert(planned.begin() + static_cast<std::ptrdiff_t>(at) + 1, zip);
  found.notes.push_back("  ZPcode: a field after " + e.name +
                        ", whose values end in a zip code, which ZP moves there.");
}

// Each role given to the first field whose title or values make it plain.
void TakeRoles(const Listings& listings, std::vector<Planned>& planned, FoundRoles& found) {
  bool zip_field = std::any_of(planned.begin(), planned.end(),
                               [](const Planned& p) { return p.entry.type == 'Z'; });
  auto take = [&](const std::string& role, size_t at, const std::string& why) {
    for (const Planned& p : planned)
      if (p.role == role) return false;
    if (!planned[at].role.empty()) return false;
    planned[at].role = role;
    found.notes.push_back("  " + role + ": " + planned[at].entry.name + ", " + why + ".");
    return true;
  };
  const DraftColumn* key =
      listings[0].key >= 0 ? &listings[0].keys[static_cast<size_t>(listings[0].key)] : nullptr;
  for (size_t at = 0; at < planned.size(); ++at) {
    // Copies: a field inserted after this one may move every entry.
    const DraftEntry e = planned[at].entry;
    const DraftColumn* c = planned[at].column;
    if (!c) continue;
    if (TitleIs(e.name, {"DEAL", "RO", "R/O", "REPAIRORDER", "ORDER", "INVOICE"}) ||
        (key && e.line == 1 && key->guess.column == e.column && key->guess.length == e.length &&
         e.type == 'N'))
      take("Deal#", at, "the key, a deal or order number");
    else if (TitleIs(e.name, {"VIN"}) || Share(NonEmpty(c->values), LooksLikeVin) >= kMost)
      take("Vin#", at, "17 characters of the VIN alphabet");
    else if (e.type == 'H')
      take("HPhone", at, "the first telephone column");
    else if (e.type == 'M' && ((Contains(ToUpperCase(e.name), "NAME") && CommaNames(*c, 0.3)) ||
                               CommaNames(*c, kMost))) {
      found.split_name =
          take("Fname", at, "names printed LAST, FIRST, which FL splits") || found.split_name;
    } else if (!zip_field && c->zip_at_end > 0 && e.column + e.length <= 255) {
      zip_field = true;
      InsertZip(planned, at, *c, found);
      ++at;
    }
  }
}

// The field FL fills with the last name, just after the first name's.
void InsertLastName(std::vector<Planned>& planned, FoundRoles& found) {
  for (size_t at = 0; at < planned.size(); ++at)
    if (planned[at].role == "Fname") {
      Planned last;
      last.entry = {"Last name", 0, 0, 0, 'M', "not cut: FL puts the last name here"};
      last.role = "Lname";
      planned.insert(planned.begin() + static_cast<std::ptrdiff_t>(at) + 1, last);
      break;
    }
  found.notes.push_back("  Lname: a field after it, not cut, which FL fills.");
}

// Roles, where the titles or the values make them plain.
void PlanRoles(const Listings& listings, std::vector<Planned>& planned, HelpDraft& draft) {
  FoundRoles found;
  TakeRoles(listings, planned, found);
  if (found.split_name) InsertLastName(planned, found);
  if (found.split_name) draft.rule_line += "FL/";
  if (found.move_zip) draft.rule_line += "ZP/";
  std::vector<std::string>& notes = draft.comments;
  notes.push_back(
      "Types from the values: D dates, H telephone numbers, Z zip codes, N numbers, "
      "M names in capitals, U the rest.");
  if (!found.notes.empty()) {
    notes.push_back("Roles:");
    notes.insert(notes.end(), found.notes.begin(), found.notes.end());
  }
}

// The line patterns of the listings whose records are not every line, and
// the group field their headers carry (planned last).
std::vector<std::string> PlanPatterns(const Listings& listings, std::vector<Planned>& planned,
                                      std::vector<DraftGroupField>* groups) {
  std::vector<std::string> patterns;
  for (size_t k = 0; k < listings.size(); ++k) {
    if (!listings[k].patterned) continue;
    for (std::string& line : RecordPatternLines(listings[k].pattern, static_cast<int>(k) + 1))
      patterns.push_back(std::move(line));
    for (std::string& line : DraftGroupLines(listings[k], static_cast<int>(k) + 1, groups))
      patterns.push_back(std::move(line));
  }
  for (const DraftGroupField& group : *groups) {
    if (planned.size() >= static_cast<size_t>(kMaxDraftFields)) break;
    Planned g;
    g.entry = {group.name.empty() ? "Group" : group.name,
               group.listing,
               group.column,
               group.length,
               'U',
               "from the group header of listing " + std::to_string(group.listing) + ", " +
                   Cols(group.column, group.length) + ": " + std::to_string(group.groups) +
                   " values"};
    g.role = group.role;
    for (const Planned& p : planned)
      if (!g.role.empty() && p.role == g.role) g.role.clear();
    g.group = true;
    g.unsure = "the group's value, as wide as the widest seen";
    planned.push_back(g);
  }
  return patterns;
}

// The field table: numbers, role names and the notes on each block; the
// numbers of the group fields.
std::vector<int> NumberFields(std::vector<Planned>& planned, HelpDraft& draft) {
  std::vector<int> group_fields;
  if (planned.size() > static_cast<size_t>(kMaxDraftFields)) {
    planned.resize(static_cast<size_t>(kMaxDraftFields));
    draft.comments.push_back("Only the first 60 columns are fields: a help file holds no more.");
  }
  for (size_t at = 0; at < planned.size(); ++at) {
    DraftEntry e = planned[at].entry;
    if (!planned[at].role.empty()) {
      e.note = e.name + "; " + e.note;
      e.name = "@" + planned[at].role + " " + std::to_string(at + 1);
    } else if (!e.name.empty() && e.name[0] == '@') {
      e.name = " " + e.name;  // a title beginning with @ is not a role
    }
    if (!planned[at].unsure.empty()) e.note += " ; unsure: " + planned[at].unsure;
    if (planned[at].group) group_fields.push_back(static_cast<int>(at) + 1);
    draft.fields.push_back(e);
  }
  return group_fields;
}

// The listings a draft is made from: at most the first three, and of
// those only the ones in step with the first; *total is how many it
// looked at.
Listings ReadListings(const DraftSource& source, size_t* total) {
  Listings listings;
  for (size_t k = 0; k < source.shape.listings.size() && k < kMaxListings; ++k)
    listings.push_back(AnalyseListing(source.shape.listings[k]));
  if (listings.empty()) listings.push_back(DraftListing{});
  const int together = listings.size() > 1 ? FindKeys(listings) : 1;
  *total = listings.size();
  if (together < static_cast<int>(listings.size())) listings.resize(static_cast<size_t>(together));
  return listings;
}

// The opening notes: where the draft comes from, and that the notes are
// not read.
void NoteOrigin(const DraftSource& source, std::vector<std::string>& notes) {
  notes.push_back("");
  notes.push_back("Drafted by ferrule --draft-help from " + source.name +
                  ". The reading ends at the rule line above; these lines are notes.");
}

// The group statement closing the line patterns, and a note on each group
// field (numbered `group_fields`).
void NoteGroups(const std::vector<int>& group_fields, HelpDraft& draft,
                std::vector<std::string>& patterns) {
  if (group_fields.empty()) return;
  std::string statement = "Group:";
  for (size_t g = 0; g < group_fields.size(); ++g) {
    const DraftEntry& e = draft.fields[static_cast<size_t>(group_fields[g] - 1)];
    statement += " " + std::to_string(group_fields[g]);
    draft.comments.push_back("  Group: " + e.name + ", cut from listing " + std::to_string(e.line) +
                             "'s group header line and carried onto its records.");
  }
  patterns.push_back("; The values of the group header lines, fields cut from them.");
  patterns.push_back(statement);
}

// The closing notes: which fields are guesses, the rules, the output and
// how to look at it, then the line patterns' section.
void NoteClosing(const DraftSource& source, const std::vector<Planned>& planned,
                 const std::vector<std::string>& patterns, HelpDraft& draft) {
  std::vector<std::string>& notes = draft.comments;
  if (std::any_of(planned.begin(), planned.end(),
                  [](const Planned& p) { return !p.unsure.empty(); }))
    notes.push_back(
        "Fields whose block says \"unsure\" are guesses: --check-help shows them marked with "
        "? in the records; check their columns and types.");
  notes.push_back(draft.rule_line.empty()
                      ? "Rules: none (no role found needs one)."
                      : "Rules: " + draft.rule_line + " only, for the roles above.");
  if (draft.rule_line.find("FL/") != std::string::npos && draft.input_ext != ".TXT" &&
      draft.input_ext != ".STD" && draft.input_ext != ".FRL" && draft.input_ext != ".PDF")
    notes.push_back("The record rules run only for .TXT, .STD, .FRL and .PDF input: with " +
                    draft.input_ext + " the rules above do nothing.");
  notes.push_back("Output DIF, the database off. Look at it with: ferrule --check-help" +
                  source.check_options + " HELPFILE BASE");
  if (!patterns.empty()) {
    notes.push_back("");
    notes.push_back("[Line patterns]");
    notes.insert(notes.end(), patterns.begin(), patterns.end());
  }
}

}  // namespace

HelpDraft DraftHelp(const DraftSource& source) {
  HelpDraft draft;
  draft.title = TitleOf(source);
  draft.input_ext = source.input_ext;
  draft.brk = source.from_report && source.shape.splittable;
  NoteOrigin(source, draft.comments);
  size_t total = 0;
  const Listings listings = ReadListings(source, &total);
  NoteListings(source, listings, total, draft.comments);
  draft.page_heading_lines = draft.brk ? source.shape.page_heading_lines : 0;
  DraftKeys(listings, total, draft);
  std::vector<Planned> planned = PlanFields(listings, draft.comments);
  PlanRoles(listings, planned, draft);
  std::vector<DraftGroupField> groups;
  std::vector<std::string> patterns = PlanPatterns(listings, planned, &groups);
  const std::vector<int> group_fields = NumberFields(planned, draft);
  NoteGroups(group_fields, draft, patterns);
  NoteClosing(source, planned, patterns, draft);
  draft.heading_comment = "==== drafted from " + source.name + ": " +
                          std::to_string(draft.keys.size()) +
                          " key(s), then fields: name/line/column/length/type ====";
  return draft;
}

}  // namespace ferrule
