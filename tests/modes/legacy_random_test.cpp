// The default mode's pseudo-random numbers: the classic recurrence, never seeded.
#include "modes/legacy_random.h"

#include <gtest/gtest.h>

namespace {
TEST(LegacyRandomNumbers, FollowTheClassicRecurrence) {
    LegacyRandom random;
    EXPECT_EQ(random.next(), 41);
    EXPECT_EQ(random.next(), 18467);
    EXPECT_EQ(random.next(), 6334);
    EXPECT_EQ(random.next(), 26500);
}
}  // namespace
