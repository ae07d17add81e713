/*
 * Feeds terminal bytes to a KeyDecoder and checks which key numbers come out and when. Decode
 * plays a script of steps, each adding bytes and then letting time pass, and collects the finished
 * keys. The table runs each script on its own decoder; the later tests call the decoder directly
 * to check key ranges, the time left on a held Escape and a very long sequence. Time is passed in
 * through Timeout, so no test sleeps.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ferrule {
namespace {

// One step of what the terminal does: some bytes arrive, then `wait_ms`
// pass without another byte.
struct Step {
  std::string bytes;
  int wait_ms = 0;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  // Plain bytes come out as 0 to 255: \xE9 must give 233, not the negative value of a signed char.
  std::vector<int> keys;
};

// Time passes before the keys are taken, so an Escape that runs out in a step is reported in that
// step. The decoder is not reset in between, so waits of 30 ms and 30 ms more bring a lone Escape
// past its limit.
std::vector<int> Decode(KeyDecoder& decoder, const std::vector<Step>& steps) {
  std::vector<int> keys;
  for (const Step& step : steps) {
    decoder.Add(step.bytes);
    decoder.Timeout(step.wait_ms);
    while (decoder.HasKey()) keys.push_back(decoder.PopKey());
  }
  return keys;
}

TEST(KeyDecoderTest, DecodesKeysAndSequences) {
  // A \x escape takes in every hex digit after it, so a byte followed by 0-9, a-f or A-F needs its
  // literal split in two. The cases of 49 and 50 ms hold the Escape limit from both sides.
  const Case kCases[] = {
      {"plain bytes are keys", {{"yN\r", 0}}, {'y', 'N', 13}},
      {"Ctrl+C is byte 3", {{"\x03", 0}}, {3}},
      {"bytes above ASCII are keys", {{"\xE9\x81", 0}}, {0xE9, 0x81}},
      {"bare Escape after the timeout", {{"\x1b", 50}}, {27}},
      {"Escape waits for the timeout", {{"\x1b", 49}}, {}},
      {"timeout adds up over calls", {{"\x1b", 30}, {"", 30}}, {27}},
      {"Escape then a key after the timeout", {{"\x1b", 60}, {"y", 0}}, {27, 'y'}},
      {"two Escapes", {{"\x1b\x1b", 50}}, {27, 27}},
      {"three Escapes", {{"\x1b\x1b\x1b", 50}}, {27, 27, 27}},
      {"Escape then Ctrl+C at once", {{"\x1b\x03", 0}}, {27, 3}},
      {"arrow up, CSI", {{"\x1b[A", 0}}, {kKeyUp}},
      {"arrow left, SS3", {{"\x1bOD", 0}}, {kKeyLeft}},
      {"Ctrl+Right with modifier", {{"\x1b[1;5C", 0}}, {kKeyRight}},
      {"Home and End", {{"\x1b[H\x1b[F\x1bOH\x1b[4~", 0}}, {kKeyHome, kKeyEnd, kKeyHome, kKeyEnd}},
      {"editing keys",
       {{"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", 0}},
       {kKeyInsert, kKeyDelete, kKeyPageUp, kKeyPageDown}},
      {"Shift+Delete", {{"\x1b[3;2~", 0}}, {kKeyDelete}},
      {"function keys",
       {{"\x1bOP\x1b[15~\x1b[24~\x1b[1;2S", 0}},
       {kKeyF1, kKeyF5, kKeyF12, kKeyF4}},
      {"Linux console F3", {{"\x1b[[C", 0}}, {kKeyF3}},
      {"Alt+Up with meta Escape", {{"\x1b\x1b[A", 0}}, {kKeyUp}},
      {"Alt+x", {{"\x1bx", 0}}, {kKeyUnknown}},
      {"unknown CSI", {{"\x1b[Z\x1b[99~", 0}}, {kKeyUnknown, kKeyUnknown}},
      {"sequence split across reads", {{"\x1b", 10}, {"[", 10}, {"1;5", 10}, {"A", 0}}, {kKeyUp}},
      {"SS3 split after ESC O", {{"\x1bO", 20}, {"B", 0}}, {kKeyDown}},
      {"key right after a sequence", {{"\x1b[Bn", 0}}, {kKeyDown, 'n'}},
      {"cut-short sequence is no Escape", {{"\x1b[1;", 50}, {"y", 0}}, {kKeyUnknown, 'y'}},
      {"control byte breaks a sequence", {{"\x1b[1\x03", 0}}, {kKeyUnknown, 3}},
      {"Escape inside a sequence starts anew", {{"\x1b[\x1b", 50}}, {kKeyUnknown, 27}},
  };
  for (const Case& c : kCases) {
    KeyDecoder decoder;
    EXPECT_EQ(Decode(decoder, c.steps), c.keys) << c.name;
  }
}

TEST(KeyDecoderTest, EveryExtendedKeyIsBeyondBytes) {
  // Bytes end at 255, so a key from 256 up cannot be mistaken for one.
  for (int key : {kKeyUnknown, kKeyF1, kKeyF10, kKeyHome, kKeyUp, kKeyDelete, kKeyF12})
    EXPECT_GE(key, 256) << key;
}

TEST(KeyDecoderTest, PendingEscapeReportsTimeLeft) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(decoder.MsUntilTimeout(), 0);
  decoder.Add('\x1b');
  EXPECT_TRUE(decoder.Pending());
  EXPECT_EQ(decoder.MsUntilTimeout(), kEscapeTimeoutMs);
  decoder.Timeout(20);
  EXPECT_EQ(decoder.MsUntilTimeout(), kEscapeTimeoutMs - 20);
  decoder.Add('[');  // every byte of a sequence restarts the wait
  EXPECT_EQ(decoder.MsUntilTimeout(), kEscapeTimeoutMs);
  decoder.Add('A');
  EXPECT_FALSE(decoder.Pending());
  ASSERT_TRUE(decoder.HasKey());
  EXPECT_EQ(decoder.PopKey(), kKeyUp);
}

TEST(KeyDecoderTest, EndlessSequenceStaysBounded) {
  KeyDecoder decoder;
  decoder.Add("\x1b[");
  // The digits alone yield no key; the final byte turns all 100003 bytes into one kKeyUnknown.
  for (int i = 0; i < 100000; ++i) decoder.Add('1');
  EXPECT_FALSE(decoder.HasKey());
  decoder.Add('~');
  ASSERT_TRUE(decoder.HasKey());
  EXPECT_EQ(decoder.PopKey(), kKeyUnknown);
  EXPECT_FALSE(decoder.Pending());
}

}  // namespace
}  // namespace ferrule
