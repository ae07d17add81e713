#include "platform/key_decoder.h"

#include <algorithm>

namespace ferrule {

namespace {

// A sequence longer than this is not one a keyboard sends; its further bytes
// are dropped until it ends, so a stream of garbage cannot grow the buffer.
constexpr size_t kMaxSequence = 32;

bool IsParameter(uint8_t b) { return b >= 0x30 && b <= 0x3F; }     // digits ; < = > ?
bool IsIntermediate(uint8_t b) { return b >= 0x20 && b <= 0x2F; }  // blank ! " # ...
bool IsFinal(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// The key of a final byte that names a key by itself (ESC [ A, ESC O P, ...).
int LetterKey(char final_byte) {
  switch (final_byte) {
    case 'A': return kKeyUp;
    case 'B': return kKeyDown;
    case 'C': return kKeyRight;
    case 'D': return kKeyLeft;
    case 'H': return kKeyHome;
    case 'F': return kKeyEnd;
    case 'P': return kKeyF1;
    case 'Q': return kKeyF2;
    case 'R': return kKeyF3;
    case 'S': return kKeyF4;
    default: return kKeyUnknown;
  }
}

// The key of ESC [ n ~ (VT220 editing and function keys).
int TildeKey(int n) {
  switch (n) {
    case 1: case 7: return kKeyHome;
    case 2: return kKeyInsert;
    case 3: return kKeyDelete;
    case 4: case 8: return kKeyEnd;
    case 5: return kKeyPageUp;
    case 6: return kKeyPageDown;
    case 11: return kKeyF1;
    case 12: return kKeyF2;
    case 13: return kKeyF3;
    case 14: return kKeyF4;
    case 15: return kKeyF5;
    case 17: return kKeyF6;
    case 18: return kKeyF7;
    case 19: return kKeyF8;
    case 20: return kKeyF9;
    case 21: return kKeyF10;
    case 23: return kKeyF11;
    case 24: return kKeyF12;
    default: return kKeyUnknown;
  }
}

}  // namespace

void KeyDecoder::Add(std::string_view bytes) {
  for (char b : bytes) Add(static_cast<uint8_t>(b));
}

void KeyDecoder::Add(uint8_t byte) {
  waited_ms_ = 0;
  switch (state_) {
    case State::kGround:
      Restart(byte);
      return;

    case State::kEscape:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::kCsi : State::kSs3;
        pending_ += static_cast<char>(byte);
      } else if (byte == kEscapeKey && pending_.size() == 1) {
        // ESC ESC: a second Escape, or the meta prefix of a sequence.
        pending_ += static_cast<char>(byte);
      } else if (byte == kEscapeKey) {
        Emit(kEscapeKey);  // the first of three is an Escape by itself
        pending_.erase(0, 1);
        pending_ += static_cast<char>(byte);
      } else if (byte >= 0x20 && byte < 0x7F) {
        // Alt and a key; an ESC ESC before it was an Escape first.
        if (pending_.size() == 2) Emit(kEscapeKey);
        EndSequence(kKeyUnknown);
      } else {
        // A control byte or a byte above ASCII is a key of its own: the
        // Escapes before it stand alone.
        for (size_t i = 0; i < pending_.size(); ++i) Emit(kEscapeKey);
        pending_.clear();
        state_ = State::kGround;
        Restart(byte);
      }
      return;

    case State::kCsi:
      if (byte == '[' && pending_.back() == '[') {
        // ESC [ [ x: the Linux console's F1 to F5.
        state_ = State::kLinuxFunction;
        pending_ += static_cast<char>(byte);
      } else if (IsParameter(byte) || IsIntermediate(byte)) {
        if (pending_.size() < kMaxSequence) pending_ += static_cast<char>(byte);
      } else if (IsFinal(byte)) {
        EndSequence(CsiKey(static_cast<char>(byte)));
      } else {
        EndSequence(kKeyUnknown);
        Restart(byte);
      }
      return;

    case State::kSs3:
      if (IsParameter(byte)) {
        if (pending_.size() < kMaxSequence) pending_ += static_cast<char>(byte);
      } else if (IsFinal(byte)) {
        EndSequence(LetterKey(static_cast<char>(byte)));
      } else {
        EndSequence(kKeyUnknown);
        Restart(byte);
      }
      return;

    case State::kLinuxFunction:
      if (byte >= 'A' && byte <= 'E') {
        EndSequence(kKeyF1 + (byte - 'A'));
      } else if (IsFinal(byte)) {
        EndSequence(kKeyUnknown);
      } else {
        EndSequence(kKeyUnknown);
        Restart(byte);
      }
      return;
  }
}

// A byte seen outside any sequence.
void KeyDecoder::Restart(uint8_t byte) {
  if (byte == kEscapeKey) {
    state_ = State::kEscape;
    pending_.assign(1, static_cast<char>(byte));
    waited_ms_ = 0;
  } else {
    Emit(byte);
  }
}

void KeyDecoder::Timeout(int ms) {
  if (!Pending() || ms <= 0) return;
  waited_ms_ = std::min(waited_ms_ + ms, kEscapeTimeoutMs);
  if (waited_ms_ < kEscapeTimeoutMs) return;
  if (state_ == State::kEscape) {
    for (size_t i = 0; i < pending_.size(); ++i) Emit(kEscapeKey);
    pending_.clear();
    state_ = State::kGround;
  } else {
    EndSequence(kKeyUnknown);
  }
}

int KeyDecoder::MsUntilTimeout() const {
  return Pending() ? kEscapeTimeoutMs - waited_ms_ : 0;
}

int KeyDecoder::PopKey() {
  int key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::Emit(int key) { keys_.push_back(key); }

void KeyDecoder::EndSequence(int key) {
  Emit(key);
  pending_.clear();
  state_ = State::kGround;
  waited_ms_ = 0;
}

int KeyDecoder::CsiKey(char final_byte) const {
  if (final_byte != '~') {
    // ESC [ A and ESC [ 1 ; 5 A alike; other finals (mouse, focus, Shift+Tab)
    // name no key of ours.
    return LetterKey(final_byte);
  }
  size_t start = pending_.find('[');
  int n = 0;
  bool digits = false;
  for (size_t i = start + 1; i < pending_.size(); ++i) {
    char c = pending_[i];
    if (c < '0' || c > '9') break;
    digits = true;
    n = std::min(n * 10 + (c - '0'), 1000);
  }
  return digits ? TildeKey(n) : kKeyUnknown;
}

}  // namespace ferrule
