// The pinata cake beyond its rows: its init and ad, the shape popup (the
// last shape wins), the freezer clock, the two counted spreads, the latch,
// the releases and the arrow to the decoration.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/sweets/CakeDecoration.h"
#include "app/Globals.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/Scene.h"
#include "services/Hint.h"
#include "services/setting_penal.h"
#include "sweets/PinataWorld.h"

namespace sweets_test {
namespace {

using engine::Vec2;
using testing_support::ActivityReads;

// One text for each step in table order, compared exactly, so the wording must stay as the table
// has it. "Open Freeze" stands twice, for step 2 and again for step 5.
std::vector<std::string> texts() {
    return {"Add Chocolate Syrup in mold",
            "Open Freeze",
            "Put Cakemold into the freeze",
            "Close the freeze",
            "Open Freeze",
            "Take out Cake Mold From Freeze",
            "Flip the Cake Mold",
            "Put Cake Mold on the Cake",
            "Tap on Cake Mold",
            "Apply Cake Cream on Cake",
            "Put Candle on the cake",
            "Put Mom to be tag on cake"};
}

// As spoken: each of the freezer's three parts asks for step 2's text.
std::vector<std::string> spokenTexts() {
    std::vector<std::string> all = texts();
    // Puts two more copies of step 2's text in front of it: the 12 texts become 14, with "Open
    // Freeze" at indexes 1, 2 and 3. Step 5's own "Open Freeze" moves back by two and stays
    // single.
    all.insert(all.begin() + 1, 2, all[1]);
    return all;
}

// The texts from index `from` on, which must not be greater than the size. With 1 it drops the
// question about the shape; with a size noted earlier it leaves only what was said since.
std::vector<std::string> after(const std::vector<std::string>& all, std::size_t from) {
    return {all.begin() + static_cast<long>(from), all.end()};
}

// Runs the init twice, each time in a new world, with isSkipLvl as the only difference. The ad is
// counted and not just looked for, so a second request would fail as well.
TEST(PinataCake, InitAsksForAnAdUnlessSkippedShowsTheSkipAndAsksForAShape) {
    for (bool skipped : {false, true}) {
        SCOPED_TRACE(skipped);
        testing_support::GameWorld w;
        whichLevel = 7;
        isVideo[7] = true;
        isSkipLvl = skipped;
        w.runScene(PinataCakeMaking::createScene());
        auto* p = dynamic_cast<PinataCakeMaking*>(w.scene()->getTopLayer());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(whichCakePart, 2);
        EXPECT_EQ(p->settingPanel->skipButton->getScaleX(), 1.0f);
        const std::vector<std::string> calls = w.hostMethods();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), "storeScreenName");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "showInterstitial"), skipped ? 0 : 1);
        EXPECT_TRUE(w.spoken().empty());
        w.advance(0.15);
        EXPECT_EQ(w.spoken(), std::vector<std::string>{"Select your favourite shape"});
        EXPECT_EQ(p->currentStep, 0) << "no step before a shape";
        // Three more seconds with the popup open bring no further speech, so the first step
        // depends on a choice and not on time.
        w.advance(3.0);
        EXPECT_EQ(w.spoken().size(), 1u);
        // Under the open popup a touch on the mould is the popup's.
        w.touchDown(p->pinataMould->getPosition());
        w.step();
        EXPECT_FALSE(p->isDragging);
        w.touchUp(p->pinataMould->getPosition());
        w.step();
    }
}

TEST(PinataCake, TheLastTappedShapeWinsAndEveryChoiceSchedulesTheFirstStep) {
    // Cleared first, so that the 3 read below can only come from this test's choice.
    var_Pintacaketype = 0;
    PinataWorld w(0);
    PinataCakeMaking& p = *w.a();
    w.tap(p.shapeButtons[2]->getPosition());
    w.advance(0.4);
    w.tap(p.shapeButtons[3]->getPosition());
    EXPECT_EQ(p.shapeIndex, 3);
    // This is 1.7 s after the first tap but only 1.3 s after the second. The pictures are made
    // from shapeIndex as it stands when the callback runs, which is why the first choice's
    // callback already shows shape 3.
    w.advance(1.3);  // the first choice's callback, reading the second shape
    EXPECT_EQ(var_Pintacaketype, 3);
    EXPECT_EQ(p.pinataMould->getPictureName(), "PinataCake_Mold_3.png");
    EXPECT_EQ(p.shellInMould->getPictureName(), "Pinatacake_FinalCover_3_2.png");
    EXPECT_EQ(p.currentStep, 1);
    EXPECT_FLOAT_EQ(p.shapeButtons[2]->getScaleX(), 1.0f) << "1, not the design scale";
    // Each choice schedules the step; it starts (and is spoken) once.
    w.advance(3.0);
    EXPECT_FALSE(p.isShapePopupOpen());
    EXPECT_EQ(after(w.spoken(), 1), std::vector<std::string>{texts()[0]});
}

TEST(PinataCake, TheWholeTableIsSpokenInOrderAndTheArrowOpensTheDecorationAtOnce) {
    PinataWorld w(4);
    PinataCakeMaking& p = *w.a();
    // The arrow is in place from the start but at opacity 254, so this tap has to leave the scene
    // alone. The same tap at the end, at 255, opens the decoration.
    w.tap({1170, 700});
    w.step(2);
    EXPECT_EQ(engine::Director::getInstance().getRunningScene()->getTopLayer(), &p) << "the arrow waits at 254";
    w.playTo(PinataCakeMaking::kLastStep);
    ASSERT_EQ(p.currentStep, PinataCakeMaking::kLastStep);
    w.advance(0.55);
    EXPECT_TRUE(p.nextArrow->isVisible());
    EXPECT_EQ(p.nextArrow->getOpacity(), 255);
    EXPECT_TRUE(p.pinataShell->isVisible());
    EXPECT_FALSE(p.pinataShape->isVisible());
    w.advance(1.0);
    EXPECT_EQ(after(w.spoken(), 1), spokenTexts());
    w.tap({1170, 700});
    w.step();
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    // No transition may wrap the new scene: one frame after the tap the decoration itself is
    // already running.
    EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(running), nullptr);
    EXPECT_NE(dynamic_cast<CakeDecoration*>(running->getTopLayer()), nullptr);
}

TEST(PinataCake, TheFreezerIsSpokenOfOnlyAfterItHasArrivedOnceForEachOfItsThreeParts) {
    PinataWorld w;
    ASSERT_TRUE(w.playStep(1));
    const std::size_t said = w.spoken().size();
    // The driver 0.7 s after the counter, the freezer in 0.6 s, then the
    // voice's own 0.6 s and the speech's 0.2 s.
    w.advance(2.05);
    // The delays add up to 2.1 s, so 2.05 s is just before the speech and the next 0.1 s goes just
    // past it.
    EXPECT_EQ(w.spoken().size(), said);
    w.advance(0.1);
    EXPECT_EQ(after(w.spoken(), said), (std::vector<std::string>{"Open Freeze", "Open Freeze", "Open Freeze"}));
}

TEST(PinataCake, TheFreezerClockRunsFourPointSevenSecondsAndTheButtonStaysLive) {
    PinataWorld w;
    PinataCakeMaking& p = *w.a();
    w.playTo(4);
    w.waitForTool(4);
    // Empties the record of sounds, so the taps and the clock counted below are this step's alone.
    w.audio().clearCalls();
    w.tap(p.dropMarker->getPosition());
    EXPECT_TRUE(p.freezerParts[3]->isVisible()) << "the door closed";
    w.tap(p.dropMarker->getPosition());
    EXPECT_EQ(w.effects("tap.mp3"), 1u) << "the latch: the clock starts once";
    w.advance(0.6);
    EXPECT_FLOAT_EQ(p.clock.layer->getScale(), 1.0f);
    EXPECT_EQ(w.effects("Timeclock.mp3"), 0u);
    EXPECT_EQ(p.currentStep, 4);
    w.advance(0.1);  // 0.7 s: the hands and the counter
    EXPECT_EQ(p.currentStep, 5);
    const auto plays = w.audio().calls(engine::AudioCall::Kind::PlayEffect);
    ASSERT_EQ(w.effects("Timeclock.mp3"), 1u);
    EXPECT_FALSE(plays.back().loop);
    w.advance(3.1);
    // The three hands agree on two hours: 720 degrees are two turns of the minute hand, 43200 are
    // 120 turns of the second hand, and 60 are two hour marks of 30 degrees.
    EXPECT_NEAR(p.clock.minuteHand->getRotation(), 720.0f, 0.01f);
    EXPECT_NEAR(p.clock.secondHand->getRotation(), 43200.0f, 0.01f);
    EXPECT_NEAR(p.clock.hourHand->getRotation(), 60.0f, 0.01f);
    w.advance(1.0);  // 4.8 s
    EXPECT_FLOAT_EQ(p.clock.layer->getScale(), 0.0f);
    EXPECT_EQ(ActivityReads::bursts(&p).size(), 3u) << "steps 1, 2 and 3";
    w.advance(0.65);  // 5.45 s
    EXPECT_EQ(ActivityReads::bursts(&p).size(), 4u) << "at the clock's face";
    EXPECT_EQ(ActivityReads::bursts(&p).back(), (Vec2{683, 384}));
    const std::size_t said = w.spoken().size();
    w.advance(0.4);
    EXPECT_EQ(after(w.spoken(), said), std::vector<std::string>{"Open Freeze"});
}

// The counter goes to 5 at 0.7 s, while the clock is on screen until 4.7 s. A tap on the same
// button at 1.0 s is therefore no longer refused by step 4's latch but opens the door as step 5.
TEST(PinataCake, OnceTheCounterMovedOnATapOnTheRunningClocksButtonIsStepFives) {
    PinataWorld w;
    PinataCakeMaking& p = *w.a();
    w.playTo(4);
    w.waitForTool(4);
    const Vec2 button = p.dropMarker->getPosition();
    w.tap(button);
    w.advance(1.0);
    ASSERT_EQ(p.currentStep, 5);
    w.tap(button);
    EXPECT_TRUE(p.freezerParts[2]->isVisible()) << "opened again";
    EXPECT_EQ(p.currentStep, 6);
}

TEST(PinataCake, TheChocolateRisesTwoAMoveAndTheHundredAndTwentyEighthEndsIt) {
    PinataWorld w;
    PinataCakeMaking& p = *w.a();
    w.waitForTool(1);
    const Vec2 over = p.pinataShape->getPosition() + Vec2{109, 106};
    // This first move over the shape counts, and the loop adds 126, so 127 moves give 127 * 2 =
    // 254. The next would make 256 and stops at 255, which ends the step.
    w.dragHeld(p.syrupSpoon->getPosition(), over, 1);
    for (int i = 1; i < 127; ++i) {
        w.touchMove(over + Vec2{i % 2 == 0 ? 0.0f : 6.0f, 0.0f});
        w.step();
    }
    EXPECT_EQ(p.pinataShape->getOpacity(), 254);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(p.chocolateLayers[static_cast<std::size_t>(k)]->getOpacity(), 254) << k;
    }
    EXPECT_TRUE(p.isDragging);
    // Leaves the shape with the drag still held, to show that moves count by where they are and
    // that coming back goes on from the same value.
    w.touchMove({1000, 700});
    w.step(3);
    EXPECT_EQ(p.pinataShape->getOpacity(), 254) << "off the shape nothing counts";
    w.touchMove(over);
    w.step();
    EXPECT_EQ(p.pinataShape->getOpacity(), 255);
    EXPECT_EQ(p.chocolateLayers[1]->getOpacity(), 255);
    EXPECT_FALSE(p.isDragging);
    EXPECT_EQ(p.syrupSpoon->getOpacity(), 250);
    w.release(over);
    w.advance(0.55);
    EXPECT_EQ(p.currentStep, 2);
}

TEST(PinataCake, TheConeCountsEachDotUntilItIsFullAndEndsOnTheSecond) {
    PinataWorld w;
    PinataCakeMaking& p = *w.a();
    w.playTo(10);
    w.waitForTool(10);
    // The finger stays down, since both dots are filled in one drag. The move onto the dot counts
    // too, so 50 asked for make 51.
    w.creamDot(1, 50, false);
    EXPECT_EQ(p.creamDots[1]->getOpacity(), 255) << "51 counted moves";
    Hint* hint = p.hintLayer;
    // A hidden arrow is recognised by its place far off to the right, not by its visibility.
    EXPECT_GT(hint->arrow(1)->getPositionX(), ActivityReads::kParkedBeyond) << "its arrow hidden";
    EXPECT_LT(hint->arrow(2)->getPositionX(), ActivityReads::kParkedBeyond) << "the other's stays";
    EXPECT_TRUE(p.isDragging);
    // One move onto the dot and 49 more make 50, at 5 each 250. The single move below brings 255
    // and with it the end of the step.
    w.creamDot(2, 49, false);
    EXPECT_EQ(p.creamDots[2]->getOpacity(), 250);
    EXPECT_TRUE(p.isDragging);
    w.touchMove(p.creamDots[2]->getPosition() + PinataWorld::kConeProbe);
    w.step();
    EXPECT_FALSE(p.isDragging);
    EXPECT_EQ(p.creamCone->getOpacity(), 250);
    w.release({600, 600});
    w.advance(0.55);
    EXPECT_EQ(p.currentStep, 11);
}

TEST(PinataCake, AReleaseEndsTheDragAndSendsTheToolHomeTheLandingShellIsNotTakenAgain) {
    PinataWorld w;
    PinataCakeMaking& p = *w.a();
    w.playTo(3);
    w.waitForTool(3);
    w.dragTo(p.pinataMould->getPosition(), {300, 650});
    EXPECT_FALSE(p.isDragging);
    w.advance(0.6);
    EXPECT_EQ(p.pinataMould->getPosition(), (Vec2{700, 403})) << "home, not where it was picked";
    // The shape has to come home together with the mould, or the two would lie apart at the next
    // pick.
    EXPECT_EQ(p.pinataShape->getPosition(), (Vec2{700, 403}));

    w.playTo(8);
    w.waitForTool(8);
    w.playRow(8);
    w.advance(0.1);
    // Tries to take the shell 0.1 s after its hit, while it is still on its way to the cake. If it
    // were taken, it would not end at the place checked below.
    w.grab(p.shellInMould->getPosition(), {1000, 650});
    EXPECT_FALSE(p.isDragging) << "the step's latch holds";
    w.release({1000, 650});
    w.advance(0.7);
    EXPECT_EQ(p.shellInMould->getPosition(), (Vec2{385, 331}));
    EXPECT_EQ(p.currentStep, 9);
}

}  // namespace
}  // namespace sweets_test
