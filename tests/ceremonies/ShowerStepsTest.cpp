// The baby-shower ceremony walked row by row from its own step table; the
// walk of step 7 plays by itself.

#include <gtest/gtest.h>

#include <string>

#include "ceremonies/CeremonyWorld.h"

namespace rituals_test {
namespace {

class ShowerSteps : public ::testing::TestWithParam<int> {};

TEST_P(ShowerSteps, PlaysAsItsRowSays) {
    ShowerWorld world;
    world.playOwn(7, [] {});
    const int step = GetParam();
    world.playTo(step);
    world.expectStepPlaysFromItsRow(step);
}

INSTANTIATE_TEST_SUITE_P(Rows, ShowerSteps, ::testing::Range(1, BabyShowerRitual::kLastStep + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });

}  // namespace
}  // namespace rituals_test
