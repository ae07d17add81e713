/*
 * Plays a test's script of keys and signals to the program and records what the program does.
 * KeyWaiting and ReadWaitingKey work on the `keyboard` queue, WaitKey on the separate string
 * `keys`. The counts of polls and of questions decide when a scripted key or signal arrives.
 */
#include "support/scripted_host.h"

#include <stdexcept>

#include "platform/cp437.h"
#include "platform/program_end.h"

namespace ferrule {

namespace {

// Without a folder of its own, a test would write its files (KSTORE.ERR
// among them) into whatever directory the tests run in.
std::string RequireFolder(std::string dir) {
  if (dir.empty()) throw std::invalid_argument("ScriptedHost needs the test's temp folder");
  return dir;
}

}  // namespace

ScriptedHost::ScriptedHost(std::string base_dir) : FilesHost(RequireFolder(std::move(base_dir))) {}

void ScriptedHost::RunProgram(std::string_view path, std::string_view tail) {
  programs_run.push_back(std::string(path) + " " + std::string(tail));
}

bool ScriptedHost::SubmitPrintJob(std::string_view name) {
  print_jobs.emplace_back(name);
  return true;
}

void ScriptedHost::Pause(int ms) {
  pauses.push_back(ms);
  // A pause of 1000 ms gives a snapshot, one of 999 does not.
  if (ms >= 1000) Snapshot();
}

void ScriptedHost::Sound(std::span<const Tone> tones) {
  signals.emplace_back(tones.begin(), tones.end());
}

bool ScriptedHost::KeyWaiting() {
  ++key_polls;
  // key_polls has already gone up, so the first poll is number 1. A signal received earlier is
  // kept and not replaced.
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
  // A signal already received is acted on before the question is recorded or a snapshot taken.
  if (end_signal != 0) EndBySignal(end_signal);
  questions.emplace_back(question);
  Snapshot();
  if (auto sig = signal_at_wait.find(static_cast<int>(questions.size()));
      sig != signal_at_wait.end()) {
    end_signal = sig->second;
    EndBySignal(end_signal);
  }
  // Running out of keys ends the program with a code of its own, as no one is there to type.
  if (next_key_ >= keys.size())
    throw ProgramEnd{kNoKeyLeftCode, "ferrule: no key left for: " + std::string(question)};
  // The cast keeps key bytes above 127 from turning negative.
  return static_cast<unsigned char>(keys[next_key_++]);
}

std::string ScriptedHost::Row(int row) const {
  std::string bytes = screen_.RowBytes(row);
  size_t end = bytes.find_last_not_of(' ');
  bytes.resize(end == std::string::npos ? 0 : end + 1);
  return Cp437ToUtf8(bytes);
}

}  // namespace ferrule
