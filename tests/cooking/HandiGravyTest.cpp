// The gravy both handi dishes cook in their steps 1 to 22, every case run
// for each dish from one table: the whole walk, the busy gate, the onion
// stir, the second oil, the ladles into the white bowl and the mixer, the
// mixer run and the jar's pour.

#include <gtest/gtest.h>

#include <cmath>

#include "cooking/HandiWorld.h"
#include "engine/actions/Actions.h"

namespace cooking_test {
namespace {

using rituals_test::RitualWorld;

// The parameter is the dish number handed to HandiWorld, 1 or 2, so each case below runs once per
// dish and must hold for both.
class Gravy : public ::testing::TestWithParam<int> {};

// The entry at index i is the text of step i + 1. "add oil into Pan" stands twice, for steps 1 and
// 6, so a comparison by order is needed and not just a search for each text.
std::vector<std::string> gravyTexts() {
    return {"add oil into Pan",
            "switch on the stove",
            "add some onions",
            "stir it",
            "add onions into bowl",
            "add oil into Pan",
            "add some cashewnuts",
            "add some tomato pieces",
            "add ginger",
            "add garlic",
            "add some red chillies",
            "add some green chillies",
            "pour some water",
            "stir the mixture",
            "add mixture into bowl",
            "add mixture into mixer",
            "add onions into mixer",
            "close the lid",
            "switch on the mixer",
            "switch off the mixer",
            "open the lid",
            "add gravy into bowl"};
}

TEST_P(Gravy, TheStepsOneToTwentyTwoPlayThroughSpokenOnceInOrder) {
    HandiWorld w(GetParam());
    w.playUpTo(22);
    EXPECT_EQ(w.currentStep(), 23);
    std::vector<std::string> spoken = w.spoken();
    // Step 23 is already current and may have spoken its own text, so the list is cut to the
    // gravy's 22. The minimum keeps a shorter list from being padded with empty strings: 20 texts
    // stay 20 and the comparison fails on the size.
    spoken.resize(std::min<std::size_t>(spoken.size(), 22));
    EXPECT_EQ(spoken, gravyTexts());
    HandiDish& d = w.d();
    EXPECT_FLOAT_EQ(d.whiteBowlGravy->getScaleX(), 1.0f) << "the ground gravy is in the white bowl";
    EXPECT_EQ(d.mixerContent->getOpacity(), 0);
    // The parts are looked at one by one, because a part left behind would still cover the scene
    // of the dish's own steps.
    for (engine::Sprite* part : {d.mixerBase, d.mixerJar, d.mixerLid, d.mixerKnob}) {
        EXPECT_GT(part->getPositionX(), 1366.0f) << "the mixer has left to the right";
    }
    for (engine::Sprite* ingredient : d.ingredients) {
        EXPECT_FALSE(ingredient->isVisible());
    }
}

// The gate is the background's actions: exactly one refuses the touch,
// none or two let it through (here: the stove switch's tap of step 2).
TEST_P(Gravy, TheGateRefusesWhileExactlyOneActionRunsAndNotWithNoneOrTwo) {
    for (int actions : {0, 1, 2}) {
        SCOPED_TRACE(actions);
        // Each count gets a fresh world, since an accepted tap switches the stove on and moves the
        // step.
        HandiWorld w(GetParam());
        w.playUpTo(1);
        ASSERT_EQ(w.currentStep(), 2);
        for (int i = 0; i < actions; ++i) {
            // The delays last 1 s and 2 s, so with two actions both are still running when the tap
            // comes right after.
            w.d().backgroundSprite->runAction(engine::DelayTime::create(1.0f + static_cast<float>(i)));
        }
        w.tap(w.d().stoveSwitch->getPosition());
        EXPECT_EQ(w.d().stoveSwitch->isVisible(), actions != 1);
        EXPECT_EQ(w.effects("P004_stove.mp3"), actions != 1 ? 1u : 0u);
    }
}

TEST_P(Gravy, TheFirstOilHoldsTheGateThreeSecondsThenMovesOn) {
    HandiWorld w(GetParam());
    HandiDish& d = w.d();
    const double dropped = w.dragUntilDrop(d.oilBottle->getPosition(), kPanMiddle);
    ASSERT_GT(dropped, 0.0);
    // The end of the gate and the change of step are bracketed together, between 2.9 s and 3.05 s
    // after the drop. The oil is full-grown at 2.3 s, so the step waits for the gate and not for
    // the oil.
    w.advance(2.9 - (w.time() - dropped));
    EXPECT_TRUE(w.gateHeld());
    EXPECT_EQ(w.currentStep(), 1);
    EXPECT_FLOAT_EQ(d.panOil->getScaleX(), 1.0f) << "the oil has grown in 2 s after 0.3 s";
    w.advance(0.15);
    EXPECT_EQ(w.currentStep(), 2);
    EXPECT_FALSE(w.gateHeld());
}

TEST_P(Gravy, TheSecondOilMovesOnWhenTheBottleHasLeftAndHoldsTheGateToFiveSeconds) {
    HandiWorld w(GetParam());
    HandiDish& d = w.d();
    w.playUpTo(5);
    ASSERT_EQ(w.currentStep(), 6);
    EXPECT_EQ(d.oilBottle->getPosition(), d.design(246, 366)) << "the entry brought the bottle back";
    EXPECT_FLOAT_EQ(d.oilBottle->getRotation(), -78.0f);
    EXPECT_EQ(d.panOil->getOpacity(), 255);
    // The onion stir of step 4 faded this oil to opacity 0. The entry makes it opaque again but
    // scales it to nothing, so an empty pan is told by the scale and not by the opacity.
    EXPECT_FLOAT_EQ(d.panOil->getScaleX(), 0.0f) << "the entry emptied the pan";
    const double dropped = w.dragUntilDrop(d.oilBottle->getPosition(), kPanMiddle);
    ASSERT_GT(dropped, 0.0);
    w.advance(4.75 - (w.time() - dropped));
    EXPECT_EQ(w.currentStep(), 6);
    w.advance(0.1);
    EXPECT_EQ(w.currentStep(), 7) << "4.8 s after the drop, when the bottle has left";
    // Step and gate part ways here: step 7 is already current at 4.85 s, yet touches are refused
    // until 5 s.
    EXPECT_TRUE(w.gateHeld()) << "the gate still holds";
    // The 0.02 s taken off puts this look at 4.98 s; the next one falls at 5.03 s.
    w.advance(5.0 - (w.time() - dropped) - 0.02);
    EXPECT_TRUE(w.gateHeld());
    w.advance(0.05);
    EXPECT_FALSE(w.gateHeld()) << "the gate ends at 5 s";
}

TEST_P(Gravy, TheOnionStirBrownsAfter251EventsAndClearsBothOilsAfter51More) {
    HandiWorld w(GetParam());
    HandiDish& d = w.d();
    w.playUpTo(3);
    ASSERT_EQ(w.currentStep(), 4);
    EXPECT_EQ(d.woodenSpoon->getPosition(), d.design(248, 343));
    const Vec2 finger = d.fryingOil->getPosition() - kStirProbe;
    // The oil's opacity is the counter. In the rising part each event adds 1, so 250 events from 0
    // read 250.
    EXPECT_EQ(w.stirHeld(d.woodenSpoon->getPosition(), d.fryingOil->getPosition(), 250), 250);
    EXPECT_EQ(d.fryingOil->getOpacity(), 250);
    EXPECT_NE(d.fryingOil->getTag(), 1) << "still rising";
    EXPECT_EQ(d.onion->getFileName(), "VDH_Onion.png");
    w.stirOn(finger, 1);
    EXPECT_EQ(d.fryingOil->getOpacity(), 255) << "the event that reads 250 sets 255";
    // Tag 1 marks the change from rising to falling. It is needed because the opacity alone, say
    // 200, would not tell which way the count is going.
    EXPECT_EQ(d.fryingOil->getTag(), 1);
    EXPECT_EQ(d.onion->getFileName(), "VDH_Onion2.png") << "the onions are brown";
    // The pan's own oil takes no part in the rise. It only falls, together with the frying oil, in
    // the second part.
    EXPECT_EQ(d.panOil->getOpacity(), 255);

    // Off the oil the count pauses while the sound goes on in 2 s pieces.
    const std::size_t sounds = w.effects("drink_stir02.mp3");
    // The moves go from side to side beside the oil, long enough for one 2 s piece of the sound to
    // run out and a new one to start.
    for (int i = 0; i < 130; ++i) {
        w.touchMove(finger + kBesideLayer + Vec2{i % 2 == 0 ? 4.0f : -4.0f, 0.0f});
        w.step();
    }
    EXPECT_EQ(d.fryingOil->getOpacity(), 255);
    EXPECT_GE(w.effects("drink_stir02.mp3"), sounds + 1);

    EXPECT_EQ(w.stirOn(finger, 50), 50);
    // Falling events take 5 each: 50 of them bring 255 down to 5, and the 51st brings it to 0.
    EXPECT_EQ(d.fryingOil->getOpacity(), 5);
    EXPECT_EQ(d.panOil->getOpacity(), 5) << "the partner falls with it";
    EXPECT_TRUE(d.isDragging);
    // Earlier steps may have left bursts in the scene, so the number is kept and one more is
    // expected.
    const std::size_t bursts = RitualWorld::bursts(&d).size();
    w.stirOn(finger, 1);
    EXPECT_FALSE(d.isDragging) << "the 51st falling event ends the stir";
    EXPECT_EQ(d.fryingOil->getOpacity(), 0);
    EXPECT_EQ(d.panOil->getOpacity(), 0);
    EXPECT_FALSE(d.isLoopSoundPlaying);
    EXPECT_TRUE(w.gateHeld());
    w.step();
    ASSERT_EQ(RitualWorld::bursts(&d).size(), bursts + 1);
    EXPECT_EQ(RitualWorld::bursts(&d).back(), d.fryingOil->getPosition());
    w.touchUp(finger);
    // The step changes between 0.45 s and 0.55 s after the stir's end; until then the gate is held
    // and the counter stays at 4.
    w.advance(0.45);
    EXPECT_EQ(w.currentStep(), 4);
    w.advance(0.1);
    EXPECT_EQ(w.currentStep(), 5) << "when the spoon is home";
    // The 1000 units to the left are taken off after the design position has been worked out, so
    // they are not scaled.
    EXPECT_EQ(d.woodenSpoon->getPosition(), (d.design(248, 343) - Vec2{1000, 0}));
}

// One row per ladleful: what the ladle leaves in its source and brings to
// its target, and whether the step then moves on.
struct LadleRow {
    int step;
    // The source's scale once the scoop is over. In step 15 the source is the pan's mixture, in
    // step 16 the white bowl's.
    float sourceAfterScoop;
    // Step 15: the white bowl's scale; step 16: the jar's content opacity.
    float targetAfter;
    // True for the last ladleful of a step, the one that empties its source.
    bool movesOn;
};

// The rows are played in this order in one world, so each starts from what the one before left:
// five fifths fill the bowl, then two halves empty it again. The jar's content ends at opacity
// 250, not 255.
const LadleRow kLadleRows[] = {
    {15, 0.8f, 0.2f, false}, {15, 0.6f, 0.4f, false}, {15, 0.4f, 0.6f, false}, {15, 0.2f, 0.8f, false},
    {15, 0.0f, 1.0f, true},  {16, 0.5f, 127, false},  {16, 0.0f, 250, true},
};

TEST_P(Gravy, LadlesFillTheWhiteBowlInFifthsAndTheJarInHalves) {
    HandiWorld w(GetParam());
    HandiDish& d = w.d();
    w.playUpTo(14);
    ASSERT_EQ(w.currentStep(), 15);
    EXPECT_EQ(d.ladle->getPosition(), d.design(401, 382));
    EXPECT_EQ(d.whiteBowlBack->getPosition(), d.design(287, 312));
    for (const LadleRow& row : kLadleRows) {
        SCOPED_TRACE(testing::Message() << "step " << row.step << " target " << row.targetAfter);
        ASSERT_EQ(w.currentStep(), row.step);
        // The white bowl's mixture is the target of step 15 and the source of step 16, so the
        // scale reached in the first step is what the second one scoops from.
        engine::Sprite* source = row.step == 15 ? d.panMixture : d.bowlMixture;
        engine::Sprite* target = row.step == 15 ? d.bowlMixture : d.mixerJar;
        // Over the source: the scoop keeps the drag going.
        w.dragHeld(d.ladle->getPosition(), source->getPosition() - kLadleProbe, 6);
        EXPECT_TRUE(kit::isLadleFull(d.ladle));
        EXPECT_TRUE(d.isDragging);
        EXPECT_TRUE(w.gateHeld()) << "the scoop holds the gate 0.3 s";
        w.advance(0.35);
        EXPECT_EQ(d.ladle->getFileName(), "VDH_Spoon2.png");
        // An absolute tolerance is used because repeated subtraction of 0.2 may leave a tiny
        // remainder, and at an expected 0.0 the relative comparison of EXPECT_FLOAT_EQ would
        // refuse it.
        EXPECT_NEAR(source->getScaleX(), row.sourceAfterScoop, 1e-6f);
        EXPECT_FLOAT_EQ(source->getScaleY(), source->getScaleX());
        // Over the target: the delivery lets go.
        const Vec2 from = source->getPosition() - kLadleProbe;
        const Vec2 to = target->getPosition() - kLadleProbe;
        // The way is cut into eight equal moves, and the loop stops as soon as the delivery lets
        // go. Further moves would belong to a touch that drags nothing.
        for (int i = 1; i <= 8 && d.isDragging; ++i) {
            w.touchMove(from + (to - from) * (static_cast<float>(i) / 8.0f));
            w.step();
        }
        EXPECT_FALSE(d.isDragging);
        EXPECT_FALSE(kit::isLadleFull(d.ladle));
        w.touchUp(to);
        w.advance(0.32);
        EXPECT_EQ(d.ladle->getFileName(), "VDH_Spoon.png");
        if (row.step == 15) {
            if (row.movesOn) {
                // The last fifth is compared exactly, without the few units of rounding
                // EXPECT_FLOAT_EQ allows, so five additions must land on 1 itself.
                EXPECT_EQ(d.bowlMixture->getScaleX(), 1.0f) << "exactly 1 in single precision";
            } else {
                EXPECT_FLOAT_EQ(d.bowlMixture->getScaleX(), row.targetAfter);
            }
        } else {
            EXPECT_EQ(d.mixerContent->getOpacity(), static_cast<int>(row.targetAfter));
        }
        if (!row.movesOn) {
            // After a ladleful that is not the last, the step stays and can be played again. The
            // ladle then waits at its home in step 15, but where the delivery left it in step 16.
            EXPECT_EQ(w.currentStep(), row.step);
            w.advance(0.6);
            EXPECT_EQ(d.ladle->getPosition(), row.step == 15 ? d.design(401, 382) : d.design(809, 694))
                << "the entry again: only step 15's brings the ladle back";
            w.advance(0.6);
            continue;
        }
        // The step's end: the stove leaves (15) or the ladle leaves (16).
        w.advance(row.step == 15 ? 0.75 : 1.75);
        EXPECT_EQ(w.currentStep(), row.step);
        w.advance(0.1);
        EXPECT_EQ(w.currentStep(), row.step + 1);
        if (row.step == 15) {
            EXPECT_GT(d.stove->getPositionX(), 1366.0f);
            EXPECT_GT(d.pan->getPositionX(), 1366.0f);
        } else {
            EXPECT_LT(d.ladle->getPositionX(), 0.0f);
        }
        w.advance(1.2);
    }
}

TEST_P(Gravy, TheFirstLadleReachesTheWhiteBowlWhileItsMixtureIsStillAPoint) {
    HandiWorld w(GetParam());
    HandiDish& d = w.d();
    w.playUpTo(14);
    ASSERT_FLOAT_EQ(d.bowlMixture->getScaleX(), 0.0f);
    w.dragHeld(d.ladle->getPosition(), d.panMixture->getPosition() - kLadleProbe, 6);
    ASSERT_TRUE(kit::isLadleFull(d.ladle));
    w.advance(0.35);
    // The probe is 32 units wide: 20 units beside the point it misses it.
    const Vec2 point = d.bowlMixture->getPosition();
    // The mixture has scale 0, so it covers no area and only its position can be met. Half of the
    // probe's 32 units is 16: an offset of 20 lies outside, the offset of 10 below lies inside.
    w.touchMove(point + Vec2{20, 0} - kLadleProbe);
    w.step();
    EXPECT_TRUE(d.isDragging);
    w.touchMove(point + Vec2{10, 0} - kLadleProbe);
    w.step();
    EXPECT_FALSE(d.isDragging) << "the probe covers the point";
}

// Whether the ladle is full must survive a miss. If the way home emptied it, the mixture already
// taken from the pan would be lost and the bowl could not reach its five fifths.
TEST_P(Gravy, AFullLadleLetGoOverNothingGoesBackFullAndCarriesOnFull) {
    HandiWorld w(GetParam());
    HandiDish& d = w.d();
    w.playUpTo(14);
    const Vec2 home = d.ladle->getPosition();
    w.dragHeld(home, d.panMixture->getPosition() - kLadleProbe, 6);
    w.advance(0.35);
    w.touchMove({1000, 600});
    w.step();
    w.touchUp({1000, 600});
    w.step();
    EXPECT_FALSE(d.isDragging);
    EXPECT_TRUE(w.gateHeld());
    w.advance(0.55);
    EXPECT_EQ(d.ladle->getPosition(), home) << "back where it was picked";
    EXPECT_TRUE(kit::isLadleFull(d.ladle));
    w.advance(0.6);
    EXPECT_TRUE(RitualWorld::handShown(&d));
    // The last text spoken is still step 15's own, so the miss has not moved the speech on to
    // another step.
    EXPECT_EQ(w.spoken().back(), "add mixture into bowl");
    w.ladle(d.bowlMixture->getPosition() + Vec2{200, 200}, d.bowlMixture->getPosition());
    w.advance(0.35);
    EXPECT_FLOAT_EQ(d.bowlMixture->getScaleX(), 0.2f);
    // The pan stands at 0.8 and the bowl at 0.2, so together they still make 1.
    EXPECT_FLOAT_EQ(d.panMixture->getScaleX(), 0.8f) << "one scoop only";
}

// The knob is tried at 2.0 s and 4.8 s, both inside the 5 s run. The sound count stays at 1 and
// the step at 19, so a tap during the run neither restarts the mixer nor switches it off.
TEST_P(Gravy, TheMixerRunsItsFramesAndTheKnobTakesNoTapUntilItIsIdle) {
    HandiWorld w(GetParam());
    HandiDish& d = w.d();
    w.playUpTo(18);
    ASSERT_EQ(w.currentStep(), 19);
    EXPECT_EQ(d.mixerContent->getFileName(), "VDH_MixerAnim1.png") << "the onions went in";
    w.tap({600, 150});
    EXPECT_EQ(w.effects("mixer_electric_01.mp3"), 0u) << "a tap off the knob";
    w.tap(d.mixerKnob->getPosition());
    const double on = w.time();
    EXPECT_EQ(w.effects("mixer_electric_01.mp3"), 1u);
    w.advance(2.0);
    w.tap(d.mixerKnob->getPosition());
    w.advance(2.8);
    w.tap(d.mixerKnob->getPosition());
    EXPECT_EQ(w.effects("mixer_electric_01.mp3"), 1u) << "taps while the frames run do nothing";
    EXPECT_EQ(w.currentStep(), 19);
    // 1 s and 4 s make 5 s, so the step has moved on by 5.05 s with the last picture in place. The
    // sound goes on, because it ends with the off tap and not with the frames.
    w.advance(5.05 - (w.time() - on));
    EXPECT_EQ(w.currentStep(), 20) << "1 s for the knob, then 4 s of frames";
    EXPECT_EQ(d.mixerContent->getFileName(), "VDH_MixerAnim5.png");
    EXPECT_FLOAT_EQ(d.mixerKnob->getRotation(), -60.0f);
    EXPECT_TRUE(d.isLoopSoundPlaying);
    w.advance(0.7);
    w.tap(d.mixerKnob->getPosition());
    EXPECT_FALSE(d.isLoopSoundPlaying) << "the off tap cuts the mixer sound";
    // The backend is asked as well as the flag, since the flag alone would not show that the sound
    // itself has stopped.
    EXPECT_EQ(w.audio().activeEffects().count(d.loopSoundId), 0u);
    // The sound ends at the tap, but the step waits about 1 s more, until the knob has turned back
    // to 0.
    w.advance(1.05);
    EXPECT_EQ(w.currentStep(), 21);
    EXPECT_FLOAT_EQ(d.mixerKnob->getRotation(), 0.0f);
}

TEST_P(Gravy, TheJarPoursOnlyWhenItsSpoutReachesTheWhiteBowl) {
    HandiWorld w(GetParam());
    HandiDish& d = w.d();
    w.playUpTo(21);
    ASSERT_EQ(w.currentStep(), 22);
    const Vec2 jarHome = d.mixerJar->getPosition();
    const Vec2 bowl = d.whiteBowlBack->getPosition();
    // From above: the jar itself covers the bowl, its spout stays beside it.
    w.touchDown(jarHome);
    w.step();
    // The finger goes by way of fixed points so that the spout does not meet the bowl on the way.
    // The drag must still be held at the end, although the finger is right on the bowl.
    for (const Vec2 p : {Vec2{jarHome.x, 200}, Vec2{bowl.x, 200}, bowl}) {
        w.touchMove(p);
        w.step();
    }
    EXPECT_TRUE(d.isDragging);
    w.touchUp(bowl);
    w.step();
    w.advance(0.55);
    EXPECT_EQ(d.mixerJar->getPosition(), jarHome);
    EXPECT_EQ(w.currentStep(), 22);
    w.advance(0.1);

    // The same probe offset as for the ladle now puts the spout on the bowl, and the pour starts
    // without the finger being lifted.
    const double dropped = w.dragUntilDrop(jarHome, bowl - kLadleProbe);
    ASSERT_GT(dropped, 0.0);
    EXPECT_TRUE(d.isLoopSoundPlaying);
    // By 0.3 s the jar has moved to its pouring place and is tilted by -60 degrees. The bowl's
    // gravy and the jar's emptying are looked at 3.05 s after that.
    w.advance(0.3 - (w.time() - dropped));
    EXPECT_EQ(d.mixerJar->getPosition(), d.design(544, 494));
    EXPECT_FLOAT_EQ(d.mixerJar->getRotation(), -60.0f);
    w.advance(3.05);
    EXPECT_FLOAT_EQ(d.whiteBowlGravy->getScaleX(), 1.0f);
    EXPECT_EQ(d.mixerContent->getOpacity(), 0);
    EXPECT_FALSE(d.pourStream->isVisible());
    w.advance(4.25 - (w.time() - dropped));
    EXPECT_EQ(w.currentStep(), 22);
    w.advance(0.1);
    EXPECT_EQ(w.currentStep(), 23) << "4.3 s after the drop";
    // The jar leaves after the step has changed: step 23 is current by 4.35 s, and the jar is out
    // to the right by 4.65 s.
    w.advance(0.3);
    EXPECT_GT(d.mixerJar->getPositionX(), 1366.0f);
}

TEST_P(Gravy, TouchesUnderTheLevelPopupChangeNothing) {
    HandiWorld w(GetParam());
    // Only the global flag is set and no popup is opened, so the flag alone must turn the touch
    // away. The missing tap sound shows that the bottle was not even picked up.
    isLvlComplete = true;
    w.dragTo(w.d().oilBottle->getPosition(), kPanMiddle);
    EXPECT_EQ(w.effects("tap.mp3"), 0u);
    EXPECT_EQ(w.currentStep(), 1);
    EXPECT_EQ(w.d().oilBottle->getPosition(), w.d().design(246, 366));
}

// Each row of the gravy walked from the table through the activity world.
class GravySteps : public ::testing::TestWithParam<std::tuple<int, int>> {};

// The parameter holds the dish first and the step second. Steps 4, 14, 15 and 16 are stirs and
// ladles that one plain drag or tap cannot complete, so the world is told to play them with its
// own gestures.
TEST_P(GravySteps, PlaysAsItsRowSays) {
    const auto [dish, step] = GetParam();
    HandiWorld w(dish);
    w.playOwnGesturesOf({4, 14, 15, 16});
    w.playTo(step);
    w.expectStepPlaysFromItsRow(step);
}

// Any number other than 1 gives DumAloo. The names are plain letters because they become part of
// test names, where GoogleTest does not accept spaces or punctuation.
std::string dishName(int dish) { return dish == 1 ? "VegDiwaniHandi" : "DumAloo"; }

// Range leaves out its end, so the steps are 1 to 22, and two dishes make 44 cases. The name joins
// both values, as in DumAlooStep22, because test names within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(BothDishes, GravySteps, ::testing::Combine(::testing::Values(1, 2), ::testing::Range(1, 23)),
                         [](const auto& info) {
                             return dishName(std::get<0>(info.param)) + "Step" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Here the dish alone makes the name unique, since each case already walks to the step it needs by
// itself.
INSTANTIATE_TEST_SUITE_P(BothDishes, Gravy, ::testing::Values(1, 2),
                         [](const auto& info) { return dishName(info.param); });

}  // namespace
}  // namespace cooking_test
