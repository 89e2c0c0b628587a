// The finger belongs to the step whose touch took it: a release after the
// step moved on under a held finger runs the old step's rule, never the new
// step's on a tool the finger never held. Also the pieces those steps use: a
// pick that needs its tool visible, and successes that hide the tool and
// shrink it or put it back where it was picked.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "frame/TableFixture.h"
#include "services/Hint.h"

namespace frame_test {
namespace {

using engine::Vec2;

// Step 1 taps the red tool away and holds the finger; the step moves on
// 0.5 s later. Step 2 drags the blue tool and its miss would send it home.
TableActivity::Rows tapThatHoldsTheFinger(std::vector<int>& missedIn) {
    return [&missedIn](TableActivity& t, StepTable& steps) {
        StepRow& tap = steps.add(1, "tap the red away");
        tap.gesture = StepRow::Gesture::Tap;
        tap.tools = {{.id = 1, .node = t.redTool}};
        tap.plan = SuccessPlan::own();
        tap.ownDragMisses = true;
        tap.hint = StepHint::press(StagePoint::of(t.redTool));
        tap.onSuccess = [&t](const StepDrop&) {
            t.isDragging = true;
            t.redTool->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, Vec2{300, 0}),
                                                          engine::CallFunc::create([&t] { t.completeStep(1); })));
        };
        tap.onMiss = [&missedIn](const StepDrop& drop) { missedIn.push_back(drop.step); };
        StepRow& blue = dragRow(steps, 2, "drag the blue", t.blueTool, t.blueTarget);
        blue.onMiss = [&missedIn](const StepDrop& drop) { missedIn.push_back(drop.step); };
    };
}

TEST(FingerStep, AHeldTapReleasedAfterItsStepMovedOnMissesAsTheTapsStep) {
    std::vector<int> missedIn;
    TableWorld world(tapThatHoldsTheFinger(missedIn));
    TableActivity* a = world.table;
    world.advance(1.5);
    world.touchDown(kRedHome);
    world.step();
    ASSERT_TRUE(a->isDragging);
    EXPECT_EQ(a->trackedTouchId(), 0) << "the tap holds its finger";
    world.advance(0.7);
    ASSERT_EQ(a->currentStep, 2);
    EXPECT_EQ(a->fingerStep(), 1);
    const Vec2 blueAt = a->blueTool->getPosition();

    world.touchUp(kRedHome);
    world.step();
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(missedIn, std::vector<int>{1}) << "the tap's rule, not the drag's";
    EXPECT_EQ(a->blueTool->getPosition(), blueAt);
    EXPECT_EQ(a->blueTool->getNumberOfRunningActions(), 0u) << "nothing the finger never held moves";
    EXPECT_EQ(a->backgroundSprite->getNumberOfRunningActions(), 1u) << "the miss's gate";

    world.advance(1.2);
    EXPECT_TRUE(world.handShown()) << "the hint of the step current now, 0.6 s after the release";
    world.dragWithoutLift(kBlueHome, kBlueHome + Vec2{0, 80});
    EXPECT_EQ(a->fingerStep(), 2);
    world.touchUp(kBlueHome + Vec2{0, 80});
    world.step();
    EXPECT_EQ(missedIn, (std::vector<int>{1, 2}));
}

// A tap whose release is a miss, with the next step entering 0.5 s after the
// tap: by default the entry takes over the miss's pending hint; a scene can
// keep both, so the miss's hint (and the new step's text) comes 0.6 s after
// the release and the entry's own hint follows, the text spoken once.
TEST(FingerStep, AMissHintPendingWhenTheNextStepEntersIsKeptWhereTheSceneAsks) {
    for (const bool entryCancels : {true, false}) {
        SCOPED_TRACE(entryCancels ? "the entry cancels it" : "both hints come");
        std::vector<int> missedIn;
        ActivityOptions o = FixtureActivity::toolEntryOptions();
        o.entryCancelsMissHint = entryCancels;
        TableWorld world(tapThatHoldsTheFinger(missedIn), o);
        TableActivity* a = world.table;
        world.advance(1.5);
        world.tap(kRedHome);
        ASSERT_EQ(missedIn, std::vector<int>{1});
        const double released = world.time();
        world.advance(0.6);
        ASSERT_EQ(a->currentStep, 2);
        // The miss's hint at 0.6 s, its voice 0.5 s later.
        world.advance(released + 1.15 - world.time());
        const std::vector<std::string> early = world.spoken();
        EXPECT_EQ(std::count(early.begin(), early.end(), "drag the blue"), entryCancels ? 0 : 1);
        // The entry's own hint 0.6 s after the entry, its voice 0.5 s later.
        world.advance(1.0);
        const std::vector<std::string> later = world.spoken();
        EXPECT_EQ(std::count(later.begin(), later.end(), "drag the blue"), 1) << "spoken once";
        EXPECT_TRUE(world.handShown());
    }
}

TEST(FingerStep, ASecondFingerDoesNotEndTheHeldTapAndALiftUnderAPopupMissesIt) {
    std::vector<int> missedIn;
    TableWorld world(tapThatHoldsTheFinger(missedIn));
    TableActivity* a = world.table;
    world.advance(1.5);
    world.touchDown(kRedHome, 0);
    world.step();
    world.touchDown(kNowhere, 1);
    world.step();
    world.touchUp(kNowhere, 1);
    world.step();
    EXPECT_TRUE(a->isDragging) << "another finger's end is not the tap's";
    EXPECT_TRUE(missedIn.empty());

    isExitShow = true;
    world.touchUp(kRedHome, 0);
    world.step();
    isExitShow = false;
    EXPECT_FALSE(a->isDragging) << "the finger lifted under the popup ends the tap";
    EXPECT_EQ(missedIn, std::vector<int>{1});
}

TEST(FingerStep, APickThatNeedsItsToolVisibleTakesNoHiddenTool) {
    TableWorld world([](TableActivity& t, StepTable& steps) {
        StepRow& row = dragRow(steps, 1, "drag the red", t.redTool, t.redTarget);
        row.tools.front().needsVisible = true;
        row.tools.front().needsLive = false;
        row.tools.push_back(StepTool{.id = 2, .node = t.blueTool, .needsLive = false});
    });
    TableActivity* a = world.table;
    world.advance(1.5);
    a->redTool->setVisible(false);
    a->blueTool->setVisible(false);
    ASSERT_NE(a->openToolOf(1), nullptr);
    EXPECT_EQ(a->openToolOf(1)->id, 2) << "the hint points past the hidden red";
    world.touchDown(kRedHome);
    world.step();
    EXPECT_FALSE(a->isDragging);
    world.touchUp(kRedHome);
    world.step();
    world.touchDown(kBlueHome);
    world.step();
    EXPECT_TRUE(a->isDragging) << "a tool that does not ask is taken hidden, as before";
    EXPECT_EQ(a->pickedTool, 2);
}

TEST(FingerStep, SuccessesThatHideTheToolAndShrinkItOrPutItBack) {
    for (const SuccessPlan::Then then : {SuccessPlan::Then::HideAndShrink, SuccessPlan::Then::HideAndReturn}) {
        const bool shrinks = then == SuccessPlan::Then::HideAndShrink;
        SCOPED_TRACE(shrinks ? "shrink" : "return");
        TableWorld world([then](TableActivity& t, StepTable& steps) {
            StepRow& row = dragRow(steps, 1, "drag the red", t.redTool, t.redTarget);
            row.plan.motion = SuccessPlan::Motion::Jump;
            row.plan.then = then;
        });
        TableActivity* a = world.table;
        world.advance(1.5);
        const engine::Vec2 scale{a->redTool->getScaleX(), a->redTool->getScaleY()};
        world.dragWithoutLift(kRedHome, kRedTarget);
        world.advance(0.2);
        EXPECT_TRUE(a->redTool->isVisible()) << "still jumping";
        world.advance(0.2);
        EXPECT_FALSE(a->redTool->isVisible());
        if (shrinks) {
            EXPECT_EQ(a->redTool->getScaleX(), 0.0f);
            EXPECT_EQ(a->redTool->getPosition(), kRedTarget);
        } else {
            EXPECT_EQ(a->redTool->getScaleX(), scale.x);
            EXPECT_EQ(a->redTool->getPosition(), kRedHome) << "back where it was picked";
        }
        world.touchUp(kRedTarget);
        world.step();
    }
}

}  // namespace
}  // namespace frame_test
