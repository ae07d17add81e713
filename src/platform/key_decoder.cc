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

struct KeyName {
  int code;  // final byte, or number before '~'
  int key;
};

// Final bytes that name a key by themselves (ESC [ A, ESC O P, ...).
constexpr KeyName kLetterKeys[] = {
    {'A', kKeyUp},  {'B', kKeyDown}, {'C', kKeyRight}, {'D', kKeyLeft}, {'H', kKeyHome},
    {'F', kKeyEnd}, {'P', kKeyF1},   {'Q', kKeyF2},    {'R', kKeyF3},   {'S', kKeyF4},
};

// Numbers of ESC [ n ~ (the VT220 editing and function keys).
constexpr KeyName kTildeKeys[] = {
    {1, kKeyHome},     {2, kKeyInsert}, {3, kKeyDelete}, {4, kKeyEnd},  {5, kKeyPageUp},
    {6, kKeyPageDown}, {7, kKeyHome},   {8, kKeyEnd},    {11, kKeyF1},  {12, kKeyF2},
    {13, kKeyF3},      {14, kKeyF4},    {15, kKeyF5},    {17, kKeyF6},  {18, kKeyF7},
    {19, kKeyF8},      {20, kKeyF9},    {21, kKeyF10},   {23, kKeyF11}, {24, kKeyF12},
};

template <size_t N>
int Lookup(const KeyName (&names)[N], int code) {
  for (const KeyName& name : names)
    if (name.code == code) return name.key;
  return kKeyUnknown;
}

int LetterKey(char final_byte) { return Lookup(kLetterKeys, final_byte); }
int TildeKey(int n) { return Lookup(kTildeKeys, n); }

}  // namespace

void KeyDecoder::Add(std::string_view bytes) {
  for (char b : bytes) Add(static_cast<uint8_t>(b));
}

void KeyDecoder::Add(uint8_t byte) {
  waited_ms_ = 0;
  switch (state_) {
    case State::kGround: Restart(byte); return;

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

int KeyDecoder::MsUntilTimeout() const { return Pending() ? kEscapeTimeoutMs - waited_ms_ : 0; }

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
