#ifndef FERRULE_CORE_SETTINGS_H_
#define FERRULE_CORE_SETTINGS_H_

// What the help file sets for a run, and the bounds of the texts it holds.
// The stages read the settings as a const HelpSettings& (or the part of
// them they use); only the help-file reader writes them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/line_patterns.h"

namespace ferrule {

inline constexpr int kMaxFields = 60;
// The room of a value in the record rules, the database and its keys.
inline constexpr size_t kMaxValue = 40;
// A field value as extraction stores it and the writers write it: a whole
// record line.
inline constexpr size_t kMaxFieldValue = 255;
inline constexpr size_t kMaxFileName = 55;   // a file name as the fatal box shows it
inline constexpr size_t kMaxErrorText = 30;  // the current error text
inline constexpr size_t kMaxExt = 4;         // extensions and option texts

// Where one field of the field table, or the synchronisation key of one
// input file, sits in the record lines. Its value, record by record, is in
// CurrentRecord.
struct FieldLayout {
  uint8_t line = 0;    // record line 1-3; 0: not cut from the input
  uint8_t column = 0;  // first column, counted from 1
  uint8_t length = 0;
  char type = ' ';  // upper-cased type letter
};

// Field roles, in the order of the keyword list
// "CusidFnameLnameDearStrAdrHPhoneSlsPerTeamMod#Vin#Deal#VehicTitlSrcODateZPcode".
// clang-format off
enum Role : int {
  kCusid, kFname, kLname, kDear, kStrAdr, kHPhone, kSlsPer, kTeam,
  kModNo, kVinNo, kDealNo, kVehic, kTitl, kSrc, kODate, kZPcode,
  kRoleCount
};
// clang-format on

// Record rule codes, in the order of "FL FP CU TI SO OD FD LD NS FS MO X1 FM ZP".
// clang-format off
enum RuleCode : int {
  kRuleFL, kRuleFP, kRuleCU, kRuleTI, kRuleSO, kRuleOD, kRuleFD,
  kRuleLD, kRuleNS, kRuleFS, kRuleMO, kRuleX1, kRuleFM, kRuleZP,
  kRuleCount
};
// clang-format on

// The run options the help file sets.
struct Options {
  std::string title = " ADP to Q&A Owners ";
  // The counts are checked where the help file is read, and the settings
  // hold only counts that pass: 0 to kMaxFields fields, 1 to 3 input files,
  // 0 to 3 index keys. No stage holds them to that range again.
  int field_count = 26;
  int input_file_count = 3;
  bool blanks = false;
  bool trace_pause = false;
  std::string blank_fill = "\xB0";  // character 176
  bool brk = false;                 // Break
  bool dups = false;                // Dups
  bool dups_in_log = false;         // Dups in Log
  bool use_index_file = false;
  int index_count = 0;
  std::string database_path = "D:\\Q&A\\HaveUsed";
  std::string input_ext = ".TXT";   // BreakFileExt
  std::string output_ext = ".DIF";  // OutFileExt
  char quote = '"';
  char asc_separator = ',';
  std::string mrg_separator = "\\";
  std::string mrg_replacement = "/";
  bool mrg_leading = false;
};

// What the help file sets for a run.
struct HelpSettings {
  Options opts;
  // Heading lines that follow each page break inside a listing, dropped by
  // the split (line 5, after the Break value); 0: pages are not looked for.
  int page_heading_lines = 0;
  // The field names as the help file writes them (block line 1), trimmed;
  // for the ASC header row.
  std::array<std::string, kMaxFields + 1> names;
  std::array<FieldLayout, kMaxFields + 1> fields{};  // entry 0 is never filled
  std::array<FieldLayout, 4> keys{};                 // key entries 1-3
  std::array<int, kRoleCount> roles{};               // field numbers; 0: none
  std::array<int, 4> index_key_field{};              // index keys 1-3 (0 unused)
  std::array<bool, kRuleCount> rules{};
  // The line pattern section after the rule line; every line a record
  // without it. Read anew at every reading.
  LinePatterns line_patterns;
};

}  // namespace ferrule

#endif  // FERRULE_CORE_SETTINGS_H_
