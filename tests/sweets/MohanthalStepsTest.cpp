// Mohanthal walked row by row from its own step table: each step spoken
// with its first hint, hinted, and played as its row says.

#include <gtest/gtest.h>

#include <string>

#include "sweets/MohanthalWorld.h"

namespace sweets_test {
namespace {

class MohanthalSteps : public ::testing::TestWithParam<int> {};

TEST_P(MohanthalSteps, PlaysAsItsRowSays) {
    MohanthalWorld world;
    world.playTo(GetParam());
    world.expectStepPlaysFromItsRow(GetParam());
}

// The end's step plays nothing: the whole table's test reaches it.
INSTANTIATE_TEST_SUITE_P(Steps, MohanthalSteps, ::testing::Range(1, Mohanthalview::kLastStep),
                         [](const ::testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });

}  // namespace
}  // namespace sweets_test
