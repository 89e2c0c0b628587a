// A release that keeps the drag, a miss that leaves the followers too, the
// row's own pick, and the next-tool rows' timings: a hint at once, a voice
// after its own delay, a silent start, texts past step 50, and a hint and
// voice called by each of several arriving tools.

#include <gtest/gtest.h>

#include "frame/TableFixture.h"
#include "services/Hint.h"

namespace frame_test {
namespace {

using engine::Vec2;

// The release neither ends the drag nor stops a sound, hides a hint, brings a new one or holds a
// gate. With the busy gate off too, nothing refuses the touch that follows a miss at once, so the
// test sees what the kept drag alone does.
ActivityOptions keptDragOptions() {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.busyGate = ActivityOptions::BusyGate::None;
    o.releaseEndsDrag = false;
    o.missGateDelay = 0.0f;
    o.missStopsTimedSound = false;
    o.missHidesHints = false;
    o.missHint = ActivityOptions::MissHint::Never;
    return o;
}

TEST(StepTable, AReleaseThatKeepsTheDragSendsTheToolHomeAndTheNextMoveTakesItAgain) {
    TableWorld world(
        [](TableActivity& a, StepTable& steps) {
            StepRow& red = dragRow(steps, 1, "red", a.redTool, a.redTarget);
            red.tools[0].followers = {{.node = a.blueTool, .offset = {0, 100}}};
            // The pick adds the tool's id, 1, and the miss adds 10, so one counter tells both
            // apart: 1 after the pick, 11 after the release. A second pick would show as 12 and a
            // second miss as 21.
            red.onPick = [&a](const StepTool& tool) { a.counter += tool.id; };
            red.onMiss = [&a](const StepDrop&) { a.counter += 10; };
        },
        keptDragOptions());
    TableActivity* a = world.table;
    world.advance(1.2);
    ASSERT_TRUE(world.handShown());
    world.dragWithoutLift(kRedHome, kNowhere);
    EXPECT_EQ(a->counter, 1) << "the row's own pick";
    world.touchUp(kNowhere);
    world.step();
    EXPECT_TRUE(a->isDragging) << "let go, the drag goes on";
    EXPECT_EQ(a->counter, 11);
    world.advance(0.6);
    EXPECT_EQ(a->redTool->getPosition(), kRedHome);
    EXPECT_EQ(a->hintLayer->hand()->getNumberOfRunningActions(), 0u) << "no hint comes back";
    EXPECT_EQ(a->blueTool->getPosition(), kBlueHome);

    // A touch on nothing, a move: the same tool and its follower come along.
    world.touchDown({700, 100});
    world.step();
    // The drag is still on, but a touch alone does not move the tool; it jumps to the finger at
    // the next move. The follower then keeps its offset of 100 above: tool at (710, 110), follower
    // at (710, 210).
    EXPECT_EQ(a->redTool->getPosition(), kRedHome);
    world.touchMove({710, 110});
    world.step();
    EXPECT_EQ(a->redTool->getPosition(), (Vec2{710, 110}));
    EXPECT_EQ(a->blueTool->getPosition(), (Vec2{710, 210}));
    EXPECT_EQ(a->picked, std::vector<int>{1}) << "no second pick";
    world.touchMove(kRedTarget);
    world.step();
    EXPECT_FALSE(a->isDragging);
    world.touchUp(kRedTarget);
    world.advance(0.4);
    EXPECT_EQ(a->currentStep, 2);
}

TEST(StepTable, AMissThatStaysLeavesTheFollowersWhereTheyAre) {
    TableWorld world([](TableActivity& a, StepTable& steps) {
        StepRow& red = dragRow(steps, 1, "red", a.redTool, a.redTarget);
        red.tools[0].followers = {{.node = a.blueTool, .offset = {0, 100}}};
        red.missStays = true;
    });
    TableActivity* a = world.table;
    world.dragWithoutLift(kRedHome, kNowhere);
    world.touchUp(kNowhere);
    world.step();
    world.advance(0.7);
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(a->redTool->getPosition(), kNowhere);
    // missStays covers the follower too. It is left at its offset, 100 above kNowhere, and does
    // not go back to kBlueHome as it does after the kept drag above.
    EXPECT_EQ(a->blueTool->getPosition(), kNowhere + Vec2(0, 100));
}

TEST(StepTable, NextToolRowsHintAtOnceSpeakAfterTheirOwnDelayAndMayStartSilent) {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.driver = ActivityOptions::Driver::NextTool;
    o.busyGate = ActivityOptions::BusyGate::None;
    TableWorld world(
        [](TableActivity& a, StepTable& steps) {
            StepRow& red = dragRow(steps, 1, "drag the red", a.redTool, a.redTarget);
            red.hint = StepHint::round(StagePoint::of(a.redTool), 0.2f);
            // A hintDelay of 0 starts the ring's wait as soon as the next tool is shown, while the
            // voice needs its 0.3 s and then the 0.2 s of playVocal. The checks stand on both
            // sides of that 0.5 s: silent after 0.45 s, spoken after 0.55 s.
            red.hintDelay = 0.0f;
            red.vocalDelay = 0.3f;
            // The step jumps straight from 1 to 51, and no rows are needed for the numbers
            // between. Row 51 names no next of its own, so its drop moves on to the following
            // number, 52.
            red.next = 51;
            red.nextDelay = 0.2f;
            // Past step 50: the text table holds it.
            StepRow& later = dragRow(steps, 51, "drag the blue", a.blueTool, a.blueTarget);
            later.hintAtStart = false;
        },
        o);
    TableActivity* a = world.table;
    EXPECT_EQ(a->instructionTexts[51], "drag the blue");
    world.advance(0.3);  // ShowNextTool 0.3 s after init
    world.step();
    EXPECT_EQ(a->hintLayer->ring()->getNumberOfRunningActions(), 1u) << "the ring's wait runs at once";
    world.advance(0.45);
    EXPECT_TRUE(world.spoken().empty());
    world.advance(0.1);  // 0.3 s, then playVocal's own 0.2 s
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"drag the red"});

    world.dragWithoutLift(kRedHome, kRedTarget);
    world.touchUp(kRedTarget);
    world.advance(0.4);
    ASSERT_EQ(a->currentStep, 51);
    world.advance(2.0);
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"drag the red"}) << "a silent start says nothing";
    EXPECT_FALSE(world.handShown());
    world.dragWithoutLift(kBlueHome, kBlueTarget);
    world.touchUp(kBlueTarget);
    world.advance(0.4);
    EXPECT_EQ(a->currentStep, 52);
}

TEST(StepTable, NextToolHintAndVoiceComeOnceForEachToolWhoseArrivalCallsThem) {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.driver = ActivityOptions::Driver::NextTool;
    o.busyGate = ActivityOptions::BusyGate::None;
    TableWorld world(
        [](TableActivity& a, StepTable& steps) {
            StepRow& red = dragRow(steps, 1, "drag the red", a.redTool, a.redTarget);
            red.hint = StepHint::round(StagePoint::of(a.redTool), 0.2f);
            red.hintDelay = 0.4f;
            red.vocalDelay = 0.3f;
            // Each call starts its own hint and its own voice, and a later call does not cancel an
            // earlier one, so three waits run on the ring and the text is spoken three times. The
            // voices are due at 0.4 + 0.3 + 0.2 = 0.9 s, between the checks at 0.85 s and 0.95 s.
            red.hintCallers = 3;
        },
        o);
    TableActivity* a = world.table;
    world.advance(0.3);  // ShowNextTool 0.3 s after init
    world.advance(0.45);
    EXPECT_EQ(a->hintLayer->ring()->getNumberOfRunningActions(), 3u) << "each call rings";
    world.advance(0.4);
    EXPECT_EQ(a->hintLayer->ring()->getPosition(), kRedHome);
    EXPECT_TRUE(world.spoken().empty());
    world.advance(0.1);  // 0.4 s, 0.3 s, then playVocal's own 0.2 s
    EXPECT_EQ(world.spoken(), (std::vector<std::string>{"drag the red", "drag the red", "drag the red"}));
    world.advance(2.0);
    EXPECT_EQ(world.spoken().size(), 3u);
}

}  // namespace
}  // namespace frame_test
