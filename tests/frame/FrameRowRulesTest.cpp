// What a row or a scene may say beyond the common rules: a pick that hides
// no hint and hints where the held tool goes, a row's own hint after a miss,
// a hint pass that moves a marker first, a tool entry that waits after a
// completion, the gate that also waits per pick, and a drag that goes on
// under a popup.

#include <gtest/gtest.h>

#include "app/Globals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "frame/TableFixture.h"
#include "services/Hint.h"

namespace frame_test {
namespace {

using engine::Vec2;

// A hidden arrow is one parked far to the side, so its x is compared with the parking limit and
// its visible flag is not asked. kArrowCount is also the index that arrowFor fills, which keeps
// the helpers and the hints on the same arrow.
bool arrowShown(const TableActivity* a) {
    return a->hintLayer->arrow(Hint::kArrowCount)->getPositionX() < testing_support::ActivityReads::kParkedBeyond;
}

// The arrow bobs up to 20 units over where it was put.
bool arrowOver(const TableActivity* a, Vec2 p) {
    const Vec2 at = a->hintLayer->arrow(Hint::kArrowCount)->getPosition();
    return at.x == p.x && at.y >= p.y && at.y <= p.y + 20.0f;
}

ActivityOptions nextToolOptions() {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.driver = ActivityOptions::Driver::NextTool;
    o.busyGate = ActivityOptions::BusyGate::None;
    // The pick shows a hint but hides nothing, so the held hint has to move the arrow away from
    // its idle place; it does not arrive on an emptied layer. With no busy gate and no miss gate,
    // a new touch is taken right after a release.
    o.pickShowsHint = true;
    o.pickHides = ActivityOptions::PickHides::Nothing;
    o.missGateDelay = 0.0f;
    o.missHidesHints = false;
    return o;
}

// An arrow over the tool while nothing is held, over the target while it is.
StepHint arrowFor(const TableActivity& a, Vec2 idle, Vec2 held) {
    // isDragging is read at the moment of the call, so the answer holds for that moment only. The
    // rows therefore wrap the call in hintNow, which is asked again when a hint is due. A hint
    // built once during set-up would stay on the idle place, because nothing is held then.
    StepHint h;
    h.arrows = {{.index = Hint::kArrowCount, .at = StagePoint::at(a.isDragging ? held : idle)}};
    return h;
}

TEST(StepRowRules, APickThatHidesNothingHintsWhereTheHeldToolGoes) {
    TableWorld world(
        [](TableActivity& a, StepTable& steps) {
            StepRow& red = dragRow(steps, 1, "red", a.redTool, a.redTarget);
            red.hintNow = [&a] { return arrowFor(a, kRedHome, kRedTarget); };
            StepRow& blue = dragRow(steps, 2, "blue", a.blueTool, a.blueTarget);
            blue.hint = StepHint::none();
        },
        nextToolOptions());
    TableActivity* a = world.table;
    world.advance(1.0);
    ASSERT_TRUE(arrowShown(a));
    EXPECT_TRUE(arrowOver(a, kRedHome));
    world.touchDown(kRedHome);
    world.step();
    world.step();  // the arrow's place runs with the next frame's actions
    EXPECT_TRUE(arrowOver(a, kRedTarget)) << "the held tool's hint";
    // Lifting over the tool's own home, without a single move, is a miss like any other: the drag
    // ends and the idle hint goes back over the tool.
    world.touchUp(kRedHome);
    world.advance(0.7);
    EXPECT_TRUE(arrowOver(a, kRedHome)) << "the idle hint after the miss";

    // A row without a hint of its own leaves the arrow where it was.
    world.dragWithoutLift(kRedHome, kRedTarget);
    world.touchUp(kRedTarget);
    world.advance(1.5);
    ASSERT_EQ(a->currentStep, 2);
    world.touchDown(kBlueHome);
    world.step();
    EXPECT_TRUE(arrowShown(a)) << "nothing hidden at the pick";
    world.touchUp(kBlueHome);
    world.step();
}

TEST(StepRowRules, ARowMayShowNoHintAfterItsMiss) {
    TableWorld world(
        [](TableActivity& a, StepTable& steps) {
            StepRow& red = dragRow(steps, 1, "red", a.redTool, a.redTarget);
            red.hintNow = [&a] { return arrowFor(a, kRedHome, kRedTarget); };
            // A row's own missHint goes before the scene's setting, and for this row only: the
            // blue row sets none, and its miss brings the arrow back by the scene's rule. With
            // missStays the tool is left at kNowhere, which is where the next drag has to begin.
            red.missHint = ActivityOptions::MissHint::Never;
            red.missStays = true;
            StepRow& blue = dragRow(steps, 2, "blue", a.blueTool, a.blueTarget);
            blue.hintNow = [&a] { return arrowFor(a, kBlueHome, kBlueTarget); };
        },
        nextToolOptions());
    TableActivity* a = world.table;
    world.advance(1.0);
    world.dragWithoutLift(kRedHome, kNowhere);
    world.touchUp(kNowhere);
    world.advance(1.0);
    EXPECT_TRUE(arrowOver(a, kRedTarget)) << "the held hint stays";
    EXPECT_EQ(a->redTool->getPosition(), kNowhere);

    world.dragWithoutLift(kNowhere, kRedTarget);
    world.touchUp(kRedTarget);
    world.advance(1.5);
    ASSERT_EQ(a->currentStep, 2);
    world.dragWithoutLift(kBlueHome, kNowhere);
    world.touchUp(kNowhere);
    world.advance(0.7);
    EXPECT_TRUE(arrowOver(a, kBlueHome)) << "the scene's own rule again";
}

TEST(StepRowRules, TheHintPassRunsTheRowsOwnActionFirstEachTime) {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.hintAfterEntry = 1.0f;
    o.missHint = ActivityOptions::MissHint::AfterDelay;
    TableWorld world(
        [](TableActivity& a, StepTable& steps) {
            StepRow& red = dragRow(steps, 1, "red", a.redTool, a.redTarget);
            // The target is the blue target's box, which stands at kBlueTarget until onHint moves
            // it. The last drop, at kRedTarget, can succeed only because a hint pass has put the
            // marker there first.
            red.target = DropTarget::box(a.blueTarget);
            red.onHint = [&a] {
                ++a.counter;
                a.blueTarget->setPosition(kRedTarget);
            };
        },
        o);
    TableActivity* a = world.table;
    world.advance(0.95);
    EXPECT_EQ(a->counter, 0);
    EXPECT_EQ(a->blueTarget->getPosition(), kBlueTarget) << "moved by the hint pass, not the entry";
    world.advance(0.1);
    EXPECT_EQ(a->counter, 1);
    world.dragWithoutLift(kRedHome, kNowhere);
    world.touchUp(kNowhere);
    world.advance(0.7);
    EXPECT_EQ(a->counter, 2) << "again with the hint after a miss";
    world.dragWithoutLift(kRedHome, kRedTarget);
    world.touchUp(kRedTarget);
    world.advance(0.4);
    EXPECT_EQ(a->currentStep, 2);
}

TEST(StepRowRules, AToolEntryRowMayWaitBeforeTheNextEntry) {
    TableWorld world([](TableActivity& a, StepTable& steps) {
        StepRow& red = dragRow(steps, 1, "red", a.redTool, a.redTarget);
        red.plan = SuccessPlan::own();
        // own() leaves the advance to the row, so onSuccess has to call completeStep or the scene
        // would stay on step 1. The call changes currentStep at once, while nextDelay holds back
        // the blue row's onEntry: not yet run after 0.15 s, run after 0.25 s.
        red.onSuccess = [&a](const StepDrop&) { a.completeStep(1); };
        red.nextDelay = 0.2f;
        StepRow& blue = dragRow(steps, 2, "blue", a.blueTool, a.blueTarget);
        blue.onEntry = [&a] { ++a.counter; };
    });
    TableActivity* a = world.table;
    world.advance(0.7);
    world.dragWithoutLift(kRedHome, kRedTarget);
    EXPECT_EQ(a->currentStep, 2) << "the step moves on at once";
    EXPECT_EQ(a->counter, 0);
    world.advance(0.15);
    EXPECT_EQ(a->counter, 0);
    world.advance(0.1);
    EXPECT_EQ(a->counter, 1) << "its entry 0.2 s later";
    world.touchUp(kRedTarget);
    world.step();
}

TEST(StepRowRules, TheGateThatWaitsPerPickRefusesAPickWhileAnyActionRunsUnlessTheToolSkipsIt) {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.busyGate = ActivityOptions::BusyGate::ExactlyOneAndIdlePick;
    TableWorld world(
        [](TableActivity& a, StepTable& steps) {
            StepRow& red = dragRow(steps, 1, "red", a.redTool, a.redTarget);
            red.tools.push_back({.id = 2, .node = a.blueTool, .waitsForIdle = false});
        },
        o);
    TableActivity* a = world.table;
    world.advance(0.7);
    a->holdGate(1.0f);
    world.touchDown(kBlueHome);
    world.step();
    EXPECT_FALSE(a->isDragging) << "one action refuses every touch";
    world.touchUp(kBlueHome);
    world.step();

    // The first hold is still running, so the background now has two actions. That passes the
    // exactly-one test, which refused even the blue tool before, and leads on to the pick's own
    // test: red waits for an idle background and is refused, while blue has waitsForIdle false and
    // goes through.
    a->holdGate(1.0f);
    world.touchDown(kRedHome);
    world.step();
    EXPECT_FALSE(a->isDragging) << "two actions: a pick still waits for none";
    world.touchUp(kRedHome);
    world.step();
    world.touchDown(kBlueHome);
    world.step();
    EXPECT_TRUE(a->isDragging) << "a tool that does not wait for the idle background";
    EXPECT_EQ(a->pickedTool, 2);
    world.touchUp(kBlueHome);
    world.step();
}

TEST(StepRowRules, UnderABeganOnlyGuardAHeldDragGoesOnUnderAPopup) {
    ActivityOptions o = FixtureActivity::toolEntryOptions();
    o.popupGuard = ActivityOptions::PopupGuard::BeganOnly;
    TableWorld world([](TableActivity& a, StepTable& steps) { dragRow(steps, 1, "red", a.redTool, a.redTarget); }, o);
    TableActivity* a = world.table;
    world.advance(0.7);
    world.touchDown(kRedHome);
    world.step();
    ASSERT_TRUE(a->isDragging);
    // The flag rises once the drag is under way. BeganOnly looks at the start of a touch, so the
    // moves and the contact drop still work and the step advances to 2 under the popup, while the
    // touch that begins afterwards is turned away.
    isExitShow = true;
    world.touchMove(kNowhere);
    world.step();
    EXPECT_EQ(a->redTool->getPosition(), kNowhere) << "the tool follows the finger";
    world.touchMove(kRedTarget);
    world.step();
    EXPECT_FALSE(a->isDragging) << "and its drop still fires";
    world.touchUp(kRedTarget);
    world.advance(0.5);
    EXPECT_EQ(a->currentStep, 2);

    world.touchDown(kBlueHome);
    world.step();
    EXPECT_FALSE(a->isDragging) << "a new touch is refused";
    world.touchUp(kBlueHome);
    world.step();
    isExitShow = false;
}

TEST(StepRowRules, TheTimedSoundsCutStopsItsOwnEffectWhenItsIdWasTakenOver) {
    TableWorld world([](TableActivity& a, StepTable& steps) { dragRow(steps, 1, "red", a.redTool, a.redTarget); });
    TableActivity* a = world.table;
    a->playTimedLoop("SpoonStir.mp3", true, 2.0f);
    // The id is copied here because the clock overwrites loopSoundId next. The cut after 2 s goes
    // by the effect it started: it stops this one, leaves the ticking alone and skips the scene's
    // reset. The reset is counted only in the second round, where the id is still the loop's own.
    const unsigned stir = a->loopSoundId;
    // A clock takes the id over for its ticking.
    const unsigned ticking = engine::AudioEngine::instance().playEffect("Timeclock.mp3", true);
    a->loopSoundId = ticking;
    world.advance(2.1);
    EXPECT_FALSE(a->isLoopSoundPlaying) << "the flag at its time";
    EXPECT_EQ(world.audio().activeEffects().count(stir), 0u);
    EXPECT_EQ(world.audio().activeEffects().count(ticking), 1u) << "the ticking goes on";
    EXPECT_EQ(a->soundResets, 0);

    a->playTimedLoop("SpoonStir.mp3", true, 1.0f);
    world.advance(1.1);
    EXPECT_EQ(a->soundResets, 1) << "its own id: the scene's reset";
}

}  // namespace
}  // namespace frame_test
