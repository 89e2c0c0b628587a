// Cake making beyond its rows: the whole table to the arrow, the arrow and
// the pinata cake, the drag a release keeps, the oven view's boundary, the
// counted taps and spreads, the latch, and the popup guard.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/sweets/PinataCakeMaking.h"
#include "app/Globals.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/platform/Preferences.h"
#include "engine/render/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "services/Hint.h"
#include "services/setting_penal.h"
#include "sweets/CakeWorld.h"

namespace sweets_test {
namespace {

// The full list of spoken lines, compared word for word, so the spelling has to match what the
// scene says. It holds 13 lines up to opening the oven, 6 inside it, the cake stand line twice and
// 3 for the decorating: 24 in total.
std::vector<std::string> expectedTexts() {
    return {"Put Pan On GasStove", "Put Butter in pan", "Switch on the stove", "Take Melted butter into bowl",
            "Stain the Flour", "Tap on Stainer", "Add Sugar into bowl", "Add Chocolate syrup into bowl",
            "Add melted butter into bowl", "Grind the mixture", "Tap on the Grinder", "Trasnfer mixture into mould",
            "Open the Oven", "Tap on Oven", "Put cake mould in oven", "Tap on oven door", "Switch on Oven",
            "Switch off oven", "Take out baked cake",
            // Once by the oven's close, once when the step's tools are in.
            "Put Cake on the Cake Stand", "Put Cake on the Cake Stand", "Apply Cake Cream on cake",
            "Apply Cake Jelly on cake", "Put Gems on cake"};
}

// Asks the director anew at each call, so after a scene change it returns the new scene's layer. A
// scene has to be running.
engine::Node* runningLayer() { return engine::Director::getInstance().getRunningScene()->getTopLayer(); }

TEST(CakeMaking, InitShowsTheSkipAtScaleOneForThePartAndWritesNoRectAds) {
    testing_support::GameWorld w;
    // Stored before the scene exists, so that init has a value it could overwrite. The check below
    // reads with false as the default, and would therefore also notice a removed key.
    engine::Preferences::instance().setBool("rectads", true);
    whichLevel = 7;
    isVideo[7] = true;
    // Set to a different value first, so the 1 expected below can only come from the scene's init.
    whichCakePart = 0;
    w.runScene(CakeMakingView::createScene());
    auto* c = dynamic_cast<CakeMakingView*>(runningLayer());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(whichCakePart, 1);
    EXPECT_EQ(c->settingPanel->skipButton->getScaleX(), 1.0f);
    EXPECT_EQ(c->settingPanel->skipButton->getScaleY(), 1.0f);
    EXPECT_TRUE(engine::Preferences::instance().getBool("rectads", false));
    EXPECT_EQ(w.hostCalls().front(), (testing_support::GameWorld::HostCall{"storeScreenName", "CakeMakingView"}));
}

TEST(CakeMaking, TheWholeTableIsSpokenInOrderAndTheArrowComesHalfASecondAfterTheGems) {
    CakeWorld w;
    CakeMakingView& c = *w.a();
    // playTo stops with step 17 still to be played. The test plays that row itself to measure the
    // arrow's delay from the moment the gems land.
    w.playTo(17);
    ASSERT_EQ(c.currentStep, 17);
    w.waitForTool(17);
    w.playRow(17);
    EXPECT_TRUE(c.gemsOnCake->isVisible());
    EXPECT_FALSE(c.gems->isVisible());
    // The two waits bracket the half second: at 0.45 s the arrow is hidden with opacity 254, and
    // at 0.55 s it is visible with 255.
    w.advance(0.45);
    EXPECT_FALSE(c.nextArrow->isVisible());
    EXPECT_EQ(c.nextArrow->getOpacity(), 254);
    w.advance(0.1);
    EXPECT_TRUE(c.nextArrow->isVisible());
    EXPECT_EQ(c.nextArrow->getOpacity(), 255);
    w.advance(2.0);
    EXPECT_EQ(c.currentStep, 17) << "the last drop leaves the counter";
    EXPECT_EQ(c.ovenStep, 7) << "kept after the oven closed";
    EXPECT_EQ(w.spoken(), expectedTexts());

    // Only the arrow is left: the gems, used and parked, refuse a touch.
    w.dragTo(c.gems->getPosition(), kNowhere);
    EXPECT_FALSE(c.isDragging);
}

TEST(CakeMaking, TheArrowRefusesTapsUntilShownThenOpensThePinataCakeOnceWithoutAFade) {
    CakeWorld w;
    // Taps the place of the arrow at the very start, when no step has been played, to show that
    // being in the tree is not enough for it to answer.
    w.tap(kNextArrow);
    w.step(2);
    EXPECT_EQ(runningLayer(), w.a()) << "the arrow waits at opacity 254";

    CakeMakingView& c = *w.a();
    w.playTo(17);
    w.waitForTool(17);
    w.playRow(17);
    w.advance(0.6);
    w.clearHostCalls();
    // Two taps before the next frame: one scene change.
    w.touchDown(kNextArrow);
    w.touchUp(kNextArrow);
    w.touchDown(kNextArrow);
    w.touchUp(kNextArrow);
    (void)c;
    w.step(2);
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    // During a fade the running scene would be a TransitionScene, so the cast tells an immediate
    // change from an animated one.
    EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(running), nullptr) << "no transition";
    EXPECT_NE(dynamic_cast<PinataCakeMaking*>(running->getTopLayer()), nullptr);
    // The new layer reports its screen name when it is set up. With the calls cleared before the
    // taps, a count of one means that a single layer was made.
    EXPECT_EQ(w.hostCount("storeScreenName"), 1u);
}

TEST(CakeMaking, ALetGoToolGoesHomeButKeepsTheDragSoATouchElsewhereAndAMoveBringItBack) {
    CakeWorld w;
    CakeMakingView& c = *w.a();
    w.waitForTool(1);
    const Vec2 home = c.pan->getPosition();
    w.dragTo(home, kNowhere);
    EXPECT_TRUE(c.isDragging) << "a release does not end the drag";
    w.advance(0.6);
    EXPECT_EQ(c.pan->getPosition(), home) << "sent home in 0.5 s";
    EXPECT_EQ(w.effects("tap.mp3"), 1u);

    // A touch on nothing, then a move: the pan is under the finger again.
    w.touchDown({300, 600});
    w.step();
    EXPECT_EQ(c.pan->getPosition(), home);
    w.touchMove({320, 610});
    w.step();
    EXPECT_EQ(c.pan->getPosition(), (Vec2{320, 610}));
    EXPECT_EQ(w.effects("tap.mp3"), 1u) << "no second pick";
    // And it still drops on the stove.
    const Vec2 onStove = w.fingerOnTarget(1);
    w.touchMove(onStove);
    w.step();
    // The drop happens on the move that reaches the stove and not on the release, so the drag is
    // over while the finger is still down.
    EXPECT_FALSE(c.isDragging);
    w.touchUp(onStove);
    w.advance(0.8);
    EXPECT_EQ(c.currentStep, 2);
    EXPECT_EQ(c.pan->getOpacity(), 254);
}

TEST(CakeMaking, TheBowlAndTheJellyKnifeStayWhereTheyAreLetGoAndGoOnWithTheNextMove) {
    CakeWorld w;
    CakeMakingView& c = *w.a();
    w.playTo(12);
    w.waitForTool(12);
    // The bowl is let go away from its target. Where the pan of step 1 travels home, the bowl has
    // to be found at this same point after 0.6 s.
    w.dragTo(c.mixingBowl->getPosition(), {500, 150});
    w.advance(0.6);
    EXPECT_EQ(c.mixingBowl->getPosition(), (Vec2{500, 150})) << "step 12 leaves the bowl";
    w.touchDown({900, 700});
    w.step();
    w.touchMove({520, 160});
    w.step();
    EXPECT_EQ(c.mixingBowl->getPosition(), (Vec2{520, 160}));
    w.touchUp({520, 160});
    w.step();

    w.playTo(16);
    w.waitForTool(16);
    w.spreadHeld(10);
    // A counted move adds 2 to the opacity, so 10 moves give 20. The release does not clear that
    // progress, which is why one more move below gives 22.
    EXPECT_EQ(c.jellyOnCake->getOpacity(), 20);
    const Vec2 knifeAt = c.knife->getPosition();
    w.touchUp(kSpreadOverCake);
    w.advance(0.6);
    EXPECT_EQ(c.knife->getPosition(), knifeAt) << "the knife stays";
    EXPECT_EQ(c.knife->getPictureName(), "Cakemaking_KnifeWithCream.png");
    w.touchDown({1200, 120});
    w.step();
    w.touchMove(kSpreadOverCake);
    w.step();
    EXPECT_EQ(c.jellyOnCake->getOpacity(), 22) << "the spreading goes on";
}

TEST(CakeMaking, TheOvenViewTakesTouchesOnlyOnceItsScaleIsExactlyOne) {
    CakeWorld w;
    CakeMakingView& c = *w.a();
    w.playTo(13);
    w.waitForTool(13);
    EXPECT_FALSE(c.isOvenOpen());
    // Earlier steps have played this sound too, so the checks compare with the count taken here
    // and not with zero.
    const std::size_t taps = w.effects("tap.mp3");
    w.tap(c.dropMarker->getPosition());
    EXPECT_EQ(w.effects("tap.mp3"), taps + 1);

    // Opening: step 13 still rules, and its marker has answered.
    w.advance(0.4);
    // These two asserts pin the moment to the middle of the opening. Without them the refused taps
    // below could pass simply because the view had not begun to grow or was already open.
    ASSERT_GT(c.ovenLayer->getScale(), 0.0f);
    ASSERT_LT(c.ovenLayer->getScale(), 1.0f);
    w.tap(kOvenDoor);
    w.tap(c.dropMarker->getPosition());
    EXPECT_EQ(w.effects("OvenOpenSound.mp3"), 0u);
    EXPECT_EQ(w.effects("tap.mp3"), taps + 1) << "the marker answers once";
    EXPECT_EQ(c.currentStep, 13);

    w.advance(0.35);
    ASSERT_TRUE(c.isOvenOpen());
    EXPECT_EQ(c.ovenStep, 1);
    // While the oven is open, currentStep is kOven plus ovenStep, so the main counter leaves 13
    // for the oven's own rows and goes on to 14 when the view closes.
    EXPECT_EQ(c.currentStep, kOven + 1);
    // The oven's rectangle, not a sprite, takes the tap.
    w.tap({538, 203});
    // The left edge of the tap area lies between x 538 and x 540: the first tap is ignored and the
    // second, two points to the right, opens the door.
    EXPECT_EQ(w.effects("OvenOpenSound.mp3"), 0u);
    w.tap({540, 203});
    EXPECT_EQ(w.effects("OvenOpenSound.mp3"), 1u);
    EXPECT_EQ(c.ovenDoor->getPictureName(), "CakeMaking_OvenDoorOpen_Black.png");
    EXPECT_EQ(c.ovenStep, 2);

    // The main scene's mould lies under the open view: it is not picked.
    w.advance(1.0);
    const Vec2 mouldAt = c.mould->getPosition();
    w.dragTo(mouldAt, {900, 650});
    EXPECT_EQ(c.mould->getPosition(), mouldAt);
    EXPECT_FALSE(c.isDragging);
}

TEST(CakeMaking, TheOvenSwitchRefusesASecondTapWhileItWaitsAndTheDoorClosesOnALiveMarker) {
    CakeWorld w;
    CakeMakingView& c = *w.a();
    w.playTo(kOven + 3);
    w.waitForTool(kOven + 3);
    EXPECT_EQ(c.dropMarker->getOpacity(), 255);
    w.tap(kDoorMarker);
    EXPECT_EQ(c.ovenDoor->getPictureName(), "CakeMaking_OvenDoorClose.png");
    EXPECT_EQ(c.ovenMould->getLocalZOrder(), 5);

    w.waitForTool(kOven + 4);
    w.tap(kOvenSwitch);
    EXPECT_TRUE(c.ovenRedLight->isVisible());
    // A marker at 250 has been used and refuses taps, which is what holds back the second tap on
    // the switch half a second later.
    EXPECT_EQ(c.dropMarker->getOpacity(), 250);
    w.advance(0.5);
    w.tap(kOvenSwitch);
    EXPECT_EQ(c.ovenStep, 4) << "refused while it bakes";
    // With the 0.5 s before it, this reaches 1.5 s after the switch was tapped, when the baking is
    // over and the oven moves on to step 5.
    w.advance(1.0);
    EXPECT_EQ(c.ovenStep, 5);
    EXPECT_EQ(c.ovenMould->getPictureName(), "CakeMaking_Oven_BakeCake_Mold.png");
    EXPECT_TRUE(c.ovenRedLight->isVisible()) << "the light stays on";

    w.waitForTool(kOven + 5);
    w.tap(kOvenSwitch);
    EXPECT_FALSE(c.ovenRedLight->isVisible());
    w.advance(0.2);
    // A second tap during the short wait must not count twice: the oven ends at step 6, not 7.
    w.tap(kOvenSwitch);
    w.advance(0.35);
    EXPECT_EQ(c.ovenStep, 6);
    EXPECT_EQ(c.dropMarker->getOpacity(), 250) << "it stays used: the oven cannot reopen";
}

TEST(CakeMaking, AfterTheOvenStepFourteenIsSpokenTwiceAndTheBakedMouldIsNotTakenAgain) {
    CakeWorld w;
    CakeMakingView& c = *w.a();
    w.playTo(kOven + 7);
    const std::size_t before = w.spoken().size();
    ASSERT_TRUE(w.playStep(kOven + 7));
    EXPECT_EQ(c.currentStep, 14);
    EXPECT_FALSE(c.isOvenOpen());
    w.advance(1.5);
    const std::vector<std::string> all = w.spoken();
    // Keeps what was said after the close began, by skipping the lines counted beforehand.
    const std::vector<std::string> said(all.begin() + static_cast<long>(before), all.end());
    EXPECT_EQ(said, (std::vector<std::string>{"Put Cake on the Cake Stand", "Put Cake on the Cake Stand"}));

    // The mould is not marked used; the latch refuses it while it turns out.
    w.waitForTool(14);
    w.playRow(14);
    w.advance(0.2);
    // Taken while the mould is moving, so the grab lands on it. A grab at its old place could
    // miss, and would then prove nothing about the latch.
    const Vec2 moving = c.bakedMould->getPosition();
    w.grab(moving, kNowhere);
    EXPECT_FALSE(c.isDragging);
    w.release(kNowhere);
    w.advance(1.0);
    EXPECT_EQ(c.currentStep, 15);
}

TEST(CakeMaking, TheSieveTakesTwoTapsOneShakeAtATime) {
    CakeWorld w;
    CakeMakingView& c = *w.a();
    w.playTo(6);
    w.waitForAnnouncement(6, 6.0);
    // The counter starts at 1, so the first tap brings it to 2. The second tap finishes the step
    // and leaves it at 2, as checked further down.
    EXPECT_EQ(c.stainerTapCount, 1);
    w.advance(0.6);
    const std::size_t flour = w.effects("add flour.mp3");
    w.tap(c.stainer->getPosition());
    EXPECT_EQ(c.stainerTapCount, 2);
    EXPECT_TRUE(testing_support::ActivityReads::rowHintShown(&c, w.row(6))) << "the ring stays";
    w.advance(1.0);
    w.tap(c.stainer->getPosition());
    // One second after the first tap the sieve is still shaking, so this tap adds neither a sound
    // nor progress. After another second the bar stands at 50, the share of one tap out of two.
    EXPECT_EQ(w.effects("add flour.mp3"), flour + 1) << "refused while it shakes";
    w.advance(1.0);
    EXPECT_FLOAT_EQ(c.progressBar->getPercentage(), 50.0f);
    EXPECT_EQ(c.currentStep, 6);

    w.tap(c.stainer->getPosition());
    EXPECT_EQ(w.effects("add flour.mp3"), flour + 2);
    EXPECT_FALSE(testing_support::ActivityReads::rowHintShown(&c, w.row(6)));
    w.advance(2.05);
    EXPECT_FLOAT_EQ(c.progressBar->getPercentage(), 100.0f);
    EXPECT_EQ(c.currentStep, 7);
    EXPECT_EQ(c.stainerTapCount, 2);
    w.tap(c.stainer->getPosition());
    EXPECT_EQ(w.effects("add flour.mp3"), flour + 2) << "the step has moved on";
}

TEST(CakeMaking, TheCreamTakesOneHundredAndTwentySixCountedMovesWithItsSoundEveryHalfSecond) {
    CakeWorld w;
    CakeMakingView& c = *w.a();
    w.playTo(15);
    w.waitForTool(15);
    w.spreadHeld(60);
    // 60 counted moves at 2 each give 120. The 65 that follow bring the count to 125 and the
    // opacity to 250, and move 126 sets it to 255 and ends the drag.
    EXPECT_EQ(c.creamOnCake->getOpacity(), 120);
    EXPECT_EQ(w.effects("creamput.mp3"), 2u) << "one loop each 0.52 s of spreading";
    // Off the cake nothing counts.
    w.touchMove({900, 650});
    w.step(10);
    EXPECT_EQ(c.creamOnCake->getOpacity(), 120);
    for (int i = 0; i < 65; ++i) {
        // Alternates between two points 8 apart, so the finger really moves in each frame while it
        // stays over the cake.
        w.touchMove(kSpreadOverCake + Vec2{i % 2 == 0 ? 0.0f : 8.0f, 0.0f});
        w.step();
    }
    EXPECT_EQ(c.creamOnCake->getOpacity(), 250);
    EXPECT_TRUE(c.isDragging);
    EXPECT_EQ(c.currentStep, 15);
    w.touchMove(kSpreadOverCake);
    w.step();
    EXPECT_EQ(c.creamOnCake->getOpacity(), 255) << "the 126th counted move";
    EXPECT_FALSE(c.isDragging);
    EXPECT_EQ(c.knife->getOpacity(), 250);
    w.touchUp(kSpreadOverCake);
    // The step changes one second after the last counted move: it is still 15 at 0.95 s and is 16
    // after another 0.1 s.
    w.advance(0.95);
    EXPECT_EQ(c.currentStep, 15);
    w.advance(0.1);
    EXPECT_EQ(c.currentStep, 16);
    EXPECT_EQ(c.knife->getPictureName(), "Cakemaking_Knife.png");
}

TEST(CakeMaking, UnderAPopupTheThreeHandlersLeaveTheSceneAlone) {
    CakeWorld w;
    CakeMakingView& c = *w.a();
    w.waitForTool(1);
    const Vec2 home = c.pan->getPosition();
    isExitShow = true;
    w.dragHeld(home, {500, 500});
    EXPECT_FALSE(c.isDragging) << "no pick";
    // Let go while the popup flag is still set, so that no finger is down when the second half
    // starts its own grab.
    w.release({500, 500});
    isExitShow = false;

    w.grab(home, {900, 600});
    ASSERT_TRUE(c.isDragging);
    // Set in the middle of a drag, to show that the move and drop handlers check the flag
    // themselves and do not depend on the pick having been refused.
    isLvlComplete = true;
    w.touchMove({950, 650});
    w.step();
    EXPECT_EQ(c.pan->getPosition(), (Vec2{900, 600})) << "no move";
    w.touchMove(w.fingerOnTarget(1));
    w.step();
    EXPECT_EQ(c.currentStep, 1) << "no drop";
    w.release(w.fingerOnTarget(1));
    isLvlComplete = false;
    EXPECT_TRUE(c.isDragging) << "the release under the popup keeps the drag";
    w.advance(0.6);
    // The pan is home again, so the touch at (300, 300) picks nothing. It is the drag kept from
    // before that lets the next move put the pan on the stove.
    EXPECT_EQ(c.pan->getPosition(), home);
    w.touchDown({300, 300});
    w.step();
    w.touchMove(w.fingerOnTarget(1));
    w.step();
    EXPECT_FALSE(c.isDragging) << "dropped once the popup is gone";
}

}  // namespace
}  // namespace sweets_test
