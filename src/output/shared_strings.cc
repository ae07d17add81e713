/*
 * Numbers a workbook's text entries and streams them into one zip member. A caller builds an entry
 * with AppendStringItem, hashes it with HashItem and passes both to Index, or goes straight to
 * Add. Both paths share the counters, so numbers run from 0 in writing order. The constructor
 * opens the member and End closes it, so entries must come before End.
 */
#include "output/shared_strings.h"

#include <cstring>
#include <string>

#include "output/sheet_xml.h"

namespace ferrule {

namespace {

// Slots of the cache: a power of two. Most repeated texts of a report (a
// city, a salesperson, a model) come back within a few thousand records.
constexpr size_t kCacheSlots = size_t{1} << 15;
constexpr size_t kHeadRoom = 256;

}  // namespace

uint64_t HashItem(std::string_view t) {
  uint64_t h = 0x9E3779B97F4A7C15ULL ^ t.size();
  size_t i = 0;
  for (; i + 8 <= t.size(); i += 8) {
    uint64_t w = 0;
    std::memcpy(&w, t.data() + i, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDULL;
    h ^= h >> 32;
  }
  // The last 0 to 7 bytes are padded with zeros; the length in the seed tells padding from real
  // zero bytes.
  uint64_t w = 0;
  std::memcpy(&w, t.data() + i, t.size() - i);
  h = (h ^ w) * 0xC4CEB9FE1A85EC53ULL;
  return h ^ (h >> 29);
}

void AppendStringItem(std::string& out, std::string_view text, const ExtraLetters& letters) {
  out += NeedsPreservedSpace(text) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
  if (letters.empty()) {
    AppendXmlText(out, text);
  } else {
    AppendLetteredXmlText(out, text, letters);
  }
  out += "</t></si>";
}

SharedStrings::SharedStrings(ZipWriter& zip) : zip_(zip), cache_(kCacheSlots) {
  zip_.Begin("xl/sharedStrings.xml");
  zip_.Reserve(kHeadRoom);
}

uint32_t SharedStrings::Index(std::string_view item, uint64_t hash, bool* found) {
  // One slot per hash value: a different item landing here replaces the old one, which gets a new
  // number if it returns.
  Slot& slot = cache_[hash & (kCacheSlots - 1)];
  const bool there = slot.used && slot.hash == hash && slot.item == item;
  if (found) *found = there;
  if (there) {
    // Uses are counted apart from entries: A, A, B with a cache hit gives count 3, uniqueCount 2.
    ++count_;
    return slot.index;
  }
  slot.used = true;
  slot.hash = hash;
  slot.item.assign(item);
  slot.index = Add(item);
  return slot.index;
}

uint32_t SharedStrings::Add(std::string_view item) {
  ++count_;
  zip_.Write(item);
  return unique_++;
}

void SharedStrings::End() {
  if (ended_) return;
  ended_ = true;
  zip_.Write("</sst>");
  // The totals are known only now, so the head is filled in last.
  zip_.Fill(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst "
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
      std::to_string(count_) + "\" uniqueCount=\"" + std::to_string(unique_) + "\">");
  zip_.End();
}

}  // namespace ferrule
