/*
 * Gives the fuzz targets a private directory, a host that stays inside it, cached source files and
 * one way to report a finding. A target that needs files empties the directory, writes the input's
 * parts into it and runs the code under test on a ScratchHost, which refuses names that lead out
 * and passes the rest to ScriptedHost. Fail aborts, so nothing after a failed check runs.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/dos_error.h"

namespace ferrule::fuzz {

namespace {

// A DOS name that leaves the current directory: a drive, a root, or a
// parent directory anywhere in it.
bool LeavesScratch(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') return true;
  if (!name.empty() && (name[0] == '\\' || name[0] == '/')) return true;
  // Two dots in a row are enough, so A..B is refused as well as a real parent step.
  return name.find("..") != std::string_view::npos;
}

}  // namespace

Scratch& Scratch::Get() {
  static Scratch scratch;
  return scratch;
}

Scratch::Scratch() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ferrule-fuzz-XXXXXX").string();
  // mkdtemp replaces the six X's inside the buffer, so path_ must be copied after the call.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

Scratch::~Scratch() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void Scratch::Clear() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
    std::filesystem::remove_all(entry.path(), ec);
}

void Scratch::Write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write the scratch file " + std::string(name));
}

Status ScratchHost::OpenFile(std::string_view name, OpenMode mode,
                             std::unique_ptr<HostFile>* file) {
  if (LeavesScratch(name)) {
    // A refused open leaves the caller no file, so an earlier one cannot pass for the result.
    file->reset();
    return Status(kDosPathNotFound);
  }
  return ScriptedHost::OpenFile(name, mode, file);
}

Status ScratchHost::DeleteFile(std::string_view name) {
  return LeavesScratch(name) ? Status(kDosPathNotFound) : ScriptedHost::DeleteFile(name);
}

std::vector<std::string> ScratchHost::FindFiles(std::string_view pattern, size_t limit) {
  if (LeavesScratch(pattern)) return {};
  return ScriptedHost::FindFiles(pattern, limit);
}

const std::string& SourceFile(std::string_view relative) {
  // A map's elements stay put as others are added, so the references handed out remain valid.
  static std::map<std::string, std::string, std::less<>> files;
  auto found = files.find(relative);
  if (found != files.end()) return found->second;
  const char* root = std::getenv("FERRULE_SOURCE");
  std::string path = std::string(root ? root : FERRULE_SOURCE_DIR) + "/" + std::string(relative);
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return files.emplace(std::string(relative), bytes.str()).first->second;
}

std::vector<std::string_view> SplitParts(std::string_view input, size_t max_parts) {
  std::vector<std::string_view> parts;
  // One place is kept for the remainder: with max_parts 2, a, b and c joined by separators give a,
  // then b and c still joined. Empty input gives one empty part, so parts[0] exists.
  while (parts.size() + 1 < max_parts) {
    size_t at = input.find(kPartSeparator);
    if (at == std::string_view::npos) break;
    parts.push_back(input.substr(0, at));
    input.remove_prefix(at + kPartSeparator.size());
  }
  parts.push_back(input);
  return parts;
}

void Fail(std::string_view what) {
  std::fprintf(stderr, "ferrule fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace ferrule::fuzz
