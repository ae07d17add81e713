#include "dupdb/store/integrity_check.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <vector>

#include "dupdb/store/file_header.h"
#include "dupdb/store/index_page.h"
#include "dupdb/store/mix_bits.h"
#include "dupdb/store/store.h"
#include "platform/dos_error.h"
#include "platform/text_file.h"

namespace ferrule {

namespace {

constexpr int kUsedRecordSize = 91;
constexpr int kUsedKeyLength = kMaxKeyLen;
constexpr int kMaxListedProblems = 50;
// A sound tree of order 32 this deep would need more pages than a file can
// number; deeper paths are damage, and stopping there bounds the walk's memory.
constexpr int kMaxHeight = 32;

std::string Num(long long n) { return std::to_string(n); }

// An order-free fingerprint of a set of (key, record number) pairs: equal
// sets give equal sums, and any difference shows but for a chance of about
// one in 2^128.
struct PairSum {
  uint64_t a = 0, b = 0;
  long long count = 0;

  void Add(std::string_view key, int32_t record) {
    // Two multiply-xor lanes over the key, each mixed well at the end.
    uint64_t h1 = 0xCBF29CE484222325ull ^ key.size(), h2 = 0x84222325CBF29CE4ull + key.size();
    for (unsigned char c : key) {
      h1 = (h1 ^ c) * 0x100000001B3ull;
      h2 = (h2 ^ c) * 0x9E3779B97F4A7C15ull;
    }
    h2 = MixBits(h2);
    const uint64_t r = static_cast<uint32_t>(record);
    a += MixBits(h1 ^ MixBits(r + 0x9E3779B97F4A7C15ull));
    b += MixBits(h2 ^ (r << 32 | r));
    ++count;
  }
  bool operator==(const PairSum&) const = default;
};

// What the data file holds, for the content check: one sum per index.
struct Content {
  bool on = false;
  bool known = false;             // the data file could be read through
  std::array<PairSum, 4> sums{};  // by key number 1-3
  long long stored = 0;           // records not on the free list
};

// One file opened for reading, with its problems.
class CheckedFile {
 public:
  CheckedFile(std::string name, std::string* report, CheckFinding* finding)
      : name_(std::move(name)), report_(report), finding_(finding) {
    if (finding_) finding_->last_file = name_;
  }

  // Returns the result of opening; ok when the file is open.
  Status Open(Platform& host) {
    Status err = host.OpenFile(name_, OpenMode::kRead, &file_);
    if (err.ok() && !file_->Size(&size_).ok()) size_ = 0;
    return err;
  }
  uint64_t size() const { return size_; }
  const std::string& name() const { return name_; }

  // Reads `n` bytes at `offset`; false when fewer are there.
  bool ReadAt(uint64_t offset, std::span<uint8_t> into) {
    if (!file_->Seek(offset).ok()) return false;
    size_t got = 0;
    while (got < into.size()) {
      size_t step = 0;
      if (!file_->Read(into.data() + got, into.size() - got, &step).ok() || step == 0) break;
      got += step;
    }
    return got == into.size();
  }

  void Line(const std::string& text) { *report_ += "  " + text + "\n"; }
  void Problem(const std::string& text) {
    if (finding_ && finding_->problem.empty()) {
      finding_->problem = text;
      finding_->problem_file = name_;
    }
    if (problems_++ < kMaxListedProblems) Line("PROBLEM: " + text);
  }
  int Finish() {
    if (problems_ > kMaxListedProblems)
      Line("... and " + Num(problems_ - kMaxListedProblems) + " more problems");
    return problems_;
  }

 private:
  std::string name_;
  std::string* report_;
  CheckFinding* finding_;
  std::unique_ptr<HostFile> file_;
  uint64_t size_ = 0;
  int problems_ = 0;
};

std::string HeaderLine(const FileHeader& h) {
  return "header: free list head " + Num(h.free_list_head) + ", free count " + Num(h.free_count) +
         ", root page " + Num(h.root_page) + ", record size " + Num(h.record_size);
}

// Reads the header and counts the whole records; false when the file has no
// usable header.
// A data file may end in a partial record (the next record stored takes
// its place); an index file that does is damaged.
bool ReadHeader(CheckedFile& f, FileHeader* header, int32_t* records, bool partial_is_damage) {
  std::vector<uint8_t> bytes(kFileHeaderBytes);
  if (!f.ReadAt(0, bytes)) {
    f.Problem("file too short for a header (" + Num(f.size()) + " bytes)");
    return false;
  }
  *header = DecodeFileHeader(bytes);
  if (header->record_size < kFileHeaderBytes) {
    f.Problem("record size " + Num(header->record_size) + " is too small");
    return false;
  }
  *records = static_cast<int32_t>(std::min<uint64_t>(f.size() / header->record_size, INT32_MAX));
  const uint64_t partial = f.size() % header->record_size;
  if (partial != 0 && partial_is_damage)
    f.Problem(Num(partial) + " bytes of a partial record at the end");
  else if (partial != 0)
    f.Line(Num(partial) +
           " bytes of a partial record at the end: the next record stored takes "
           "their place");
  return true;
}

// Walks the free list; marks its records in `used` (when given) and
// leaves them in *free (when given; empty when the list is).
void CheckFreeList(CheckedFile& f, const FileHeader& h, int32_t records, std::vector<uint8_t>* used,
                   std::vector<bool>* free = nullptr) {
  std::vector<bool> local;
  std::vector<bool>& seen = free ? *free : local;
  seen.clear();
  if (h.free_list_head != -1) seen.assign(records, false);
  int32_t count = 0;
  std::vector<uint8_t> link(4);
  for (int32_t r = h.free_list_head; r != -1; ++count) {
    if (r <= 0 || r >= records) {
      f.Problem("free list link " + Num(r) + " is no record of the file");
      return;
    }
    if (seen[r]) {
      f.Problem("free list runs in a circle at record " + Num(r));
      return;
    }
    seen[r] = true;
    if (used) (*used)[r] = 1;
    if (!f.ReadAt(static_cast<uint64_t>(r) * h.record_size, link)) {
      f.Problem("free record " + Num(r) + " cannot be read");
      return;
    }
    r = LoadInt32(link, 0);
  }
  if (count != h.free_count)
    f.Problem("free count " + Num(h.free_count) + " but " + Num(count) +
              " records on the free list");
}

// Sums the key pairs of every stored record, reading the file front to
// back in large steps.
void SumRecords(CheckedFile& f, const FileHeader& h, int32_t count, const std::vector<bool>& free,
                const CheckOptions& options, Content* content) {
  constexpr int32_t kStep = 4096;
  std::vector<uint8_t> bytes(static_cast<size_t>(kStep) * h.record_size);
  long long lost = 0;  // free places the list does not name
  for (int32_t first = 1; first < count; first += kStep) {
    const int32_t n = std::min(kStep, count - first);
    std::span<uint8_t> chunk(bytes.data(), static_cast<size_t>(n) * h.record_size);
    if (!f.ReadAt(static_cast<uint64_t>(first) * h.record_size, chunk)) {
      f.Problem("records from " + Num(first) + " on cannot be read");
      return;
    }
    for (int32_t i = 0; i < n; ++i) {
      const int32_t r = first + i;
      if (!free.empty() && free[r]) continue;
      auto record = chunk.subspan(static_cast<size_t>(i) * h.record_size, h.record_size);
      if (options.holds_nothing && options.holds_nothing(record)) {
        ++lost;
        continue;
      }
      for (int k = 1; k <= 3; ++k) content->sums[k].Add(options.record_key(record, k), r);
      ++content->stored;
    }
  }
  if (lost > 0)
    f.Problem(Num(lost) +
              (lost == 1 ? " record holds nothing but is" : " records hold nothing but are") +
              " not on the free list");
  content->known = true;
}

// The data file; *records is its record count (header included), or -1
// when it is unknown.
int CheckDataFile(CheckedFile& f, int32_t* records, const CheckOptions& options, Content* content) {
  *records = -1;
  FileHeader h;
  int32_t count = 0;
  if (!ReadHeader(f, &h, &count, false)) return f.Finish();
  f.Line(HeaderLine(h));
  f.Line("records: " + Num(count) + " (header included)");
  if (h.record_size != kUsedRecordSize)
    f.Problem("record size " + Num(h.record_size) + ", the used-records database needs " +
              Num(kUsedRecordSize));
  std::vector<bool> free;
  CheckFreeList(f, h, count, nullptr, &free);
  if (content->on && h.record_size == kUsedRecordSize) {
    SumRecords(f, h, count, free, options, content);
    if (content->known) f.Line("stored records: " + Num(content->stored));
  }
  *records = count;
  return f.Finish();
}

// What the walk of one index tree found.
struct TreeWalk {
  std::vector<uint8_t> used;  // pages reached, and free-list records
  int leaf_depth = 0;
  long long entries = 0, pages = 0, items_outside_root = 0;
  int min_fill = kPageCapacity, max_fill = 0;
  bool ordered = true;
  bool has_last = false;
  PageItem last;
  PairSum sum;
};

struct Frame {
  int32_t number;
  int depth;
  int step;  // 0..item_count: the child to enter next, after visiting item `step`
  IndexPage page;
};

void VisitItem(CheckedFile& f, TreeWalk& w, const Frame& fr, int p, int32_t data_records) {
  const PageItem& item = fr.page.Item(p);
  ++w.entries;
  if (w.has_last && CompareEntry(item.Key(), item.record_number, w.last, true) <= 0) {
    if (w.ordered) f.Problem("page " + Num(fr.number) + " item " + Num(p) + " is out of order");
    w.ordered = false;
  }
  w.last = item;
  w.has_last = true;
  w.sum.Add(item.Key(), item.record_number);
  if (item.record_number <= 0 || (data_records >= 0 && item.record_number >= data_records))
    f.Problem("page " + Num(fr.number) + " item " + Num(p) + " points to data record " +
              Num(item.record_number) + ", past the data file's records");
}

struct IndexShape {
  int record_size;
  int key_length;
  int32_t pages;
  int32_t root;
};

// Enters page `number` at `depth` and pushes it; nothing when it cannot be
// entered (the problem is reported).
void EnterPage(CheckedFile& f, TreeWalk& w, const IndexShape& shape, int32_t number, int depth,
               std::vector<Frame>& stack) {
  if (number <= 0 || number > shape.pages) {
    f.Problem("page " + Num(number) + " is no page of the file");
    return;
  }
  if (depth > kMaxHeight) {
    f.Problem("page " + Num(number) + " lies deeper than " + Num(kMaxHeight) + " levels");
    return;
  }
  if (w.used[number]) {
    f.Problem("page " + Num(number) + " is reached twice (a cycle or a shared page)");
    return;
  }
  w.used[number] = 1;
  std::vector<uint8_t> bytes(shape.record_size);
  Frame fr{number, depth, 0, {}};
  if (!f.ReadAt(static_cast<uint64_t>(number) * shape.record_size, bytes)) {
    f.Problem("page " + Num(number) + " cannot be read");
    return;
  }
  if (const char* wrong = DecodePage(bytes, shape.key_length, &fr.page)) {
    f.Problem("page " + Num(number) + ": " + wrong);
    return;
  }
  ++w.pages;
  const int n = fr.page.item_count;
  if (number != shape.root) {
    w.items_outside_root += n;
    w.min_fill = std::min(w.min_fill, n);
    w.max_fill = std::max(w.max_fill, n);
    if (n < kPageCapacity / 2)
      f.Problem("page " + Num(number) + " holds " + Num(n) + " items (fewer than 32)");
  } else if (n == 0) {
    f.Problem("root page " + Num(number) + " holds no item");
  }
  if (fr.page.IsLeaf()) {
    if (w.leaf_depth == 0) {
      w.leaf_depth = depth;
    } else if (w.leaf_depth != depth) {
      f.Problem("leaf page " + Num(number) + " at depth " + Num(depth) + ", others at " +
                Num(w.leaf_depth));
    }
  }
  stack.push_back(std::move(fr));
}

// Visits every entry in order, each page at most once.
void WalkTree(CheckedFile& f, TreeWalk& w, const IndexShape& shape, int32_t data_records) {
  std::vector<Frame> stack;
  EnterPage(f, w, shape, shape.root, 1, stack);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.step > top.page.item_count) {
      stack.pop_back();
      continue;
    }
    const int c = top.step++;
    if (c >= 1) VisitItem(f, w, top, c, data_records);
    const int32_t child = top.page.ChildAfter(c);
    const int depth = top.depth + 1;
    if (child != 0) EnterPage(f, w, shape, child, depth, stack);
  }
}

// The index's entries against the data file's records.
void CompareContent(CheckedFile& f, const TreeWalk& w, const Content& content, int key) {
  if (!content.on || !content.known) return;
  const PairSum& want = content.sums[key];
  if (w.sum.count != want.count) {
    f.Problem(Num(w.sum.count) + " entries for " + Num(want.count) +
              " stored records: every stored record needs one entry");
  } else if (!(w.sum == want)) {
    f.Problem(
        "the entries do not match the keys of the stored records (the index of another "
        "key, or entries of other records)");
  } else {
    f.Line("content: every entry names a stored record under its key, every record is found");
  }
}

int CheckIndexFile(CheckedFile& f, int32_t data_records, const Content& content, int key) {
  FileHeader h;
  int32_t records = 0;
  if (!ReadHeader(f, &h, &records, true)) return f.Finish();
  f.Line(HeaderLine(h));
  const int rs = h.record_size;
  const int key_length = (rs - 5) / kPageCapacity - 9;
  if ((rs - 5) % kPageCapacity != 0 || key_length < 0 || key_length > kMaxKeyLen) {
    f.Problem("record size " + Num(rs) + " fits no key length");
    return f.Finish();
  }
  if (key_length != kUsedKeyLength)
    f.Problem("key length " + Num(key_length) + ", the used-records database needs " +
              Num(kUsedKeyLength));
  const IndexShape shape{rs, key_length, std::max<int32_t>(records - 1, 0), h.root_page};
  TreeWalk w;
  w.used.assign(shape.pages + 1, 0);
  CheckFreeList(f, h, records, &w.used);
  if (h.root_page != 0) WalkTree(f, w, shape, data_records);
  f.Line("pages: " + Num(shape.pages) + ", in the tree " + Num(w.pages) + ", height " +
         Num(w.leaf_depth) + ", entries " + Num(w.entries));
  if (w.pages > 1) {
    const long long others = w.pages - 1;
    const long long tenths = (w.items_outside_root * 10 + others / 2) / others;
    f.Line("page fill: pages below the root hold " + Num(w.min_fill) + " to " + Num(w.max_fill) +
           " items, " + Num(tenths / 10) + "." + Num(tenths % 10) + " on average");
  }
  f.Line(std::string("order: ") + (w.ordered ? "ascending" : "NOT ascending"));
  long long unreached = 0;
  for (int32_t p = 1; p <= shape.pages; ++p) unreached += w.used[p] ? 0 : 1;
  if (unreached > 0) f.Problem(Num(unreached) + " pages neither in the tree nor on the free list");
  CompareContent(f, w, content, key);
  return f.Finish();
}

CheckResult CheckFiles(Platform& host, std::string_view db_path, std::string* report,
                       const CheckOptions& options, CheckFinding* finding) {
  const std::string base(db_path);
  int problems = 0;
  CheckedFile data(base + ".DBT", report, finding);
  *report += "Data file " + data.name() + "\n";
  int32_t data_records = -1;
  if (const Status err = data.Open(host); !err.ok()) {
    data.Problem("cannot be opened: " + OpenFailureReason(host, data.name(), err.code()) +
                 " (DOS error " + Num(err.code()) + ")");
    data.Finish();
    *report += "Result: the data file cannot be checked\n";
    return CheckResult::kNoDataFile;
  }
  Content content;
  content.on = static_cast<bool>(options.record_key);
  problems += CheckDataFile(data, &data_records, options, &content);
  for (int k = 1; k <= 3; ++k) {
    CheckedFile index(base + ".IX" + Num(k), report, finding);
    *report += "Index file " + index.name() + "\n";
    const Status err = index.Open(host);
    if (err.code() == kDosFileNotFound) {
      // An index is derived data: the run that needs it rebuilds it from
      // the data file, and one with no record to index creates it.
      if (content.on && content.known && content.stored > 0) {
        const char* runs = k == 1   ? "a run with 1, 2 or 3 indexes"
                           : k == 2 ? "a run with 2 or 3 indexes"
                                    : "a run with 3 indexes";
        index.Line("not present: " + std::string(runs) + " rebuilds it from the " +
                   Num(content.stored) + " stored records");
      } else {
        index.Line("not present");
      }
      continue;
    }
    if (!err.ok()) {
      index.Problem("cannot be opened: " + OpenFailureReason(host, index.name(), err.code()) +
                    " (DOS error " + Num(err.code()) + ")");
      problems += index.Finish();
      continue;
    }
    problems += CheckIndexFile(index, data_records, content, k);
  }
  *report += problems == 0 ? "Result: sound\n"
                           : "Result: " + Num(problems) +
                                 (problems == 1 ? " problem" : " problems") + " found\n";
  return problems == 0 ? CheckResult::kSound : CheckResult::kDamaged;
}

}  // namespace

CheckResult CheckDatabase(Platform& host, std::string_view db_path, std::string* report,
                          const CheckOptions& options, CheckFinding* finding) {
  try {
    return CheckFiles(host, db_path, report, options, finding);
  } catch (const std::bad_alloc&) {
    *report += "Result: not enough memory to check the files\n";
    return CheckResult::kDamaged;
  }
}

}  // namespace ferrule
