// The return-gift packing walked row by row from its own step table: the
// gift, the glue start, the glue stick, the four wrapping taps, Done and
// the box into the bag, each hinted and played as its row says.

#include <gtest/gtest.h>

#include <string>

#include "crafts/GiftWorld.h"

namespace crafts_test {
namespace {

class ReturnGiftSteps : public ::testing::TestWithParam<int> {};

TEST_P(ReturnGiftSteps, PlaysAsItsRowSays) {
    GiftWorld world;
    const int step = GetParam();
    world.playTo(step);
    world.expectStepPlaysFromItsRow(step);
}

INSTANTIATE_TEST_SUITE_P(Rows, ReturnGiftSteps, ::testing::Range(1, 10),
                         [](const ::testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });

}  // namespace
}  // namespace crafts_test
