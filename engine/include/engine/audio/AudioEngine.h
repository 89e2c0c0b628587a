#pragma once
// The process-wide sound service: background music and short effects.
// Single-threaded: call it from the engine thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioEngine {
public:
    using PathResolver = std::function<std::string(const std::string&)>;

    static AudioEngine& instance();

    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // An empty back-end means the SDL_mixer one, opened on first use.
    // Current volumes are handed to the new back-end.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // A fresh world: the given back-end, volumes 1, identity resolver.
    // Effect ids keep counting, so an id stays unique for the whole process.
    void reset(std::unique_ptr<AudioBackend> backend = {});
    // Closes the device (call before SDL_Quit); a later call reopens it.
    void shutdown();

    // Turns a bare file name into a loadable path; empty restores identity.
    void setPathResolver(PathResolver resolver);

    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    // Clamped to 0..1.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // Returns an id unique in the process and never 0, also for a missing
    // file (which stays silent and is warned about once per path).
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    // 0, unknown and finished ids do nothing.
    void stopEffect(unsigned id);
    bool isEffectPlaying(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    // Clamped to 0..1.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

private:
    AudioBackend& backend();
    std::string resolve(const std::string& file) const;

    std::unique_ptr<AudioBackend> backend_;
    PathResolver resolver_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
