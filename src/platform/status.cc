/*
 * Words a Status as one line for developers and builds the context for host failures.
 */
#include "platform/status.h"

#include <cstring>

namespace ferrule {

std::string Status::ToString() const {
  if (ok()) return "OK";
  std::string text = context_.empty() ? std::string() : context_ + ": ";
  // Code 2 with ENOENT, "read" and "/work/A" gives "read /work/A: error 2 (No such file or
  // directory)".
  text += "error " + std::to_string(code_);
  if (host_errno_ != 0) text += " (" + std::string(std::strerror(host_errno_)) + ")";
  return text;
}

Status HostError(int code, int host_errno, std::string_view what, std::string_view file) {
  std::string context(what);
  if (!file.empty()) {
    context += ' ';
    context += file;
  }
  return Status(code, host_errno, std::move(context));
}

}  // namespace ferrule
