#ifndef FERRULE_FUZZ_FUZZ_TARGETS_H_
#define FERRULE_FUZZ_FUZZ_TARGETS_H_

// The fuzz targets, one per file of this folder. Each takes one input and
// returns 0; a finding aborts (a crash, a sanitizer report, a failed
// invariant) or never returns (a hang). The fuzzers call them from
// LLVMFuzzerTestOneInput; the regression test replays fuzz/regressions/
// through them without libFuzzer.

#include <cstddef>
#include <cstdint>

namespace ferrule::fuzz {

int FuzzHelpFile(const uint8_t* data, size_t size);
int FuzzRecordPath(const uint8_t* data, size_t size);
int FuzzStore(const uint8_t* data, size_t size);
int FuzzIntegrityCheck(const uint8_t* data, size_t size);
int FuzzKeyDecoder(const uint8_t* data, size_t size);
int FuzzWholeRun(const uint8_t* data, size_t size);
int FuzzDatabaseCorruption(const uint8_t* data, size_t size);
int FuzzPdfText(const uint8_t* data, size_t size);
int FuzzDraftHelp(const uint8_t* data, size_t size);
int FuzzCheckHelp(const uint8_t* data, size_t size);

// FuzzDatabaseCorruption with what it saw: the check's verdict on the
// edited database and the run's exit code (for a driver that counts them).
int CorruptAndRun(const uint8_t* data, size_t size, int* verdict, int* run_code);

}  // namespace ferrule::fuzz

#endif  // FERRULE_FUZZ_FUZZ_TARGETS_H_
