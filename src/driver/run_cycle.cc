#include "driver/run_cycle.h"

#include "driver/console.h"
#include "platform/program_end.h"

namespace ferrule {

int RunCycle(Platform& host, const std::vector<std::string>& args) {
  RunState run(host);
  run.args = args;
  try {
    if (args.empty()) return 9;
    return 0;
  } catch (const ProgramEnd& end) {
    return end.code;
  }
}

}  // namespace ferrule
