#ifndef FERRULE_CORE_RUN_STATE_H_
#define FERRULE_CORE_RUN_STATE_H_

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/line_patterns.h"
#include "platform/platform.h"
#include "platform/text_file.h"

namespace ferrule {

inline constexpr int kMaxFields = 60;
// The room of a value in the record rules, the database and its keys.
inline constexpr size_t kMaxValue = 40;
// A field value as extraction stores it and the writers write it: a whole
// record line.
inline constexpr size_t kMaxFieldValue = 255;
inline constexpr size_t kMaxFileName = 55;   // file names and paths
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

// The record being translated. ResetRecord sets the flags before the first
// record and after each one.
struct CurrentRecord {
  std::array<std::string, 4> lines;  // record line buffer, lines 1-3
  // Field values, at most kMaxFieldValue characters each (the record rules
  // see them cut to kMaxValue); value 0 is never used.
  std::array<std::string, kMaxFields + 1> values;
  std::array<std::string, 4> key_values;  // synchronisation keys of files 1-3
  bool write_record = true;
  // Set by the duplicate decision, read by the writer. It used to be the Dups
  // option's own flag, cleared by the first reset; the duplicates counter is
  // what remembers the option during the record loop.
  bool send_to_dups = false;
  bool area_code = false;
  // The output line the writer builds, kept between records for its room.
  std::string out_line;
};

// An output file that its format writes as a whole at the end of the run
// (the workbook). Only the output stage knows what it holds.
class OutputBook {
 public:
  virtual ~OutputBook() = default;
};

// The files open during a run; an empty pointer is a file not open.
struct OpenFiles {
  std::array<std::unique_ptr<TextReader>, 4> input;  // input files 1-3
  std::unique_ptr<TextWriter> log;                   // the exception log
  std::unique_ptr<TextWriter> out;                   // the output file
  std::unique_ptr<TextWriter> dup;                   // the duplicates file
  std::unique_ptr<OutputBook> book;                  // the workbook, in place of both
};

// The current error text and number: what the fatal message box shows and
// the exit code it ends with.
struct ConsoleError {
  std::string text = " Improper Number form";  // at most kMaxErrorText characters
  int number = 0;
  // A line for standard error that says more than the box can, e.g. that
  // the name is a FIFO; empty when there is none. Setting the text clears it.
  std::string detail;
};

// The counters of a run. 32-bit, so that large reports count right.
struct Counters {
  int32_t records_in = 0;
  int32_t records_out = 0;
  int32_t dups_count = -1;  // -1: no duplicates file; 0 or more: it is open
  int32_t expected_count = 0;
};

// The character set of the files written for importers (the output and
// duplicates files); everything else stays code page 437.
enum class OutputCharset { kCp437, kUtf8, kLatin1 };

// What the command line asks of the output files.
struct OutputChoices {
  OutputCharset charset = OutputCharset::kCp437;  // --charset
  bool header_row = false;                        // --header-row: ASC field names first
  bool four_digit_years = false;                  // --four-digit-years: dates MM/DD/YYYY
  // --input-charset: the set the report and the input files are in; they
  // are read as code page 437.
  OutputCharset input_charset = OutputCharset::kCp437;
};

// The shared records of one program execution. Every stage is a free
// procedure taking this by reference; nothing else is shared.
struct RunState {
  explicit RunState(Platform& h) : host(h) {}
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  Platform& host;
  std::vector<std::string> args;  // command-line arguments 1 and 2 (as given)
  OutputChoices choices;          // command-line choices for the output files

  // Help file. Only the help file reader writes the settings (through
  // WritableSettings); every other stage reads them here.
  const HelpSettings& settings = settings_;
  int help_line = 0;  // help-file lines read so far

  // Names (file names at most kMaxFileName characters).
  std::string help_name = "ORRIS.INI";
  std::string base_name;
  std::string input_name = "None";
  bool go_again = true;

  ConsoleError error;

  CurrentRecord record;
  // Group header lines, lines that were not records, and file 1's next
  // record line, for listings with line patterns; reset by OpenInput.
  ListingLines listing_lines;

  Counters counters;

  // Input and log.
  bool rerun = false;  // the re-run answer
  // The split has written, or the user says it wrote before, the numbered
  // line files: with one input file the run reads base name + ".1".
  bool listings_split = false;
  bool log_used = false;
  // Log lines found before the log exists (the split's page notices);
  // written right after the log's head when it is created.
  std::vector<std::string> split_notices;
  // The numbered line files are the split's own (code page 437 already),
  // not the input's.
  bool split_files = false;
  bool lacking_logged = false;       // the input's first character not in code page 437
  int dos_major = 0, dos_minor = 0;  // read once at program start, for the print spooler
  int spooler_error = 0;             // result of the last spooler operation

  OpenFiles files;

  // Closes the used-records database when it is open; set by the run cycle
  // so that the fatal message box can close it without knowing it.
  std::function<void()> close_database;

 private:
  HelpSettings settings_;
  friend HelpSettings& WritableSettings(RunState& run);
};

// The one door to the settings for writing: the help file reader, and tests
// that stand in for it.
inline HelpSettings& WritableSettings(RunState& run) { return run.settings_; }

// The split has turned the report into numbered line files, so the rest of
// this run reads those and must not split again; the next reading of the
// help file sets Break anew.
inline void SwitchBreakOffForRun(RunState& run) { WritableSettings(run).opts.brk = false; }

}  // namespace ferrule

#endif  // FERRULE_CORE_RUN_STATE_H_
