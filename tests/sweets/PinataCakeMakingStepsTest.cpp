// The pinata cake walked row by row from its own step table after the shape
// is chosen: each step spoken with its hint, hinted, and played as its row
// says.

#include <gtest/gtest.h>

#include <string>

#include "sweets/PinataWorld.h"

namespace sweets_test {
namespace {

class PinataCakeSteps : public ::testing::TestWithParam<int> {};

TEST_P(PinataCakeSteps, PlaysAsItsRowSays) {
    PinataWorld world;
    world.playTo(GetParam());
    world.expectStepPlaysFromItsRow(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Steps, PinataCakeSteps, ::testing::Range(1, PinataCakeMaking::kLastStep),
                         [](const ::testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });

}  // namespace
}  // namespace sweets_test
