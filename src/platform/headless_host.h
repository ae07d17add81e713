#ifndef FERRULE_PLATFORM_HEADLESS_HOST_H_
#define FERRULE_PLATFORM_HEADLESS_HOST_H_

#include <ctime>
#include <span>
#include <string>
#include <string_view>

#include "platform/files_host.h"

namespace ferrule {

// The host of the modes that read and report without a terminal
// (--check-help, --draft-help): the machine's files, relative names in the
// current directory, and the local time; a screen in memory that nobody
// sees. Nothing waits and nothing is asked: pauses and tones take no time,
// no key is ever typed, and a key wait ends the program as a terminal host
// with no key left does (ProgramEnd{kNoKeyLeftCode, "ferrule: no key left
// for: <question>"}). No program is run and there is no print queue.
// Lines for standard error go there at once.
class HeadlessHost : public FilesHost {
 public:
  HeadlessHost() : FilesHost({}) {}

  void RunProgram(std::string_view path, std::string_view tail) override;

  bool PrintQueueInstalled() override { return false; }
  bool SubmitPrintJob(std::string_view name) override;

  DateTime Now() override;
  void Pause(int ms) override { (void)ms; }
  void Sound(std::span<const Tone> tones) override { (void)tones; }

  int EndSignal() override { return 0; }

  bool KeyWaiting() override { return false; }
  int ReadWaitingKey() override { return 0; }
  int WaitKey(std::string_view question) override;

  Screen& screen() override { return screen_; }
  void Refresh() override {}
  void WriteErrorLine(std::string_view line) override;

 private:
  Screen screen_;
};

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_HEADLESS_HOST_H_
