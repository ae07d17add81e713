// Replays every kept input of fuzz/regressions/<target>/ through its target,
// without libFuzzer: an input that once crashed, hung or broke an invariant
// must now pass in every ordinary test run.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace ferrule::fuzz {
namespace {

struct Target {
  const char* name;  // its folder under fuzz/regressions/
  int (*run)(const uint8_t*, size_t);
};

// A target added here also needs a folder of the same name with at least one file, or the test
// fails.
constexpr Target kTargets[] = {
    {"help_file", FuzzHelpFile},
    {"record_path", FuzzRecordPath},
    {"store", FuzzStore},
    {"integrity_check", FuzzIntegrityCheck},
    {"key_decoder", FuzzKeyDecoder},
    {"whole_run", FuzzWholeRun},
    {"database_corruption", FuzzDatabaseCorruption},
    {"pdf_text", FuzzPdfText},
    {"draft_help", FuzzDraftHelp},
    {"check_help", FuzzCheckHelp},
};

std::vector<std::filesystem::path> Inputs(const char* target) {
  std::filesystem::path dir =
      std::filesystem::path(FERRULE_SOURCE_DIR) / "fuzz/regressions" / target;
  std::vector<std::filesystem::path> inputs;
  // The folder itself is read, not its subfolders. A missing folder throws here, since no
  // error_code is passed.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  // directory_iterator promises no order; sorting makes each run replay the inputs in the same
  // sequence.
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzRegressionTest, EveryKeptInputPassesItsTarget) {
  for (const Target& target : kTargets) {
    std::vector<std::filesystem::path> inputs = Inputs(target.name);
    // Without this, an empty folder would pass with nothing replayed. EXPECT lets the remaining
    // targets still run.
    EXPECT_FALSE(inputs.empty()) << "no kept input for " << target.name;
    for (const std::filesystem::path& input : inputs) {
      SCOPED_TRACE(input.string());
      std::string bytes = Bytes(input);
      // A nonzero return fails this expectation and the loop goes on, but a broken invariant
      // aborts in Fail and ends the whole test program.
      EXPECT_EQ(0, target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
  }
}

}  // namespace
}  // namespace ferrule::fuzz
