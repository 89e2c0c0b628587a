/*
 * Simulates and draws a particle emitter described by a ParticleConfig. Setup copies the config,
 * finds a texture, picks the blend mode and starts the emitter; each update then emits new
 * particles, ages and moves the live ones, and shuts the system down once it has finished.
 * Particles store their position relative to the emitter together with the place where the emitter
 * stood at their birth, and drawing combines the two according to the position type. Drawing
 * rebuilds the vertex and index buffers each time and sends them in batches.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "render/drawables/VertexColor.h"

namespace engine {
namespace {

constexpr const char* kTag = "ParticleSystem";
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr std::uint32_t kGlOne = 1;
constexpr std::uint32_t kGlSrcAlpha = 0x0302;
constexpr std::uint32_t kGlOneMinusSrcAlpha = 0x0303;
// The finish size that means "same as the start size".
constexpr float kSizeOfStart = -1.0f;
// Float frame sizes: six frames of 1/60 s make one emission at 10 per second.
constexpr double kSlack = 1e-6;
// uint16 indices, four corners a particle.
constexpr std::size_t kMaxParticlesPerCall = 65536 / 4;

// Uniform in [-1, 1).
float spread() { return Random::uniformFloat() * 2.0f - 1.0f; }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Color4F varied(const Color4F& base, const Color4F& variance) {
    return {clamp01(base.r + variance.r * spread()), clamp01(base.g + variance.g * spread()),
            clamp01(base.b + variance.b * spread()), clamp01(base.a + variance.a * spread())};
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return makeAutoreleased<ParticleSystem>(plistFile);
}

// Passes no folder, so loadTexture skips the search beside the definition file.
ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    return makeAutoreleased<ParticleSystem>(config, std::string());
}

// Returns true even when the file is missing or broken: the caller then gets an empty system
// instead of null.
bool ParticleSystem::initWithFile(const std::string& plistFile) {
    fileName_ = plistFile;
    const std::string path = FileUtils::instance().fullPathForFilename(plistFile);
    std::optional<ParticleConfig> config;
    if (path.empty()) {
        log::missingAsset(kTag, "missing:" + plistFile, "particle file '" + plistFile + "' not found");
    } else {
        config = ParticleConfig::loadFile(path);  // warns itself when broken
    }
    if (!config) {
        // Empty and already finished, so an overlay that waits for it goes on.
        ParticleConfig empty;
        empty.name = plistFile;
        empty.duration = 0.0f;
        empty.maxParticles = 0;
        initWithConfig(empty, {});
        // Must follow initWithConfig, whose resetSystem call has just set this to true.
        active_ = false;
        return true;
    }
    return initWithConfig(*config, std::filesystem::path(path).parent_path().string());
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& folder) {
    config_ = config;
    // Done before the rate and the reserve below use the count, since a config passed in directly
    // has not been through the parser's cap.
    config_.maxParticles = std::clamp(config_.maxParticles, 0, ParticleConfig::kMaxParticlesLimit);
    emissionRate_ = config_.emissionRate();
    particles_.clear();
    particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
    setPosition(config_.sourcePosition);
    // Has to run before the blend choice, which looks at the loaded texture.
    loadTexture(folder);
    blend_ = {static_cast<std::uint32_t>(config_.blendFuncSource),
              static_cast<std::uint32_t>(config_.blendFuncDestination)};
    // Premultiplied pictures already carry their alpha in the colour.
    if (texture_ && texture_->hasPremultipliedAlpha() && blend_.src == kGlSrcAlpha &&
        blend_.dst == kGlOneMinusSrcAlpha) {
        blend_ = BlendFunc{kGlOne, kGlOneMinusSrcAlpha};
    }
    // Starts emission at once, so a new system needs no separate start call.
    resetSystem();
    return true;
}

bool ParticleSystem::init(const std::string& plistFile) { return initWithFile(plistFile); }
bool ParticleSystem::init(const ParticleConfig& config, const std::string& folder) {
    return initWithConfig(config, folder);
}

// Tries the file beside the definition first, then the plain name through the cache, then the
// embedded picture. Each step runs just when the earlier ones left texture_ null.
void ParticleSystem::loadTexture(const std::string& folder) {
    texture_.reset();
    const std::string& name = config_.textureFileName;
    if (!name.empty()) {
        std::error_code ec;
        const std::filesystem::path beside = std::filesystem::path(folder) / name;
        // Without the empty-folder test, the bare name would be looked up in the working
        // directory.
        if (!folder.empty() && std::filesystem::is_regular_file(beside, ec)) {
            texture_ = TextureCache::instance().addImage(beside.string());
        }
        if (!texture_) {
            texture_ = TextureCache::instance().addImage(name);
        }
    }
    const bool embedded = !config_.textureImageData.empty();
    if (!texture_ && embedded) {
        // Decoded once per file and picture: every burst of the file shares it.
        const std::string key = "embedded:" + config_.name + "#" + std::to_string(config_.textureImageData.size()) +
                                "-" + std::to_string(std::hash<std::string>{}(config_.textureImageData));
        texture_ = TextureCache::instance().addImage(key, [this] { return config_.decodeEmbeddedTexture(); });
    }
    // A broken embedded picture has had its own warning.
    if (!texture_ && !name.empty() && !embedded) {
        log::warningOnce(kTag, "texture:" + config_.name,
                         "no texture for particles of '" + config_.name + "'; drawing plain squares");
    }
    // Cleared last because the embedded branch above reads this text for both the cache key and
    // the decoding. A later load needs the config set again, as initWithConfig does.
    config_.textureImageData = std::string();
}

void ParticleSystem::setTexture(Texture2D* texture) { texture_ = texture; }

// Drops the live particles and both clocks, so a restart begins from an empty screen instead of
// adding to the old burst.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
    particles_.clear();
    scheduleUpdate();  // a finished system stopped its own
}

void ParticleSystem::releaseBuffers() {
    // Swapped with empty ones: clearing would keep their capacity.
    std::vector<Particle>().swap(particles_);
    std::vector<Vertex>().swap(vertices_);
    std::vector<std::uint16_t>().swap(indices_);
}

// Counts capacity, not size, because a cleared vector still holds its memory.
std::size_t ParticleSystem::bufferBytes() const {
    return particles_.capacity() * sizeof(Particle) + vertices_.capacity() * sizeof(Vertex) +
           indices_.capacity() * sizeof(std::uint16_t);
}

// Ends emission only; particles already alive keep moving in update until their time runs out.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0.0;
}

// Gives the emitter's place in the space that the position type fixes particles to: world for
// Free, parent for Relative, and the node's own origin for Grouped. It has to agree with the
// emitter worked out in draw, which subtracts one from the other.
Vec2 ParticleSystem::emitterPosition() const {
    switch (config_.positionType) {
        case PositionType::Free: return getNodeToWorldTransform().apply(Vec2{});
        case PositionType::Relative: return getPosition();
        case PositionType::Grouped: break;
    }
    return {};
}

void ParticleSystem::addParticle(Vec2 emitter) {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(0.0f, c.particleLifespan + c.particleLifespanVariance * spread());
    // Keeps the divisions below finite when the lifetime comes out as 0. Such a particle is
    // removed by the ageing loop of the same update.
    const float life = std::max(p.timeToLive, 1e-6f);
    p.position = {c.sourcePositionVariance.x * spread(), c.sourcePositionVariance.y * spread()};
    p.startPosition = emitter;

    p.color = varied(c.startColor, c.startColorVariance);
    const Color4F end = varied(c.finishColor, c.finishColorVariance);
    // Change per second, so that update just multiplies by dt: red going from 1 to 0 over 2 s
    // gives -0.5.
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};

    p.size = std::max(0.0f, c.startParticleSize + c.startParticleSizeVariance * spread());
    // For the special value the size delta is left at its default, and the finish variance is
    // ignored.
    if (c.finishParticleSize != kSizeOfStart) {
        const float endSize = std::max(0.0f, c.finishParticleSize + c.finishParticleSizeVariance * spread());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = c.rotationStart + c.rotationStartVariance * spread();
    const float endRotation = c.rotationEnd + c.rotationEndVariance * spread();
    p.deltaRotation = (endRotation - p.rotation) / life;

    // Serves both modes: the launch direction under gravity, or the starting angle on the circle
    // in the other mode.
    const float angle = c.angle + c.angleVariance * spread();
    if (c.emitterType == ParticleConfig::EmitterType::Gravity) {
        const float speed = c.speed + c.speedVariance * spread();
        // An angle of 90 with speed 50 gives about (0, 50), straight up.
        p.direction = Vec2{std::cos(angle * kDegToRad), std::sin(angle * kDegToRad)} * speed;
        p.radialAccel = c.radialAcceleration + c.radialAccelVariance * spread();
        p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelVariance * spread();
    } else {
        // The radius runs from the maximum to the minimum over the particle's life. The position
        // set above is replaced in update, which works it out from angle and radius.
        p.radius = c.maxRadius + c.maxRadiusVariance * spread();
        const float endRadius = c.minRadius + c.minRadiusVariance * spread();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = angle;
        p.degreesPerSecond = c.rotatePerSecond + c.rotatePerSecondVariance * spread();
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    const auto capacity = static_cast<std::size_t>(config_.maxParticles);
    if (active_) {
        if (emissionRate_ > 0.0f) {
            const double interval = 1.0 / emissionRate_;
            // Time is not saved up while the system is full; otherwise a long full spell would be
            // followed by a burst as soon as particles died.
            if (particles_.size() < capacity) {
                emitCounter_ += dt;
            }
            const Vec2 emitter = emitterPosition();
            // Emits as many as the saved time pays for. At 250 a second the interval is 0.004 s,
            // so a frame of 1/60 s yields 4 particles and carries about 0.00067 s over.
            while (particles_.size() < capacity && emitCounter_ + kSlack >= interval) {
                addParticle(emitter);
                emitCounter_ -= interval;
            }
            // The slack lets a particle out slightly early, which can leave the counter just below
            // zero.
            emitCounter_ = std::max(0.0, emitCounter_);
        }
        elapsed_ += dt;
        // A negative duration skips this test, so the emitter runs until stopSystem is called.
        // With 0 it stops in its first update, after that frame's emission.
        if (config_.duration >= 0.0f && elapsed_ + kSlack >= config_.duration) {
            stopSystem();
        }
    }

    const bool gravity = config_.emitterType == ParticleConfig::EmitterType::Gravity;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // Fills the gap with the last particle instead of shifting the rest. The index is not
            // advanced, because the particle moved here still has to be aged. Order in the vector
            // is therefore not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (gravity) {
            Vec2 radial;
            const float distance = p.position.length();
            // A particle exactly on the emitter has no outward direction; radial then stays zero
            // instead of dividing by zero, and gravity alone acts on it.
            if (distance > 0.0f) {
                radial = p.position / distance;
            }
            // The outward direction turned a quarter turn anticlockwise: (1, 0) becomes (0, 1).
            const Vec2 tangential = Vec2{-radial.y, radial.x} * p.tangentialAccel;
            const Vec2 accel = radial * p.radialAccel + tangential + config_.gravity;
            // Velocity changes before position, so this frame's acceleration already counts in
            // this frame's move.
            p.direction += accel * dt;
            p.position += p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The signs put angle 0 on the left of the emitter: radius 50 gives x = -50.
            p.position = {-std::cos(p.angle * kDegToRad) * p.radius, -std::sin(p.angle * kDegToRad) * p.radius};
        }
        // No clamp is needed beyond rounding: both end colours were clamped at birth, and a live
        // particle has not yet reached its end.
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
                   p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // The update is unscheduled so that a finished system costs nothing per frame; resetSystem
    // schedules it again. Removal comes last, after the other work on this node.
    if (isFinished()) {
        releaseBuffers();
        unscheduleUpdate();
        if (autoRemove_ && getParent() != nullptr) {
            removeFromParent();  // the scheduler keeps this node alive until update returns
        }
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (particles_.empty()) {
        return;
    }
    Vec2 emitter;
    if (config_.positionType == PositionType::Free) {
        emitter = nodeToWorld.apply(Vec2{});
    } else if (config_.positionType == PositionType::Relative) {
        emitter = getPosition();
    }
    // The vertex colours must match the blend mode: a source factor of one does not multiply by
    // alpha, so the colour has to carry it already.
    const bool premultiply = blend_.src == kGlOne;
    const Color3B tint = getDisplayedColor();
    const std::uint8_t opacity = getDisplayedOpacity();
    // Row 0 of the texture is its top edge; the flag swaps top and bottom for the whole system.
    const float top = config_.yCoordFlipped ? 1.0f : 0.0f;
    const float bottom = 1.0f - top;
    const Tex2F uv[4] = {{0.0f, bottom}, {1.0f, bottom}, {0.0f, top}, {1.0f, top}};

    // Splits the particles so that 16-bit indices can reach each corner. With 20000 particles the
    // first call takes 16384 and the second 3616, each with indices starting from 0.
    for (std::size_t first = 0; first < particles_.size(); first += kMaxParticlesPerCall) {
        const std::size_t last = std::min(particles_.size(), first + kMaxParticlesPerCall);
        vertices_.clear();
        indices_.clear();
        for (std::size_t i = first; i < last; ++i) {
            const Particle& p = particles_[i];
            Vec2 centre = p.position;
            if (config_.positionType != PositionType::Grouped) {
                // Makes up for the emitter's movement since birth. In Relative mode, a particle
                // born at x = 100 with the node now at 130 is shifted by -30, so it stays in place
                // while the node moves on.
                centre += p.startPosition - emitter;
            }
            const Color4B color = premultiply ? drawables::premultiplied(p.color, tint, opacity)
                                              : drawables::straight(p.color, tint, opacity);
            const float half = p.size * 0.5f;
            // Positive rotation turns clockwise on screen.
            const float rad = -p.rotation * kDegToRad;
            const float cs = std::cos(rad), sn = std::sin(rad);
            const Vec2 corners[4] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
            // In a full batch the last particle has base 65532, and its last corner is 65535, the
            // largest value that fits.
            const auto base = static_cast<std::uint16_t>(vertices_.size());
            for (int k = 0; k < 4; ++k) {
                const Vec2 c = corners[k];
                // Turns the corner about the particle's centre before the node's transform is
                // applied, so each particle spins round its own middle.
                const Vec2 local{centre.x + c.x * cs - c.y * sn, centre.y + c.x * sn + c.y * cs};
                vertices_.push_back({nodeToWorld.apply(local), color, uv[k]});
            }
            // Two triangles, 0-1-2 and 2-1-3, share the diagonal between corners 1 and 2.
            for (std::uint16_t k : {0, 1, 2, 2, 1, 3}) {
                indices_.push_back(static_cast<std::uint16_t>(base + k));
            }
        }
        renderer.drawTriangles(texture_.get(), blend_, nullptr, vertices_, indices_);
    }
}

}  // namespace engine
