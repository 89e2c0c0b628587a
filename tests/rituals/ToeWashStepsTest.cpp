// The toe wash walked row by row from its own step table: each step spoken
// with its first hint, hinted, and played as its row says.

#include <gtest/gtest.h>

#include <string>

#include "activities/rituals/ToeWashView.h"
#include "support/ActivityWorld.h"

namespace rituals_test {
namespace {

class ToeWashSteps : public ::testing::TestWithParam<int> {};

TEST_P(ToeWashSteps, PlaysAsItsRowSays) {
    testing_support::ActivityWorld<ToeWashView> world(14);
    const int step = GetParam();
    world.playTo(step);
    world.expectStepPlaysFromItsRow(step);
}

INSTANTIATE_TEST_SUITE_P(Rows, ToeWashSteps, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });

}  // namespace
}  // namespace rituals_test
