// The mehndi walked row by row from its own step table: each step spoken
// with its first hint, hinted, and played as a child plays it.

#include <gtest/gtest.h>

#include <string>

#include "grooming/MehndiWorld.h"

namespace grooming_test {
namespace {

class MehndiSteps : public ::testing::TestWithParam<int> {};

TEST_P(MehndiSteps, PlaysAsItsRowSays) {
    MehndiWorld world;
    const int step = GetParam();
    world.playTo(step);
    world.expectStepPlaysFromItsRow(step);
}

INSTANTIATE_TEST_SUITE_P(Rows, MehndiSteps, ::testing::Range(1, 10),
                         [](const ::testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });

}  // namespace
}  // namespace grooming_test
