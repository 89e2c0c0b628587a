// The back key on the shared frame: the stopping kind freezes the activity
// without losing its pending callbacks, the exit popup's No lets it go on,
// the empty kind leaves everything running.

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/Preferences.h"
#include "engine/scheduler/Scheduler.h"
#include "frame/FrameFixture.h"
#include "services/setting_penal.h"
#include "shell/ExitPopoupView.h"

namespace frame_test {
namespace {

using engine::AudioCall;

constexpr engine::Vec2 kExitNo{1148, 289};

ExitPopoupView* exitPopupOf(const engine::Node* panel) {
    for (engine::Node* child : panel->getChildren()) {
        if (auto* popup = dynamic_cast<ExitPopoupView*>(child)) {
            return popup;
        }
    }
    return nullptr;
}

// Drops the red tool and presses the back key while its success runs.
struct BackDuringSuccess {
    explicit BackDuringSuccess(ActivityOptions::BackKey kind) : world(options(kind)) {
        a = world.activity;
        world.advance(2.0);
        a->playTimedLoop("3_Water.mp3", true, 2.7f);
        world.dragWithoutLift(kRedHome, kRedTarget);
        world.touchUp(kRedTarget);
        world.step();
        world.back();
    }
    static ActivityOptions options(ActivityOptions::BackKey kind) {
        ActivityOptions o = FixtureActivity::toolEntryOptions();
        o.backKey = kind;
        return o;
    }
    FrameWorld world;
    FixtureActivity* a = nullptr;
};

TEST(FrameBackKey, StoppingKeyFreezesTheStepAndNoLetsItComplete) {
    BackDuringSuccess s(ActivityOptions::BackKey::Stopping);
    FixtureActivity* a = s.a;
    ASSERT_EQ(a->droppedSteps, std::vector<int>{1});
    EXPECT_TRUE(a->isPausedByBackKey());
    EXPECT_GE(s.world.audioCalls(AudioCall::Kind::StopAllEffects), 1u);
    EXPECT_FALSE(a->isLoopSoundPlaying);
    ASSERT_NE(exitPopupOf(a->settingPanel), nullptr);
    EXPECT_TRUE(isExitShow);

    const engine::Vec2 frozenAt = a->redTool->getPosition();
    s.world.advance(5.0);
    EXPECT_EQ(a->currentStep, 1);
    EXPECT_EQ(a->redTool->getPosition(), frozenAt);
    EXPECT_TRUE(a->isScheduled("resetSnd") == false);
    // The frame's banner poll goes on under the popup.
    engine::Preferences::instance().setFloat("scaleRate", 0.9f);
    s.world.advance(0.12);
    EXPECT_FLOAT_EQ(a->getScaleY(), 0.9f);
    // Back to full height, so the popup's No sits where the tap goes.
    engine::Preferences::instance().setFloat("scaleRate", 1.0f);
    s.world.advance(0.12);

    // A second back key while the popup is up changes nothing.
    s.world.back();
    EXPECT_TRUE(a->isPausedByBackKey());

    s.world.tap(kExitNo);
    s.world.advance(0.25);
    EXPECT_FALSE(isExitShow);
    EXPECT_FALSE(a->isPausedByBackKey());
    s.world.advance(2.0);
    EXPECT_EQ(a->currentStep, 2);
    EXPECT_EQ(a->entries, 2);
    s.world.advance(1.5);
    EXPECT_EQ(s.world.spoken(), (std::vector<std::string>{"drag the red", "drag the blue"}));
    // The scene answers touches again.
    s.world.touchDown(kBlueHome);
    s.world.step();
    EXPECT_TRUE(a->isDragging);
}

TEST(FrameBackKey, ResumeRestoresExactlyWhatWasPaused) {
    FrameWorld world;
    FixtureActivity* a = world.activity;
    // Paused by someone else before the key: stays paused after the resume.
    a->blueTarget->pause();
    a->resumeAfterExitPopup();  // nothing paused yet: nothing happens
    world.back();
    ASSERT_TRUE(a->isPausedByBackKey());
    EXPECT_TRUE(engine::Director::getInstance().getScheduler().isTargetPaused(a));
    EXPECT_FALSE(engine::Director::getInstance().getScheduler().isTargetPaused(a->settingPanel));
    a->resumeAfterExitPopup();
    EXPECT_FALSE(engine::Director::getInstance().getScheduler().isTargetPaused(a));
    EXPECT_FALSE(engine::Director::getInstance().getScheduler().isTargetPaused(a->redTool));
    EXPECT_TRUE(engine::Director::getInstance().getScheduler().isTargetPaused(a->blueTarget));
    a->resumeAfterExitPopup();
    EXPECT_TRUE(engine::Director::getInstance().getScheduler().isTargetPaused(a->blueTarget));
}

TEST(FrameBackKey, NoPauseWhenNoExitPopupWillOpen) {
    FrameWorld world;
    FixtureActivity* a = world.activity;
    // The watch-video popup is up: the panel opens no exit popup, so nothing
    // would ever resume the scene.
    isExitShow = true;
    world.back();
    EXPECT_FALSE(a->isPausedByBackKey());
    EXPECT_EQ(exitPopupOf(a->settingPanel), nullptr);
}

TEST(FrameBackKey, EmptyKeyLeavesTheActivityRunning) {
    BackDuringSuccess s(ActivityOptions::BackKey::Empty);
    FixtureActivity* a = s.a;
    EXPECT_FALSE(a->isPausedByBackKey());
    EXPECT_EQ(s.world.audioCalls(AudioCall::Kind::StopAllEffects), 0u);
    EXPECT_TRUE(a->isLoopSoundPlaying);
    // The panel still opens the exit popup.
    EXPECT_NE(exitPopupOf(a->settingPanel), nullptr);
    s.world.advance(1.5);
    EXPECT_EQ(a->currentStep, 2);
}

}  // namespace
}  // namespace frame_test
