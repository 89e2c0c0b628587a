// The hair wash walked row by row from its own step table: each step spoken
// with its first hint, hinted, and played as a child plays it.

#include <gtest/gtest.h>

#include <string>

#include "grooming/HairWashWorld.h"

namespace grooming_test {
namespace {

class HairWashSteps : public ::testing::TestWithParam<int> {};

TEST_P(HairWashSteps, PlaysAsItsRowSays) {
    HairWashWorld world;
    const int step = GetParam();
    world.playTo(step);
    world.expectStepPlaysFromItsRow(step);
}

INSTANTIATE_TEST_SUITE_P(Rows, HairWashSteps, ::testing::Range(1, 23),
                         [](const ::testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });

}  // namespace
}  // namespace grooming_test
