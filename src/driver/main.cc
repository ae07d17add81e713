#include <string>
#include <vector>

#include "driver/run_cycle.h"
#include "platform/scripted_host.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ferrule::ScriptedHost host;
  return ferrule::RunCycle(host, args);
}
