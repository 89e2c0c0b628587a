// Dum aloo played through its step table, then its own steps looked at
// closer: the cooker and its clock, the peeling, the stirs of the potatoes
// and the serving.

#include <gtest/gtest.h>

#include "cooking/HandiWorld.h"

namespace cooking_test {
namespace {

using rituals_test::RitualWorld;

TEST(DumAloo, TheWholeTableIsSpokenOnceInOrderAndEndsInThePopupSevenSecondsAfterServing) {
    HandiWorld w(2);
    w.playUpTo(43);
    ASSERT_EQ(w.currentStep(), 44);
    const double dropped = w.dragUntilDrop(w.dum->pan->getPosition(), {277, 274});
    ASSERT_GT(dropped, 0.0);
    EXPECT_EQ(w.currentStep(), 45);
    w.advance(6.95 - (w.time() - dropped));
    EXPECT_EQ(RitualWorld::popupOf(w.dum), nullptr);
    w.advance(0.1);
    EXPECT_NE(RitualWorld::popupOf(w.dum), nullptr);
    const std::vector<std::string> spoken = w.spoken();
    ASSERT_EQ(spoken.size(), 44u);
    for (int s = 1; s <= 44; ++s) {
        EXPECT_EQ(spoken[static_cast<std::size_t>(s - 1)], w.dum->instructionTexts[static_cast<std::size_t>(s)]) << s;
    }
}

}  // namespace
}  // namespace cooking_test
