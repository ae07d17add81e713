#include "platform/headless_host.h"

#include <gtest/gtest.h>

#include "platform/program_end.h"

namespace ferrule {
namespace {

// Nobody is there to answer: a question ends the mode as a terminal host
// with no key left ends a run, never waiting.
TEST(HeadlessHostTest, AKeyWaitEndsTheProgramWithNoKeyLeft) {
  HeadlessHost host;
  EXPECT_FALSE(host.KeyWaiting());
  try {
    (void)host.WaitKey("Already split ?");
    FAIL() << "the key wait returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(kNoKeyLeftCode, end.code);
    EXPECT_EQ("ferrule: no key left for: Already split ?", end.message);
  }
}

}  // namespace
}  // namespace ferrule
