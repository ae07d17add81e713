#ifndef FERRULE_TESTS_SUPPORT_OUTPUT_TEST_FIXTURE_H_
#define FERRULE_TESTS_SUPPORT_OUTPUT_TEST_FIXTURE_H_

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "driver/run_log.h"
#include "driver/run_state.h"
#include "output/output_files.h"
#include "output/output_format.h"
#include "output/record_output.h"
#include "output/record_writer.h"
#include "platform/dos_error.h"
#include "platform/program_end.h"
#include "support/scripted_host.h"
#include "support/test_support.h"

namespace ferrule {

// A disk that takes no byte: every write fails the way a full disk does.
class FullDisk : public HostFile {
 public:
  Status Read(void*, size_t, size_t* got) override {
    *got = 0;
    return Status::Ok();
  }
  Status Write(const void*, size_t) override { return Status(kDosDiskWrite); }
  Status Seek(uint64_t) override { return Status::Ok(); }
  Status Size(uint64_t* size) override {
    *size = 0;
    return Status::Ok();
  }
  Status Truncate(uint64_t) override { return Status::Ok(); }
  Status Sync() override { return Status(kDosDiskWrite); }
  Status Close() override { return Status::Ok(); }
};

// One field of a test record: its type letter and value.
struct TestField {
  char type;
  std::string value;
};

// A run over the base name JAN90 in a fresh directory, with the main
// window set the way the run cycle leaves it and the default options.
struct OutputRun {
  OutputRun() : host(dir.path()), run(host) {
    run.base_name = "JAN90";
    host.screen().Window(20, 2, 59, 18);
  }

  // Makes the field table hold exactly `fields`.
  void SetFields(std::initializer_list<TestField> fields) {
    int i = 0;
    for (const TestField& f : fields) {
      ++i;
      WritableSettings(run).fields[i].type = f.type;
      run.record.values[i] = f.value;
    }
    WritableSettings(run).opts.field_count = i;
  }

  // Opens BASE.<ext> in run.files.out and, with `dups`, BASE.DUP in run.files.dup
  // (counter 0), the way OpenOutputFiles leaves them.
  void OpenFiles(std::string_view ext, bool dups = false) {
    WritableSettings(run).opts.output_ext = std::string(ext);
    run.files.out = CreateTextWriter(host, "JAN90" + std::string(ext));
    run.counters.dups_count = dups ? 0 : -1;
    if (dups) run.files.dup = CreateTextWriter(host, "JAN90.DUP");
  }

  // What the file holds so far, writers flushed.
  std::string Get(const std::string& name) {
    if (run.files.out) run.files.out->Flush();
    if (run.files.dup) run.files.dup->Flush();
    if (run.files.log) run.files.log->Flush();
    return testing::ReadFile(dir.File(name));
  }
  bool There(const std::string& name) const { return testing::FileThere(dir.File(name)); }
  void Put(const std::string& name, std::string_view bytes) {
    testing::WriteFile(dir.File(name), bytes);
  }

  // The output stage's view of the run's files, as the driver builds it.
  OutputFiles Files() {
    return OutputFiles{run.settings,  run.base_name,      run.counters, run.files.out,
                       run.files.dup, run.files.output,   host,         log,
                       run.threads,   run.choices.charset};
  }
  void Open() { OpenOutputFiles(Files()); }
  void Finish() { FinishOutputFiles(Files()); }
  void DifHeader() {
    WriteDifHeader(run.settings, run.counters.expected_count, run.files.out.get(),
                   run.files.dup.get());
  }

  // Writes the record through the run's record output, as the run cycle
  // does. Files opened by OpenFiles get, for each record, the output that
  // OpenOutputFiles would make from the settings as they are then.
  void Write() {
    if (run.files.output) return run.files.output->WriteRecord(run.record, run.counters);
    std::unique_ptr<RecordOutput> output =
        MakeTextOutput(FormatOf(run.settings.opts.output_ext), run.settings, run.choices.charset,
                       run.files.out, run.files.dup);
    if (output) output->WriteRecord(run.record, run.counters);
  }

  static int EndCode(const std::function<void()>& step) { return testing::EndCode(step); }

  std::string MainRow(int row) { return testing::MainWindowRow(host.screen(), row); }

  testing::TempDir dir;
  ScriptedHost host{dir.path()};
  RunState run;
  RunLog log{run};
};

}  // namespace ferrule

#endif  // FERRULE_TESTS_SUPPORT_OUTPUT_TEST_FIXTURE_H_
