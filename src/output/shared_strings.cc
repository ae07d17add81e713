#include "output/shared_strings.h"

#include <string>

#include "output/sheet_xml.h"

namespace ferrule {

namespace {

// Slots of the cache: a power of two. Most repeated texts of a report (a
// city, a salesperson, a model) come back within a few thousand records.
constexpr size_t kCacheSlots = size_t{1} << 15;
constexpr size_t kHeadRoom = 256;

uint64_t Hash(std::string_view text) {
  uint64_t h = 1469598103934665603ULL;  // FNV-1a
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

}  // namespace

SharedStrings::SharedStrings(ZipWriter& zip) : zip_(zip), cache_(kCacheSlots) {
  zip_.Begin("xl/sharedStrings.xml");
  zip_.Reserve(kHeadRoom);
}

uint32_t SharedStrings::Index(std::string_view text) {
  ++count_;
  Slot& slot = cache_[Hash(text) & (kCacheSlots - 1)];
  if (slot.used && slot.text == text) return slot.index;
  slot.used = true;
  slot.text.assign(text);
  slot.index = unique_++;
  item_ = NeedsPreservedSpace(text) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
  AppendXmlText(item_, text);
  item_ += "</t></si>";
  zip_.Write(item_);
  return slot.index;
}

void SharedStrings::End() {
  if (ended_) return;
  ended_ = true;
  zip_.Write("</sst>");
  zip_.Fill(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst "
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
      std::to_string(count_) + "\" uniqueCount=\"" + std::to_string(unique_) + "\">");
  zip_.End();
}

}  // namespace ferrule
