// Veg diwani handi's own steps walked row by row from its step table; the
// gravy's rows are walked for both dishes in HandiGravyTest.

#include <gtest/gtest.h>

#include <string>

#include "cooking/HandiWorld.h"

namespace cooking_test {
namespace {

class VegSteps : public ::testing::TestWithParam<int> {};

TEST_P(VegSteps, PlaysAsItsRowSays) {
    HandiWorld w(1);
    w.playOwnGesturesOf({4, 14, 15, 16, 31, 32, 34});
    const int step = GetParam();
    w.playTo(step);
    w.expectStepPlaysFromItsRow(step);
}

INSTANTIATE_TEST_SUITE_P(Rows, VegSteps, ::testing::Range(23, 36),
                         [](const ::testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });

}  // namespace
}  // namespace cooking_test
