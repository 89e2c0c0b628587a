/*
 * Turns a request into a delayed burst: `showParticle` stores the point and schedules `burst`
 * under a key for its kind, and `burst` adds the particle system there and plays a randomly
 * numbered sound.
 */
#include "services/Particle.h"

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Random.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

// The two keys must differ, or a request of one kind would cancel the pending burst of the other.
constexpr const char* kLevelCompleteKey = "levelCompleteBurst";
constexpr const char* kEventKey = "eventBurst";
constexpr const char* kLevelCompleteFile = "success (7).plist";
constexpr const char* kEventFile = "fruit.plist";
constexpr float kEmissionSeconds = 0.5f;

}  // namespace

Particle* Particle::create() { return makeAutoreleased<Particle>(); }

void Particle::showParticle(const Vec2& pos, bool levelComplete, float delay) {
    burstPoint_ = pos;
    const char* key = levelComplete ? kLevelCompleteKey : kEventKey;
    unschedule(key);
    // The kind is captured with the request, but the point is read from `burstPoint_` only when
    // the burst runs.
    scheduleOnce([this, levelComplete](float) { burst(levelComplete); }, delay, key);
}

void Particle::burst(bool levelComplete) {
    // Left in place when finished: it goes with the scene.
    if (ParticleSystem* system = ParticleSystem::create(levelComplete ? kLevelCompleteFile : kEventFile)) {
        system->setPosition(burstPoint_);
        system->setDuration(kEmissionSeconds);
        addChild(system, 0);
    }

    // Outside the null check, so the sound plays even when no particle system could be made.
    const int n = Random::uniformInt(1, 8);
    AudioEngine::instance().playEffect("particles_" + std::to_string(n) + ".mp3", false, 1.0f, 0.0f, 1.0f);
}
