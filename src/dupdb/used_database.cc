#include "dupdb/used_database.h"

#include <algorithm>

#include "core/record_fields.h"
#include "core/run_console.h"
#include "dupdb/close_record.h"
#include "dupdb/database_files.h"
#include "dupdb/database_lock.h"
#include "dupdb/database_repair.h"
#include "dupdb/open_marker.h"
#include "platform/dos_error.h"
#include "platform/program_end.h"

namespace ferrule {

namespace {

constexpr int kDatabaseEndCode = 99;
constexpr bool kAllowDuplicates = true;

std::string DataFileName(const RunState& run) {
  return DataFileNameOf(run.settings.opts.database_path);
}

std::string IndexFileName(const RunState& run, int key) {
  return IndexFileNameOf(run.settings.opts.database_path, key);
}

// Why the data file could be neither opened nor created, for the one line
// on standard error. The create reports no reason of its own, so when the
// open only said that the file is missing, a create is tried once more to
// learn why it fails; that cannot empty anything, as nothing is there.
std::string CreateFailureReason(RunState& run, const std::string& name, int open_status,
                                int create_status) {
  if (create_status != kDosOk) return OpenFailureReason(run.host, name, create_status);
  if (open_status != kDosFileNotFound) return OpenFailureReason(run.host, name, open_status);
  std::unique_ptr<HostFile> probe;
  if (run.host.OpenFile(name, OpenMode::kRead, &probe) == kDosOk) {
    (void)probe->Close();
    return DosErrorName(kDosAccessDenied);
  }
  int result = run.host.OpenFile(name, OpenMode::kCreate, &probe);
  if (result != kDosOk) return DosErrorName(result);
  (void)probe->Close();
  (void)run.host.DeleteFile(name);
  return "cannot create the file";
}

// Opens the data file, or creates it; true when it was created.
bool OpenOrMakeDataFile(RunState& run, UsedDatabase& db) {
  const std::string name = DataFileName(run);
  OpenDataFile(db.store, db.data, name, kUsedRecordSize);
  if (db.store.ok) return false;
  const int open_status = db.store.status;
  try {
    MakeDataFile(db.store, db.data, name, kUsedRecordSize);
  } catch (const ProgramEnd&) {
    // The header did not reach the disk (a full disk): a file without it
    // is no database, and every later run would stop at it. A creation
    // that fails leaves no data file.
    db.data.file.reset();
    (void)run.host.DeleteFile(name);
    throw;
  }
  if (db.store.ok) return true;
  throw ProgramEnd{kDatabaseEndCode,
                   "ferrule: cannot open or create " + name + ": " +
                       CreateFailureReason(run, name, open_status, db.store.status)};
}

// A data file may end in a partial record, as a copy of one of the old
// system may: without a marker and with every other check sound, the next
// record stored takes its place, and standard error says so.
void NotePartialRecord(RunState& run, const std::string& path) {
  const std::string name = DataFileNameOf(path);
  std::unique_ptr<HostFile> file;
  uint64_t size = 0;
  if (run.host.OpenFile(name, OpenMode::kRead, &file) != kDosOk || file->Size(&size) != kDosOk)
    return;
  (void)file->Close();
  if (size < kUsedRecordSize || size % kUsedRecordSize == 0) return;
  run.host.WriteErrorLine("ferrule: " + name + " ends in a partial record of " +
                          std::to_string(size % kUsedRecordSize) +
                          " bytes; the next record stored takes its place");
}

// The notice rows and the line for standard error of a rebuild.
void ShowRebuild(RunState& run, const RebuildResult& result, const std::string& why) {
  GotoPos(run, Pos::kNotice);
  Screen& screen = run.host.screen();
  for (int d = 1; d <= kMaxIndexKeys; ++d) {
    if (!result.rebuilt[static_cast<size_t>(d - 1)]) continue;
    screen.ClrEol();
    screen.WriteLn("Rebuilt  : " + IndexFileName(run, d));
  }
  run.host.WriteErrorLine("ferrule: " + why + "; " +
                          RebuildNote(run.settings.opts.database_path, result));
}

[[noreturn]] void EndDamaged(const std::string& path, const std::string& problem) {
  throw ProgramEnd{kDamagedDatabaseCode, "ferrule: the used-records database " + path +
                                             " is damaged: " + problem +
                                             "; run ferrule --repair-db " + path};
}

// Rebuilds the index files from the data file, with the notice rows and
// the line for standard error; `why` says what asked for it.
void Rebuild(RunState& run, UsedDatabase& db, const std::string& why) {
  RebuildResult result;
  const std::string failed =
      RebuildIndexes(db.store, run.settings.opts.database_path, db.index_count, &result);
  if (!failed.empty()) {
    // Nothing was changed; the opening reports the data file's fault.
    run.host.WriteErrorLine("ferrule: " + why + ", but " + failed);
    return;
  }
  if (result.data_file) ShowRebuild(run, result, why);
}

// What a run does before it opens the database. A marker left behind by a
// run that did not end means index pages that may never have reached their
// files: the indexes are rebuilt from the data file. Otherwise the checks
// that cost nothing must pass and, unless the files are as the last clean
// close left them, the integrity check with content: the run stops before
// deciding anything on a damaged database. An index file missing beside
// stored records is then one that the run needs; it is derived data, and
// is rebuilt. Rebuilds are said on the notice rows and standard error.
void PrepareDatabase(RunState& run, UsedDatabase& db) {
  const std::string& path = run.settings.opts.database_path;
  if (OpenMarkerThere(run.host, path)) {
    Rebuild(run, db, OpenMarkerName(path) + " was left behind by a run that did not end");
    if (!UnchangedSinceCleanClose(run.host, path))
      if (const std::string problem = ContentProblem(run.host, path, db.index_count, true);
          !problem.empty())
        EndDamaged(path, problem);
    NotePartialRecord(run, path);
    return;
  }
  if (const std::string problem = QuickCheck(run.host, path, db.index_count); !problem.empty())
    EndDamaged(path, problem);
  // A rebuild for a missing index empties the others first: one of
  // another key length is then damage to report, not the opening's 1004.
  const std::vector<int> missing = MissingIndexes(run.host, path, db.index_count);
  if (!UnchangedSinceCleanClose(run.host, path))
    if (const std::string problem = ContentProblem(run.host, path, db.index_count, missing.empty());
        !problem.empty())
      EndDamaged(path, problem);
  if (!missing.empty()) {
    std::string why = IndexFileName(run, missing.front());
    for (size_t i = 1; i < missing.size(); ++i)
      why += (i + 1 == missing.size() ? " and " : ", ") + IndexFileName(run, missing[i]);
    why += (missing.size() == 1 ? " was" : " were") + std::string(" missing");
    // A rebuild that stops on the way leaves the marker, and the next run
    // rebuilds again.
    if (const Status placed = PlaceOpenMarker(run.host, path); !placed.ok())
      throw ProgramEnd{kDatabaseEndCode, "ferrule: cannot create " + OpenMarkerName(path) + ": " +
                                             DosErrorName(placed.code())};
    Rebuild(run, db, why);
  }
  NotePartialRecord(run, path);
}

void OpenLockedDatabase(RunState& run, UsedDatabase& db);

}  // namespace

int KeyRoom(int key) {
  switch (key) {
    case 1: return static_cast<int>(kIdRoom);
    case 3: return static_cast<int>(kDealRoom);
    default: return kMaxKeyLen;
  }
}

std::string RecordTag(const std::string& input_name, int32_t n) {
  return input_name + " Rec: " + Cut(RightAligned(n, 4), 4);
}

void OpenUsedDatabase(RunState& run, UsedDatabase& db) {
  CloseUsedDatabase(db);
  db.index_count = run.settings.opts.index_count;
  db.open_indexes = 0;
  db.path = run.settings.opts.database_path;
  if (std::string refused =
          LockUsedDatabase(run.host, db.path, LockKind::kExclusive, "a run", &db.lock);
      !refused.empty())
    throw ProgramEnd{kDatabaseBusyCode, refused};
  if (std::string unsafe = UnsafeDatabaseFile(run.host, db.path); !unsafe.empty()) {
    db.lock.reset();
    throw ProgramEnd{kDatabaseEndCode, unsafe};
  }
  try {
    OpenLockedDatabase(run, db);
  } catch (const ProgramEnd&) {
    if (!db.open) db.lock.reset();
    throw;
  }
}

namespace {

void OpenLockedDatabase(RunState& run, UsedDatabase& db) {
  const bool marker_was_there = OpenMarkerThere(run.host, db.path);
  PrepareDatabase(run, db);
  // The marker is on the disk before any database file is changed.
  const Status marker = PlaceOpenMarker(run.host, db.path);
  bool created = false;
  try {
    created = OpenOrMakeDataFile(run, db);
  } catch (const ProgramEnd&) {
    // A marker of our own goes again; one left by an earlier run stays.
    if (marker.ok() && !marker_was_there) (void)RemoveOpenMarker(run.host, db.path);
    throw;
  }
  if (!marker.ok()) {
    // The data file was only opened or made empty: nothing to close.
    db.data.file.reset();
    throw ProgramEnd{kDatabaseEndCode, "ferrule: cannot create " + OpenMarkerName(db.path) + ": " +
                                           DosErrorName(marker.code())};
  }
  db.open = true;

  GotoPos(run, Pos::kNotice);
  Screen& screen = run.host.screen();
  for (int d = 1; d <= db.index_count; ++d) {
    IndexFileHandle& index = db.desc[static_cast<size_t>(d)].index;
    const std::string name = IndexFileName(run, d);
    bool opened = false;
    if (!created) {
      OpenIndex(db.store, index, name, kMaxKeyLen, kAllowDuplicates);
      opened = db.store.ok;
    }
    if (!opened) {
      screen.ClrEol();
      screen.WriteLn("Creating : " + name);
      MakeIndex(db.store, index, name, kMaxKeyLen, kAllowDuplicates);
    }
    db.open_indexes = d;
  }
  db.desc[0].key = run.input_name;
}

// `text` cut to `room`, into `to` in place: the texts of the records keep
// their storage from one record to the next instead of a new string each.
void AssignCut(std::string& to, std::string_view text, size_t room) {
  to.assign(text.substr(0, room));
}

void AssignUpper(std::string& to, std::string_view text) {
  to.assign(text);
  UpperCaseInPlace(to);
}

}  // namespace

void BuildUsedRecord(RunState& run, UsedDatabase& db) {
  UsedRecord& rec = db.new_record;
  AssignCut(rec.from, RecordTag(run.input_name, run.counters.records_in), kFromRoom);
  AssignCut(rec.id, FieldValue(run, run.settings.index_key_field[1]), kIdRoom);
  AssignCut(rec.vin, FieldValue(run, run.settings.index_key_field[2]), kVinRoom);
  AssignCut(rec.deal, FieldValue(run, run.settings.index_key_field[3]), kDealRoom);
  AssignCut(rec.name, FieldValue(run, run.settings.roles[kLname]), kNameRoom);
  for (int d = 1; d <= db.index_count; ++d) {
    IndexDescription& desc = db.desc[static_cast<size_t>(d)];
    desc.found = 0;
    const std::string_view key =
        FieldValue(run, run.settings.index_key_field[static_cast<size_t>(d)]);
    AssignUpper(desc.key, key.substr(0, kMaxValue));
  }
}

void AddUsedRecord(RunState& run, UsedDatabase& db) {
  db.desc[0].key = run.input_name;
  AssignUpper(db.desc[1].key, db.new_record.id);
  AssignUpper(db.desc[2].key, db.new_record.vin);
  AssignUpper(db.desc[3].key, db.new_record.deal);
  const auto bytes = db.new_record.Encode();
  AddRec(db.store, db.data, db.current, bytes);
  for (int d = 1; d <= db.index_count; ++d) {
    IndexDescription& desc = db.desc[static_cast<size_t>(d)];
    AddKey(db.store, desc.index, db.current, desc.key);
  }
}

void CloseUsedDatabase(UsedDatabase& db) {
  if (!db.open) {
    db.lock.reset();
    return;
  }
  // Marked closed first: a store failure while closing ends the program,
  // and whatever runs on the way out must not close these files again.
  db.open = false;
  const int indexes = db.open_indexes;
  db.open_indexes = 0;
  if (db.store.failed) {
    // After the store's fatal report nothing is completed: the files are
    // let go as the failure left them, the marker stays, and the next run
    // rebuilds the indexes from the data file, whose records are whole.
    db.data.file.reset();
    for (int d = 1; d <= indexes; ++d) LeaveIndex(db.store, db.desc[static_cast<size_t>(d)].index);
    db.lock.reset();
    return;
  }
  CloseDataFile(db.store, db.data);
  for (int d = 1; d <= indexes; ++d) CloseIndex(db.store, db.desc[static_cast<size_t>(d)].index);
  // Every file is synced: only now may the marker go. When it cannot, the
  // next run rebuilds the indexes and loses nothing.
  WriteCloseRecord(db.store.host, db.path);
  (void)RemoveOpenMarker(db.store.host, db.path);
  db.lock.reset();
}

}  // namespace ferrule
