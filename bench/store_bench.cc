// store_bench: the keyed record store beside SQLite on the used-records
// database's work. For each N, both add N records with three keys each
// (customer ID, VIN, deal number; random order, about 5 % of the keys
// repeated) and then find every key once. Each side runs in a child process
// of its own, so that its peak memory is its own.
//
//   store_bench [--dir DIR] [--stack PAGES] [--store-only] [N...]
//   (default N: 100000 1000000; --stack: the store's page stack, default its
//   own default; --store-only: leave SQLite out, for trying stack sizes)

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dupdb/store/store.h"
#include "platform/program_end.h"
#include "support/scripted_host.h"

namespace {

using Clock = std::chrono::steady_clock;

// Three parallel columns of equal length: element i of each belongs to record i, so one index
// picks all the keys of a record.
struct Keys {
  std::vector<std::string> id, vin, deal;
};

// Takes one number from the generator per character. The alphabet must not be empty, since its
// length is the divisor of the modulo.
std::string RandomText(std::mt19937_64& rng, size_t length, const char* alphabet) {
  const size_t n = std::strlen(alphabet);
  std::string s(length, ' ');
  for (char& c : s) c = alphabet[rng() % n];
  return s;
}

// One key column: fresh random texts, except that about 5 % repeat an
// earlier key of the same column.
std::vector<std::string> KeyColumn(std::mt19937_64& rng, size_t n, size_t length,
                                   const char* alphabet) {
  std::vector<std::string> keys;
  keys.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    // The test of i comes first because a column's first key has nothing earlier to repeat, and
    // rng() % 0 would be undefined. A repeat may itself be copied later, so a key can occur more
    // than twice.
    if (i > 0 && rng() % 100 < 5)
      keys.push_back(keys[rng() % i]);
    else
      keys.push_back(RandomText(rng, length, alphabet));
  }
  return keys;
}

Keys MakeKeys(size_t n) {
  // The seed depends on n alone, so separate calls in separate child processes build identical
  // keys and both sides work on the same data. The three columns draw from one generator in turn;
  // reordering them changes the keys.
  std::mt19937_64 rng(19900105 + n);
  Keys k;
  k.id = KeyColumn(rng, n, 14, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  k.vin = KeyColumn(rng, n, 17, "ABCDEFGHJKLMNPRSTUVWXYZ0123456789");
  k.deal = KeyColumn(rng, n, 8, "0123456789");
  return k;
}

// The order in which the finds ask for the records.
std::vector<size_t> FindOrder(size_t n) {
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  // A fixed seed gives both sides the same order for the same n, one unrelated to the order of
  // insertion.
  std::shuffle(order.begin(), order.end(), std::mt19937_64(42));
  return order;
}

// InChild sends this through a pipe as raw bytes, so it must stay trivially copyable: no strings,
// vectors or pointers.
struct Result {
  double add_seconds = 0, find_seconds = 0;
  long found = 0;
};

double Since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

Result RunStore(const std::string& dir, const Keys& keys, size_t stack) {
  using namespace ferrule;
  ScriptedHost host(dir);
  // A stack of 0 selects the constructor without a page count, which leaves the choice to the
  // store.
  std::unique_ptr<Store> owned =
      stack ? std::make_unique<Store>(host, stack) : std::make_unique<Store>(host);
  Store& store = *owned;
  DataFileHandle data;
  IndexFileHandle index[3];
  const std::vector<std::string>* column[3] = {&keys.id, &keys.vin, &keys.deal};
  const size_t n = keys.id.size();
  Result r;
  auto t0 = Clock::now();
  MakeDataFile(store, data, "BENCH.DBT", 91);
  for (int k = 0; k < 3; ++k)
    MakeIndex(store, index[k], "BENCH.IX" + std::to_string(k + 1), 20, true);
  std::vector<uint8_t> record(91, 0);
  for (size_t i = 0; i < n; ++i) {
    // The one buffer serves all the records. Each ID is 14 characters, so bytes 25 to 38 are fully
    // overwritten each time and the rest stays zero.
    std::memcpy(record.data() + 25, keys.id[i].data(), keys.id[i].size());
    int32_t number = 0;
    AddRec(store, data, number, record);
    for (int k = 0; k < 3; ++k) {
      std::string key = (*column[k])[i];
      AddKey(store, index[k], number, key);
    }
  }
  // Closing happens before the clock is read, so its cost counts towards the adds.
  for (auto& ix : index) CloseIndex(store, ix);
  CloseDataFile(store, data);
  r.add_seconds = Since(t0);

  t0 = Clock::now();
  // Only the indexes are opened again: the finds look up record numbers and read no record.
  // Opening them is part of the find time.
  for (int k = 0; k < 3; ++k)
    OpenIndex(store, index[k], "BENCH.IX" + std::to_string(k + 1), 20, true);
  for (size_t i : FindOrder(n)) {
    for (int k = 0; k < 3; ++k) {
      std::string key = (*column[k])[i];
      int32_t number = 0;
      // Summing the results gives the found column. If each find yields 1, 100000 records give
      // 300000.
      r.found += FindKey(store, index[k], number, key);
    }
  }
  for (auto& ix : index) CloseIndex(store, ix);
  r.find_seconds = Since(t0);
  return r;
}

// One check serves every kind of call: exec and prepare succeed with OK, step with ROW or DONE.
// The exit code is not zero, so InChild in the parent sees the run as failed.
void Check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "sqlite %s: %s\n", what, sqlite3_errmsg(db));
    std::exit(3);
  }
}

Result RunSqlite(const std::string& dir, const Keys& keys) {
  sqlite3* db = nullptr;
  const std::string path = dir + "/bench.sqlite";
  // A database left from an earlier run would make CREATE TABLE fail. Removing a file that does
  // not exist is no error.
  std::filesystem::remove(path);
  Check(sqlite3_open(path.c_str(), &db), db, "open");
  const size_t n = keys.id.size();
  Result r;
  auto t0 = Clock::now();
  // BEGIN opens the transaction that lasts until the COMMIT after the inserts, so the rows are not
  // committed one by one.
  Check(sqlite3_exec(db,
                     "BEGIN;"
                     "CREATE TABLE used(rec INTEGER PRIMARY KEY, src TEXT, cid TEXT, vin TEXT,"
                     " deal TEXT, name TEXT);"
                     "CREATE INDEX used_cid ON used(cid);"
                     "CREATE INDEX used_vin ON used(vin);"
                     "CREATE INDEX used_deal ON used(deal);",
                     nullptr, nullptr, nullptr),
        db, "create");
  sqlite3_stmt* insert = nullptr;
  Check(sqlite3_prepare_v2(db, "INSERT INTO used(src, cid, vin, deal, name) VALUES(?,?,?,?,?)", -1,
                           &insert, nullptr),
        db, "prepare");
  for (size_t i = 0; i < n; ++i) {
    // SQLITE_STATIC makes SQLite use the text in place without copying it, so the key strings must
    // stay unchanged through the step.
    sqlite3_bind_text(insert, 1, "BENCH Rec: 1", -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, keys.id[i].c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 3, keys.vin[i].c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 4, keys.deal[i].c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 5, "", -1, SQLITE_STATIC);
    Check(sqlite3_step(insert), db, "insert");
    // A stepped statement must be reset before new values can be bound to it.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  Check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db, "commit");
  r.add_seconds = Since(t0);

  t0 = Clock::now();
  // With a repeated key, ORDER BY and LIMIT pick the lowest record number, so each lookup yields
  // at most one row.
  const char* const queries[3] = {"SELECT rec FROM used WHERE cid = ? ORDER BY rec LIMIT 1",
                                  "SELECT rec FROM used WHERE vin = ? ORDER BY rec LIMIT 1",
                                  "SELECT rec FROM used WHERE deal = ? ORDER BY rec LIMIT 1"};
  sqlite3_stmt* find[3];
  for (int k = 0; k < 3; ++k)
    Check(sqlite3_prepare_v2(db, queries[k], -1, &find[k], nullptr), db, "prepare");
  const std::vector<std::string>* column[3] = {&keys.id, &keys.vin, &keys.deal};
  // One transaction around the finds spares each SELECT from starting and ending its own.
  Check(sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr), db, "begin");
  for (size_t i : FindOrder(n)) {
    for (int k = 0; k < 3; ++k) {
      sqlite3_bind_text(find[k], 1, (*column[k])[i].c_str(), -1, SQLITE_STATIC);
      if (sqlite3_step(find[k]) == SQLITE_ROW) ++r.found;
      sqlite3_reset(find[k]);
    }
  }
  Check(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), db, "commit");
  // sqlite3_close refuses to close a connection that still has unfinalized statements.
  for (auto* s : find) sqlite3_finalize(s);
  sqlite3_close(db);
  r.find_seconds = Since(t0);
  return r;
}

// Runs `work` in a child; returns its result and its peak resident memory.
template <typename Work>
Result InChild(Work work, long* peak_kib) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(2);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    Result r{};
    try {
      r = work();
    } catch (const ferrule::ProgramEnd& end) {
      std::fprintf(stderr, "%s\n", end.message.c_str());
      _exit(4);
    }
    // The result is far smaller than a pipe's buffer, so the write completes without waiting for
    // the parent to read.
    ssize_t ignored = write(fds[1], &r, sizeof r);
    (void)ignored;
    // _exit skips the flush of stdio buffers copied from the parent at the fork, which would print
    // its pending lines twice.
    _exit(0);
  }
  // While the parent held the writing end, its read would never see end of file if the child died
  // without a result.
  close(fds[1]);
  Result r{};
  ssize_t got = read(fds[0], &r, sizeof r);
  close(fds[0]);
  int status = 0;
  struct rusage usage {};
  // wait4 reports the usage of this one child; getrusage with RUSAGE_CHILDREN would give the
  // largest over all children so far.
  wait4(pid, &status, 0, &usage);
  if (got != static_cast<ssize_t>(sizeof r) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "store_bench: a run failed\n");
    std::exit(1);
  }
  *peak_kib = usage.ru_maxrss;
  return r;
}

void Row(const char* who, size_t n, const Result& r, long peak_kib) {
  // Three keys per record: 100000 records added in 0.5 s show as 600000 adds/s.
  const double ops = 3.0 * static_cast<double>(n);
  std::printf("%-28s %9zu %14.0f %14.0f %10.1f %10ld\n", who, n, ops / r.add_seconds,
              ops / r.find_seconds, static_cast<double>(peak_kib) / 1024.0, r.found);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = std::filesystem::temp_directory_path() / "store_bench";
  size_t stack = 0;  // 0: the store's default
  bool store_only = false;
  std::vector<size_t> sizes;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--dir" && i + 1 < argc)
      dir = argv[++i];
    else if (a == "--store-only")
      store_only = true;
    else if (a == "--stack" && i + 1 < argc)
      stack = std::strtoul(argv[++i], nullptr, 10);
    else
      sizes.push_back(std::strtoul(a.c_str(), nullptr, 10));
  }
  if (sizes.empty()) sizes = {100000, 1000000};
  std::filesystem::create_directories(dir);

  std::printf("key operations per second (3 per record), peak resident memory of the run\n");
  std::printf("%-28s %9s %14s %14s %10s %10s\n", "", "N", "adds/s", "finds/s", "peak MiB", "found");
  for (size_t n : sizes) {
    long peak = 0;
    // The keys alone, for the memory that both sides share.
    InChild(
        [&] {
          Keys k = MakeKeys(n);
          // The times are placeholders; only the peak of this run is used.
          return Result{1, 1, static_cast<long>(k.id.size())};
        },
        &peak);
    std::printf("%-28s %9zu %14s %14s %10.1f\n", "keys alone", n, "-", "-",
                static_cast<double>(peak) / 1024.0);
    const std::string label =
        "keyed store (" + (stack ? std::to_string(stack) : std::string("default")) + " pages)";
    // The keys are made inside the child, so they count in its peak, as in the "keys alone" row;
    // the difference between the rows is roughly what the store itself adds.
    Result r = InChild([&] { return RunStore(dir, MakeKeys(n), stack); }, &peak);
    Row(label.c_str(), n, r, peak);
    if (store_only) continue;
    r = InChild([&] { return RunSqlite(dir, MakeKeys(n)); }, &peak);
    Row("SQLite", n, r, peak);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
