#include "driver/authoring/draft_mode.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "helpfile/help_text.h"
#include "input/report_shape.h"
#include "platform/dos_error.h"
#include "platform/fd_io.h"
#include "platform/program_end.h"

namespace ferrule {

namespace {

bool Exists(Platform& host, const std::string& name) {
  std::unique_ptr<HostFile> file;
  if (!host.OpenFile(name, OpenMode::kRead, &file).ok()) return false;
  (void)file->Close();
  return true;
}

// Whether `a` and `b` name one file (the same name in another case, or a
// second name of it, a hard link).
bool SameFile(Platform& host, const std::string& a, const std::string& b) {
  std::unique_ptr<HostFile> fa, fb;
  if (!host.OpenFile(a, OpenMode::kRead, &fa).ok() || !host.OpenFile(b, OpenMode::kRead, &fb).ok())
    return false;
  FileIdentity ia, ib;
  if (!fa->Identity(&ia).ok() || !fb->Identity(&ib).ok()) return false;
  return ia.device == ib.device && ia.inode == ib.inode;
}

// The extension of `name` (".TXT"), empty when it has none.
std::string ExtensionOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t sep = name.find_last_of("\\/:");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return {};
  return name.substr(dot);
}

// The options the draft was read with, which its check and its run take
// too.
std::string CheckOptions(const OutputChoices& choices) {
  std::string options;
  if (choices.input_charset == OutputCharset::kUtf8) options += " --input-charset utf-8";
  if (choices.input_charset == OutputCharset::kLatin1) options += " --input-charset latin-1";
  if (choices.area_code != OutputChoices{}.area_code)
    options += " --area-code " + (choices.area_code.empty() ? "none" : choices.area_code);
  return options;
}

}  // namespace

bool ReadDraftSource(Platform& host, const std::string& name, DraftSource* source,
                     std::string* error, OutputCharset charset) {
  source->name = name;
  const std::string ext = ExtensionOf(name);
  std::string base;
  if (ext == ".1")
    base = name.substr(0, name.size() - 2);
  else if (!Exists(host, name) && Exists(host, name + ".1"))
    base = name;
  if (base.empty()) {
    std::vector<std::string> lines;
    if (!ReadReportLines(host, name, charset, &lines)) {
      *error = "ferrule: --draft-help: " + name + " cannot be read";
      return false;
    }
    source->from_report = true;
    source->files_read = {name};
    source->input_ext = ext.substr(0, 4);
    source->shape = ReadReportShape(lines);
    return true;
  }
  source->from_report = false;
  source->shape = ReportShape{};
  for (int k = 1; k <= 3; ++k) {
    const std::string file = base + "." + std::to_string(k);
    ListingShape listing;
    if (!ReadLineFileLines(host, file, &listing.lines)) break;
    source->files_read.push_back(file);
    for (size_t i = 0; i < listing.lines.size(); ++i)
      listing.line_numbers.push_back(static_cast<int>(i) + 1);
    source->shape.listings.push_back(std::move(listing));
  }
  if (source->shape.listings.empty()) {
    *error = "ferrule: --draft-help: " + base + ".1 cannot be read";
    return false;
  }
  // One line file is read as base name and extension; more as .1 to .3,
  // with an extension that lets the record rules run.
  source->input_ext = source->shape.listings.size() == 1 ? ".1" : ".TXT";
  source->name = base + ".1" + (source->shape.listings.size() > 1 ? " and on" : "");
  return true;
}

int RunDraftHelp(const CommandLine& cl, Platform& host) {
  if (cl.args.empty() || cl.args.size() > 2) {
    std::fputs("ferrule: --draft-help needs REPORT [HELPFILE] (exit 9)\n", stderr);
    return 9;
  }
  DraftSource source;
  std::string error;
  bool read = false;
  try {
    read = ReadDraftSource(host, cl.args[0], &source, &error, cl.choices.input_charset);
  } catch (const ProgramEnd& end) {
    // A read that fails ends the draft as it ends a run.
    std::fprintf(stderr, "%s\n", EndLine(end).c_str());
    return end.code;
  }
  if (!read) {
    std::fprintf(stderr, "%s (exit 2)\n", error.c_str());
    return 2;
  }
  source.check_options = CheckOptions(cl.choices);
  const std::string text = HelpFileText(DraftHelp(source));
  if (cl.args.size() == 1) {
    if (!WriteAll(STDOUT_FILENO, text)) {
      // A reader that went away (a pipe to `head`) ends it quietly.
      if (errno != EPIPE)
        std::fputs("ferrule: standard output cannot be written (exit 101)\n", stderr);
      return kDosDiskWrite;
    }
    return 0;
  }
  const std::string& out = cl.args[1];
  if (!cl.force && (Exists(host, out) || !host.NonRegularKind(out).empty())) {
    std::fprintf(stderr, "ferrule: %s is there already; --force replaces it (exit 1)\n",
                 out.c_str());
    return 1;
  }
  // --force replaces an earlier draft, never what the draft is made from.
  for (const std::string& read_file : source.files_read) {
    if (!SameFile(host, out, read_file)) continue;
    std::fprintf(
        stderr,
        "ferrule: %s: the same file as %s, which the draft is read from; not replaced (exit 1)\n",
        out.c_str(), read_file.c_str());
    return 1;
  }
  std::unique_ptr<HostFile> file;
  Status err = host.OpenFile(out, OpenMode::kCreate, &file);
  if (err.ok()) err = file->Write(text.data(), text.size());
  if (err.ok()) err = file->Sync();
  if (file) {
    if (Status closed = file->Close(); err.ok()) err = closed;
  }
  if (!err.ok()) {
    std::fprintf(stderr, "ferrule: %s cannot be written: %s (exit 101)\n", out.c_str(),
                 DosErrorName(err.code()).c_str());
    return kDosDiskWrite;
  }
  std::fprintf(stderr, "ferrule: drafted %s from %s; check it with --check-help\n", out.c_str(),
               source.name.c_str());
  return 0;
}

}  // namespace ferrule
