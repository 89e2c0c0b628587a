/*
 * Replaces a real audio device with a log of AudioCall entries and a model of what would be
 * playing. Play, stop, pause, resume and volume requests are appended to calls_ and then update
 * music_, effects_ or the stored volumes. Nothing ends by itself, so finishEffect() and
 * finishMusic() simulate a sound running out, and files named through markMissing() are reported
 * as not found. installRecordingAudio() puts a recorder into an engine and returns a reference for
 * inspecting it.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <ostream>

namespace engine {

std::string_view toString(AudioCall::Kind kind) {
    using K = AudioCall::Kind;
    switch (kind) {
        case K::PlayMusic: return "playMusic";
        case K::StopMusic: return "stopMusic";
        case K::PauseMusic: return "pauseMusic";
        case K::ResumeMusic: return "resumeMusic";
        case K::SetMusicVolume: return "setMusicVolume";
        case K::PlayEffect: return "playEffect";
        case K::StopEffect: return "stopEffect";
        case K::StopAllEffects: return "stopAllEffects";
        case K::PauseAllEffects: return "pauseAllEffects";
        case K::ResumeAllEffects: return "resumeAllEffects";
        case K::SetEffectsVolume: return "setEffectsVolume";
    }
    return "?";
}

// Prints the arguments that matter for the kind, but not the resolved path. With default stream
// flags a missing effect reads "playEffect id=3 file=hit.wav loop=0 pitch=1 pan=0 gain=1
// (missing)".
std::ostream& operator<<(std::ostream& out, const AudioCall& call) {
    using K = AudioCall::Kind;
    out << toString(call.kind);
    switch (call.kind) {
        case K::PlayMusic: out << " file=" << call.file << " loop=" << call.loop; break;
        case K::PlayEffect:
            out << " id=" << call.id << " file=" << call.file << " loop=" << call.loop << " pitch=" << call.pitch
                << " pan=" << call.pan << " gain=" << call.gain;
            break;
        case K::StopEffect: out << " id=" << call.id; break;
        case K::SetMusicVolume:
        case K::SetEffectsVolume: out << " volume=" << call.volume; break;
        default: break;
    }
    if (!call.found) {
        out << " (missing)";
    }
    return out;
}

std::vector<AudioCall> RecordingAudioBackend::calls(AudioCall::Kind kind) const {
    std::vector<AudioCall> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [kind](const AudioCall& c) { return c.kind == kind; });
    return out;
}

// Files come in call order, with repeats, and include effects whose file was missing.
std::vector<std::string> RecordingAudioBackend::effectFiles() const {
    std::vector<std::string> out;
    for (const AudioCall& c : calls_) {
        if (c.kind == AudioCall::Kind::PlayEffect) {
            out.push_back(c.file);
        }
    }
    return out;
}

void RecordingAudioBackend::markMissing(const std::string& fileOrPath) { missing_.push_back(fileOrPath); }

bool RecordingAudioBackend::isMissing(const std::string& file, const std::string& path) const {
    // Either form matches, so a sound can be marked by the name given to the engine or by the path
    // its resolver produced.
    return std::find_if(missing_.begin(), missing_.end(),
                        [&](const std::string& m) { return m == file || m == path; }) != missing_.end();
}

// Not recorded, since this is a sound ending and not a request. An unknown id is ignored.
void RecordingAudioBackend::finishEffect(unsigned id) { effects_.erase(id); }

void RecordingAudioBackend::finishMusic() {
    // A looping track does not run out, so it keeps its state here until stopMusic() or another
    // playMusic().
    if (!music_.loop) {
        music_.playing = false;
        music_.paused = false;
    }
}

void RecordingAudioBackend::record(AudioCall::Kind kind) {
    AudioCall call;
    call.kind = kind;
    calls_.push_back(std::move(call));
}

bool RecordingAudioBackend::playMusic(const std::string& file, const std::string& path, bool loop) {
    AudioCall call;
    call.kind = AudioCall::Kind::PlayMusic;
    call.file = file;
    call.path = path;
    call.loop = loop;
    call.found = !isMissing(file, path);
    calls_.push_back(call);
    // A missing file also replaces the state, so the former track counts as stopped.
    // SdlAudioBackend behaves alike when its device is open: it halts the old music before
    // loading.
    music_ = Music{file, loop, call.found, false};
    return call.found;
}

void RecordingAudioBackend::stopMusic() {
    record(AudioCall::Kind::StopMusic);
    music_.playing = false;
    music_.paused = false;
}

void RecordingAudioBackend::pauseMusic() {
    record(AudioCall::Kind::PauseMusic);
    // Pausing with nothing playing must not set the flag. A paused track keeps playing == true, so
    // resumeMusic() only has to clear paused.
    music_.paused = music_.playing;
}

void RecordingAudioBackend::resumeMusic() {
    record(AudioCall::Kind::ResumeMusic);
    music_.paused = false;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    AudioCall call;
    call.kind = AudioCall::Kind::SetMusicVolume;
    call.volume = volume;
    calls_.push_back(std::move(call));
    musicVolume_ = volume;
}

bool RecordingAudioBackend::playEffect(unsigned id, const std::string& file, const std::string& path,
                                       const EffectParams& params) {
    AudioCall call;
    call.kind = AudioCall::Kind::PlayEffect;
    call.file = file;
    call.path = path;
    call.loop = params.loop;
    call.pitch = params.pitch;
    call.pan = params.pan;
    call.gain = params.gain;
    call.id = id;
    call.found = !isMissing(file, path);
    calls_.push_back(call);
    // A missing effect is logged but does not become active, so later pauses and stops have
    // nothing to change for it.
    if (call.found) {
        effects_[id] = Effect{file, params.loop, false};
    }
    return call.found;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    AudioCall call;
    call.kind = AudioCall::Kind::StopEffect;
    call.id = id;
    calls_.push_back(std::move(call));
    effects_.erase(id);
}

void RecordingAudioBackend::stopAllEffects() {
    record(AudioCall::Kind::StopAllEffects);
    effects_.clear();
}

void RecordingAudioBackend::pauseAllEffects() {
    record(AudioCall::Kind::PauseAllEffects);
    // Affects only the effects active now; one started afterwards begins unpaused.
    for (auto& [id, effect] : effects_) {
        effect.paused = true;
    }
}

void RecordingAudioBackend::resumeAllEffects() {
    record(AudioCall::Kind::ResumeAllEffects);
    for (auto& [id, effect] : effects_) {
        effect.paused = false;
    }
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    AudioCall call;
    call.kind = AudioCall::Kind::SetEffectsVolume;
    call.volume = volume;
    calls_.push_back(std::move(call));
    effectsVolume_ = volume;
}

RecordingAudioBackend& installRecordingAudio(AudioEngine& engine) {
    auto recorder = std::make_unique<RecordingAudioBackend>();
    // Taken before the move, because the engine owns the recorder from then on. The reference
    // dangles once that backend is replaced or shut down.
    RecordingAudioBackend& ref = *recorder;
    // Besides swapping the backend, this clears the path resolver and puts both volumes back to 1.
    engine.reset(std::move(recorder));
    ref.clearCalls();  // the volumes handed over on install are not the game's calls
    return ref;
}

}  // namespace engine
