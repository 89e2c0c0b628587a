#pragma once
// The one shared random source: a 32-bit Mersenne twister seeded once from the
// system's random device. Engine thread only.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static std::mt19937& generator();
    // Makes every later draw repeatable (tests, the headless runner).
    static void seed(std::uint32_t value);
    // Both bounds included; the bounds may come in either order.
    static int uniformInt(int lo, int hi);
    // In [0, 1), never 1.
    static double uniformReal();
    static float uniformFloat();
};

}  // namespace engine
