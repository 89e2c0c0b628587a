/*
 * Checks the random helpers for repeatability, bounds and spread. Each test seeds the shared
 * generator first, so its outcome is the same on each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/platform/Random.h"

namespace platform_test {
namespace {

using engine::Random;

// Mixes the three kinds of draw, so they must all follow the seed. Ints up to 1000 and floats fit
// a double exactly, so comparing the lists loses nothing.
std::vector<double> draws(std::uint32_t seed) {
    Random::seed(seed);
    std::vector<double> values;
    for (int i = 0; i < 50; ++i) {
        values.push_back(Random::uniformInt(1, 1000));
        values.push_back(Random::uniformReal());
        values.push_back(Random::uniformFloat());
    }
    return values;
}

TEST(RandomTest, SeedingMakesDrawsRepeatable) {
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

TEST(RandomTest, UniformIntIncludesBothBounds) {
    struct Case {
        int lo, hi, expectMin, expectMax;
    };
    const Case cases[] = {
        {1, 8, 1, 8},                  // burst sounds
        {1, 6, 1, 6},                  // praise sounds
        {-3, 3, -3, 3}, {5, 2, 2, 5},  // bounds in either order
        {4, 4, 4, 4},
    };
    Random::seed(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        std::set<int> seen;
        // The widest range has 8 values, so 2000 draws give about 250 of each and a gap means a
        // faulty bound.
        for (int i = 0; i < 2000; ++i) {
            seen.insert(Random::uniformInt(c.lo, c.hi));
        }
        EXPECT_EQ(*seen.begin(), c.expectMin);
        EXPECT_EQ(*seen.rbegin(), c.expectMax);
        // For -3..3 this is 3 - (-3) + 1 = 7 distinct values.
        EXPECT_EQ(static_cast<int>(seen.size()), c.expectMax - c.expectMin + 1) << "every value occurs";
    }
}

TEST(RandomTest, UniformRealsStayBelowOne) {
    Random::seed(3);
    double lowest = 1.0, highest = 0.0;
    for (int i = 0; i < 20000; ++i) {
        const double d = Random::uniformReal();
        // Tested apart from the double: a value just below 1 can round up to 1.0f when narrowed.
        const float f = Random::uniformFloat();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
    }
    // About 200 of 20000 even draws fall below 0.01, and as many above 0.99.
    EXPECT_LT(lowest, 0.01);
    EXPECT_GT(highest, 0.99);
}

}  // namespace
}  // namespace platform_test
