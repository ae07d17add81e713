#ifndef FERRULE_PLATFORM_KEY_DECODER_H_
#define FERRULE_PLATFORM_KEY_DECODER_H_

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace ferrule {

// Keys that are not a single byte come out as 256 plus the PC keyboard's
// scan code, the way a DOS program saw them after the 0 prefix. No question
// of the program accepts any of them.
inline constexpr int kExtendedKey = 256;
enum ExtendedKey : int {
  kKeyUnknown = kExtendedKey,  // a sequence the decoder does not name, Alt+key
  kKeyF1 = kExtendedKey + 59,
  kKeyF2,
  kKeyF3,
  kKeyF4,
  kKeyF5,
  kKeyF6,
  kKeyF7,
  kKeyF8,
  kKeyF9,
  kKeyF10,
  kKeyHome = kExtendedKey + 71,
  kKeyUp = kExtendedKey + 72,
  kKeyPageUp = kExtendedKey + 73,
  kKeyLeft = kExtendedKey + 75,
  kKeyRight = kExtendedKey + 77,
  kKeyEnd = kExtendedKey + 79,
  kKeyDown = kExtendedKey + 80,
  kKeyPageDown = kExtendedKey + 81,
  kKeyInsert = kExtendedKey + 82,
  kKeyDelete = kExtendedKey + 83,
  kKeyF11 = kExtendedKey + 133,
  kKeyF12 = kExtendedKey + 134,
};

inline constexpr int kEscapeKey = 27;
// How long an Escape byte waits for the rest of a sequence before it counts
// as the Escape key by itself.
inline constexpr int kEscapeTimeoutMs = 50;

// Turns the bytes a terminal sends for keys into key codes. It touches no
// file descriptor: the caller feeds it bytes as they arrive and tells it how
// much time passed without one.
//
// - Escape followed by nothing within kEscapeTimeoutMs is key 27.
// - The CSI (ESC [) and SS3 (ESC O) sequences of the arrow, function and
//   editing keys, with or without modifiers, are consumed whole and come out
//   as one ExtendedKey (modifiers dropped); other well-formed sequences and
//   Alt+key (ESC and one byte) come out as kKeyUnknown. None of them ever
//   counts as Escape.
// - Every other byte is a key as it is: 3 is Ctrl+C, 13 is Enter.
class KeyDecoder {
 public:
  // Takes the next byte the terminal sent.
  void Add(uint8_t byte);
  void Add(std::string_view bytes);
  // Tells the decoder that `ms` milliseconds passed since the last byte (or
  // the last call). A pending Escape that has waited kEscapeTimeoutMs is
  // then the Escape key; a sequence cut short is then kKeyUnknown.
  void Timeout(int ms);

  bool HasKey() const { return !keys_.empty(); }
  // The oldest decoded key. REQUIRES: HasKey().
  int PopKey();

  // True while bytes wait for the rest of a sequence or for the timeout.
  bool Pending() const { return !pending_.empty(); }
  // Milliseconds until the pending bytes time out (0 when nothing pends).
  int MsUntilTimeout() const;

 private:
  enum class State { kGround, kEscape, kCsi, kSs3, kLinuxFunction };

  void Emit(int key);
  void EndSequence(int key);
  void Restart(uint8_t byte);
  int CsiKey(char final_byte) const;

  State state_ = State::kGround;
  std::string pending_;  // the bytes of the sequence so far, ESC first
  int waited_ms_ = 0;
  std::deque<int> keys_;
};

}  // namespace ferrule

#endif  // FERRULE_PLATFORM_KEY_DECODER_H_
