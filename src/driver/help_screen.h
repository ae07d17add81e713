#ifndef FERRULE_DRIVER_HELP_SCREEN_H_
#define FERRULE_DRIVER_HELP_SCREEN_H_

#include <string_view>

#include "helpfile/help_reading.h"
#include "platform/platform.h"

namespace ferrule {

// What a reading of the help file shows, drawn in the main window as the
// reading goes: "Reading Help file Ln..:" on the status row, the title
// band, each key block's name and a role keyword's number on the message
// row, the 80 ms trace pause, the notice row's "WARNING: NO OUTPUT" (with
// its 2-second wait) and LTX refusal, and the lines before the end for too
// many fields or input files.
class HelpScreen final : public HelpReadSink {
 public:
  explicit HelpScreen(Platform& host) : host_(host) {}

  void Reading() override;
  void Title(std::string_view title) override;
  void TracePause() override;
  void KeyName(std::string_view name) override;
  void KeywordNumber(std::string_view text) override;
  void NoOutput(std::string_view output_ext) override;
  void LtxWithoutBlanks() override;
  void TooMany(std::string_view help_name) override;

 private:
  void OnMessageRow(std::string_view text);

  Platform& host_;
};

}  // namespace ferrule

#endif  // FERRULE_DRIVER_HELP_SCREEN_H_
