#pragma once
// A back-end for tests: hears nothing, writes down every call in order and
// keeps the state a listener would notice. Effects end only when told.

#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"

namespace engine {

struct AudioCall {
    enum class Kind {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PauseAllEffects,
        ResumeAllEffects,
        SetEffectsVolume,
    };

    Kind kind = Kind::PlayEffect;
    std::string file;  // as the caller named it
    std::string path;  // as resolved
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    unsigned id = 0;
    float volume = 0.0f;  // the Set*Volume kinds only
    bool found = true;    // false: the file was missing and nothing was heard
};

std::string_view toString(AudioCall::Kind kind);
// One line, for failure messages and event logs.
std::ostream& operator<<(std::ostream& out, const AudioCall& call);

class RecordingAudioBackend final : public AudioBackend {
public:
    struct Music {
        std::string file;
        bool loop = false;
        bool playing = false;
        bool paused = false;
    };
    struct Effect {
        std::string file;
        bool loop = false;
        bool paused = false;
    };

    const std::vector<AudioCall>& calls() const { return calls_; }
    std::vector<AudioCall> calls(AudioCall::Kind kind) const;
    // The files of all played effects, in order.
    std::vector<std::string> effectFiles() const;
    void clearCalls() { calls_.clear(); }

    // Later plays of this file name (or resolved path) count as missing.
    void markMissing(const std::string& fileOrPath);
    // The effect ends by itself, as a one-shot sound would.
    void finishEffect(unsigned id);
    // Non-looping music reaches its end.
    void finishMusic();

    const Music& music() const { return music_; }
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }
    // Effects still alive (paused ones too), by id.
    const std::map<unsigned, Effect>& activeEffects() const { return effects_; }

    bool playMusic(const std::string& file, const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return music_.playing; }
    void setMusicVolume(float volume) override;

    bool playEffect(unsigned id, const std::string& file, const std::string& path, const EffectParams& params) override;
    void stopEffect(unsigned id) override;
    bool isEffectPlaying(unsigned id) const override { return effects_.count(id) != 0; }
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    bool isMissing(const std::string& file, const std::string& path) const;
    void record(AudioCall::Kind kind);

    std::vector<AudioCall> calls_;
    std::vector<std::string> missing_;
    Music music_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::map<unsigned, Effect> effects_;
};

// Gives `engine` a fresh world with a new recorder and returns the recorder,
// which lives until the engine's next reset or back-end change.
RecordingAudioBackend& installRecordingAudio(AudioEngine& engine = AudioEngine::instance());

}  // namespace engine
