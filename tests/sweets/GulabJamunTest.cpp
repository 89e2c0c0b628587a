// Gulab jamun beyond its rows: init, the whole table spoken in order to the
// popup, the pick's arrow and the miss, tools of other steps, the popup
// guard, the syrup's two scoops, the spoon and the bottle that stay where
// they are let go, the stirs' timelines, the stove sound and the clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/setting_penal.h"
#include "sweets/GulabJamunWorld.h"

namespace sweets_test {
namespace {

// One frame at 60 frames a second, about 0.0167 s. Waits below add one so that an action ending
// exactly on the boundary has finished, and tolerances are counted in it.
constexpr double kFrame = 1.0 / 60.0;

// The list holds 24 texts for 25 steps, because the syrup's pour has no text. Step n is at index n
// - 1 up to step 15 and at n - 2 from step 17 on: the oil, step 17, is at index 15. The comparison
// is exact, so a repeated, missing or swapped announcement fails it.
std::vector<std::string> expectedTexts() {
    return {"Add Milkpowder into Bowl", "Add Flour into Bowl", "Add BakingPowder into Bowl", "Add ghee into the bowl",
            "Add Milk", "Stir the mixture", "Add Sugar into Bowl", "Add Water", "Add Elachi into Bowl",
            "Add Kesar into Bowl", "Switch on Stove", "Stir the Mixture", "Switch off stove", "Add Drop of Rose water",
            // Once, when the scoop's tools come in; not on its second pass.
            "Take SugarSyrup into bowl", "Drop oil into bowl", "Switch on stove", "make balls from the dough",
            "Fry the balls", "Stir the balls", "Put fried balls into sugar syrup", "Switch off stove",
            // The clock's step has an empty text.
            "", "Gulabjamun is ready"};
}

// Gives the arrow's place at this instant, so two readings at different times may differ in y
// through the bobbing alone.
Vec2 arrowAt(const GulabJamunMaking& g) { return g.hintLayer->arrow(Hint::kArrowCount)->getPosition(); }

// The arrow bobs up to 20 units over where it was put.
bool arrowOver(const GulabJamunMaking& g, Vec2 p) {
    const Vec2 at = arrowAt(g);
    // The arrow does not sway sideways, so x must match exactly. For a target at y 370, heights
    // from 370 to 390 pass.
    return at.x == p.x && at.y >= p.y && at.y <= p.y + 20.0f;
}

// True while any effect is active, whichever it is. The tests therefore also count the starts of
// P004_stove.mp3 by name.
bool stoveSoundPlays(const GulabJamunWorld& w) { return w.audio().activeEffects().size() > 0; }

// Runs in the plain game world instead of GulabJamunWorld, so the level, dish and unlock globals
// must be set by hand before the scene is created. The checks up to the first wait see the layer
// exactly as init leaves it, before a tool has moved.
TEST(GulabJamun, InitWritesNoPreferenceAsksNoAdAndStartsThreeTenthsLater) {
    testing_support::GameWorld w;
    // Set to true first, so that an init writing false would show. The later read defaults to
    // false, so a removed key fails as well.
    engine::Preferences::instance().setBool("rectads", true);
    whichLevel = 8;
    whichDish = 3;
    isVideo[8] = true;
    w.runScene(GulabJamunMaking::createScene());
    auto* g = dynamic_cast<GulabJamunMaking*>(w.scene()->getTopLayer());
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->hintLayer, nullptr);
    EXPECT_EQ(g->hintLayer->getLocalZOrder(), 99);
    EXPECT_EQ(g->settingPanel->getLocalZOrder(), 100);
    EXPECT_EQ(g->particleLayer->getLocalZOrder(), 99);
    EXPECT_EQ(g->getTag(), 100);
    EXPECT_TRUE(engine::Preferences::instance().getBool("rectads", false)) << "no preference is written";
    EXPECT_EQ(w.hostCalls().front(), (testing_support::GameWorld::HostCall{"storeScreenName", "GulabJamunMaking"}));
    EXPECT_EQ(g->clock.layer->getScaleX(), 0.0f);
    EXPECT_EQ(g->tipProbe, g->timerNode);
    EXPECT_EQ(g->dropMarker->getPosition(), (Vec2{1252, 121}));
    EXPECT_GT(g->powderSpoon->getPositionX(), 2000.0f) << "parked right of its home";

    // 0.3 s: the milk powder's tin and spoon come in over 0.4 s.
    w.advance(0.3 + kFrame);
    // The spoon's slide is waited for separately from the 0.3 s delay. Both waits carry a spare
    // frame, because the positions below are compared exactly.
    w.advance(0.4 + kFrame);
    EXPECT_EQ(g->powderSpoon->getPosition(), (Vec2{1084, 441}));
    EXPECT_EQ(g->dropMarker->getPosition(), (Vec2{670, 370}));
    for (const std::string& method : w.hostMethods()) {
        EXPECT_NE(method, "showInterstitial");
    }
}

// Plays every earlier step, both syrup passes included, in one run. The clock's step needs no
// touch, so from there on only time is advanced and each wait is tied to one stage of the ending.
TEST(GulabJamun, TheWholeTableIsSpokenInOrderAndTheClockOpensThePopup) {
    GulabJamunWorld w;
    GulabJamunMaking& g = *w.a();
    w.playTo(24);
    ASSERT_EQ(g.currentStep, 24);
    w.advance(0.5);  // its entry
    // The pan and the stove leave, the bowls come to the middle, the clock
    // opens 2.5 s later and its hands start 0.2 s after that.
    w.advance(1.1 + 2.7 + kFrame);
    // The step number reaches the end as soon as the clock runs, well before the popup. Being on
    // step 25 therefore does not mean the level is complete.
    EXPECT_EQ(g.currentStep, 25);
    EXPECT_EQ(g.friedBallsInBowl->getPictureName(), "Gulabjamunmakin_Gulabjamun.png");
    EXPECT_EQ(w.effects("Timeclock.mp3"), 1u);
    EXPECT_EQ(GulabJamunWorld::popupOf(&g), nullptr);
    w.advance(2.8);
    ASSERT_NE(GulabJamunWorld::popupOf(&g), nullptr) << "the end's entry adds the popup at once";
    EXPECT_TRUE(isLvlComplete);
    EXPECT_TRUE(w.audio().activeEffects().empty()) << "the clock's sound stops with the rest";
    EXPECT_FLOAT_EQ(g.clock.layer->getScaleX(), 1.0f) << "the clock still shows";
    // Leaves time for the closing text, which comes after the popup; comparing the list any
    // earlier would find it one entry short.
    w.advance(0.45);
    EXPECT_EQ(w.spoken(), expectedTexts());
    w.advance(1.5);
    EXPECT_EQ(g.clock.layer->getScaleX(), 0.0f) << "and shrinks behind the popup";
}

// Follows one tool through a pick and a miss. Picking changes the arrow's target, the spoon's
// filling and its z order; a miss undoes the last two at once, the position after 0.5 s and the
// arrow after 0.6 s.
TEST(GulabJamun, APickShowsTheTargetArrowAndAMissTheToolsArrowAgainAfterSixTenths) {
    GulabJamunWorld w;
    GulabJamunMaking& g = *w.a();
    w.waitForTool(1);
    // Read before the touch, since the spoon's own position follows the finger afterwards.
    const Vec2 home = g.powderSpoon->getPosition();
    ASSERT_TRUE(arrowOver(g, home));
    w.touchDown(home);
    w.step();
    w.step();
    EXPECT_TRUE(arrowOver(g, g.mixingBowlFront->getPosition()));
    EXPECT_TRUE(g.powderInSpoon->isVisible());
    EXPECT_EQ(g.powderSpoon->getLocalZOrder(), 15);
    EXPECT_EQ(w.effects("tap.mp3"), 1u);
    // A point far from the bowl, so that the release counts as a miss.
    w.touchMove({400, 600});
    w.step();
    w.release({400, 600});
    EXPECT_FALSE(g.isDragging);
    EXPECT_FALSE(g.powderInSpoon->isVisible());
    EXPECT_EQ(g.powderSpoon->getLocalZOrder(), 3);
    // Ends after the spoon's return but before the arrow's change, which separates the two delays:
    // 0.5 s here, then 0.1 s more to reach 0.6 s.
    w.advance(0.5 + kFrame);
    EXPECT_EQ(g.powderSpoon->getPosition(), (Vec2{1084, 441}));
    EXPECT_TRUE(arrowOver(g, g.mixingBowlFront->getPosition())) << "the arrow waits 0.6 s";
    w.advance(0.1 + kFrame);
    EXPECT_TRUE(arrowOver(g, home));
    // The one entry is the step's own announcement from before the pick.
    EXPECT_EQ(w.spoken().size(), 1u) << "a miss speaks nothing";
}

TEST(GulabJamun, ATouchOnAToolOfAnotherStepDoesNothing) {
    GulabJamunWorld w;
    GulabJamunMaking& g = *w.a();
    w.playTo(2);
    w.waitForTool(2);
    // Step 1's tin is still on stage, leaving; the flour bag is no tool.
    for (engine::Sprite* other : {g.powderTin, g.flourBag}) {
        const Vec2 at = other->getPosition();
        // The drop point is close to the bowl, so a tool wrongly picked up would have a real
        // chance of moving the step on.
        w.dragTo(at, {700, 380});
        EXPECT_FALSE(g.isDragging);
        EXPECT_EQ(g.currentStep, 2);
    }
    EXPECT_EQ(g.flourBag->getPosition(), (Vec2{235, 349}));
}

// Checks two flags at two moments: isExitShow raised before a touch must stop the pick, and
// isLvlComplete raised in the middle of a drag must stop the movement. Both are globals, so the
// test lowers them itself.
TEST(GulabJamun, WhileAPopupIsUpNoToolIsPickedDraggedOrReleased) {
    GulabJamunWorld w;
    GulabJamunMaking& g = *w.a();
    w.waitForTool(1);
    const Vec2 home = g.powderSpoon->getPosition();
    isExitShow = true;
    w.touchDown(home);
    w.step();
    EXPECT_FALSE(g.isDragging);
    w.touchUp(home);
    w.step();
    isExitShow = false;

    w.touchDown(home);
    w.step();
    ASSERT_TRUE(g.isDragging);
    isLvlComplete = true;
    // The finger goes to the place where the row would be fulfilled. With the drag blocked,
    // neither the spoon nor the step follows.
    w.touchMove(w.fingerOnTarget(1));
    w.step();
    EXPECT_EQ(g.powderSpoon->getPosition(), home) << "no drag under the popup";
    EXPECT_EQ(g.currentStep, 1);
    isLvlComplete = false;
}

// Scoop and pour form a loop that is run twice. Each pass moves half the syrup: the bowl goes from
// 0 to 0.5 to 1, the pan from 1 to 0.5 to 0. The first pour leads back to the scoop, the second on
// to step 17.
TEST(GulabJamun, TheFirstScoopSendsTheChildBackSilentlyTheSecondGoesOnToTheOil) {
    GulabJamunWorld w;
    GulabJamunMaking& g = *w.a();
    w.playTo(GulabJamunMaking::kScoopStep);
    w.waitForTool(GulabJamunMaking::kScoopStep);
    // Counted once the scoop's tools are in, so its single announcement is already included and
    // anything added during the passes would show.
    const std::size_t said = w.spoken().size();
    w.playRow(GulabJamunMaking::kScoopStep);
    EXPECT_EQ(g.currentStep, GulabJamunMaking::kPourStep) << "at once";
    EXPECT_EQ(g.dropMarker->getPosition(), (Vec2{1126, 352}));
    // The spoon needs this time to get over the pan. The pour is played from where the spoon then
    // is.
    w.advance(0.6);
    w.playRow(GulabJamunMaking::kPourStep);
    EXPECT_EQ(g.dropMarker->getPosition(), (Vec2{675, 426}));
    // The marker returns over the pan at the drop, but the step changes only a second later. In
    // between, the layer is still on the pour step.
    w.advance(1.0 + kFrame);
    EXPECT_EQ(g.currentStep, GulabJamunMaking::kScoopStep);
    EXPECT_EQ(g.syrupInServingBowl->getScaleX(), 0.5f);
    EXPECT_EQ(g.syrupInPan->getScaleX(), 0.5f);
    w.step();
    EXPECT_TRUE(arrowOver(g, g.panFront->getPosition() + Vec2{0, 100}));

    w.playRow(GulabJamunMaking::kScoopStep);
    w.advance(0.6);
    w.playRow(GulabJamunMaking::kPourStep);
    w.advance(1.0 + kFrame);
    EXPECT_EQ(g.currentStep, 17);
    EXPECT_EQ(g.syrupInServingBowl->getScaleX(), 1.0f) << "exactly full after two passes";
    EXPECT_EQ(g.syrupInPan->getScaleX(), 0.0f);
    EXPECT_EQ(g.syrupSpoon->getOpacity(), 250);
    EXPECT_EQ(w.spoken().size(), said) << "neither pass speaks";
    // The oil's tools come in first; the last 0.7 s is its hint's delay of 0.5 s and the 0.2 s
    // between hint and voice.
    w.advance(1.0);
    w.advance(0.5 + 0.2 + kFrame);
    EXPECT_EQ(w.spoken().back(), "Drop oil into bowl");
}

TEST(GulabJamun, TheSyrupSpoonAndTheOilBottleStayWhereTheyAreLetGo) {
    GulabJamunWorld w;
    GulabJamunMaking& g = *w.a();
    w.playTo(GulabJamunMaking::kScoopStep);
    w.waitForTool(GulabJamunMaking::kScoopStep);
    w.playRow(GulabJamunMaking::kScoopStep);
    w.advance(0.6);
    const Vec2 spot{900, 650};
    w.dragTo(g.syrupSpoon->getPosition(), spot);
    // Twice the 0.5 s in which the powder spoon slides home after a miss, so a return would have
    // shown by now.
    w.advance(1.0);
    EXPECT_EQ(g.syrupSpoon->getPosition(), spot);
    EXPECT_EQ(g.currentStep, GulabJamunMaking::kPourStep);
    w.playRow(GulabJamunMaking::kPourStep);
    w.advance(1.1);
    EXPECT_EQ(g.currentStep, GulabJamunMaking::kScoopStep) << "picked again from there";

    // The pass above was the first of two, so this also plays the second before it reaches the
    // oil.
    w.playTo(17);
    w.waitForTool(17);
    w.dragTo(g.oilBottle->getPosition(), spot);
    // Only x is taken from this reading. The height is worked out from the pan, because the arrow
    // may be anywhere in its bob at this moment.
    const Vec2 arrow = arrowAt(g);
    w.advance(1.0);
    EXPECT_EQ(g.oilBottle->getPosition(), spot);
    EXPECT_TRUE(arrowOver(g, {arrow.x, g.panFront->getPositionY() + 100.0f})) << "no new hint";
    w.playRow(17);
    EXPECT_EQ(g.currentStep, 18) << "the oil's next step comes at once";
}

// The stir has two separate ends: the step changes at about 6 s, while the particle burst comes
// about 6 s after that, when the child may already be busy with the sugar.
TEST(GulabJamun, TheDoughStirMovesOnAtSixSecondsAndBurstsSixSecondsLater) {
    GulabJamunWorld w;
    GulabJamunMaking& g = *w.a();
    w.playTo(6);
    w.waitForTool(6);
    w.playRow(6);
    EXPECT_EQ(w.effects("SpoonStir.mp3"), 1u);
    EXPECT_EQ(g.mixingSpoon->getOpacity(), 250);
    w.advance(3.0);
    // Nothing of step 7 is on stage yet: a touch on the sugar spoon's home
    // changes nothing.
    w.dragTo({1158, 433}, {673, 455});
    EXPECT_EQ(g.currentStep, 6);
    // Stops a few frames short of the change. The next wait is 4 frames, about 0.07 s, which pins
    // the change to that narrow window.
    w.advance(3.0 - 2 * kFrame - 8 * kFrame);
    EXPECT_EQ(g.currentStep, 6);
    w.advance(4 * kFrame);
    EXPECT_EQ(g.currentStep, 7);
    EXPECT_EQ(g.doughSprite->getOpacity(), 255);
    EXPECT_EQ(g.flourInBowl->getOpacity(), 0);
    EXPECT_TRUE(w.audio().activeEffects().empty());
    // Earlier steps may have left bursts of their own, so the test looks for growth beyond this
    // count. The two waits below place the new burst between 5.9 and 6.1 s after the step change.
    const std::size_t bursts = w.bursts(&g).size();
    w.advance(5.9);
    EXPECT_EQ(w.bursts(&g).size(), bursts);
    w.advance(0.2);
    ASSERT_GT(w.bursts(&g).size(), bursts);
    EXPECT_EQ(w.bursts(&g).back(), (Vec2{672, 325})) << "where the dough stood when it was done";
}

// Sound and flame have separate lives. Step 11 starts both, the end of the stir in step 12
// silences the sound, and only the switch in step 13 puts the flame out. Step 18 starts the sound
// again and the stirring of the balls ends it.
TEST(GulabJamun, TheStoveSoundRunsFromEachSwitchOnToTheStirsTheOffsAndTheFrying) {
    GulabJamunWorld w;
    GulabJamunMaking& g = *w.a();
    w.playTo(11);
    w.waitForTool(11);
    w.playRow(11);
    EXPECT_TRUE(g.stoveKnob->isVisible());
    EXPECT_TRUE(g.stoveFlame->isVisible());
    EXPECT_TRUE(stoveSoundPlays(w));
    EXPECT_EQ(w.effects("P004_stove.mp3"), 1u);
    w.playTo(13);
    EXPECT_TRUE(w.audio().activeEffects().empty()) << "the syrup's stir stops the stove's sound";
    EXPECT_TRUE(g.stoveFlame->isVisible()) << "the flame burns on";
    w.playTo(14);
    EXPECT_FALSE(g.stoveKnob->isVisible());
    EXPECT_FALSE(g.stoveFlame->isVisible());
    w.playTo(19);
    // The total since the start is 2, one for each switch-on, so no step in between restarted the
    // sound.
    EXPECT_EQ(w.effects("P004_stove.mp3"), 2u);
    EXPECT_TRUE(stoveSoundPlays(w));
    w.playTo(22);
    EXPECT_TRUE(w.audio().activeEffects().empty()) << "the frying's end stops it";
    EXPECT_EQ(g.rawBalls->getPictureName(), "Gulabjamun_Balls_fried.png");
}

TEST(GulabJamun, StepFourteenWaitsForItsHintAsLongAsStepThirteen) {
    GulabJamunWorld w;
    GulabJamunMaking& g = *w.a();
    w.playTo(13);
    w.waitForTool(13);
    w.playRow(13);
    ASSERT_EQ(g.currentStep, 14);
    // Step 13 hands over at the tap itself, so this moment serves as the tap's time. The voice is
    // then due 1.7 s later, give or take 0.05 s.
    const double start = w.time();
    ASSERT_TRUE(
        w.advanceUntil([&w] { return !w.spoken().empty() && w.spoken().back() == "Add Drop of Rose water"; }, 3.0));
    // The next tool 0.5 s after the tap, the hint 1.0 s later, the voice 0.2 s after it.
    EXPECT_NEAR(w.time() - start, 0.5 + 1.0 + 0.2, 3 * kFrame);
    EXPECT_EQ(g.stepDelay, 1.0f);
}

TEST(GulabJamun, TheBallsOnTheSpoonGoIntoTheSyrupAndTheBowlFillsWithThem) {
    GulabJamunWorld w;
    GulabJamunMaking& g = *w.a();
    w.playTo(22);
    w.waitForTool(22);
    w.touchDown(g.ballSpoon->getPosition());
    w.step();
    EXPECT_FALSE(g.rawBalls->isVisible());
    EXPECT_TRUE(g.friedBallsOnSpoon->isVisible());
    // The probe is shrunk for this step: a 32 x 32 placeholder becomes 12.8 units wide.
    EXPECT_FLOAT_EQ(g.tipProbe->getScaleX(), 0.4f);
    // Letting go without moving is a miss. After the wait, the row is played with a fresh pick,
    // which shows that the balls can be taken up again.
    w.touchUp(g.ballSpoon->getPosition());
    w.advance(1.0);
    w.playRow(22);
    // The balls change places before the step ends: at 1.5 s the bowl is full and the spoon empty,
    // yet the layer stays on step 22 for another second.
    w.advance(1.5 + kFrame);
    EXPECT_EQ(g.friedBallsInBowl->getOpacity(), 255);
    EXPECT_EQ(g.friedBallsOnSpoon->getOpacity(), 0);
    EXPECT_EQ(g.currentStep, 22);
    w.advance(1.0);
    EXPECT_EQ(g.currentStep, 23) << "when the spoon has left, 2.5 s after the drop";
}

// Guards the count of pours. A third one would take the bowl to 1.5 and the pan to 1 - 3 x 0.5 =
// -0.5, so a repeated drop within the same pass must not count.
TEST(GulabJamun, AQuickSecondScoopIsRefusedAndTwoPassesStillFillTheBowlExactly) {
    GulabJamunWorld w;
    GulabJamunMaking& g = *w.a();
    w.playTo(GulabJamunMaking::kScoopStep);
    w.waitForTool(GulabJamunMaking::kScoopStep);
    w.playRow(GulabJamunMaking::kScoopStep);
    w.advance(0.6);
    w.playRow(GulabJamunMaking::kPourStep);
    EXPECT_EQ(g.syrupScoops, 1);
    // Within the rule's second: the spoon, on its way to its rest, is
    // taken again and dropped on the marker now back over the pan.
    w.advance(0.5);
    // The finger goes to (756, 526), which is (81, 100) off the marker, because the part of the
    // spoon that is tested lies that far from the finger.
    w.dragTo(g.syrupSpoon->getPosition(), Vec2{675, 426} + Vec2{81, 100});
    EXPECT_EQ(g.syrupScoops, 1) << "the poured step takes no second drop";
    EXPECT_EQ(g.currentStep, GulabJamunMaking::kPourStep);
    // Together with the 0.5 s above this makes 1.1 s, just past the second after which the first
    // pour returns to the scoop.
    w.advance(0.6);
    ASSERT_EQ(g.currentStep, GulabJamunMaking::kScoopStep);

    w.playRow(GulabJamunMaking::kScoopStep);
    w.advance(0.6);
    w.playRow(GulabJamunMaking::kPourStep);
    w.advance(1.0 + kFrame);
    EXPECT_EQ(g.syrupScoops, 2);
    EXPECT_EQ(g.currentStep, 17);
    EXPECT_EQ(g.syrupInServingBowl->getScaleX(), 1.0f);
    EXPECT_EQ(g.syrupInPan->getScaleX(), 0.0f) << "never below empty";
}

class GulabJamunLatch : public ::testing::TestWithParam<int> {};

// Tools that stay live after their hit: a second touch right after it
// takes nothing, and the step moves on once.
TEST_P(GulabJamunLatch, AToolTouchedAgainAfterItsHitIsNotTaken) {
    GulabJamunWorld w;
    GulabJamunMaking& g = *w.a();
    const int step = GetParam();
    w.playTo(step);
    w.waitForTool(step);
    // Fetched before the row is played, while this step's tool is still the open one.
    engine::Node* tool = w.openTool(step)->node;
    w.playRow(step);
    ASSERT_FALSE(g.isDragging);
    w.advance(2 * kFrame);
    // Aims at where the tool is now, since it may have begun to leave after its hit.
    w.touchDown(tool->getPosition());
    w.step();
    EXPECT_FALSE(g.isDragging);
    w.touchMove(tool->getPosition() + Vec2{30, 30});
    w.step();
    w.release(tool->getPosition());
    // The limit must outlast the slowest step in the list, the stir of step 21 with its 7.3 s.
    EXPECT_TRUE(w.advanceUntil([&g, step] { return g.currentStep != step; }, 10.0));
    // Exactly one further: a second hit that counted could have skipped a step.
    EXPECT_EQ(g.currentStep, step + 1);
}

INSTANTIATE_TEST_SUITE_P(Steps, GulabJamunLatch, ::testing::Values(1, 2, 3, 5, 7, 20, 21, 22),
                         [](const ::testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });

TEST(GulabJamun, TheDoughAlwaysTakesTheTapThatMakesTheBalls) {
    GulabJamunWorld w;
    GulabJamunMaking& g = *w.a();
    w.playTo(19);
    EXPECT_EQ(g.doughSprite->getOpacity(), 255) << "the stir left it whole";
    // At once, before its hint or voice: the tap counts, and a second one
    // while the balls appear changes nothing.
    const std::size_t taps = w.effects("tap.mp3");
    // Both taps fall before the step changes, which happens 0.5 s after the first. The second
    // therefore meets the same step, already taken.
    w.tap(g.doughSprite->getPosition());
    w.tap(g.doughSprite->getPosition());
    EXPECT_TRUE(w.advanceUntil([&g] { return g.currentStep == 20; }, 1.0));
    // Gives a change wrongly triggered by the second tap a moment to appear before the step is
    // checked again.
    w.advance(0.1);
    EXPECT_EQ(g.currentStep, 20);
    EXPECT_EQ(g.rawBalls->getOpacity(), 255);
    EXPECT_EQ(w.effects("tap.mp3"), taps + 1) << "one tap taken";
}

struct Advance {
    int step;
    // From the drop (or tap) to the next step, and to its `ShowNextTool`.
    double nextStep;
    // Also measured from the hit, not from the step change. For step 7, the step changes at 0.5 s
    // and the tools follow at 2.0 s, which is 1.5 s later.
    double nextTool;
};

// The next step's voice comes its delay and 0.2 s after its `ShowNextTool`.
float delayOf(const GulabJamunMaking& g, int step) {
    // A delay in the step's own row wins; without a row or without a delay in it, the layer's
    // current stepDelay applies. That field can change during play, so call this once the step in
    // question is current.
    const StepRow* row = g.stepRow(step);
    return row != nullptr && row->hintDelay ? *row->hintDelay : g.stepDelay;
}

TEST(GulabJamun, EachStepMovesOnAndBringsTheNextToolsInAtItsTimes) {
    // The syrup's two steps and the clock are left out, as they have timelines of their own. Rows
    // must stay in ascending order, because one world plays them all and moves only forwards from
    // row to row.
    const Advance table[] = {
        {1, 1.0, 1.1},  {2, 1.0, 1.1},  {3, 0.5, 1.1},  {4, 0.0, 1.0},  {5, 0.5, 1.1},  {6, 6.0, 6.5},  {7, 0.5, 2.0},
        {8, 0.5, 2.0},  {9, 0.5, 2.0},  {10, 0.5, 2.0}, {11, 0.0, 0.5}, {12, 6.0, 6.5}, {13, 0.0, 0.5}, {14, 0.5, 1.0},
        {17, 0.0, 2.2}, {18, 0.0, 0.5}, {19, 0.5, 1.0}, {20, 0.5, 1.2}, {21, 7.3, 7.8}, {22, 2.5, 3.0}, {23, 0.0, 0.5}};
    GulabJamunWorld w;
    GulabJamunMaking& g = *w.a();
    for (const Advance& row : table) {
        SCOPED_TRACE("step " + std::to_string(row.step));
        w.playTo(row.step);
        w.waitForTool(row.step);
        // Returns the moment the step accepted its play, so the time spent dragging the tool does
        // not count towards the delays.
        const double hit = w.playRowUntilItTakes(row.step);
        // Taken before the next announcement, so the first new entry belongs to the next step.
        // After step 23 that entry is the clock's empty text, which counts as well.
        const std::size_t said = w.spoken().size();
        ASSERT_TRUE(w.advanceUntil([&g, &row] { return g.currentStep != row.step; }, 10.0));
        EXPECT_NEAR(w.time() - hit, row.nextStep, 2 * kFrame);
        ASSERT_TRUE(w.advanceUntil([&w, said] { return w.spoken().size() > said; }, 10.0));
        // The step has already changed here, so the delay is the next step's. After step 21, with
        // a delay of 1.0 s, the voice would be due at 7.8 + 1.0 + 0.2 = 9.0 s.
        EXPECT_NEAR(w.time() - hit, row.nextTool + delayOf(g, g.currentStep) + 0.2, 3 * kFrame);
    }
}

}  // namespace
}  // namespace sweets_test
