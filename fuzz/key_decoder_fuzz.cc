// The key decoder on arbitrary bytes and pauses: every key it hands out is
// a byte or one of the named extended keys, it never hands out more keys
// than it was given bytes, its pending bytes always time out within
// kEscapeTimeoutMs, and after that wait nothing is pending.
//
// Input: bytes fed as they are, except 0xFF n: n > 0 is a pause of n
// milliseconds, n = 0 the byte 0xFF itself.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "platform/key_decoder.h"

namespace ferrule::fuzz {

namespace {

constexpr uint8_t kPauseMark = 0xFF;

constexpr int kNamedKeys[] = {
    kKeyUnknown, kKeyF1,   kKeyF2,       kKeyF3,     kKeyF4,     kKeyF5,     kKeyF6,   kKeyF7,
    kKeyF8,      kKeyF9,   kKeyF10,      kKeyHome,   kKeyUp,     kKeyPageUp, kKeyLeft, kKeyRight,
    kKeyEnd,     kKeyDown, kKeyPageDown, kKeyInsert, kKeyDelete, kKeyF11,    kKeyF12,
};

bool NamedKey(int key) {
  if (key >= 0 && key < kExtendedKey) return true;
  return std::find(std::begin(kNamedKeys), std::end(kNamedKeys), key) != std::end(kNamedKeys);
}

struct Tally {
  size_t bytes = 0;
  size_t keys = 0;
};

void Drain(KeyDecoder& decoder, Tally& tally) {
  while (decoder.HasKey()) {
    int key = decoder.PopKey();
    Check(NamedKey(key), "a key code that names no key");
    ++tally.keys;
  }
  Check(tally.keys <= tally.bytes, "more keys than bytes");
  int wait = decoder.MsUntilTimeout();
  Check(decoder.Pending() ? (wait > 0 && wait <= kEscapeTimeoutMs) : wait == 0,
        "a pending wait outside the timeout");
}

}  // namespace

int FuzzKeyDecoder(const uint8_t* data, size_t size) {
  KeyDecoder decoder;
  Tally tally;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == kPauseMark && i + 1 < size && data[i + 1] != 0) {
      decoder.Timeout(data[++i]);
    } else {
      decoder.Add(data[i]);
      ++tally.bytes;
      if (data[i] == kPauseMark) ++i;
    }
    Drain(decoder, tally);
  }
  decoder.Timeout(kEscapeTimeoutMs);
  Check(!decoder.Pending(), "bytes still pending after the timeout");
  Drain(decoder, tally);
  return 0;
}

}  // namespace ferrule::fuzz

#ifdef FERRULE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ferrule::fuzz::FuzzKeyDecoder(data, size);
}
#endif
