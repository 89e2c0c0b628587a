#include "engine/platform/Random.h"

#include <utility>

namespace engine {

std::mt19937& Random::generator() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void Random::seed(std::uint32_t value) { generator().seed(value); }

int Random::uniformInt(int lo, int hi) {
    if (lo > hi) {
        std::swap(lo, hi);
    }
    return std::uniform_int_distribution<int>(lo, hi)(generator());
}

// Built from whole bits rather than uniform_real_distribution, which may
// round up to 1.0 in some library versions.
double Random::uniformReal() {
    const std::uint64_t high = generator()() >> 5;                                // 27 bits
    const std::uint64_t low = generator()() >> 6;                                 // 26 bits
    return static_cast<double>((high << 26) | low) * (1.0 / 9007199254740992.0);  // 2^-53
}

float Random::uniformFloat() {
    return static_cast<float>(generator()() >> 8) * (1.0f / 16777216.0f);  // 2^-24
}

}  // namespace engine
