/*
 * Plays sounds with SDL_mixer: one music track plus effects on a pool of mixer channels. Effects
 * are decoded once per path and cached, then started on a free channel whose slot in State
 * remembers the effect id and gain, which is how later stop and volume calls find them. If audio
 * cannot be opened the backend stays usable but silent, and play calls then report only whether
 * the file can be read. The destructor undoes just the setup steps that succeeded.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr std::string_view kTag = "audio";
constexpr int kInitialChannels = 16;
constexpr int kChannelStep = 16;
constexpr int kMaxChannels = 256;

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
struct MusicDeleter {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;

// Mix_Init/Mix_Quit are not counted by SDL_mixer, so count the open back-ends here.
int& openBackends() {
    static int count = 0;
    return count;
}

// With MIX_MAX_VOLUME at 128, 0.5 becomes 64; values outside 0 to 1 are limited first.
int mixerVolume(float unit) { return static_cast<int>(std::lround(std::clamp(unit, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Silent mode loads nothing, so opening the file is how a missing sound still gets noticed.
bool fileReadable(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (rw == nullptr) {
        return false;
    }
    SDL_RWclose(rw);
    return true;
}

// Who owns a mixer channel: a channel that finished and was handed to a newer
// effect must not be stopped through the old id.
struct Channel {
    unsigned id = 0;
    float gain = 1.0f;
};

}  // namespace

struct SdlAudioBackend::State {
    bool audioSubsystem = false;
    bool open = false;
    float effectsVolume = 1.0f;
    std::unordered_map<std::string, ChunkPtr> chunks;
    MusicPtr music;
    // Slot i describes mixer channel i, so this must grow together with the mixer's pool.
    std::vector<Channel> channels;

    // Loads on first use and keeps the chunk until the backend closes. State stays the owner, so
    // callers must not free the pointer, and a playing channel can rely on it.
    Mix_Chunk* chunk(const std::string& path) {
        auto it = chunks.find(path);
        if (it != chunks.end()) {
            return it->second.get();
        }
        ChunkPtr loaded(Mix_LoadWAV(path.c_str()));
        if (!loaded) {
            return nullptr;  // not cached: the file may appear later (downloads)
        }
        return chunks.emplace(path, std::move(loaded)).first->second.get();
    }

    // A channel that is neither playing nor paused, growing the pool when all are busy.
    int freeChannel() {
        int channel = Mix_GroupAvailable(-1);
        if (channel >= 0) {
            return channel;
        }
        // The argument -1 only asks for the current count. The pool grows from 16 to 32 and
        // onwards in steps of 16; at 256 the request fails with -1.
        const int count = Mix_AllocateChannels(-1);
        if (count >= kMaxChannels) {
            return -1;
        }
        Mix_AllocateChannels(count + kChannelStep);
        channels.resize(static_cast<std::size_t>(count + kChannelStep));
        return Mix_GroupAvailable(-1);
    }

    int channelOf(unsigned id) const {
        for (std::size_t i = 0; i < channels.size(); ++i) {
            // Ids stay in their slots after a sound ends, so the id alone is not enough.
            // Mix_Playing is also nonzero for a paused channel, so a paused effect can still be
            // stopped and counts as playing.
            if (channels[i].id == id && Mix_Playing(static_cast<int>(i)) != 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

SdlAudioBackend::SdlAudioBackend() : state_(std::make_unique<State>()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warning(kTag, std::string("no audio, playing silently: ") + SDL_GetError());
        return;
    }
    state_->audioSubsystem = true;
    // Lack of MP3 support is not fatal, because other formats can still play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log::warning(kTag, std::string("mp3 support unavailable: ") + Mix_GetError());
    }
    // Counted before the device opens, because the destructor decrements whenever the audio
    // subsystem started, even if Mix_OpenAudio failed.
    ++openBackends();
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::warning(kTag, std::string("cannot open the audio device, playing silently: ") + Mix_GetError());
        return;
    }
    state_->open = true;
    Mix_AllocateChannels(kInitialChannels);
    state_->channels.resize(kInitialChannels);
}

SdlAudioBackend::~SdlAudioBackend() {
    if (state_->open) {
        // Playback halts first, then music and chunks are freed while the mixer is still open.
        // Left to State's own destructor, they would be freed after Mix_CloseAudio.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        state_->music.reset();
        state_->chunks.clear();
        Mix_CloseAudio();
    }
    if (state_->audioSubsystem) {
        if (--openBackends() == 0) {
            Mix_Quit();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudioBackend::isSilent() const { return !state_->open; }

bool SdlAudioBackend::playMusic(const std::string& /*file*/, const std::string& path, bool loop) {
    if (!state_->open) {
        return fileReadable(path);
    }
    // The old track goes first, so a failed load leaves no music playing.
    stopMusic();
    state_->music.reset(Mix_LoadMUS(path.c_str()));
    if (!state_->music) {
        return false;
    }
    // Music counts plays, so 1 means once, while channels count repeats, so playEffect() passes 0
    // for once. For both, -1 loops endlessly.
    if (Mix_PlayMusic(state_->music.get(), loop ? -1 : 1) != 0) {
        // The file did load, so the result is still true; false would make AudioEngine log it as
        // missing.
        log::warning(kTag, "cannot play " + path + ": " + Mix_GetError());
    }
    return true;
}

void SdlAudioBackend::stopMusic() {
    if (state_->open) {
        Mix_HaltMusic();
        state_->music.reset();
    }
}

void SdlAudioBackend::pauseMusic() {
    if (state_->open) {
        Mix_PauseMusic();
    }
}

void SdlAudioBackend::resumeMusic() {
    if (state_->open) {
        Mix_ResumeMusic();
    }
}

bool SdlAudioBackend::isMusicPlaying() const { return state_->open && state_->music && Mix_PlayingMusic() != 0; }

void SdlAudioBackend::setMusicVolume(float volume) {
    if (state_->open) {
        Mix_VolumeMusic(mixerVolume(volume));
    }
}

// SDL_mixer has no pitch control, so pitch is accepted and not applied.
bool SdlAudioBackend::playEffect(unsigned id, const std::string& /*file*/, const std::string& path,
                                 const EffectParams& params) {
    if (!state_->open) {
        return fileReadable(path);
    }
    Mix_Chunk* chunk = state_->chunk(path);
    if (chunk == nullptr) {
        return false;
    }
    const int channel = state_->freeChannel();
    if (channel < 0) {
        log::warningOnce(kTag, "audio.channels", "all sound channels busy, dropping effects");
        return true;
    }
    const float gain = std::clamp(params.gain, 0.0f, 1.0f);
    const float pan = std::clamp(params.pan, -1.0f, 1.0f);
    // Gain and effects volume multiply: 0.5 and 0.5 give 0.25, which is 32 of 128.
    Mix_Volume(channel, mixerVolume(gain * state_->effectsVolume));
    // Full volume on both sides at the centre; 255/255 also removes the panning stage.
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, chunk, params.loop ? -1 : 0) < 0) {
        log::warning(kTag, "cannot play " + path + ": " + Mix_GetError());
        return true;
    }
    const auto index = static_cast<std::size_t>(channel);
    if (index >= state_->channels.size()) {
        state_->channels.resize(index + 1);
    }
    // Written only once playback has started, and it retires the id that held the channel before.
    // The gain is stored without the effects volume so that setEffectsVolume() can rescale it.
    state_->channels[index] = Channel{id, gain};
    return true;
}

void SdlAudioBackend::stopEffect(unsigned id) {
    if (!state_->open) {
        return;
    }
    const int channel = state_->channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
    }
}

bool SdlAudioBackend::isEffectPlaying(unsigned id) const { return state_->open && state_->channelOf(id) >= 0; }

void SdlAudioBackend::stopAllEffects() {
    if (state_->open) {
        // The slots keep their ids; channelOf() ignores them because the channels no longer play.
        Mix_HaltChannel(-1);
    }
}

void SdlAudioBackend::pauseAllEffects() {
    if (state_->open) {
        Mix_Pause(-1);
    }
}

void SdlAudioBackend::resumeAllEffects() {
    if (state_->open) {
        Mix_Resume(-1);
    }
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    state_->effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    if (!state_->open) {
        return;
    }
    for (std::size_t i = 0; i < state_->channels.size(); ++i) {
        // Idle channels are set too, which does not matter later because playEffect() sets the
        // volume again before it plays.
        Mix_Volume(static_cast<int>(i), mixerVolume(state_->channels[i].gain * state_->effectsVolume));
    }
}

}  // namespace engine
