// The keyed store on arbitrary files: opening a data file and an index
// file, searching, walking, adding keys and records, and closing (which
// writes back every changed page) — with a page stack of the smallest size,
// so that pages are taken and written back all the time.
//
// Input: parts split at kPartSeparator: a script, the data file (FZ.DBT,
// records of 91 bytes), the index files FZ.IX1 to FZ.IX3.
//   script byte 0: bit 0 duplicates allowed; bit 1 set: key length
//   (bits 2-6) % 20 + 1, else 20. Byte 1: the index file worked on, % 3 + 1.
//   then operations, one byte each (the low 3 bits), some with operands:
//     0 FindKey <n> <n bytes>     1 NextKey
//     2 walk with NextKey to the end (at most kMaxWalk steps)
//     3 AddKey <record> <n> <n bytes>
//     4 GetRec of the record last found    5 AddRec <91 bytes>
//     6 PutRec <record> <91 bytes>         7 FindKey of the key last found
// Every failure ends through the store's fatal report, which is an ordinary
// outcome here; nothing else may happen. On files the integrity check finds
// sound, the cursor must also move through ascending keys and every key
// added must be found again.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dupdb/store/integrity_check.h"
#include "dupdb/store/store.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "platform/program_end.h"

namespace ferrule::fuzz {

namespace {

constexpr int kRecordSize = kMaxDataRecSize;
constexpr int kMaxOperations = 64;
constexpr int kMaxWalk = 20000;

// Hands out the script's bytes; zero once they are used up.
class Script {
 public:
  explicit Script(std::string_view bytes) : bytes_(bytes) {}
  bool AtEnd() const { return at_ >= bytes_.size(); }
  uint8_t Byte() { return AtEnd() ? 0 : static_cast<uint8_t>(bytes_[at_++]); }
  std::string Text(size_t n) {
    std::string text(bytes_.substr(std::min(at_, bytes_.size()), n));
    at_ += n;
    return text;
  }
  std::string Counted() { return Text(Byte() % 32); }
  std::array<uint8_t, kRecordSize> Record() {
    std::array<uint8_t, kRecordSize> record{};
    std::string text = Text(kRecordSize);
    std::copy(text.begin(), text.end(), record.begin());
    return record;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// On an index that the integrity check found sound, the cursor must move
// through ascending keys, and a key just added must be found.
struct SoundIndex {
  bool sound = false;
  bool have_previous = false;
  std::string previous;

  void Moved(bool found, const std::string& key) {
    if (!found) {
      have_previous = false;  // at the end: back before the first entry
      return;
    }
    if (sound && have_previous) Check(previous <= key, "NextKey went back in a sound index");
    previous = key;
    have_previous = true;
  }
};

void RunScript(Store& store, DataFileHandle& data, IndexFileHandle& index, Script& script,
               SoundIndex& tree) {
  int32_t record = 0;
  std::string key;
  for (int n = 0; n < kMaxOperations && !script.AtEnd(); ++n) {
    switch (script.Byte() & 7) {
      case 0:
        key = script.Counted();
        FindKey(store, index, record, key);
        tree.have_previous = false;
        break;
      case 1: tree.Moved(NextKey(store, index, record, key), key); break;
      case 2:
        for (int step = 0; step < kMaxWalk; ++step) {
          bool found = NextKey(store, index, record, key);
          tree.Moved(found, key);
          if (!found) break;
        }
        break;
      case 3: {
        int32_t at = script.Byte();
        std::string text = script.Counted();
        AddKey(store, index, at, text);
        if (tree.sound) {
          int32_t found = 0;
          std::string again = text;
          Check(FindKey(store, index, found, again), "a key just added is not found");
        }
        tree.have_previous = false;
        break;
      }
      case 4:
        if (data.file) {
          std::array<uint8_t, kRecordSize> bytes{};
          GetRec(store, data, record, bytes);
        }
        break;
      case 5:
        if (data.file) {
          std::array<uint8_t, kRecordSize> bytes = script.Record();
          int32_t at = 0;
          AddRec(store, data, at, bytes);
        }
        break;
      case 6:
        if (data.file) {
          int32_t at = script.Byte();
          std::array<uint8_t, kRecordSize> bytes = script.Record();
          PutRec(store, data, at, bytes);
        }
        break;
      case 7:
        FindKey(store, index, record, key);
        tree.have_previous = false;
        break;
    }
  }
}

}  // namespace

int FuzzStore(const uint8_t* data_bytes, size_t size) {
  static constexpr const char* kFiles[] = {"FZ.DBT", "FZ.IX1", "FZ.IX2", "FZ.IX3"};
  std::vector<std::string_view> parts = SplitParts(AsText(data_bytes, size), 5);
  Scratch& scratch = Scratch::Get();
  scratch.Clear();
  for (size_t i = 1; i < parts.size(); ++i) scratch.Write(kFiles[i - 1], parts[i]);
  {
    ScratchHost host;
    host.keys.push_back('x');  // the fatal report's key wait
    Script script(parts[0]);
    uint8_t flags = script.Byte();
    bool duplicates = flags & 1;
    int key_length = (flags & 2) ? ((flags >> 2) & 31) % kMaxKeyLen + 1 : kMaxKeyLen;
    const char* index_name = kFiles[script.Byte() % 3 + 1];
    SoundIndex tree;
    std::string report;
    tree.sound = CheckDatabase(host, "FZ", &report) == CheckResult::kSound;
    try {
      Store store(host, kMinPageStack);
      DataFileHandle data;
      IndexFileHandle index;
      OpenDataFile(store, data, "FZ.DBT", kRecordSize);
      if (!StoreOk(store)) data.file.reset();
      OpenIndex(store, index, index_name, key_length, duplicates);
      if (StoreOk(store)) {
        RunScript(store, data, index, script, tree);
        CloseIndex(store, index);
      }
      if (data.file) CloseDataFile(store, data);
    } catch (const ProgramEnd&) {
      // The store's fatal report.
    }
  }
  scratch.Clear();
  return 0;
}

}  // namespace ferrule::fuzz

#ifdef FERRULE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ferrule::fuzz::FuzzStore(data, size);
}
#endif
