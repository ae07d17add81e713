// make_used_db: a used-records database of N records, as runs over RUN1,
// RUN2, ... would have stored them (each run an equal share, keys unique
// and in random order), for timing the database tools on the real binary.
//
//   make_used_db DIR/PATH N [RUNS]

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "dupdb/database_files.h"
#include "dupdb/database_repair.h"
#include "dupdb/open_marker.h"
#include "dupdb/store/store.h"
#include "dupdb/used_database.h"
#include "dupdb/used_record.h"
#include "support/scripted_host.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_used_db DIR/PATH N [RUNS]\n");
    return 2;
  }
  const std::string full = argv[1];
  const size_t slash = full.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : full.substr(0, slash);
  const std::string path = slash == std::string::npos ? full : full.substr(slash + 1);
  const long n = std::atol(argv[2]);
  const long runs = argc > 3 ? std::atol(argv[3]) : 3;
  ferrule::ScriptedHost host(dir);
  ferrule::Store store(host);
  ferrule::DataFileHandle data;
  ferrule::MakeDataFile(store, data, ferrule::DataFileNameOf(path), ferrule::kUsedRecordSize);
  std::array<ferrule::IndexFileHandle, 3> index;
  for (int k = 0; k < 3; ++k)
    ferrule::MakeIndex(store, index[k], ferrule::IndexFileNameOf(path, k + 1), ferrule::kMaxKeyLen,
                       true);
  std::mt19937_64 random(42);
  const long per_run = (n + runs - 1) / runs;
  for (long i = 0; i < n; ++i) {
    const std::string tag = std::to_string(random() % 100000000000ull);
    ferrule::UsedRecord r;
    r.from = ferrule::RecordTag("RUN" + std::to_string(i / per_run + 1),
                                static_cast<int32_t>(i % per_run + 1));
    r.id = "C" + tag.substr(0, 13);
    r.vin = "1FT" + tag + "X";
    r.deal = tag.substr(0, 8);
    r.name = "NAME, WITH \"COMMA\"";
    int32_t number = 0;
    ferrule::AddRec(store, data, number, r.Encode());
    std::string keys[3] = {r.id, r.vin, r.deal};
    for (int k = 0; k < 3; ++k) ferrule::AddKey(store, index[k], number, keys[k]);
  }
  ferrule::CloseDataFile(store, data);
  for (auto& i : index) ferrule::CloseIndex(store, i);
  return 0;
}
