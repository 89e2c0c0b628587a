// Veg diwani handi played through its step table, then the steps of its
// own looked at closer: the sabji's oil, the spice rounds, the salt, the
// gravy stir and the serving.

#include <gtest/gtest.h>

#include <algorithm>

#include "cooking/HandiWorld.h"
#include "engine/render/ParticleSystem.h"

namespace cooking_test {
namespace {

using rituals_test::RitualWorld;

// playUpTo(34) leaves the dish at step 35, whose drag is done by hand here so that its drop time
// is known. The popup and the spoken texts are then measured from that one run.
TEST(VegDiwaniHandi, TheWholeTableIsSpokenOnceInOrderAndEndsInThePopup) {
    HandiWorld w(1);
    w.playUpTo(34);
    ASSERT_EQ(w.currentStep(), 35);
    const double dropped = w.dragUntilDrop(w.veg->pan->getPosition(), {281, 348});
    ASSERT_GT(dropped, 0.0);
    EXPECT_EQ(w.currentStep(), 36);
    // dragUntilDrop may return some time after the drop, so the wait takes off what has already
    // passed. If 0.05 s has gone by, this advances 2.40 s. The two checks fall at 2.45 s and 2.55
    // s, on either side of the 2.5 s at which the popup is due.
    w.advance(2.45 - (w.time() - dropped));
    EXPECT_EQ(RitualWorld::popupOf(w.veg), nullptr);
    w.advance(0.1);
    EXPECT_NE(RitualWorld::popupOf(w.veg), nullptr) << "2.5 s after the serving drop";
    const std::vector<std::string> spoken = w.spoken();
    // The step is already 36, yet 35 texts are expected, so entering step 36 has added none by
    // now. The size is asserted because the loop below indexes up to spoken[34].
    ASSERT_EQ(spoken.size(), 35u);
    for (int s = 1; s <= 35; ++s) {
        EXPECT_EQ(spoken[static_cast<std::size_t>(s - 1)], w.veg->instructionTexts[static_cast<std::size_t>(s)]) << s;
    }
    // The list counts from zero and the steps from one, so index 23 is the text of step 24 and
    // index 28 that of step 29.
    EXPECT_EQ(spoken[23], "add oil into pan");
    EXPECT_EQ(spoken[28], "add pury into pan");
}

// Two steps are covered in one run: the burner tap of step 23 and the oil of step 24. The oil is
// first let go short and then carried to the pan.
TEST(VegDiwaniHandi, TheSabjisOilComesFromFarLeftRidesOverThePanAndHoldsTheGateFiveSeconds) {
    HandiWorld w(1);
    VegDiwaniHandi& v = *w.veg;
    w.playUpTo(22);
    ASSERT_EQ(w.currentStep(), 23);
    EXPECT_FALSE(v.stoveSwitch->isVisible()) << "the entry turned the burner off";
    EXPECT_EQ(v.stove->getPosition(), v.design(682, 279));
    EXPECT_EQ(v.pan->getPosition(), v.design(599, 415));
    w.tap(v.stoveSwitch->getPosition());
    EXPECT_TRUE(v.stoveSwitch->isVisible());
    w.advance(1.3);
    ASSERT_EQ(w.currentStep(), 24);
    EXPECT_EQ(v.oilBottle->getPosition(), v.design(72, 366));
    EXPECT_FLOAT_EQ(v.panOil->getScaleX(), 0.0f);
    // The pick and the move each get a frame of their own, so the z order can be read between
    // them. It is still 0 after the pick and becomes 2 once the finger has moved.
    w.touchDown(v.oilBottle->getPosition());
    w.step();
    EXPECT_EQ(v.oilBottle->getLocalZOrder(), 0) << "raised on the moves, not at the pick";
    w.touchMove(v.design(200, 380));
    w.step();
    EXPECT_EQ(v.oilBottle->getLocalZOrder(), 2);
    w.touchUp(v.design(200, 380));
    w.step();
    w.advance(1.2);
    // The start point is read from the bottle after the wait, so the second drag begins wherever
    // the short release has left it.
    const double dropped = w.dragUntilDrop(v.oilBottle->getPosition(), kPanMiddle);
    ASSERT_GT(dropped, 0.0);
    // At 4.9 s after the drop the bottle is already past the left edge, but the step is still 24.
    // This shows that the bottle's leaving does not end the step. Another 0.15 s brings the clock
    // to 5.05 s, just past the gate's end.
    w.advance(4.9 - (w.time() - dropped));
    EXPECT_EQ(w.currentStep(), 24);
    EXPECT_TRUE(w.gateHeld());
    EXPECT_LT(v.oilBottle->getPositionX(), 0.0f) << "the bottle has left without moving the step on";
    w.advance(0.15);
    EXPECT_EQ(w.currentStep(), 25) << "the gate's 5 s move the step on";
}

// One way through a spice round. Bowls are numbered from 1 in both arrays, so the test takes 1 off
// before indexing. There are only three hints because the fourth drop ends the step.
struct SpiceOrder {
    std::array<int, 4> order;
    // The bowl the hint starts from after each of the first three drops.
    std::array<int, 3> hintedAfter;
};

// The hint starts at the third bowl while it is there; once it has left,
// at the lowest-numbered bowl still to be used.
const SpiceOrder kSpiceOrders[] = {
    {{2, 4, 1, 3}, {3, 3, 3}},
    {{3, 1, 4, 2}, {1, 2, 2}},
    {{4, 3, 2, 1}, {3, 1, 1}},
};

// Steps 31 and 32 share one script, run with three orders each on a new world. The flag picks
// which set of bowls, pan sprites and counters is watched.
TEST(VegDiwaniHandi, ASpiceRoundTakesTheFourBowlsInAnyOrderAndHintsAgainAfterEachDrop) {
    for (const bool whole : {false, true}) {
        for (const SpiceOrder& order : kSpiceOrders) {
            SCOPED_TRACE(testing::Message() << (whole ? "whole" : "ground") << " from " << order.order[0]);
            HandiWorld w(1);
            VegDiwaniHandi& v = *w.veg;
            const int step = whole ? 32 : 31;
            w.playUpTo(step - 1);
            ASSERT_EQ(w.currentStep(), step);
            const auto& bowls = whole ? v.gravySpiceBowls : v.spiceBowls;
            const auto& inPan = whole ? v.panSpiceHeaps : v.panSpices;
            // Count and index are references into the dish, so the expectations in the loop read
            // the value as it stands after each touch, not the one at the start of the step.
            const int& count = whole ? v.gravySpiceCount : v.spiceCount;
            const int& index = whole ? v.gravySpiceIndex : v.spiceIndex;
            const std::size_t spoken = w.spoken().size();
            for (int n = 0; n < 4; ++n) {
                const int k = order.order[static_cast<std::size_t>(n)];
                // The bowl's place is kept before it is touched, because the bowl leaves after its
                // drop while the checks still need the point.
                const Vec2 bowlAt = bowls[static_cast<std::size_t>(k - 1)]->getPosition();
                w.touchDown(bowlAt);
                w.step();
                EXPECT_EQ(index, k);
                EXPECT_TRUE(v.carriedSpice->isVisible());
                EXPECT_EQ(v.carriedSpice->getFileName(), inPan[static_cast<std::size_t>(k - 1)]->getFileName());
                // Letting go over the bowl itself must not count as a drop. The 0.6 s wait lets
                // the spice go back before the real drag starts from the same point.
                w.touchUp(bowlAt);
                w.step();
                w.advance(0.6);
                const double dropped = w.dragUntilDrop(bowlAt, kPanMiddle);
                ASSERT_GT(dropped, 0.0);
                EXPECT_EQ(count, n + 1);
                w.advance(0.55);
                EXPECT_TRUE(inPan[static_cast<std::size_t>(k - 1)]->isVisible());
                EXPECT_FALSE(v.carriedSpice->isVisible());
                if (n < 3) {
                    // The hint is looked for 1.5 + 0.5 s and one frame after the drop, about 2.017
                    // s. The time already spent since the drop is taken off, so after 0.6 s the
                    // wait is about 1.417 s.
                    w.advance(1.5 + 0.5 - (w.time() - dropped) + 1.0 / 60.0);
                    // With the order 3, 1, 4, 2 the third bowl goes first, so the hint moves to 1.
                    // After 1 has gone it is 2, and it stays 2 after 4. With 2, 4, 1, 3 the third
                    // bowl stays to the end, so the answer is 3 each time.
                    const int hinted = order.hintedAfter[static_cast<std::size_t>(n)];
                    EXPECT_TRUE(RitualWorld::handShown(&v));
                    EXPECT_NEAR(RitualWorld::handAt(&v).x, bowls[static_cast<std::size_t>(hinted - 1)]->getPositionX(),
                                6.0f)
                        << "after drop " << n + 1;
                    EXPECT_EQ(w.currentStep(), step);
                    w.advance(0.2);
                } else {
                    // 1.45 s and 1.55 s after the fourth drop lie on either side of the 1.5 s at
                    // which the step moves on.
                    w.advance(1.45 - (w.time() - dropped));
                    EXPECT_EQ(w.currentStep(), step);
                    w.advance(0.1);
                    EXPECT_EQ(w.currentStep(), step + 1) << "1.5 s after the fourth";
                }
            }
            EXPECT_EQ(w.spoken().size(), spoken) << "the hints after the drops say nothing";
            // An x beyond 1366 is past the right edge of the design area.
            for (engine::Sprite* bowl : bowls) {
                EXPECT_GT(bowl->getPositionX(), 1366.0f) << "every bowl has left";
            }
        }
    }
}

// The release at (900, 600) misses the pan. The drag ends at once, but the spice stays visible on
// its way back and is hidden only on arrival. The count must stay 0, or the round would end one
// bowl early.
TEST(VegDiwaniHandi, ASpiceLetGoShortGoesBackIntoItsBowlHiddenAndCanBeTakenAgain) {
    HandiWorld w(1);
    VegDiwaniHandi& v = *w.veg;
    w.playUpTo(30);
    ASSERT_EQ(w.currentStep(), 31);
    const Vec2 bowl = v.spiceBowls[1]->getPosition();
    w.dragTo(bowl, {900, 600});
    EXPECT_FALSE(v.isDragging);
    EXPECT_TRUE(v.carriedSpice->isVisible());
    w.advance(0.52);
    EXPECT_EQ(v.carriedSpice->getPosition(), bowl);
    EXPECT_FALSE(v.carriedSpice->isVisible());
    EXPECT_EQ(v.spiceCount, 0);
    w.advance(0.6);
    EXPECT_TRUE(RitualWorld::handShown(&v));
    // Taking the same bowl again proves that the failed try did not use it up. It sits at array
    // index 1, hence spiceIndex 2.
    ASSERT_GT(w.dragUntilDrop(bowl, kPanMiddle), 0.0);
    EXPECT_EQ(v.spiceCount, 1);
    EXPECT_EQ(v.spiceIndex, 2);
}

// The short release comes first, because the real drop sends the bottle out of the scene. Home is
// stored before either, as the point to return to and to drag from.
TEST(VegDiwaniHandi, TheSaltShakesFiveTimesWithItsFlickerAndAShortReleaseGoesBack) {
    HandiWorld w(1);
    VegDiwaniHandi& v = *w.veg;
    w.playUpTo(32);
    ASSERT_EQ(w.currentStep(), 33);
    const Vec2 home = v.saltBottle->getPosition();
    EXPECT_EQ(home, v.design(1073, 315));
    w.dragTo(home, {1000, 600});
    w.advance(0.55);
    EXPECT_EQ(v.saltBottle->getPosition(), home);
    w.advance(0.6);

    const double dropped = w.dragUntilDrop(home, kPanMiddle);
    ASSERT_GT(dropped, 0.0);
    EXPECT_EQ(w.effects("add salt.mp3"), 1u);
    EXPECT_FALSE(v.panOil->isVisible());
    EXPECT_FALSE(v.fryingOil->isVisible());
    // Five flickers back to back: a hide and the next show fall on one frame,
    // so the salt shows from 0.3 s to 1.8 s.
    std::vector<double> visible;
    int downs = 0;
    bool wasDown = false;
    const Vec2 shaken = v.design(745, 549);
    // The loop samples frame by frame up to 4.25 s after the drop, since the flicker and the
    // shakes can only be judged from their whole course. It stops just before the step moves on.
    while (w.time() - dropped < 4.25) {
        w.step();
        if (v.saltParticles->isVisible()) {
            visible.push_back(w.time() - dropped);
        }
        // A shake is counted when the bottle comes within half a unit of its low point after a
        // frame in which it was not there. Resting there for several frames therefore still counts
        // as one.
        const bool down = (v.saltBottle->getPosition() - shaken).length() < 0.5f;
        downs += down && !wasDown ? 1 : 0;
        wasDown = down;
    }
    ASSERT_FALSE(visible.empty());
    EXPECT_NEAR(visible.front(), 0.3, 1.5 / 60.0);
    EXPECT_NEAR(visible.back(), 1.8, 1.5 / 60.0);
    // First and last sighting alone would not reveal a gap. From 0.3 s to 1.8 s is 1.5 s, or 90
    // frames at 60 per second, so a count within 2 of 90 means the salt was hardly ever hidden in
    // between.
    EXPECT_NEAR(static_cast<double>(visible.size()), 1.5 * 60.0, 2.0) << "without a gap";
    EXPECT_EQ(downs, 5) << "five shakes";
    EXPECT_EQ(w.currentStep(), 33);
    w.advance(0.1);
    EXPECT_EQ(w.currentStep(), 34) << "when the bottle has left";
    EXPECT_EQ(v.saltBottle->getPosition(), v.design(1900, 527));
}

// Each stir event takes 1 from the gravy's opacity and gives 1 to the sabji, so the two add up to
// 255 throughout. The test stops after 1, 254 and 255 events to check the start, the last event
// before the end, and the end.
TEST(VegDiwaniHandi, TheGravyStirEndsOnThe255thEventWithTheSabjiAndEverythingSunk) {
    HandiWorld w(1);
    VegDiwaniHandi& v = *w.veg;
    w.playUpTo(33);
    ASSERT_EQ(w.currentStep(), 34);
    EXPECT_EQ(v.panGravy->getOpacity(), 255);
    // The finger is placed so that finger plus kStirProbe falls exactly on the gravy's position.
    const Vec2 finger = v.panGravy->getPosition() - kStirProbe;
    EXPECT_EQ(w.stirHeld(v.woodenSpoon->getPosition(), v.panGravy->getPosition(), 1), 1);
    EXPECT_EQ(v.panGravy->getOpacity(), 254) << "no rising phase";
    EXPECT_EQ(v.panSabji->getOpacity(), 1);
    EXPECT_EQ(v.vegetables[0]->getOpacity(), 253);
    // With the first event this makes 254, so the gravy is at 255 - 254 = 1 and the sabji at 254.
    // The drag must still be on, as one event is left.
    EXPECT_EQ(w.stirOn(finger, 253), 253);
    EXPECT_EQ(v.panGravy->getOpacity(), 1);
    EXPECT_EQ(v.panSabji->getOpacity(), 254);
    std::vector<engine::Sprite*> sunk(v.vegetables.begin(), v.vegetables.end());
    sunk.push_back(v.panGhee);
    sunk.insert(sunk.end(), v.panSpices.begin(), v.panSpices.end());
    sunk.insert(sunk.end(), v.panSpiceHeaps.begin(), v.panSpiceHeaps.end());
    // Guards the loop below: were one of the lists shorter, the loop would pass without having
    // looked at everything that has to sink.
    ASSERT_EQ(sunk.size(), 13u);
    for (engine::Sprite* s : sunk) {
        EXPECT_EQ(s->getOpacity(), 0);
    }
    EXPECT_TRUE(v.isDragging);
    w.stirOn(finger, 1);
    EXPECT_FALSE(v.isDragging) << "the 255th event";
    EXPECT_EQ(v.panGravy->getOpacity(), 0);
    EXPECT_EQ(v.panSabji->getOpacity(), 255);
    // The finger lifts after the stir has already ended the drag. The step moves on within 0.55 s
    // of that, not on the 255th event itself.
    w.touchUp(finger);
    w.advance(0.55);
    EXPECT_EQ(w.currentStep(), 35);
}

// The drag is played by hand instead of through dragUntilDrop, because the height at which the
// drop fires is needed later. The checks then follow one timeline, with times counted from the
// drop.
TEST(VegDiwaniHandi, ServingPassesTheLastStepAndThePopupComesWhateverTheChildDoes) {
    HandiWorld w(1);
    VegDiwaniHandi& v = *w.veg;
    w.playUpTo(34);
    ASSERT_EQ(w.currentStep(), 35);
    EXPECT_EQ(v.whiteBowlBack->getPosition(), v.design(287, 312));
    // The pan rides to the serving bowl; the drop fires on the way.
    const Vec2 from = v.pan->getPosition();
    const Vec2 to{281, 348};
    w.touchDown(from);
    w.step();
    EXPECT_EQ(v.pan->getLocalZOrder(), 2) << "raised at the pick";
    float heightAtDrop = 0.0f;
    double dropped = -1.0;
    // The path is cut into twelve equal moves, one per frame, so move 6 is halfway. The loop stops
    // at the first frame in which the dish has ended the drag. If that never happens, dropped
    // stays at -1 and the assertion after the loop fails.
    for (int i = 1; i <= 12 && dropped < 0.0; ++i) {
        const Vec2 at = from + (to - from) * (static_cast<float>(i) / 12.0f);
        w.touchMove(at);
        w.step();
        if (!v.isDragging) {
            dropped = w.time();
            heightAtDrop = at.y;
        }
    }
    ASSERT_GT(dropped, 0.0);
    w.touchUp(to);
    w.step();
    EXPECT_EQ(w.currentStep(), 36) << "at once";
    EXPECT_TRUE(v.isLoopSoundPlaying);
    // Nothing answers the child from now on.
    const std::size_t taps = w.effects("tap.mp3");
    // Starts on the stove switch, which answered a tap in step 23. The unchanged count of the tap
    // sound shows that the touch was ignored.
    w.dragTo(v.stoveSwitch->getPosition(), {600, 600});
    EXPECT_EQ(w.effects("tap.mp3"), taps);
    w.advance(2.45 - (w.time() - dropped));
    EXPECT_EQ(RitualWorld::popupOf(&v), nullptr);
    w.advance(0.1);
    EXPECT_NE(RitualWorld::popupOf(&v), nullptr);
    EXPECT_EQ(v.whiteBowlSabji->getOpacity(), 255) << "the sabji poured into the white bowl";
    EXPECT_EQ(v.panSabji->getOpacity(), 0);
    EXPECT_EQ(w.currentStep(), 36);
    // The popup came while the step was still 36. By 2.85 s the step is 37 and the stove is out on
    // the right, so the step changes behind an open popup.
    w.advance(2.85 - (w.time() - dropped));
    EXPECT_EQ(w.currentStep(), 37) << "the stove's leave moves the step on once more";
    EXPECT_GT(v.stove->getPositionX(), 1366.0f);
    w.advance(3.6 - (w.time() - dropped));
    // The pan leaves level, so its y is still that of the finger at the drop.
    EXPECT_EQ(v.pan->getPosition(), (Vec2{-1000.0f, heightAtDrop})) << "off to the left at the height of the drop";
    EXPECT_EQ(v.whiteBowlBack->getPosition(), v.design(678, 312)) << "the served dish in the middle";
    EXPECT_EQ(v.cream->getPosition(), v.design(1130, 295));
    EXPECT_EQ(v.garnish->getPosition(), v.design(665, 356));
    const std::size_t spoken = w.spoken().size();
    // By 4.0 s exactly one more text has been spoken. Another 3 s without a further one shows that
    // it does not repeat.
    w.advance(4.0 - (w.time() - dropped));
    ASSERT_EQ(w.spoken().size(), spoken + 1);
    EXPECT_EQ(w.spoken().back(), "") << "step 37's empty text, once";
    w.advance(3.0);
    EXPECT_EQ(w.spoken().size(), spoken + 1);
}

}  // namespace
}  // namespace cooking_test
