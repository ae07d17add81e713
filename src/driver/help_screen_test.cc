/*
 * Checks that the message row is cleared before each new text.
 */
#include "driver/help_screen.h"

#include <gtest/gtest.h>

#include "support/helpfile_test_fixture.h"

namespace ferrule {
namespace {

TEST(HelpScreenTest, MessageRowTextReplacesWhatStoodThereWithoutABeep) {
  HelpDir t;
  HelpScreen shown(t.host);
  // The planted text is longer than both new ones, so a missing clear would show as a leftover
  // tail.
  t.host.screen().GotoXY(1, 5);
  t.host.screen().Write("old text that is longer");
  shown.KeywordNumber("8|3");
  EXPECT_EQ("8|3", t.MainRowNow(5));
  shown.KeyName("Key 1");
  EXPECT_EQ("Key 1", t.MainRowNow(5));
  EXPECT_TRUE(t.host.signals.empty()) << "the driver beeps with the box";
  EXPECT_TRUE(t.host.pauses.empty());
}

}  // namespace
}  // namespace ferrule
