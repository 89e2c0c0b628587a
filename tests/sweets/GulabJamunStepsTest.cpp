// Gulab jamun walked row by row from its own step table: each step spoken
// when its tools are in, hinted, and played as its row says.

#include <gtest/gtest.h>

#include <string>

#include "sweets/GulabJamunWorld.h"

namespace sweets_test {
namespace {

class GulabJamunSteps : public ::testing::TestWithParam<int> {};

TEST_P(GulabJamunSteps, PlaysAsItsRowSays) {
    GulabJamunWorld world;
    world.playTo(GetParam());
    world.expectStepPlaysFromItsRow(GetParam());
}

// The syrup spoon's second step is reached from the scoop without a voice;
// the clock and the end play by themselves (the whole table's test).
INSTANTIATE_TEST_SUITE_P(Steps, GulabJamunSteps,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22,
                                           23),
                         [](const ::testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });

}  // namespace
}  // namespace sweets_test
