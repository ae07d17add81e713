#ifndef FERRULE_OUTPUT_SHARED_STRINGS_H_
#define FERRULE_OUTPUT_SHARED_STRINGS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "output/zip_writer.h"
#include "platform/cp437.h"
#include "platform/platform.h"

namespace ferrule {

// The workbook's table of texts (xl/sharedStrings.xml): a text cell holds
// the number of its text in the table, as the common spreadsheets write
// them (some readers take no text written into the cell itself).
//
// The table is written as it grows, deflated into a scratch zip (`zip`, on
// a file beside the workbook) whose one member the workbook copies in at
// its end: a run of any length keeps only a fixed cache of recent texts in
// memory. A text found in the cache takes its earlier number; any other
// gets a new one, so a text may stand in the table more than once, which
// the format allows (uniqueCount counts the entries).
// Appends the table's entry of code page 437 `text`: <si><t>...</t></si>,
// the stand-ins of `letters` (platform/cp437.h) written as their letters.
// An entry stands for its text one to one, so it is what is looked for; it
// can be made on any thread.
void AppendStringItem(std::string& out, std::string_view text, const ExtraLetters& letters = {});
// A quick hash of an entry, eight bytes at a step.
uint64_t HashItem(std::string_view item);

class SharedStrings {
 public:
  explicit SharedStrings(ZipWriter& zip);
  // The number of the entry `item` (AppendStringItem; `hash` its
  // HashItem), looked for in the cache; `found` says whether it was there.
  uint32_t Index(std::string_view item, uint64_t hash, bool* found = nullptr);
  // A new number for `item`, not looked for: for a column whose texts
  // hardly ever repeat (names, VINs), where looking costs more than it saves.
  uint32_t Add(std::string_view item);
  // Ends the member: its head gets the counts.
  void End();

 private:
  struct Slot {
    uint64_t hash = 0;  // compared first: most misses differ in it
    std::string item;
    uint32_t index = 0;
    bool used = false;
  };
  ZipWriter& zip_;
  std::vector<Slot> cache_;
  uint32_t count_ = 0, unique_ = 0;
  bool ended_ = false;
};

}  // namespace ferrule

#endif  // FERRULE_OUTPUT_SHARED_STRINGS_H_
