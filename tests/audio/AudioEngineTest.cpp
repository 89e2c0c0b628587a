/*
 * Runs AudioEngine against a recording backend, so that what the engine passes on can be checked
 * without a sound device. The fixture installs a RecordingAudioBackend in its engine and keeps a
 * pointer to it; a test calls the engine, then compares its answers with the calls and playing
 * state held by the recorder. Tests also steer the recorder, marking files missing or ending
 * sounds at a chosen moment. Installing a recorder again resets the engine, and the pointer has to
 * be taken anew.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "support/LogCapture.h"

namespace {

using engine::AudioCall;
using engine::AudioEngine;
using engine::RecordingAudioBackend;
using Kind = AudioCall::Kind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Reduces the recorded calls to their kinds, in order, so that a test can compare a whole sequence
// without spelling out files, ids and volumes.
std::vector<Kind> kinds(const RecordingAudioBackend& recorder) {
    std::vector<Kind> out;
    for (const AudioCall& c : recorder.calls()) {
        out.push_back(c.kind);
    }
    return out;
}

class AudioEngineTest : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    AudioEngine audio;
    // Initialised last because it needs a constructed engine. The pointer does not own the
    // recorder; a test that installs another one must assign it again before using it.
    RecordingAudioBackend* recorder = &engine::installRecordingAudio(audio);
};

TEST_F(AudioEngineTest, EffectIdsAreNeverZeroAndNeverRepeat) {
    recorder->markMissing("missing.mp3");
    std::set<unsigned> seen;
    AudioEngine other;  // ids are shared by every engine in the process
    engine::installRecordingAudio(other);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 2000; ++i) {
            seen.insert(audio.playEffect(i % 3 == 0 ? "missing.mp3" : "tap.mp3"));
            seen.insert(other.playEffect("put.mp3", true));
        }
        recorder = &engine::installRecordingAudio(audio);  // a fresh world keeps counting
    }
    EXPECT_EQ(seen.count(0u), 0u);
    // A set drops duplicates, so one repeated id would leave fewer than 3 rounds x 2 engines x
    // 2000 plays = 12000 entries.
    EXPECT_EQ(seen.size(), 3u * 2u * 2000u);
}

TEST_F(AudioEngineTest, PlayEffectHandsTheCallToTheBackend) {
    const unsigned id = audio.playEffect("water.mp3", true, 1.5f, -0.5f, 0.25f);
    ASSERT_THAT(recorder->calls(), SizeIs(1));
    const AudioCall& call = recorder->calls().front();
    EXPECT_EQ(call.kind, Kind::PlayEffect);
    EXPECT_EQ(call.file, "water.mp3");
    EXPECT_EQ(call.id, id);
    EXPECT_TRUE(call.loop);
    EXPECT_FLOAT_EQ(call.pitch, 1.5f);
    EXPECT_FLOAT_EQ(call.pan, -0.5f);
    EXPECT_FLOAT_EQ(call.gain, 0.25f);
    EXPECT_TRUE(audio.isEffectPlaying(id));

    const unsigned once = audio.playEffect("tap.mp3");
    const AudioCall& defaults = recorder->calls().back();
    EXPECT_EQ(defaults.id, once);
    EXPECT_FALSE(defaults.loop);
    EXPECT_FLOAT_EQ(defaults.pitch, 1.0f);
    EXPECT_FLOAT_EQ(defaults.pan, 0.0f);
    EXPECT_FLOAT_EQ(defaults.gain, 1.0f);
    EXPECT_THAT(recorder->effectFiles(), ElementsAre("water.mp3", "tap.mp3"));
}

// Which id to stop, given a looping effect that is still on and a one-shot that already ended.
struct StopCase {
    const char* name;
    // A function and not a fixed number, because ids are shared by the whole process and the
    // finished id is known only once the test has played it.
    std::function<unsigned(unsigned finished)> id;
    // Whether the engine forwards the stop. Id 0 is expected to end in the engine itself, while
    // finished or unknown ids are passed on and must match nothing in the backend.
    bool reachesBackend;
};

class StopIgnoredTest : public AudioEngineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopIgnoredTest, LeavesOtherEffectsPlaying) {
    const unsigned looping = audio.playEffect("3_Water.mp3", true);
    const unsigned finished = audio.playEffect("tap.mp3");
    recorder->finishEffect(finished);
    audio.playEffect("put.mp3");
    // Forgets the three plays, leaving the stop under test as the only call that can be counted
    // below.
    recorder->clearCalls();

    const unsigned target = GetParam().id(finished);
    audio.stopEffect(target);

    EXPECT_TRUE(audio.isEffectPlaying(looping));
    EXPECT_FALSE(audio.isEffectPlaying(finished));
    EXPECT_THAT(recorder->activeEffects(), SizeIs(2));  // the loop and "put.mp3"
    EXPECT_EQ(recorder->calls(Kind::StopEffect).size(), GetParam().reachesBackend ? 1u : 0u);

    // The effect still on can be stopped as usual afterwards.
    audio.stopEffect(looping);
    EXPECT_FALSE(audio.isEffectPlaying(looping));
}

// The ids lie below, inside and above the range in use: 0, the finished one, and two large ones.
// NeverIssued goes far enough past the finished id to miss the one given to put.mp3 just after it.
INSTANTIATE_TEST_SUITE_P(
    Ids, StopIgnoredTest,
    ::testing::Values(StopCase{"Zero", [](unsigned) { return 0u; }, false},
                      StopCase{"Finished", [](unsigned finished) { return finished; }, true},
                      StopCase{"NeverIssued", [](unsigned finished) { return finished + 100000u; }, true},
                      StopCase{"Largest", [](unsigned) { return std::numeric_limits<unsigned>::max(); }, true}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(AudioEngineTest, StopEffectStopsOnlyThatEffect) {
    const unsigned a = audio.playEffect("a.mp3", true);
    const unsigned b = audio.playEffect("b.mp3", true);
    audio.stopEffect(a);
    EXPECT_FALSE(audio.isEffectPlaying(a));
    EXPECT_TRUE(audio.isEffectPlaying(b));
    audio.stopEffect(a);  // a second stop of the same id is harmless
    EXPECT_TRUE(audio.isEffectPlaying(b));
}

TEST_F(AudioEngineTest, StopPauseAndResumeAllReachTheBackendInOrder) {
    const unsigned a = audio.playEffect("a.mp3", true);
    const unsigned b = audio.playEffect("b.mp3");
    audio.pauseAllEffects();
    for (const auto& [id, effect] : recorder->activeEffects()) {
        EXPECT_TRUE(effect.paused) << id;
    }
    audio.resumeAllEffects();
    for (const auto& [id, effect] : recorder->activeEffects()) {
        EXPECT_FALSE(effect.paused) << id;
    }
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(a));
    EXPECT_FALSE(audio.isEffectPlaying(b));
    EXPECT_THAT(recorder->activeEffects(), IsEmpty());

    const unsigned after = audio.playEffect("c.mp3");
    EXPECT_TRUE(audio.isEffectPlaying(after));
    // Six calls, one record each: stopping all effects must arrive as one call, not as a stop per
    // effect.
    EXPECT_THAT(kinds(*recorder), ElementsAre(Kind::PlayEffect, Kind::PlayEffect, Kind::PauseAllEffects,
                                              Kind::ResumeAllEffects, Kind::StopAllEffects, Kind::PlayEffect));
}

TEST_F(AudioEngineTest, BackgroundMusicLoopsAtTheVolumeSet) {
    audio.playBackgroundMusic("Warm-Memories.mp3", true);
    audio.setBackgroundMusicVolume(0.2f);

    EXPECT_EQ(recorder->music().file, "Warm-Memories.mp3");
    EXPECT_TRUE(recorder->music().loop);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(recorder->musicVolume(), 0.2f);
    EXPECT_THAT(kinds(*recorder), ElementsAre(Kind::PlayMusic, Kind::SetMusicVolume));

    audio.pauseBackgroundMusic();
    EXPECT_TRUE(recorder->music().paused);
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(recorder->music().paused);
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.2f);  // stopping keeps the volume
}

TEST_F(AudioEngineTest, OneShotMusicEndsWhileLoopingMusicDoesNot) {
    audio.playBackgroundMusic("jingle.mp3", false);
    recorder->finishMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("Warm-Memories.mp3", true);
    // The same request as for the jingle, but a looping track has no end to reach, so it must
    // change nothing.
    recorder->finishMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

struct VolumeCase {
    float given;
    float expected;
};

class VolumeClampTest : public AudioEngineTest, public ::testing::WithParamInterface<VolumeCase> {};

// The four reads must agree, so neither engine nor backend may keep the raw number: 1.5 reads back
// as 1 and -0.5 as 0.
TEST_P(VolumeClampTest, ReadsBackClampedForMusicAndEffects) {
    audio.setBackgroundMusicVolume(GetParam().given);
    audio.setEffectsVolume(GetParam().given);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), GetParam().expected);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), GetParam().expected);
    EXPECT_FLOAT_EQ(recorder->musicVolume(), GetParam().expected);
    EXPECT_FLOAT_EQ(recorder->effectsVolume(), GetParam().expected);
}

// NaN is a case of its own: ordered comparisons with it are false, so a plain min/max clamp could
// let it through, and here it must become 0.
INSTANTIATE_TEST_SUITE_P(Volumes, VolumeClampTest,
                         ::testing::Values(VolumeCase{0.2f, 0.2f}, VolumeCase{0.0f, 0.0f}, VolumeCase{1.0f, 1.0f},
                                           VolumeCase{-0.5f, 0.0f}, VolumeCase{1.5f, 1.0f},
                                           VolumeCase{std::nanf(""), 0.0f}));

TEST_F(AudioEngineTest, MissingEffectIsSilentReturnsAnIdAndWarnsOncePerFile) {
    recorder->markMissing("gone.mp3");
    recorder->markMissing("lost.wav");
    // An id is handed out even though nothing will sound, so callers can store and stop it like
    // another; two plays of one file still get different ids.
    const unsigned first = audio.playEffect("gone.mp3");
    const unsigned second = audio.playEffect("gone.mp3", true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_FALSE(audio.isEffectPlaying(first));
    EXPECT_FALSE(audio.isEffectPlaying(second));
    // Two plays of gone.mp3 but one warning, because the file was already reported by the first.
    ASSERT_THAT(log.warnings(), SizeIs(1));
    EXPECT_THAT(log.warnings()[0], ::testing::HasSubstr("gone.mp3"));

    audio.playEffect("lost.wav");
    audio.playEffect("tap.mp3");  // present: no warning
    ASSERT_THAT(log.warnings(), SizeIs(2));
    EXPECT_THAT(log.warnings()[1], ::testing::HasSubstr("lost.wav"));

    audio.stopEffect(first);  // stopping a silent effect is harmless
    // Counted by kind, so the stop just made is left out. The order is gone, gone, lost, tap,
    // which makes index 0 a missing file and index 3 the one that was found.
    ASSERT_THAT(recorder->calls(Kind::PlayEffect), SizeIs(4));
    EXPECT_FALSE(recorder->calls(Kind::PlayEffect)[0].found);
    EXPECT_TRUE(recorder->calls(Kind::PlayEffect)[3].found);
}

TEST_F(AudioEngineTest, MissingMusicIsSilentAndWarnsOnce) {
    recorder->markMissing("Warm-Memories.mp3");
    audio.playBackgroundMusic("Warm-Memories.mp3");
    audio.playBackgroundMusic("Warm-Memories.mp3");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_THAT(log.warnings(), SizeIs(1));
}

TEST_F(AudioEngineTest, FileNamesGoThroughTheResolver) {
    audio.setPathResolver([](const std::string& name) { return "/assets/sounds/" + name; });
    // Missing files are marked by resolved path, the name the backend looks up, not by the short
    // name passed to playEffect.
    recorder->markMissing("/assets/sounds/gone.mp3");
    audio.playEffect("tap.mp3");
    audio.playBackgroundMusic("Warm-Memories.mp3");
    audio.playEffect("gone.mp3");

    const auto& calls = recorder->calls();
    ASSERT_THAT(calls, SizeIs(3));
    EXPECT_EQ(calls[0].file, "tap.mp3");
    EXPECT_EQ(calls[0].path, "/assets/sounds/tap.mp3");
    EXPECT_EQ(calls[1].path, "/assets/sounds/Warm-Memories.mp3");
    EXPECT_FALSE(calls[2].found);
    ASSERT_THAT(log.warnings(), SizeIs(1));
    EXPECT_THAT(log.warnings()[0], ::testing::HasSubstr("/assets/sounds/gone.mp3"));
}

TEST_F(AudioEngineTest, ResetGivesAFreshWorld) {
    audio.setPathResolver([](const std::string& name) { return "x/" + name; });
    audio.setBackgroundMusicVolume(0.2f);
    audio.setEffectsVolume(0.5f);
    audio.playEffect("a.mp3", true);

    recorder = &engine::installRecordingAudio(audio);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
    EXPECT_THAT(recorder->calls(), IsEmpty());
    audio.playEffect("b.mp3");
    // With the resolver gone the path equals the plain name; a resolver left in place would give
    // x/b.mp3.
    EXPECT_EQ(recorder->calls().back().path, "b.mp3");
}

TEST_F(AudioEngineTest, NewBackendReceivesTheCurrentVolumes) {
    audio.setBackgroundMusicVolume(0.2f);
    audio.setEffectsVolume(0.7f);
    auto next = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend& nextRef = *next;
    audio.setBackend(std::move(next));
    // The volumes were set before this backend was installed, so the engine must hand over its own
    // stored values when it takes the backend.
    EXPECT_FLOAT_EQ(nextRef.musicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(nextRef.effectsVolume(), 0.7f);
}

TEST(AudioEngineInstance, IsOneObjectForTheProcess) {
    EXPECT_EQ(&AudioEngine::instance(), &AudioEngine::instance());
    RecordingAudioBackend& recorder = engine::installRecordingAudio();
    const unsigned id = AudioEngine::instance().playEffect("tap.mp3");
    EXPECT_TRUE(recorder.isEffectPlaying(id));
    // The instance outlives this test, so it is shut down here, after the last use of recorder.
    AudioEngine::instance().shutdown();
}

TEST(AudioCallText, NamesTheCallAndItsFields) {
    AudioCall call;
    call.kind = Kind::PlayEffect;
    call.file = "tap.mp3";
    call.id = 7;
    // A file that was not found has to show as the word "missing" in the text.
    call.found = false;
    std::ostringstream out;
    out << call;
    EXPECT_THAT(out.str(), ::testing::AllOf(::testing::HasSubstr("playEffect"), ::testing::HasSubstr("id=7"),
                                            ::testing::HasSubstr("tap.mp3"), ::testing::HasSubstr("missing")));
}

}  // namespace
