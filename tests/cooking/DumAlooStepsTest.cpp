// Dum aloo's own steps walked row by row from its step table; the gravy's
// rows are walked for both dishes in HandiGravyTest.

#include <gtest/gtest.h>

#include <string>

#include "cooking/HandiWorld.h"

namespace cooking_test {
namespace {

class DumSteps : public ::testing::TestWithParam<int> {};

TEST_P(DumSteps, PlaysAsItsRowSays) {
    HandiWorld w(2);
    // Stirs, ladles, the cover after the potatoes, peeling and the spice
    // rounds are played by the world's own moves.
    w.playOwnGesturesOf({4, 14, 15, 16, 25, 31, 33, 35, 39, 41, 43});
    const int step = GetParam();
    w.playTo(step);
    if (step == 25) {
        // Its entry (and so its hint) comes 5.3 s after the potatoes' drop.
        w.secondsUntil([&w] { return w.dum->cookerCover->getOpacity() == 255; }, 8.0);
    }
    w.expectStepPlaysFromItsRow(step);
}

INSTANTIATE_TEST_SUITE_P(Rows, DumSteps, ::testing::Range(23, DumAloo::kLastStep + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });

}  // namespace
}  // namespace cooking_test
