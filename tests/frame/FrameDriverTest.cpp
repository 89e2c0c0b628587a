// The step drivers, the timed sound, the opacity counter and the level end
// of the shared frame.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/render/Sprite.h"
#include "frame/FrameFixture.h"
#include "services/DecorationPanels.h"
#include "services/OpacityProgress.h"
#include "services/Particle.h"
#include "services/setting_penal.h"
#include "shell/CompletePopupClass.h"

namespace frame_test {
namespace {

using engine::AudioCall;
using engine::Rect;
using engine::Vec2;

TEST(FrameDriver, ToolEntrySpeaksEachInstructionOnceHalfASecondAfterTheFirstHint) {
    FrameWorld world;
    FixtureActivity* a = world.activity;
    EXPECT_EQ(a->entries, 1);
    world.advance(0.55);
    EXPECT_TRUE(a->hintedSteps.empty());
    world.advance(0.1);  // 0.65 s: the first hint
    EXPECT_EQ(a->hintedSteps, std::vector<int>{1});
    // The flag is already set when the hint appears, half a second before the voice is heard.
    EXPECT_TRUE(a->isHintSpoken[1]);
    world.advance(0.4);  // 1.05 s: not yet spoken
    EXPECT_TRUE(world.spoken().empty());
    world.advance(0.1);
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"drag the red"});

    // A miss re-hints without a voice; the next step speaks its own text once.
    world.drag(kRedHome, kNowhere, 0.1);
    world.advance(1.5);
    world.dragWithoutLift(kRedHome, kRedTarget);
    world.touchUp(kRedTarget);
    world.advance(3.0);
    ASSERT_EQ(a->currentStep, 2);
    world.drag(kBlueHome, kNowhere, 0.1);
    world.advance(1.5);
    EXPECT_EQ(world.spoken(), (std::vector<std::string>{"drag the red", "drag the blue"}));
    EXPECT_EQ(a->hintedSteps, (std::vector<int>{1, 1, 2, 2}));
}

// This driver has no tool entry, so entries stays 0 and the first hint is there before any time
// passes. Completing a step hints the next one within the same call, which is why nothing is
// advanced before the last check.
TEST(FrameDriver, HintDriverStartsWithTheHintAndHintsAfterEachStep) {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.driver = ActivityOptions::Driver::HintOnly;
    FrameWorld world(o);
    FixtureActivity* a = world.activity;
    EXPECT_EQ(a->entries, 0);
    EXPECT_EQ(a->hintedSteps, std::vector<int>{1});
    world.advance(0.6);
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"drag the red"});
    a->completeStep(1);
    EXPECT_EQ(a->hintedSteps, (std::vector<int>{1, 2}));
}

// The start is a chain: the tool enters by 0.32 s, its hint follows by 0.72 s and the voice by
// 0.94 s. Each check falls just after one link, so a changed delay shows up at the link it belongs
// to.
TEST(FrameDriver, NextToolDriverBringsToolsThenHintsAndSpeaksEveryTime) {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.driver = ActivityOptions::Driver::NextTool;
    o.pickShowsHint = true;
    FrameWorld world(o);
    FixtureActivity* a = world.activity;
    ASSERT_NE(a->dropMarker, nullptr);
    EXPECT_EQ(a->entries, 0);
    world.advance(0.32);  // ShowNextTool 0.3 s after init
    EXPECT_EQ(a->entries, 1);
    EXPECT_TRUE(a->hintedSteps.empty());
    world.advance(0.4);  // the step's hint delay
    EXPECT_EQ(a->hintedSteps, std::vector<int>{1});
    world.advance(0.22);
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"drag the red"});

    // A pick shows the hint towards the target at once.
    world.dragWithoutLift(kRedHome, kNowhere);
    // The second hint comes from pickShowsHint, while the finger is still down and before any
    // miss.
    EXPECT_EQ(a->hintedSteps, (std::vector<int>{1, 1}));
    world.touchUp(kNowhere);
    world.advance(1.0);
    EXPECT_EQ(world.spoken().size(), 1u);  // the miss re-hints without a voice

    // Asking for the voice directly repeats the text for the same step, unlike the hint after a
    // miss, which stays silent.
    a->playVocal();
    world.advance(0.25);
    EXPECT_EQ(world.spoken().size(), 2u);

    a->completeStep(1);
    world.advance(0.45);
    // The next tool is not brought in by completeStep itself: 0.45 s later the count is still 1,
    // and it rises only once 0.5 s have passed.
    EXPECT_EQ(a->entries, 1);
    world.advance(0.1);  // 0.5 s after the completion
    EXPECT_EQ(a->entries, 2);
}

TEST(FrameSound, TimedLoopDoesNotDoubleAndIsCutAfterItsTime) {
    FrameWorld world;
    FixtureActivity* a = world.activity;
    // Empties the record of earlier sounds, so that the counts below cover only the calls made
    // here.
    world.audio().clearCalls();
    a->playTimedLoop("3_Water.mp3", true, 2.7f);
    // Asking again while the sound plays starts nothing, so only one play is recorded. A second
    // start would overwrite loopSoundId and leave the first loop with nothing to stop it by.
    a->playTimedLoop("3_Water.mp3", true, 2.7f);
    const auto plays = world.audio().calls(AudioCall::Kind::PlayEffect);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(a->loopSoundId, plays[0].id);
    EXPECT_TRUE(a->isLoopSoundPlaying);
    world.advance(2.6);
    EXPECT_TRUE(a->isLoopSoundPlaying);
    EXPECT_EQ(world.audioCalls(AudioCall::Kind::StopEffect), 0u);
    // The total is now 2.75 s, just past the 2.7 s asked for. The stop must name the id of the
    // recorded play, not merely clear the flag.
    world.advance(0.15);
    EXPECT_FALSE(a->isLoopSoundPlaying);
    const auto stops = world.audio().calls(AudioCall::Kind::StopEffect);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].id, plays[0].id);
    // Once the first sound is cut, another may start, so the count of plays rises to 2.
    a->playTimedLoop("mixer.mp3", false, 1.0f);
    EXPECT_EQ(world.audioCalls(AudioCall::Kind::PlayEffect), 2u);
}

TEST(FrameSound, AMissCutsTheTimedSoundAndTheNextOneRunsItsFullTime) {
    FrameWorld world;
    FixtureActivity* a = world.activity;
    world.advance(1.0);
    a->playTimedLoop("3_Water.mp3", true, 2.0f);
    // Kept aside because the next timed sound replaces loopSoundId.
    const unsigned first = a->loopSoundId;
    world.drag(kRedHome, kNowhere, 0.1);
    EXPECT_FALSE(a->isLoopSoundPlaying);
    EXPECT_EQ(world.audio().activeEffects().count(first), 0u);
    world.advance(0.5);
    a->playTimedLoop("3_Water.mp3", true, 2.0f);
    // The first sound's cut was due now; the new sound keeps playing.
    world.advance(1.8);
    // Roughly 2.4 s have passed since the first sound began and 1.8 s since the second. A cut left
    // over from the first, due at 2.0 s, would already have silenced the second. The next 0.3 s
    // takes the second past its own 2.0 s.
    EXPECT_TRUE(a->isLoopSoundPlaying);
    EXPECT_EQ(world.audio().activeEffects().count(a->loopSoundId), 1u);
    world.advance(0.3);
    EXPECT_FALSE(a->isLoopSoundPlaying);
}

// One run of six events. finishesOn counts from 1, and endOpacity is compared only for a case that
// never finishes; for the others the expected opacity is worked out from start, unit and
// finishesOn.
struct ProgressCase {
    const char* name;
    int start;
    int unit;
    int threshold;
    int finishesOn;  // event number, 0: never within the events run
    int endOpacity;
};

TEST(FrameOpacityProgress, EndingOnTheMoveThatReachesItAndStoppingAtTheEnds) {
    const ProgressCase cases[] = {
        // 150 + 50 is 200, which a signed byte would read as negative.
        {"raising past the signed range", 0, 50, 200, 4, 250}, {"raising stops at 255", 200, 40, 255, 2, 255},
        {"lowering stops at 0", 255, -60, 20, 4, 15},          {"lowering to zero", 100, -60, 0, 2, 0},
        {"threshold never reached", 0, 10, 200, 0, 60},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameWorld world;
        engine::Sprite* layer = world.activity->redTarget;
        layer->setOpacity(c.start);
        const Rect probe = layer->getBoundingBox();
        const OpacityCounter counter{c.unit, static_cast<std::uint8_t>(c.threshold), OpacityCounter::End::OnReaching,
                                     OpacityCounter::Past::Stop};
        int finishedOn = 0;
        // The events go on after the finish on purpose: they show that true is returned only once
        // and that the opacity no longer changes.
        for (int event = 1; event <= 6; ++event) {
            if (opacityProgress(layer, probe, counter)) {
                EXPECT_EQ(finishedOn, 0);
                finishedOn = event;
            }
        }
        EXPECT_EQ(finishedOn, c.finishesOn);
        EXPECT_EQ(layer->getTag() == kFinishedPhaseTag, c.finishesOn != 0);
        // A finished phase takes no more progress.
        if (c.finishesOn != 0) {
            // The value at the finishing event, held within 0 and 255: 0 + 4 * 50 is 200, 255 - 4
            // * 60 is 15, while 200 + 2 * 40 would be 280 and stays at 255. The case that never
            // finishes reaches 6 * 10 = 60 instead.
            EXPECT_EQ(layer->getOpacity(), std::clamp(c.start + c.unit * c.finishesOn, 0, 255));
        } else {
            EXPECT_EQ(layer->getOpacity(), c.endOpacity);
        }
    }
}

// The moves field counts from 1 and includes the ending move. OnFinding therefore needs one more
// move than OnReaching: from 0 by ones to 255, the 255th move reaches the limit and the 256th
// finds it there.
struct CounterCase {
    const char* name;
    int start;
    OpacityCounter counter;
    int moves;  // the move that ends it
    int endOpacity;
};

// Each counter ends on its own move; one that writes its end opacity and is
// marked over by that opacity (rather than a tag) jumps to it from its limit.
TEST(FrameOpacityProgress, CountersEndOnTheirOwnMoveAndWrapWhereTheyDo) {
    using End = OpacityCounter::End;
    using Past = OpacityCounter::Past;
    using Mark = OpacityCounter::Mark;
    // A step need not land on the limit. From 100 by twos, 76 moves give 252, the first value not
    // below 251, and the 77th ends it. From 255 by tens, 25 moves give 5, which is under the limit
    // of 10, and the 26th writes 0.
    const CounterCase cases[] = {
        // +1 while not 255: the move that finds it at 255 ends it.
        {"the move that finds it at 255", 0, {1, 255, End::OnFinding, Past::Wrap}, 256, 255},
        {"the 251st counted move", 0, {1, 250, End::OnFinding, Past::Wrap}, 251, 250},
        {"found above 250, by twos from 100", 100, {2, 251, End::OnFinding, Past::Wrap}, 77, 252},
        {"the move that reaches 255", 0, {1, 255, End::OnReaching, Past::Wrap}, 255, 255},
        {"lowering finds 0", 30, {-10, 0, End::OnFinding, Past::Wrap}, 4, 0},
        // Below 250 up by 1, found at 250: 255.
        {"up by ones, 250 found, 255 written", 0, {1, 250, End::OnFinding, Past::Wrap, 255, Mark::Opacity}, 251, 255},
        // Below 200 up by 50: 0, 50, ... 200, then 255.
        {"up by fifties", 0, {50, 200, End::OnFinding, Past::Wrap, 255, Mark::Opacity}, 5, 255},
        // Below 6 cleared, else down by 5 (by 10 below 11).
        {"down by fives, 5 found, 0 written", 255, {-5, 5, End::OnFinding, Past::Wrap, 0, Mark::Opacity}, 51, 0},
        {"down by tens, 5 found, 0 written", 255, {-10, 10, End::OnFinding, Past::Wrap, 0, Mark::Opacity}, 26, 0},
        {"tagged, end written", 0, {1, 255, End::OnFinding, Past::Wrap, 255, Mark::Tag}, 256, 255},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameWorld world;
        engine::Sprite* layer = world.activity->redTarget;
        layer->setOpacity(c.start);
        const Rect probe = layer->getBoundingBox();
        int endedOn = 0;
        // The bound of 300 lies above the longest case, 256 moves, so a counter that never ends
        // fails the check with endedOn at 0 instead of looping forever.
        for (int move = 1; move <= 300 && endedOn == 0; ++move) {
            const OpacityMove result = opacityMove(layer, probe, c.counter);
            if (result == OpacityMove::Ended) {
                endedOn = move;
            } else {
                ASSERT_EQ(result, OpacityMove::Counted) << "move " << move;
            }
        }
        EXPECT_EQ(endedOn, c.moves);
        EXPECT_EQ(layer->getOpacity(), c.endOpacity);
        // Only Mark::Tag leaves the finished tag. With Mark::Opacity the written end value alone
        // shows that the phase is over, and the next call still makes no progress.
        EXPECT_EQ(layer->getTag() == kFinishedPhaseTag, c.counter.mark == Mark::Tag);
        EXPECT_FALSE(opacityProgress(layer, probe, c.counter)) << "finished: no more progress";
        EXPECT_EQ(layer->getOpacity(), c.endOpacity);
    }

    // A write past 255 keeps its low eight bits unless the counter stops it.
    FrameWorld world;
    engine::Sprite* layer = world.activity->redTarget;
    layer->setOpacity(200);
    // 200 + 100 is 300, and its low eight bits are 300 - 256 = 44. That is below the limit of 255,
    // so the counter has not finished.
    EXPECT_FALSE(opacityProgress(layer, layer->getBoundingBox(), {100, 255, End::OnReaching, Past::Wrap}));
    EXPECT_EQ(layer->getOpacity(), 44);
    layer->setOpacity(200);
    // The same step with Past::Stop is held at 255, which is the limit, so this one move finishes
    // the phase.
    EXPECT_TRUE(opacityProgress(layer, layer->getBoundingBox(), {100, 255, End::OnReaching, Past::Stop}));
    EXPECT_EQ(layer->getOpacity(), 255);
}

// A counter marked over by its opacity leaves no tag: another counter takes
// the sprite back from there.
TEST(FrameOpacityProgress, ASpriteMarkedByItsOpacityIsCountedBackByAnother) {
    using End = OpacityCounter::End;
    using Past = OpacityCounter::Past;
    using Mark = OpacityCounter::Mark;
    // Brushed up to 255, then combed back down by the other counter.
    FrameWorld world;
    engine::Sprite* layer = world.activity->redTarget;
    layer->setOpacity(250);
    const Rect probe = layer->getBoundingBox();
    // The sprite already stands at the limit of 250, so the first move finds it, writes 255 and
    // ends.
    EXPECT_EQ(opacityMove(layer, probe, {1, 250, End::OnFinding, Past::Wrap, 255, Mark::Opacity}), OpacityMove::Ended);
    // Counted, because no tag closes the sprite to other counters: 255 - 5 gives 250. With
    // Mark::Tag in the call above, this one would make no progress.
    EXPECT_EQ(opacityMove(layer, probe, {-5, 5, End::OnFinding, Past::Wrap, 0, Mark::Opacity}), OpacityMove::Counted);
    EXPECT_EQ(layer->getOpacity(), 250);
    EXPECT_EQ(opacityMove(layer, Rect{0, 0, 10, 10}, {-5, 5, End::OnFinding, Past::Wrap, 0, Mark::Opacity}),
              OpacityMove::Missed)
        << "a probe that misses counts nothing";
    EXPECT_EQ(layer->getOpacity(), 250);
}

// A counted move would raise the opacity from 0 to 50, so an unchanged 0 proves that the distant
// probe was ignored. A null sprite is accepted and reported as no progress.
TEST(FrameOpacityProgress, OnlyAProbeThatMeetsTheSpriteCounts) {
    FrameWorld world;
    engine::Sprite* layer = world.activity->redTarget;
    layer->setOpacity(0);
    const OpacityCounter counter{50, 100, OpacityCounter::End::OnReaching, OpacityCounter::Past::Stop};
    EXPECT_FALSE(opacityProgress(layer, Rect{0, 0, 10, 10}, counter));
    EXPECT_EQ(layer->getOpacity(), 0);
    EXPECT_FALSE(opacityProgress(nullptr, Rect{0, 0, 10, 10}, counter));
}

// Looks only at direct children, which is where finishLevel puts the popup, and returns the first
// match or null. It cannot tell one popup from two, so the test below counts them itself.
CompletePopupClass* popupOf(const engine::Node* layer) {
    for (engine::Node* child : layer->getChildren()) {
        if (auto* popup = dynamic_cast<CompletePopupClass*>(child)) {
            return popup;
        }
    }
    return nullptr;
}

// The arguments are the popup's delay, the burst's place and the burst's own delay. The burst
// appears between 0.75 and 0.85 s, the popup between 0.85 and 1.05 s, and isLvlComplete changes
// only with the popup. The second finishLevel call is ignored, or its 0.1 s would have opened the
// popup long before.
TEST(FrameLevelEnd, PopupAtZ99AfterTheBurstAndTheDelay) {
    FrameWorld world;
    FixtureActivity* a = world.activity;
    a->finishLevel(1.0f, a->backgroundSprite->getPosition(), 0.8f);
    a->finishLevel(0.1f);
    EXPECT_TRUE(a->isLevelFinishing());
    world.advance(0.75);
    EXPECT_EQ(a->particleLayer->getChildrenCount(), 0u);
    world.advance(0.1);
    EXPECT_EQ(a->particleLayer->getChildrenCount(), 1u);
    EXPECT_EQ(popupOf(a), nullptr);
    EXPECT_FALSE(isLvlComplete);
    world.advance(0.2);
    CompletePopupClass* popup = popupOf(a);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 99);
    EXPECT_TRUE(isLvlComplete);
    // Leaves time for a late second popup, then counts every popup among the children.
    world.advance(2.0);
    std::size_t popups = 0;
    for (engine::Node* child : a->getChildren()) {
        popups += dynamic_cast<CompletePopupClass*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(popups, 1u);
}

// The delay ends while the exit popup's Yes fades the scene out: a popup
// there would leave `isLvlComplete` set over the scene coming in.
TEST(FrameLevelEnd, DelayEndingDuringAFadeOutOpensNoPopup) {
    FrameWorld world;
    FixtureActivity* a = world.activity;
    a->finishLevel(1.0f);
    world.advance(0.5);
    engine::Director::getInstance().replaceScene(engine::TransitionFade::create(1.0f, engine::Scene::create()));
    // 1.2 s after finishLevel its delay of 1.0 s is over, but only 0.7 s of the 1.0 s fade have
    // run. The assertion that follows makes sure the check really falls inside the fade.
    world.advance(0.7);
    ASSERT_TRUE(engine::Director::getInstance().isTransitionRunning());
    EXPECT_EQ(popupOf(a), nullptr);
    EXPECT_FALSE(isLvlComplete);
}

// Nothing is advanced after the call: with a zero delay the popup and the flag must be there when
// finishLevel returns.
TEST(FrameLevelEnd, NoDelayAddsThePopupAtOnce) {
    FrameWorld world;
    FixtureActivity* a = world.activity;
    a->finishLevel(0.0f);
    ASSERT_NE(popupOf(a), nullptr);
    EXPECT_TRUE(isLvlComplete);
}

// Save stands at its design scale at once, while Done grows in, passing 0.8 of its scale at 0.3 s
// and reaching the full scale at 0.6 s. One action still runs on Done after that.
TEST(FrameLevelEnd, DoneAndSaveAreOfferedForAFreeChoice) {
    FrameWorld world;
    FixtureActivity* a = world.activity;
    a->offerDoneAndSave();
    EXPECT_EQ(a->settingPanel->saveButton->getScaleX(), a->designScaleX);
    world.advance(0.3);
    EXPECT_FLOAT_EQ(a->settingPanel->doneButton->getScaleX(), 0.8f * a->designScale);
    world.advance(0.3);
    EXPECT_FLOAT_EQ(a->settingPanel->doneButton->getScaleX(), a->designScale);
    EXPECT_EQ(a->settingPanel->doneButton->getNumberOfRunningActions(), 1u);
}

}  // namespace
}  // namespace frame_test

namespace frame_test {
namespace {

// True is returned only by the call that completes the tested list, here the one for category 4
// after 1 and 2. Category 3 is recorded as used but does not count towards the end, and later
// calls return false again. Marking leaves selectedCategory at 1.
TEST(FrameDecoration, AllCategoriesUsedIsReportedOnce) {
    DecorationPanels panels;
    const std::vector<int> tested{1, 2, 4};  // category 3 is not offered
    EXPECT_FALSE(panels.markUsed(1, tested));
    EXPECT_FALSE(panels.markUsed(1, tested));
    EXPECT_FALSE(panels.markUsed(3, tested));
    EXPECT_FALSE(panels.markUsed(2, tested));
    EXPECT_FALSE(panels.markUsed(99, tested));  // out of range: ignored
    EXPECT_TRUE(panels.markUsed(4, tested));
    EXPECT_TRUE(panels.isAllCategoriesUsed);
    EXPECT_FALSE(panels.markUsed(2, tested));
    EXPECT_EQ(panels.categoryUsed[3], 1);
    EXPECT_EQ(panels.selectedCategory, 1);
}

}  // namespace
}  // namespace frame_test
