/*
 * Plays music and effects through a replaceable backend, creating an SDL one when a call first
 * needs it. A play request turns the file name into a path with the optional resolver, hands both
 * to the backend and logs a missing sound if the backend returns false. The two volumes are kept
 * here, so they survive shutdown() and are handed to the next backend installed.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SdlAudioBackend.h"
#include "engine/base/Check.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr std::string_view kTag = "audio";

// Shared by every engine instance so that ids never repeat within the process.
unsigned nextEffectId() {
    static unsigned last = 0;
    ++last;
    if (last == 0) {  // wrapped around: 0 means "no effect"
        ++last;
    }
    return last;
}

float clampUnit(float value) {
    // std::clamp would pass NaN through, because both of its comparisons are false. Ordinary
    // values are limited: 1.5 becomes 1 and -0.2 becomes 0.
    if (std::isnan(value)) {
        return 0.0f;
    }
    return std::clamp(value, 0.0f, 1.0f);
}

void warnMissing(const std::string& file, const std::string& path) {
    // No sound is ever named "": the caller lost the name.
    if (failIf(file.empty(), kTag, "a sound without a name; silent")) {
        return;
    }
    std::string message = "sound file not found: " + file;
    // The path is added only where the resolver changed the name.
    if (path != file) {
        message += " (" + path + ")";
    }
    log::missingAsset(kTag, "audio.missing:" + path, message);
}

}  // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() = default;
AudioEngine::~AudioEngine() = default;

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    if (backend_) {
        backend_->setMusicVolume(musicVolume_);
        backend_->setEffectsVolume(effectsVolume_);
    }
}

void AudioEngine::reset(std::unique_ptr<AudioBackend> backend) {
    backend_.reset();  // the old device closes before a new one may open
    resolver_ = nullptr;
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
    setBackend(std::move(backend));
}

// Drops the backend alone: the resolver and volumes stay, and the next call that needs a backend
// creates a new SDL one.
void AudioEngine::shutdown() { backend_.reset(); }

void AudioEngine::setPathResolver(PathResolver resolver) { resolver_ = std::move(resolver); }

AudioBackend& AudioEngine::backend() {
    if (!backend_) {
        setBackend(std::make_unique<SdlAudioBackend>());
    }
    return *backend_;
}

std::string AudioEngine::resolve(const std::string& file) const { return resolver_ ? resolver_(file) : file; }

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    const std::string path = resolve(file);
    if (!backend().playMusic(file, path, loop)) {
        warnMissing(file, path);
    }
}

void AudioEngine::stopBackgroundMusic() { backend().stopMusic(); }
void AudioEngine::pauseBackgroundMusic() { backend().pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { backend().resumeMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() { return backend().isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampUnit(volume);
    backend().setMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // The id is drawn before the backend is asked and is returned even when the sound is missing,
    // so a nonzero result does not prove that anything plays.
    const unsigned id = nextEffectId();
    const std::string path = resolve(file);
    if (!backend().playEffect(id, file, path, EffectParams{loop, pitch, pan, gain})) {
        warnMissing(file, path);
    }
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    // Id 0 means no effect, and skipping it here also avoids creating a backend just to stop
    // nothing.
    if (id != 0) {
        backend().stopEffect(id);
    }
}

bool AudioEngine::isEffectPlaying(unsigned id) { return id != 0 && backend().isEffectPlaying(id); }

void AudioEngine::stopAllEffects() { backend().stopAllEffects(); }
void AudioEngine::pauseAllEffects() { backend().pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { backend().resumeAllEffects(); }

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampUnit(volume);
    backend().setEffectsVolume(effectsVolume_);
}

}  // namespace engine
