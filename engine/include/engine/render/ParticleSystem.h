#pragma once
// A particle system from a particle-definition file: emits, moves and
// fades particles on the CPU each frame and draws them as textured quads
// in one call. Random draws come from the engine's shared source, so a
// seeded run repeats exactly.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/ParticleConfig.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

class ParticleSystem : public Node {
public:
    using PositionType = ParticleConfig::PositionType;

    struct Particle {
        Vec2 position;  // relative to where it was emitted from
        Vec2 startPosition;
        Color4F color;
        Color4F deltaColor;
        float size = 0.0f, deltaSize = 0.0f;
        float rotation = 0.0f, deltaRotation = 0.0f;
        float timeToLive = 0.0f;
        // Gravity emitter.
        Vec2 direction;
        float radialAccel = 0.0f, tangentialAccel = 0.0f;
        // Radius emitter.
        float angle = 0.0f, degreesPerSecond = 0.0f, radius = 0.0f, deltaRadius = 0.0f;
    };

    // The file goes through the search paths. A missing or broken file gives
    // an empty system that is finished at once (one warning), never nullptr.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    bool initWithFile(const std::string& plistFile);
    // `folder`: where a texture file named by the config is looked for first.
    bool initWithConfig(const ParticleConfig& config, const std::string& folder);
    bool init(const std::string& plistFile);
    bool init(const ParticleConfig& config, const std::string& folder);

    // Seconds of emission; below 0 emits until stopped. Counts from the
    // system's start (resetSystem starts again).
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    // When on, the system leaves its parent once it is finished.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setPositionType(PositionType type) { config_.positionType = type; }
    PositionType getPositionType() const { return config_.positionType; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getEmissionRate() const { return emissionRate_; }
    int getTotalParticles() const { return config_.maxParticles; }

    // Starts emitting again from no particles and zero elapsed time.
    void resetSystem();
    // Stops emitting; living particles finish their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    // Not emitting and no particle left.
    bool isFinished() const { return !active_ && particles_.empty(); }
    std::size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    // The config as read, less the embedded picture's text, which is dropped
    // once its texture is made.
    const ParticleConfig& getConfig() const { return config_; }
    // Memory the system holds beyond its node: particle and vertex buffers.
    // A finished system lets them go (and its update), so an idle burst
    // costs only its node.
    std::size_t bufferBytes() const;

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string getPictureName() const override { return fileName_; }

private:
    void addParticle(Vec2 emitterPosition);
    Vec2 emitterPosition() const;
    void loadTexture(const std::string& folder);
    void releaseBuffers();

    ParticleConfig config_;
    std::vector<Particle> particles_;
    RefPtr<Texture2D> texture_;
    BlendFunc blend_;
    std::string fileName_;
    float emissionRate_ = 0.0f;
    double emitCounter_ = 0.0;
    double elapsed_ = 0.0;
    bool active_ = true;
    bool autoRemove_ = false;
    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
};

}  // namespace engine
