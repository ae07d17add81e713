#ifndef FERRULE_HELPFILE_HELP_READING_H_
#define FERRULE_HELPFILE_HELP_READING_H_

#include <string_view>

#include "core/console.h"
#include "core/settings.h"

namespace ferrule {

// What a reading of the help file shows while it reads. The reader draws
// nothing: it tells this sink, at the point of the reading where it
// happens, and the driver draws it (the status row, the title band, the
// notices) or a check shows nothing at all.
class HelpReadSink {
 public:
  // The file passed its test and is about to be read.
  virtual void Reading() = 0;
  // Line 1 is read: the title as the settings now hold it.
  virtual void Title(std::string_view title) = 0;
  // A traced step with the trace pause on.
  virtual void TracePause() = 0;
  // The name of a key entry's block, before its numbers are read.
  virtual void KeyName(std::string_view name) = 0;
  // The number text of a role keyword, before it is converted, and again
  // when the conversion fails.
  virtual void KeywordNumber(std::string_view text) = 0;
  // An output extension that writes nothing; the reading goes on.
  virtual void NoOutput(std::string_view output_ext) = 0;
  // LTX output without Blanks, before the refusal.
  virtual void LtxWithoutBlanks() = 0;
  // More fields or input files than the run can hold, before the end
  // with code 11.
  virtual void TooMany(std::string_view help_name) = 0;

 protected:
  ~HelpReadSink() = default;
};

// A reading that nobody watches (--check-help).
class ShowNothing final : public HelpReadSink {
 public:
  void Reading() override {}
  void Title(std::string_view) override {}
  void TracePause() override {}
  void KeyName(std::string_view) override {}
  void KeywordNumber(std::string_view) override {}
  void NoOutput(std::string_view) override {}
  void LtxWithoutBlanks() override {}
  void TooMany(std::string_view) override {}
};

// What a reading of the help file works on, handed to it by the run: the
// settings it sets (the only writer of them), the current error (a refusal
// sets it; the option lines add a letter each to its text, as they always
// did), where it shows its progress, the file's name for the refusals, and
// the help-line counter, the number of lines read so far, which every
// refusal names.
struct HelpReading {
  HelpSettings& settings;
  ConsoleError& error;
  HelpReadSink& shown;
  std::string_view help_name;
  int& line;
};

}  // namespace ferrule

#endif  // FERRULE_HELPFILE_HELP_READING_H_
