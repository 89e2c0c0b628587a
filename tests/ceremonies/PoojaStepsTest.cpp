// Randal Mata na Lota walked row by row from its own step table; the diyas
// are lit by the scene's own sweep of the match.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ceremonies/CeremonyWorld.h"

namespace rituals_test {
namespace {

std::vector<int> rowsOf(const RandalMatanaLotaView& view) {
    std::vector<int> steps;
    for (const auto& [step, row] : view.steps().rows()) {
        steps.push_back(step);
    }
    return steps;
}

class PoojaSteps : public ::testing::TestWithParam<int> {};

TEST_P(PoojaSteps, PlaysAsItsRowSays) {
    PoojaWorld world;
    world.playOwn(16, [&world] { world.lightAll(); });
    const int step = GetParam();
    world.playTo(step);
    world.expectStepPlaysFromItsRow(step);
}

TEST(PoojaRows, OneRowPerStepAndNoStep18) {
    PoojaWorld world;
    std::vector<int> expected;
    for (int step = 1; step <= 21; ++step) {
        if (step != 18) {
            expected.push_back(step);
        }
    }
    EXPECT_EQ(rowsOf(*world.a()), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, PoojaSteps,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21),
                         [](const ::testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });

}  // namespace
}  // namespace rituals_test
