// Cake making walked row by row from its own step table, the oven's rows
// 51..57 between steps 13 and 14: each step spoken with its hint, hinted,
// and played as its row says.

#include <gtest/gtest.h>

#include <string>

#include "activities/sweets/CakeMakingView.h"
#include "support/ActivityWorld.h"

namespace sweets_test {
namespace {

using engine::Vec2;

constexpr int kOven = CakeMakingView::kOvenRows;

class CakeMakingSteps : public ::testing::TestWithParam<int> {};

TEST_P(CakeMakingSteps, PlaysAsItsRowSays) {
    testing_support::ActivityWorld<CakeMakingView> world(7);
    CakeMakingView* cake = world.a();
    // The sieve's two counted taps, the oven's rectangle, and the close.
    world.playOwn(6, [&world, cake] {
        world.tap(cake->stainer->getPosition());
        world.advance(2.05);
        world.tap(cake->stainer->getPosition());
    });
    world.playOwn(kOven + 1, [&world] { world.tap(Vec2{705, 385}); });
    world.playOwn(kOven + CakeMakingView::kOvenSubSteps, [] {});
    world.playTo(GetParam());
    world.expectStepPlaysFromItsRow(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Steps, CakeMakingSteps, ::testing::Range(1, 17),
                         [](const ::testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(Oven, CakeMakingSteps, ::testing::Range(kOven + 1, kOven + CakeMakingView::kOvenSubSteps + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "SubStep" + std::to_string(info.param - kOven);
                         });

}  // namespace
}  // namespace sweets_test
