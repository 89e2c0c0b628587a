#pragma once
// A particle-system definition read from a property-list file in the common
// particle-definition format. Angles in degrees, times in seconds, colours
// in 0..1, sizes and distances in points.

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct ParticleConfig {
    enum class EmitterType { Gravity = 0, Radius = 1 };
    // Free: particles stay where they were emitted when the emitter moves;
    // Relative: they follow the emitter's parent; Grouped: they follow the emitter.
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

    // Input larger than these is refused.
    static constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;
    static constexpr std::size_t kMaxTextureBytes = std::size_t{16} << 20;  // inflated
    // An embedded picture is refused from its header beyond this side: a
    // particle is drawn a few dozen points wide, and a few bytes of a file
    // could ask for a picture of 64 MB.
    static constexpr int kMaxEmbeddedTextureSide = 1024;
    // maxParticles is clamped to this.
    static constexpr int kMaxParticlesLimit = 20000;

    EmitterType emitterType = EmitterType::Gravity;
    int maxParticles = 0;
    float duration = -1.0f;  // below 0: emits until stopped

    float angle = 0.0f, angleVariance = 0.0f;
    float speed = 0.0f, speedVariance = 0.0f;
    Vec2 gravity;
    float radialAcceleration = 0.0f, radialAccelVariance = 0.0f;
    float tangentialAcceleration = 0.0f, tangentialAccelVariance = 0.0f;

    float particleLifespan = 1.0f, particleLifespanVariance = 0.0f;
    float startParticleSize = 0.0f, startParticleSizeVariance = 0.0f;
    float finishParticleSize = 0.0f, finishParticleSizeVariance = 0.0f;

    Color4F startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color4F startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    Color4F finishColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color4F finishColorVariance{0.0f, 0.0f, 0.0f, 0.0f};

    // Spin of each particle, in degrees.
    float rotationStart = 0.0f, rotationStartVariance = 0.0f;
    float rotationEnd = 0.0f, rotationEndVariance = 0.0f;

    Vec2 sourcePosition;
    Vec2 sourcePositionVariance;

    // Radius emitter only.
    float maxRadius = 0.0f, maxRadiusVariance = 0.0f;
    float minRadius = 0.0f, minRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVariance = 0.0f;

    // GL blend factors; the default suits premultiplied textures.
    int blendFuncSource = 1;            // GL_ONE
    int blendFuncDestination = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA

    std::string textureFileName;
    // Base64 of a gzip or zlib stream of a picture file; empty when none.
    std::string textureImageData;
    bool yCoordFlipped = false;
    PositionType positionType = PositionType::Free;

    // Name the config was read under, for warnings.
    std::string name;

    // Particles per second: maxParticles / particleLifespan (0 when the
    // lifespan is not positive).
    float emissionRate() const;

    // Malformed input: one warning and nothing. Missing keys keep the
    // defaults above; numbers may be written as real, integer or string.
    static std::optional<ParticleConfig> parse(std::span<const std::uint8_t> xml, const std::string& nameForLog);
    static std::optional<ParticleConfig> loadFile(const std::string& path);

    // The embedded picture, decoded and premultiplied; nothing when there is
    // none, or (with one warning) when it is broken or larger than
    // kMaxEmbeddedTextureSide on a side.
    std::optional<Image> decodeEmbeddedTexture() const;
};

}  // namespace engine
