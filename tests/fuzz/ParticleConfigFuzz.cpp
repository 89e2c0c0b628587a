// Particle definitions (property lists), including the embedded picture.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "engine/render/ParticleConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::quietLog(), true);
    (void)quiet;
    const auto config = engine::ParticleConfig::parse(std::span<const std::uint8_t>(data, size), "fuzz.plist");
    // Refusing the input is a valid outcome; the promises below are only for definitions that
    // parse.
    if (!config) {
        return 0;
    }
    fuzz::check(config->maxParticles <= engine::ParticleConfig::kMaxParticlesLimit, "maxParticles is clamped");
    const float rate = config->emissionRate();
    // Written as a negated comparison, so NaN passes along with 0, while -1 fails.
    fuzz::check(!(rate < 0.0f), "the emission rate is not negative");
    // The picture is optional. Its sides are widened before they are multiplied, so the expected
    // size is not computed in int.
    if (const auto picture = config->decodeEmbeddedTexture()) {
        fuzz::check(picture->pixels().size() ==
                        static_cast<std::size_t>(picture->width()) * static_cast<std::size_t>(picture->height()) * 4,
                    "the embedded picture's buffer fits its size");
    }
    return 0;
}
