#ifndef FERRULE_FUZZ_FUZZ_SUPPORT_H_
#define FERRULE_FUZZ_FUZZ_SUPPORT_H_

// What the fuzz targets share: a scratch directory emptied around every
// input, a scripted host confined to it, the bundled example's files, and
// the splitting of one input into several files.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/scripted_host.h"

namespace ferrule::fuzz {

// A directory of this process under the system's temp area, made at first
// use, emptied by Begin and End and removed at exit, so that no input sees
// the files of the one before and nothing is left behind.
class Scratch {
 public:
  static Scratch& Get();
  const std::string& path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Empties the directory (it holds plain files only).
  void Clear();
  void Write(std::string_view name, std::string_view bytes) const;

 private:
  Scratch();
  ~Scratch();
  std::string path_;
};

// The scripted host over the scratch directory. Names with a drive or a
// root would reach the machine's own files, and a target must never touch
// them: they are refused as "path not found". No key wait, pause or tone
// waits; the screen is memory only.
class ScratchHost : public ScriptedHost {
 public:
  ScratchHost() : ScriptedHost(Scratch::Get().path()) {}
  Status OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) override;
  Status DeleteFile(std::string_view name) override;
  std::vector<std::string> FindFiles(std::string_view pattern, size_t limit) override;
};

// The bytes of a file of the source tree (e.g. "examples/ORRIS.INI"), read
// once; the environment variable FERRULE_SOURCE overrides the tree's place.
const std::string& SourceFile(std::string_view relative);

// Splits `input` at every kPartSeparator into at most `max_parts` parts (the
// last one keeps any further separators). The seeds are built the same way
// (fuzz/make_seeds).
inline constexpr std::string_view kPartSeparator = "\n@@@@\n";
std::vector<std::string_view> SplitParts(std::string_view input, size_t max_parts);

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// An invariant of the code under test that failed: says which, and aborts,
// so that the fuzzer keeps the input.
[[noreturn]] void Fail(std::string_view what);
inline void Check(bool holds, std::string_view what) {
  if (!holds) Fail(what);
}

}  // namespace ferrule::fuzz

#endif  // FERRULE_FUZZ_FUZZ_SUPPORT_H_
