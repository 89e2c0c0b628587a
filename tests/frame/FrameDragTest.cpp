// Pick, drag, drop and miss on the shared frame: the return and hint after a
// miss, the gate after a miss, drops on contact and on release, the probe
// and the design rectangle, the success latch and the dragging finger.

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "frame/FrameFixture.h"
#include "services/Hint.h"
#include "support/ActivityWorld.h"

namespace frame_test {
namespace {

using engine::Vec2;

using testing_support::ActivityReads;

// The two samples bracket the flight: at 0.25 s the tool is between the drop point and its home,
// at 0.52 s it is exactly home. The hint count is still 1 at that moment and becomes 2 within the
// next 0.1 s, so the hint follows the landing instead of starting with the miss.
TEST(FrameMiss, ToolFliesBackInHalfASecondAndTheHintReturnsWithoutAVoice) {
    FrameWorld world;
    FixtureActivity* a = world.activity;
    world.advance(2.0);
    ASSERT_EQ(world.spoken(), std::vector<std::string>{"drag the red"});
    ASSERT_EQ(a->hintedSteps.size(), 1u);

    world.dragWithoutLift(kRedHome, kNowhere);
    EXPECT_FALSE(ActivityReads::handShown(a));  // a pick hides the hints
    EXPECT_EQ(a->redTool->getPosition(), kNowhere);
    world.touchUp(kNowhere);
    world.step();
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(a->missedSteps, std::vector<int>{1});
    world.advance(0.25);
    EXPECT_NE(a->redTool->getPosition(), kRedHome);  // still on its way
    world.advance(0.27);
    EXPECT_EQ(a->redTool->getPosition(), kRedHome);
    EXPECT_EQ(a->hintedSteps.size(), 1u);
    world.advance(0.1);
    EXPECT_EQ(a->hintedSteps, (std::vector<int>{1, 1}));
    // The extra second lets the hand appear, and would also let a wrongly repeated voice be heard
    // before the spoken list is compared.
    world.advance(1.0);
    EXPECT_TRUE(ActivityReads::handShown(a));
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"drag the red"});
}

TEST(FrameMiss, ASecondTouchDuringTheShortGateIsRefused) {
    FrameWorld world;
    FixtureActivity* a = world.activity;
    world.advance(2.0);
    world.drag(kRedHome, kNowhere, 0.1);
    ASSERT_EQ(a->missedSteps.size(), 1u);
    // The gate shows up as the one action running on the background sprite. Without this check the
    // refusal below could pass for another reason.
    ASSERT_EQ(a->backgroundSprite->getNumberOfRunningActions(), 1u);

    // Back home by now, but the 0.5 s gate still runs.
    world.advance(0.3);
    // The touch goes to wherever the tool is now, so a refusal cannot come from the finger having
    // missed the tool.
    const Vec2 where = a->redTool->getPosition();
    world.touchDown(where);
    world.step();
    EXPECT_FALSE(a->isDragging);
    world.touchUp(where);
    world.step();
    EXPECT_EQ(a->missedSteps.size(), 1u);

    // About 0.6 s have now passed since the miss, which is beyond the 0.5 s gate, so the same kind
    // of touch picks the tool again.
    world.advance(0.3);
    world.touchDown(kRedHome);
    world.step();
    EXPECT_TRUE(a->isDragging);
}

// With a 0.2 s return, the hint count is still 1 after 0.15 s and is 2 after 0.25 s, when the tool
// is home. The last second checks that the hint given on arrival is not followed by a second,
// timed one.
TEST(FrameMiss, FixedHomeAndHintOnArrival) {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.missHint = ActivityOptions::MissHint::OnArrival;
    o.missReturnTime = 0.2f;
    FrameWorld world(o);
    FixtureActivity* a = world.activity;
    world.advance(2.0);
    world.drag(kRedHome, kNowhere, 0.1);
    world.advance(0.15);
    EXPECT_EQ(a->hintedSteps.size(), 1u);
    world.advance(0.1);
    EXPECT_EQ(a->redTool->getPosition(), kRedHome);
    EXPECT_EQ(a->hintedSteps.size(), 2u);
    world.advance(1.0);
    EXPECT_EQ(a->hintedSteps.size(), 2u);
}

// The finger is never lifted before the first checks, so the drop can only have come from the move
// that brought the tool onto its target. The drop also ends the drag, which is why the later move
// and lift count neither as a miss nor as a second drop.
TEST(FrameDrop, OnContactTheDropFiresWhileTheFingerIsStillDown) {
    FrameWorld world;
    FixtureActivity* a = world.activity;
    world.dragWithoutLift(kRedHome, kRedTarget);
    EXPECT_EQ(a->droppedSteps, std::vector<int>{1});
    EXPECT_FALSE(a->isDragging);
    // A used tool is marked by its opacity: 250 instead of the full 255. FrameLatch below switches
    // usedToolsByOpacity off to test a step without this mark.
    EXPECT_EQ(a->redTool->getOpacity(), 250);
    // Moving on and lifting off the target changes nothing more.
    world.touchMove(kNowhere);
    world.step();
    world.touchUp(kNowhere);
    world.step();
    EXPECT_TRUE(a->missedSteps.empty());
    world.advance(1.0);
    EXPECT_EQ(a->currentStep, 2);
    EXPECT_EQ(a->redTool->getScaleX(), 0.0f);
    EXPECT_EQ(world.effects("put.mp3"), 1u);
}

// With TouchEnded only the place of the lift decides. Passing over the target leaves the drag
// running, and lifting elsewhere is an ordinary miss.
TEST(FrameDrop, OnReleaseAToolThatTouchedTheTargetButLeftItMisses) {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.dropTest = ActivityOptions::DropTest::TouchEnded;
    FrameWorld world(o);
    FixtureActivity* a = world.activity;
    world.dragWithoutLift(kRedHome, kRedTarget);
    EXPECT_TRUE(a->droppedSteps.empty());
    EXPECT_TRUE(a->isDragging);
    world.touchMove(kNowhere);
    world.step();
    world.touchUp(kNowhere);
    world.step();
    EXPECT_TRUE(a->droppedSteps.empty());
    EXPECT_EQ(a->missedSteps, std::vector<int>{1});
    // Waits out the return flight and the gate after the miss. The next drag starts from the
    // tool's home and would pick nothing if the tool were still on its way.
    world.advance(1.0);

    world.drag(kRedHome, kRedTarget, 0.2);
    EXPECT_EQ(a->droppedSteps, std::vector<int>{1});
    world.advance(1.0);
    EXPECT_EQ(a->currentStep, 2);
}

TEST(FrameDrop, PerStepTestsEachStepItsOwnWay) {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.dropTest = ActivityOptions::DropTest::PerStep;
    FrameWorld world(o);
    FixtureActivity* a = world.activity;
    world.dragWithoutLift(kRedHome, kRedTarget);  // step 1: on contact
    EXPECT_EQ(a->droppedSteps, std::vector<int>{1});
    world.touchUp(kRedTarget);
    world.advance(1.5);
    ASSERT_EQ(a->currentStep, 2);
    world.dragWithoutLift(kBlueHome, kBlueTarget);  // step 2: on release
    // The blue tool already rests on its target, yet the list still holds only step 1. This is
    // what separates a drop on release from one on contact; the lift then adds step 2.
    EXPECT_EQ(a->droppedSteps, std::vector<int>{1});
    world.touchUp(kBlueTarget);
    world.step();
    EXPECT_EQ(a->droppedSteps, (std::vector<int>{1, 2}));
}

// One way of testing a drop: probe chooses the probe's box over the tool's own, rect chooses the
// design rectangle over the target sprite's box. The offset runs from the finger to the probe, 400
// to the right unless a case sets its own.
struct ProbeCase {
    const char* name;
    bool probe;
    bool rect;
    Vec2 fingerTo;
    bool drops;
    Vec2 probeOffset{400, 0};
};

TEST(FrameDrop, ProbeBoxAndDesignRectangle) {
    // The finger stops 400 to the left of the target, so the probe, 400 to the right of the
    // finger, lands exactly on it while the tool stays far away.
    const Vec2 probeOnTarget = kRedTarget - Vec2{400, 0};
    const ProbeCase cases[] = {
        {"tool box on the target box", false, false, kRedTarget, true},
        {"tool box on the design rectangle", false, true, kRedTarget, true},
        {"tool box beside the rectangle", false, true, kRedTarget + Vec2{0, 70}, false},
        {"probe on the target, tool far off", true, false, probeOnTarget, true},
        {"probe on the rectangle", true, true, probeOnTarget, true},
        // The probe ends on the blue target, which is not this step's.
        {"tool on the target, probe far off", true, false, kRedTarget, false, {0, 300}},
    };
    // Each case builds its own world, because a drop uses up the step. The flags are set after
    // start() and before the drag that reads them.
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ActivityOptions o = FixtureActivity::toolEntryOptions();
        FrameWorld world(o, false);
        world.start();
        FixtureActivity* a = world.activity;
        a->redUsesProbe = c.probe;
        a->redTargetIsRect = c.rect;
        a->redProbeOffset = c.probeOffset;
        world.dragWithoutLift(kRedHome, c.fingerTo);
        EXPECT_EQ(!a->droppedSteps.empty(), c.drops);
        // The probe has to follow the finger in the case that does not drop too; there it ends 300
        // above the red target.
        if (c.probe) {
            EXPECT_EQ(a->tipProbe->getPosition(), c.fingerTo + a->redProbeOffset);
        }
    }
}

TEST(FrameLatch, ASucceededStepTakesNoSecondDrop) {
    // Like the scenes that neither test nor mark the tool's opacity and have
    // no gate: only the latch stops a second success.
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.usedToolsByOpacity = false;
    o.busyGate = ActivityOptions::BusyGate::None;
    FrameWorld world(o);
    FixtureActivity* a = world.activity;
    world.dragWithoutLift(kRedHome, kRedTarget);
    world.touchUp(kRedTarget);
    world.step();
    ASSERT_EQ(a->droppedSteps, std::vector<int>{1});
    // Taken as a baseline after the first drop: the refused second touch must not add a tap sound
    // either.
    const std::size_t taps = world.effects("tap.mp3");
    // The tool is still on its way onto the target: picked again and dropped.
    world.touchDown(a->redTool->getPosition());
    world.step();
    EXPECT_FALSE(a->isDragging);
    world.touchMove(kRedTarget);
    world.step();
    world.touchUp(kRedTarget);
    world.step();
    EXPECT_EQ(a->droppedSteps, std::vector<int>{1});
    EXPECT_EQ(world.effects("tap.mp3"), taps);
    world.advance(2.0);
    EXPECT_EQ(a->currentStep, 2);
    // Step 2 picks again.
    world.touchDown(kBlueHome);
    world.step();
    EXPECT_TRUE(a->isDragging);
}

// Only the number of the current step counts. The first call moves from 1 to 2; the repeated 1 is
// then behind and the 3 is ahead, so both leave the step at 2 and bring no further entry.
TEST(FrameLatch, ACompletionCallbackCountsOncePerStep) {
    FrameWorld world;
    FixtureActivity* a = world.activity;
    a->completeStep(1);
    a->completeStep(1);
    EXPECT_EQ(a->currentStep, 2);
    EXPECT_EQ(a->entries, 2);  // the first step's entry and step 2's
    a->completeStep(3);
    EXPECT_EQ(a->currentStep, 2);
}

// The drag belongs to the finger that began it, here id 0. Finger 1 goes down, moves over the
// target and lifts without moving the tool, dropping it or causing a miss. Finger 0 can then still
// finish the drop, and the tracked id returns to -1 once it has lifted.
TEST(FrameFingers, ASecondFingerIsIgnoredDuringADrag) {
    FrameWorld world;
    FixtureActivity* a = world.activity;
    world.dragWithoutLift(kRedHome, kNowhere, 0);
    ASSERT_TRUE(a->isDragging);
    ASSERT_EQ(a->trackedTouchId(), 0);

    world.touchDown(kRedTarget, 1);
    world.step();
    world.touchMove(kRedTarget + Vec2{10, 0}, 1);
    world.step();
    EXPECT_EQ(a->redTool->getPosition(), kNowhere);
    world.touchUp(kRedTarget, 1);
    world.step();
    EXPECT_TRUE(a->isDragging);
    EXPECT_TRUE(a->missedSteps.empty());
    EXPECT_EQ(a->touchEndCount, 1);

    world.touchMove(kRedTarget, 0);
    world.step();
    EXPECT_EQ(a->droppedSteps, std::vector<int>{1});
    world.touchUp(kRedTarget, 0);
    world.step();
    EXPECT_EQ(a->trackedTouchId(), -1);
}

// The system may take a touch away without a lift. If the cancel were not handled, isDragging
// would stay set and finger 3 would stay tracked with no event left to release them. The tool is
// therefore treated as missed.
TEST(FrameFingers, ACancelledTouchEndsTheDragLikeALiftedFinger) {
    FrameWorld world;
    FixtureActivity* a = world.activity;
    world.dragWithoutLift(kRedHome, kNowhere, 3);
    world.touchCancel(kNowhere, 3);
    world.step();
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(a->missedSteps, std::vector<int>{1});
    EXPECT_EQ(a->trackedTouchId(), -1);
    EXPECT_EQ(a->touchEndCount, 2);
}

}  // namespace
}  // namespace frame_test
