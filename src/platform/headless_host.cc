#include "platform/headless_host.h"

#include <unistd.h>

#include <string>

#include "platform/fd_io.h"
#include "platform/program_end.h"

namespace ferrule {

void HeadlessHost::RunProgram(std::string_view path, std::string_view tail) {
  (void)path;
  (void)tail;
}

bool HeadlessHost::SubmitPrintJob(std::string_view name) {
  (void)name;
  return false;
}

DateTime HeadlessHost::Now() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

int HeadlessHost::WaitKey(std::string_view question) {
  throw ProgramEnd{kNoKeyLeftCode, "ferrule: no key left for: " + std::string(question)};
}

void HeadlessHost::WriteErrorLine(std::string_view line) {
  // A descriptor that takes no more loses the line; the mode's own end
  // says what failed.
  (void)WriteAll(STDERR_FILENO, std::string(line) + "\n");
}

}  // namespace ferrule
