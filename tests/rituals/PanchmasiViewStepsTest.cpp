// Rakhi making walked row by row from its own step table, after the intro
// popup: the potli folds of step 6 and the turn-over of step 9 are the
// scene's own taps before their rows' drags.

#include <gtest/gtest.h>

#include <string>

#include "activities/rituals/PanchmasiView.h"
#include "support/ActivityWorld.h"

namespace rituals_test {
namespace {

using testing_support::ActivityWorld;

struct MakingWorld : ActivityWorld<PanchmasiView> {
    MakingWorld() : ActivityWorld(1) {
        advance(0.6);
        tap({1084, 624});  // the intro's close button
        advance(0.3);
        playOwn(6, [this] {
            PanchmasiView* v = a();
            waitForTool(6);  // the cloth answers once the gate lets go
            tap(at(v->dishItems[0], v));
            for (int k = 0; k < 3; ++k) {
                tap(at(v->potliFrames[static_cast<std::size_t>(k)], v));
            }
            waitForTool(6);
            playRow(6);
        });
        playOwn(9, [this] {
            advanceUntil([this] { return a()->isHintSpoken[9]; }, 3.0);
            tap(at(a()->rotationIcon, a()));
            waitForTool(9);
            playRow(9);
        });
    }
};

class MakingSteps : public ::testing::TestWithParam<int> {};

TEST_P(MakingSteps, PlaysAsItsRowSays) {
    MakingWorld world;
    const int step = GetParam();
    world.playTo(step);
    world.expectStepPlaysFromItsRow(step);
}

INSTANTIATE_TEST_SUITE_P(Rows, MakingSteps, ::testing::Range(1, PanchmasiView::kLastStep + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });

}  // namespace
}  // namespace rituals_test
