/*
 * Plays a host from a script: keys and end signals come from prepared members, while programs,
 * print jobs, pauses, tones and questions are recorded instead of carried out. File calls go to
 * `files_`, built on the base directory. Keys have two separate sources: KeyWaiting and
 * ReadWaitingKey use `keyboard`, WaitKey uses `keys`.
 */
#include "platform/scripted_host.h"

#include "platform/cp437.h"
#include "platform/program_end.h"

namespace ferrule {

ScriptedHost::ScriptedHost(std::string base_dir) : files_(std::move(base_dir)) {}

int ScriptedHost::OpenFile(std::string_view name, OpenMode mode, std::unique_ptr<HostFile>* file) {
  return files_.Open(name, mode, file);
}

std::string ScriptedHost::NonRegularKind(std::string_view name) {
  return files_.NonRegularKind(name);
}

std::string ScriptedHost::UnsafeKind(std::string_view name) { return files_.UnsafeKind(name); }

std::string ScriptedHost::PlantedLinkKind(std::string_view name) {
  return files_.PlantedLinkKind(name);
}

int ScriptedHost::LockFile(std::string_view name, LockKind kind, std::string_view what,
                           std::unique_ptr<HostLock>* lock, std::string* holder) {
  return files_.Lock(name, kind, what, lock, holder);
}

int ScriptedHost::DeleteFile(std::string_view name) { return files_.Delete(name); }

int ScriptedHost::SyncDirectory(std::string_view name) { return files_.SyncDirectory(name); }

int ScriptedHost::RenameFile(std::string_view from, std::string_view to) {
  return files_.Rename(from, to);
}

std::vector<std::string> ScriptedHost::FindFiles(std::string_view pattern, size_t limit) {
  return files_.Find(pattern, limit);
}

std::string ScriptedHost::CurrentDirectory() { return files_.CurrentDirectory(); }

void ScriptedHost::RunProgram(std::string_view path, std::string_view tail) {
  // The blank is added even for an empty tail, so such an entry ends in one.
  programs_run.push_back(std::string(path) + " " + std::string(tail));
}

bool ScriptedHost::SubmitPrintJob(std::string_view name) {
  print_jobs.emplace_back(name);
  return true;
}

// Takes no time. A pause of 1000 ms or more also takes a snapshot; 999 does not.
void ScriptedHost::Pause(int ms) {
  pauses.push_back(ms);
  if (ms >= 1000) Snapshot();
}

void ScriptedHost::Sound(std::span<const Tone> tones) {
  signals.emplace_back(tones.begin(), tones.end());
}

bool ScriptedHost::KeyWaiting() {
  // Counted before the lookups, so polls are numbered from 1: an entry at 3 acts on the third
  // call. A signal is only noted here, and the first one stays; WaitKey ends the program for it.
  ++key_polls;
  if (auto sig = signal_at_poll.find(key_polls); sig != signal_at_poll.end() && end_signal == 0)
    end_signal = sig->second;
  auto typed = typed_at_poll.find(key_polls);
  if (typed != typed_at_poll.end()) keyboard.push_back(typed->second);
  return !keyboard.empty();
}

int ScriptedHost::ReadWaitingKey() {
  if (keyboard.empty()) return 0;
  int key = keyboard.front();
  keyboard.pop_front();
  return key;
}

int ScriptedHost::WaitKey(std::string_view question) {
  if (end_signal != 0) EndBySignal(end_signal);
  // Recorded before the signal lookup, so waits too count from 1, and a signal at wait 1 still
  // leaves its question and snapshot behind. A signal already noted ends the program before
  // either.
  questions.emplace_back(question);
  Snapshot();
  if (auto sig = signal_at_wait.find(static_cast<int>(questions.size()));
      sig != signal_at_wait.end()) {
    end_signal = sig->second;
    EndBySignal(end_signal);
  }
  if (next_key_ >= keys.size())
    throw ProgramEnd{kNoKeyLeftCode, "ferrule: no key left for: " + std::string(question)};
  // Keeps bytes above 127 positive: 0x82 gives 130, not -126.
  return static_cast<unsigned char>(keys[next_key_++]);
}

std::string ScriptedHost::Row(int row) const {
  std::string bytes = screen_.RowBytes(row);
  // Trimmed while one byte is still one column; a blank row gives an empty string.
  size_t end = bytes.find_last_not_of(' ');
  bytes.resize(end == std::string::npos ? 0 : end + 1);
  return Cp437ToUtf8(bytes);
}

}  // namespace ferrule
