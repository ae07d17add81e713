#ifndef FERRULE_HELPFILE_EACH_LINE_H_
#define FERRULE_HELPFILE_EACH_LINE_H_

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/text_file.h"

namespace ferrule {

// Feeds every line of the file `name`, as a run reads it, to `take`; false
// when it cannot be opened. The checks read files only through this, so
// that they see the lines a run would see.
template <typename Take>
bool EachLine(Platform& host, const std::string& name, Take take) {
  std::unique_ptr<HostFile> file;
  if (!host.OpenFile(name, OpenMode::kRead, &file).ok()) return false;
  std::unique_ptr<TextReader> reader = TextReaderOf(std::move(file), name);
  std::string line;
  while (!reader->AtEnd()) {
    reader->ReadLine(&line);
    take(line);
  }
  reader->Close();
  return true;
}

}  // namespace ferrule

#endif  // FERRULE_HELPFILE_EACH_LINE_H_
