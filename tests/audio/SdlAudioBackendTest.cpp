/*
 * Plays real wav files through SdlAudioBackend, by default on SDL's dummy driver, so that
 * decoding, channels and music run without a speaker. The fixture picks the driver before a
 * backend is made and writes a short beep into a temporary directory. Two tests put the backend
 * inside an AudioEngine, to check warnings and music by way of the engine; the others call it
 * directly with ids of their own choosing. The last one breaks the driver name to get the silent
 * mode.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestWav.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioBackend.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioEngine;
using engine::EffectParams;
using engine::SdlAudioBackend;
using ::testing::SizeIs;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // Copies the old value before setenv, since the pointer from getenv may stop being valid once
    // the variable changes.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        setenv(name, value, 1);
    }
    // A variable that was unset is removed again, not set to an empty string, because code calling
    // getenv can tell the two apart.
    ~ScopedEnv() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep parallel runs apart. A parameterised name contains a
        // slash, as in OutOfRangeParametersStillPlay/0, so more than one directory level may have
        // to be created.
        dir = fs::temp_directory_path() / ("dovetide-audio-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        wav = (dir / "beep.wav").string();
        // A quarter second at 22050 samples per second gives 5512 samples, or 11024 bytes of sound
        // data. Being an ASSERT, a failed write stops the test before its body runs.
        ASSERT_TRUE(audiotest::writeSineWav(wav, 0.25));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // The test environment sets the dummy driver; a bare run of the executable gets it too.
    ScopedEnv driver{"SDL_AUDIODRIVER", std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy"};
    testing_support::LogCapture log;
    fs::path dir;
    std::string wav;
};

// The beep lasts just 0.25 s, so effects loop wherever a test needs them to be still playing when
// it looks.
EffectParams looping() {
    EffectParams p;
    p.loop = true;
    return p;
}

TEST_F(SdlAudioBackendTest, OpensTheDummyDeviceAndPlaysAGeneratedWav) {
    SdlAudioBackend backend;
    ASSERT_FALSE(backend.isSilent());
    ASSERT_TRUE(backend.playEffect(1, "beep.wav", wav, looping()));
    EXPECT_TRUE(backend.isEffectPlaying(1));
    // front() is evaluated only when the check fails, that is when there is a warning to print; on
    // an empty list it would be undefined.
    EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
}

TEST_F(SdlAudioBackendTest, StopByIdTouchesOnlyThatEffect) {
    SdlAudioBackend backend;
    ASSERT_FALSE(backend.isSilent());
    ASSERT_TRUE(backend.playEffect(1, "beep.wav", wav, looping()));
    ASSERT_TRUE(backend.playEffect(2, "beep.wav", wav, looping()));

    backend.stopEffect(1);
    EXPECT_FALSE(backend.isEffectPlaying(1));
    EXPECT_TRUE(backend.isEffectPlaying(2));

    // A stopped id, one never played and id 0 leave the other channel alone,
    // even after the freed channel was handed to a newer effect.
    ASSERT_TRUE(backend.playEffect(3, "beep.wav", wav, looping()));
    for (unsigned id : {1u, 0u, 99u}) {
        backend.stopEffect(id);
        EXPECT_TRUE(backend.isEffectPlaying(2)) << id;
        EXPECT_TRUE(backend.isEffectPlaying(3)) << id;
    }
}

TEST_F(SdlAudioBackendTest, GrowsTheChannelPoolWhenAllAreBusy) {
    SdlAudioBackend backend;
    ASSERT_FALSE(backend.isSilent());
    constexpr unsigned kEffects = 40;  // more than the pool starts with
    // The effects all loop, so no channel comes free and each further play needs one of its own.
    for (unsigned id = 1; id <= kEffects; ++id) {
        ASSERT_TRUE(backend.playEffect(id, "beep.wav", wav, looping()));
    }
    for (unsigned id = 1; id <= kEffects; ++id) {
        EXPECT_TRUE(backend.isEffectPlaying(id)) << id;
    }
    backend.stopEffect(kEffects);
    EXPECT_FALSE(backend.isEffectPlaying(kEffects));
    EXPECT_TRUE(backend.isEffectPlaying(1));
}

TEST_F(SdlAudioBackendTest, PauseResumeAndStopAllEffects) {
    SdlAudioBackend backend;
    ASSERT_FALSE(backend.isSilent());
    ASSERT_TRUE(backend.playEffect(1, "beep.wav", wav, looping()));
    ASSERT_TRUE(backend.playEffect(2, "beep.wav", wav, looping()));
    backend.pauseAllEffects();
    EXPECT_TRUE(backend.isEffectPlaying(1));  // paused still counts
    backend.resumeAllEffects();
    backend.stopAllEffects();
    EXPECT_FALSE(backend.isEffectPlaying(1));
    EXPECT_FALSE(backend.isEffectPlaying(2));
}

TEST_F(SdlAudioBackendTest, DecodedSoundsAreKeptByPath) {
    SdlAudioBackend backend;
    ASSERT_FALSE(backend.isSilent());
    ASSERT_TRUE(backend.playEffect(1, "beep.wav", wav, EffectParams{}));
    // With the file gone, the second play can succeed only from the sound decoded for the first.
    fs::remove(wav);
    EXPECT_TRUE(backend.playEffect(2, "beep.wav", wav, looping()));
    EXPECT_TRUE(backend.isEffectPlaying(2));
}

struct ExtremeCase {
    float pan;
    float gain;
    float pitch;
};

class SdlExtremeParamsTest : public SdlAudioBackendTest, public ::testing::WithParamInterface<ExtremeCase> {};

// Pan and gain go past their usual ends here and pitch goes down to 0. None of this may make the
// play fail or end the effect, and neither may a volume change while it plays.
TEST_P(SdlExtremeParamsTest, OutOfRangeParametersStillPlay) {
    SdlAudioBackend backend;
    ASSERT_FALSE(backend.isSilent());
    EffectParams p = looping();
    p.pan = GetParam().pan;
    p.gain = GetParam().gain;
    p.pitch = GetParam().pitch;
    ASSERT_TRUE(backend.playEffect(1, "beep.wav", wav, p));
    EXPECT_TRUE(backend.isEffectPlaying(1));
    backend.setEffectsVolume(0.5f);
    EXPECT_TRUE(backend.isEffectPlaying(1));
}

INSTANTIATE_TEST_SUITE_P(Params, SdlExtremeParamsTest,
                         ::testing::Values(ExtremeCase{-1.0f, 1.0f, 1.0f}, ExtremeCase{1.0f, 0.0f, 2.0f},
                                           ExtremeCase{-5.0f, 3.0f, 0.5f}, ExtremeCase{5.0f, -1.0f, 0.0f}));

TEST_F(SdlAudioBackendTest, MissingFilesAreSilentThroughTheEngine) {
    AudioEngine audio;
    audio.reset(std::make_unique<SdlAudioBackend>());
    const std::string missing = (dir / "nothing-here.mp3").string();

    const unsigned a = audio.playEffect(missing);
    const unsigned b = audio.playEffect(missing, true);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_FALSE(audio.isEffectPlaying(a));
    audio.stopEffect(a);
    audio.playBackgroundMusic(missing, true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_THAT(log.warnings(), SizeIs(1));  // one per file, music included

    const unsigned heard = audio.playEffect(wav, true);
    EXPECT_TRUE(audio.isEffectPlaying(heard));
    EXPECT_THAT(log.warnings(), SizeIs(1));
}

TEST_F(SdlAudioBackendTest, BackgroundMusicPlaysPausesAndStops) {
    AudioEngine audio;
    audio.reset(std::make_unique<SdlAudioBackend>());
    audio.playBackgroundMusic(wav, true);
    audio.setBackgroundMusicVolume(0.2f);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(log.warnings().empty()) << log.warnings().front();
}

TEST_F(SdlAudioBackendTest, WithoutADeviceEverythingIsSilentButFilesAreStillChecked) {
    // Declared before the backend, so the bad name is in place when the device is opened; at the
    // end of the test the fixture's driver name comes back.
    ScopedEnv broken("SDL_AUDIODRIVER", "no-such-driver");
    SdlAudioBackend backend;
    ASSERT_TRUE(backend.isSilent());
    // The result says whether the file was found, not whether it is heard: true for the beep and
    // false for gone.mp3, though no effect plays.
    EXPECT_TRUE(backend.playEffect(1, "beep.wav", wav, looping()));
    EXPECT_FALSE(backend.isEffectPlaying(1));
    EXPECT_FALSE(backend.playEffect(2, "gone.mp3", (dir / "gone.mp3").string(), EffectParams{}));
    EXPECT_TRUE(backend.playMusic("beep.wav", wav, true));
    EXPECT_FALSE(backend.isMusicPlaying());
    // The remaining calls have no result to check; they must simply return when there is no
    // device.
    backend.stopEffect(1);
    backend.pauseAllEffects();
    backend.resumeAllEffects();
    backend.stopAllEffects();
    backend.setEffectsVolume(0.3f);
    backend.setMusicVolume(0.3f);
    backend.pauseMusic();
    backend.resumeMusic();
    backend.stopMusic();
}

}  // namespace
