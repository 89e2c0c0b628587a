#pragma once
// What a sound device offers the audio engine. The engine owns ids, volumes
// and path resolution; a back-end only plays, so fakes stay small.

#include <string>

namespace engine {

struct EffectParams {
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;   // -1 left .. 1 right
    float gain = 1.0f;  // 0..1, multiplied with the effects volume
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // `file` is the name the caller gave, `path` what the resolver made of it.
    // Returns false when the file cannot be loaded (nothing is heard).
    virtual bool playMusic(const std::string& file, const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Started and not stopped or ended; paused music still counts.
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    // `id` is never 0 and never reused. Returns false when the file cannot be loaded.
    virtual bool playEffect(unsigned id, const std::string& file, const std::string& path,
                            const EffectParams& params) = 0;
    // Unknown and finished ids must be ignored.
    virtual void stopEffect(unsigned id) = 0;
    // Started and not stopped or finished; a paused effect still counts.
    virtual bool isEffectPlaying(unsigned id) const = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace engine
