// The makeup spa, one named case per row: each step spoken with its first
// hint and played from its row (the towel's by its own sweep) to the next.

#include <gtest/gtest.h>

#include <string>

#include "grooming/MakeupWorld.h"

namespace grooming_test {
namespace {

class MakeupSteps : public ::testing::TestWithParam<int> {};

TEST_P(MakeupSteps, PlaysAsItsRowSays) {
    MakeupWorld world;
    world.playTo(GetParam());
    world.expectStepPlaysFromItsRow(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Rows, MakeupSteps, ::testing::Range(1, 13),
                         [](const auto& info) { return "Step" + std::to_string(info.param); });

}  // namespace
}  // namespace grooming_test
