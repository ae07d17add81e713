#include "dupdb/used_database.h"

#include <algorithm>
#include <exception>

#include "core/console.h"
#include "core/text_ops.h"
#include "dupdb/close_record.h"
#include "dupdb/database_files.h"
#include "dupdb/database_lock.h"
#include "dupdb/database_repair.h"
#include "dupdb/open_marker.h"
#include "platform/dos_error.h"
#include "platform/program_end.h"
#include "platform/text_file.h"

namespace ferrule {

namespace {

constexpr int kDatabaseEndCode = 99;
constexpr bool kAllowDuplicates = true;

// Why the data file could be neither opened nor created, for the one line
// on standard error. The create reports no reason of its own, so when the
// open only said that the file is missing, a create is tried once more to
// learn why it fails; that cannot empty anything, as nothing is there.
std::string CreateFailureReason(Platform& host, const std::string& name, int open_status,
                                int create_status) {
  if (create_status != kDosOk) return OpenFailureReason(host, name, create_status);
  if (open_status != kDosFileNotFound) return OpenFailureReason(host, name, open_status);
  std::unique_ptr<HostFile> probe;
  if (host.OpenFile(name, OpenMode::kRead, &probe).ok()) {
    (void)probe->Close();
    return DosErrorName(kDosAccessDenied);
  }
  Status result = host.OpenFile(name, OpenMode::kCreate, &probe);
  if (!result.ok()) return DosErrorName(result.code());
  (void)probe->Close();
  (void)host.DeleteFile(name);
  return "cannot create the file";
}

// Opens the data file, or creates it; true when it was created.
bool OpenOrMakeDataFile(Platform& host, UsedDatabase& db) {
  const std::string name = DataFileNameOf(db.path);
  OpenDataFile(db.store, db.data, name, kUsedRecordSize);
  if (StoreOk(db.store)) return false;
  const int open_status = db.store.status.code();
  try {
    MakeDataFile(db.store, db.data, name, kUsedRecordSize);
  } catch (const ProgramEnd&) {
    // The header did not reach the disk (a full disk): a file without it
    // is no database, and every later run would stop at it. A creation
    // that fails leaves no data file.
    db.data.file.reset();
    (void)host.DeleteFile(name);
    throw;
  }
  if (StoreOk(db.store)) return true;
  throw ProgramEnd{kDatabaseEndCode,
                   "ferrule: cannot open or create " + name + ": " +
                       CreateFailureReason(host, name, open_status, db.store.status.code())};
}

// A data file may end in a partial record, as a copy of one of the old
// system may: without a marker and with every other check sound, the next
// record stored takes its place, and standard error says so.
void NotePartialRecord(Platform& host, const std::string& path) {
  const std::string name = DataFileNameOf(path);
  std::unique_ptr<HostFile> file;
  uint64_t size = 0;
  if (!host.OpenFile(name, OpenMode::kRead, &file).ok() || !file->Size(&size).ok()) return;
  (void)file->Close();
  if (size < kUsedRecordSize || size % kUsedRecordSize == 0) return;
  host.WriteErrorLine("ferrule: " + name + " ends in a partial record of " +
                      std::to_string(size % kUsedRecordSize) +
                      " bytes; the next record stored takes its place");
}

// The notice rows and the line for standard error of a rebuild.
void ShowRebuild(Platform& host, const std::string& path, const RebuildResult& result,
                 const std::string& why) {
  Screen& screen = host.screen();
  GotoPos(screen, Pos::kNotice);
  for (int d = 1; d <= kMaxIndexKeys; ++d) {
    if (!result.rebuilt[static_cast<size_t>(d - 1)]) continue;
    screen.ClrEol();
    screen.WriteLn("Rebuilt  : " + IndexFileNameOf(path, d));
  }
  host.WriteErrorLine("ferrule: " + why + "; " + RebuildNote(path, result));
}

[[noreturn]] void EndDamaged(const std::string& path, const Problem& problem) {
  throw ProgramEnd{kDamagedDatabaseCode, "ferrule: the used-records database " + path +
                                             " is damaged: " + problem.text() +
                                             "; run ferrule --repair-db " + path};
}

// Rebuilds the index files from the data file, with the notice rows and
// the line for standard error; `why` says what asked for it.
void Rebuild(Platform& host, UsedDatabase& db, const std::string& why) {
  RebuildResult result;
  const Problem failed = RebuildIndexes(db.store, db.path, db.index_count, &result);
  if (!failed.ok()) {
    // Nothing was changed; the opening reports the data file's fault.
    host.WriteErrorLine("ferrule: " + why + ", but " + failed.text());
    return;
  }
  if (result.data_file) ShowRebuild(host, db.path, result, why);
}

// What a run does before it opens the database. A marker left behind by a
// run that did not end means index pages that may never have reached their
// files: the indexes are rebuilt from the data file. Otherwise the checks
// that cost nothing must pass and, unless the files are as the last clean
// close left them, the integrity check with content: the run stops before
// deciding anything on a damaged database. An index file missing beside
// stored records is then one that the run needs; it is derived data, and
// is rebuilt. Rebuilds are said on the notice rows and standard error.
void PrepareDatabase(Platform& host, UsedDatabase& db) {
  const std::string& path = db.path;
  if (OpenMarkerThere(host, path)) {
    Rebuild(host, db, OpenMarkerName(path) + " was left behind by a run that did not end");
    if (!UnchangedSinceCleanClose(host, path))
      if (const Problem problem = ContentProblem(host, path, db.index_count, true); !problem.ok())
        EndDamaged(path, problem);
    NotePartialRecord(host, path);
    return;
  }
  if (const Problem problem = QuickCheck(host, path, db.index_count); !problem.ok())
    EndDamaged(path, problem);
  // A rebuild for a missing index empties the others first: one of
  // another key length is then damage to report, not the opening's 1004.
  const std::vector<int> missing = MissingIndexes(host, path, db.index_count);
  if (!UnchangedSinceCleanClose(host, path))
    if (const Problem problem = ContentProblem(host, path, db.index_count, missing.empty());
        !problem.ok())
      EndDamaged(path, problem);
  if (!missing.empty()) {
    std::string why = IndexFileNameOf(path, missing.front());
    for (size_t i = 1; i < missing.size(); ++i)
      why += (i + 1 == missing.size() ? " and " : ", ") + IndexFileNameOf(path, missing[i]);
    why += (missing.size() == 1 ? " was" : " were") + std::string(" missing");
    // A rebuild that stops on the way leaves the marker, and the next run
    // rebuilds again.
    if (const Status placed = PlaceOpenMarker(host, path); !placed.ok())
      throw ProgramEnd{kDatabaseEndCode, "ferrule: cannot create " + OpenMarkerName(path) + ": " +
                                             DosErrorName(placed.code())};
    Rebuild(host, db, why);
  }
  NotePartialRecord(host, path);
}

void OpenLockedDatabase(Platform& host, std::string_view input_name, UsedDatabase& db);

}  // namespace

int KeyRoom(int key) {
  switch (key) {
    case 1: return static_cast<int>(kIdRoom);
    case 3: return static_cast<int>(kDealRoom);
    default: return kMaxKeyLen;
  }
}

std::string RecordTag(std::string_view input_name, int32_t n) {
  std::string tag(input_name);
  tag += " Rec: ";
  tag += Cut(RightAligned(n, 4), 4);
  return tag;
}

void OpenUsedDatabase(Platform& host, const HelpSettings& settings, std::string_view input_name,
                      UsedDatabase& db) {
  CloseUsedDatabase(db);
  db.index_count = settings.opts.index_count;
  db.open_indexes = 0;
  db.path = settings.opts.database_path;
  if (const Problem refused =
          LockUsedDatabase(host, db.path, LockKind::kExclusive, "a run", &db.lock);
      !refused.ok())
    throw ProgramEnd{kDatabaseBusyCode, refused.text()};
  if (const Problem unsafe = UnsafeDatabaseFile(host, db.path); !unsafe.ok()) {
    db.lock.reset();
    throw ProgramEnd{kDatabaseEndCode, unsafe.text()};
  }
  try {
    OpenLockedDatabase(host, input_name, db);
  } catch (const ProgramEnd&) {
    if (!db.open) db.lock.reset();
    throw;
  }
}

namespace {

void OpenLockedDatabase(Platform& host, std::string_view input_name, UsedDatabase& db) {
  const bool marker_was_there = OpenMarkerThere(host, db.path);
  PrepareDatabase(host, db);
  // The marker is on the disk before any database file is changed.
  const Status marker = PlaceOpenMarker(host, db.path);
  bool created = false;
  try {
    created = OpenOrMakeDataFile(host, db);
  } catch (const ProgramEnd&) {
    // A marker of our own goes again; one left by an earlier run stays.
    if (marker.ok() && !marker_was_there) (void)RemoveOpenMarker(host, db.path);
    throw;
  }
  if (!marker.ok()) {
    // The data file was only opened or made empty: nothing to close.
    db.data.file.reset();
    throw ProgramEnd{kDatabaseEndCode, "ferrule: cannot create " + OpenMarkerName(db.path) + ": " +
                                           DosErrorName(marker.code())};
  }
  db.open = true;

  Screen& screen = host.screen();
  GotoPos(screen, Pos::kNotice);
  for (int d = 1; d <= db.index_count; ++d) {
    IndexFileHandle& index = db.desc[static_cast<size_t>(d)].index;
    const std::string name = IndexFileNameOf(db.path, d);
    bool opened = false;
    if (!created) {
      OpenIndex(db.store, index, name, kMaxKeyLen, kAllowDuplicates);
      opened = StoreOk(db.store);
    }
    if (!opened) {
      screen.ClrEol();
      screen.WriteLn("Creating : " + name);
      MakeIndex(db.store, index, name, kMaxKeyLen, kAllowDuplicates);
    }
    db.open_indexes = d;
  }
  db.desc[0].key = input_name;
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

void BuildUsedRecord(const DecisionRecord& r, UsedDatabase& db) {
  UsedRecord& rec = db.new_record;
  const HelpSettings& settings = r.settings;
  AssignCut(rec.from, RecordTag(r.input_name, r.number), kFromRoom);
  AssignCut(rec.id, FieldValue(r.record, settings.index_key_field[1]), kIdRoom);
  AssignCut(rec.vin, FieldValue(r.record, settings.index_key_field[2]), kVinRoom);
  AssignCut(rec.deal, FieldValue(r.record, settings.index_key_field[3]), kDealRoom);
  AssignCut(rec.name, FieldValue(r.record, settings.roles[kLname]), kNameRoom);
  for (int d = 1; d <= db.index_count; ++d) {
    IndexDescription& desc = db.desc[static_cast<size_t>(d)];
    desc.found = 0;
    const std::string_view key =
        FieldValue(r.record, settings.index_key_field[static_cast<size_t>(d)]);
    AssignUpper(desc.key, key.substr(0, kMaxValue));
  }
}

void AddUsedRecord(std::string_view input_name, UsedDatabase& db) {
  db.desc[0].key = input_name;
  AssignUpper(db.desc[1].key, db.new_record.id);
  AssignUpper(db.desc[2].key, db.new_record.vin);
  AssignUpper(db.desc[3].key, db.new_record.deal);
  const auto bytes = db.new_record.Encode();
  AddRec(db.store, db.data, db.current, bytes);
  try {
    for (int d = 1; d <= db.index_count; ++d) {
      IndexDescription& desc = db.desc[static_cast<size_t>(d)];
      AddKey(db.store, desc.index, db.current, desc.key);
    }
  } catch (const ProgramEnd&) {
    // An index page that could not be written (a full disk) ends the run
    // before this record reaches the output: it must not be stored either.
    // The records before it stay, gathered or written: their outputs are.
    if (StoreFailed(db.store)) TakeBackRecord(db.data, db.current);
    throw;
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
  if (StoreFailed(db.store)) {
    // After the store's fatal report nothing is completed: the files are
    // let go as the failure left them, the marker stays, and the next run
    // rebuilds the indexes from the data file, whose records are whole.
    // Only the records still gathered are written first: each was stored
    // (its keys added) and then written to the output, so the data file
    // must hold it, as it would had it been written at once.
    std::exception_ptr unwritten;
    try {
      LeaveDataFile(db.store, db.data);
    } catch (const ProgramEnd&) {
      unwritten = std::current_exception();
    }
    for (int d = 1; d <= indexes; ++d) LeaveIndex(db.store, db.desc[static_cast<size_t>(d)].index);
    db.lock.reset();
    if (unwritten) std::rethrow_exception(unwritten);
    return;
  }
  // Where the files this run wrote lie, for the close record: a file put
  // in the place of one of them meanwhile (renamed over it) was never
  // checked, and nothing may vouch for it.
  HeldFiles held;
  const auto hold = [&held](size_t at, DataFileHandle& file) {
    FileIdentity id;
    if (file.file && file.file->Identity(&id).ok()) held[at] = id;
  };
  hold(0, db.data);
  for (int d = 1; d <= indexes; ++d)
    hold(static_cast<size_t>(d), db.desc[static_cast<size_t>(d)].index.data);
  CloseDataFile(db.store, db.data);
  for (int d = 1; d <= indexes; ++d) CloseIndex(db.store, db.desc[static_cast<size_t>(d)].index);
  // Every file is synced: only now may the marker go. When it cannot, the
  // next run rebuilds the indexes and loses nothing.
  WriteCloseRecord(db.store.host, db.path, held);
  (void)RemoveOpenMarker(db.store.host, db.path);
  db.lock.reset();
}

}  // namespace ferrule
