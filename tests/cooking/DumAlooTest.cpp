// Dum aloo played through its step table, then its own steps looked at
// closer: the cooker and its clock, the peeling, the stirs of the potatoes
// and the serving.

#include <gtest/gtest.h>

#include "cooking/HandiWorld.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/Random.h"

namespace cooking_test {
namespace {

using rituals_test::RitualWorld;

// The world plays steps 1 to 43, and the last gesture is made here so that its drop time can be
// kept. The popup is then bracketed: none at 6.95 s after the drop, one at 7.05 s. The step
// counter ends at 45 while 44 texts are expected, so reaching step 45 must add no spoken text.
TEST(DumAloo, TheWholeTableIsSpokenOnceInOrderAndEndsInThePopupSevenSecondsAfterServing) {
    HandiWorld w(2);
    w.playUpTo(43);
    ASSERT_EQ(w.currentStep(), 44);
    const double dropped = w.dragUntilDrop(w.dum->pan->getPosition(), {277, 274});
    ASSERT_GT(dropped, 0.0);
    EXPECT_EQ(w.currentStep(), 45);
    // The time that has passed since the drop is taken off, so the wait ends 6.95 s after the drop
    // and not 6.95 s after the drag returned.
    w.advance(6.95 - (w.time() - dropped));
    EXPECT_EQ(RitualWorld::popupOf(w.dum), nullptr);
    w.advance(0.1);
    EXPECT_NE(RitualWorld::popupOf(w.dum), nullptr);
    const std::vector<std::string> spoken = w.spoken();
    ASSERT_EQ(spoken.size(), 44u);
    for (int s = 1; s <= 44; ++s) {
        // The spoken list counts from 0 and instructionTexts is read by step number, so entry s -
        // 1 belongs to text s: the first text spoken is compared with instructionTexts[1].
        EXPECT_EQ(spoken[static_cast<std::size_t>(s - 1)], w.dum->instructionTexts[static_cast<std::size_t>(s)]) << s;
    }
}

// The seed is set before the world is built because the tilts are read straight after
// construction, with no frame run in between. Seeding later would leave the first board to
// whatever state the source was in.
TEST(DumAloo, BoardPotatoesLieAtWholeDegreesFromMinusToPlusTwentyDrawnFromTheSharedSource) {
    engine::Random::seed(7);
    HandiWorld first(2);
    std::vector<float> tilts;
    for (engine::Sprite* potato : first.dum->boardPotatoes) {
        const float t = potato->getRotation();
        // A whole number equals its own rounding, so a tilt of 3.5 would fail here against 4.
        EXPECT_EQ(t, std::round(t));
        EXPECT_GE(t, -20.0f);
        EXPECT_LE(t, 20.0f);
        EXPECT_EQ(potato->getFileName(), "DA_BoilPotato.png");
        EXPECT_FALSE(potato->isVisible());
        tilts.push_back(t);
    }
    // At least two tilts must differ. Without this, a board with one constant angle would pass
    // both the range check and the same-seed comparison below.
    EXPECT_NE(*std::min_element(tilts.begin(), tilts.end()), *std::max_element(tilts.begin(), tilts.end()));
    const engine::Sprite* peel = first.dum->peels[0];
    EXPECT_EQ(peel->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(peel->getScaleX(), -1.0f) << "mirrored, not design-scaled";
    EXPECT_FALSE(peel->isVisible());
    // Seeding again right before the second world restarts the sequence. Otherwise the second
    // board would be drawn from wherever the first one left the source.
    engine::Random::seed(7);
    HandiWorld again(2);
    for (std::size_t i = 0; i < tilts.size(); ++i) {
        EXPECT_EQ(again.dum->boardPotatoes[i]->getRotation(), tilts[i]) << "the same seed, the same board";
    }
}

TEST(DumAloo, ThePotatoesFallIntoTheCookerOneByOneAndTheCoverWaitsForTheEntryOfStep25) {
    HandiWorld w(2);
    DumAloo& a = *w.dum;
    w.playUpTo(23);
    ASSERT_EQ(w.currentStep(), 24);
    for (engine::Sprite* raw : a.rawPotatoes) {
        EXPECT_TRUE(raw->isVisible());
    }
    EXPECT_EQ(a.sideBowlBack->getLocalZOrder(), 5);
    EXPECT_EQ(a.jug->getLocalZOrder(), 1);
    // The step counter moves on at the drop itself, while the potatoes are still to fall. That is
    // why the later times in this test are measured from the drop and not from the change of step.
    const double dropped = w.dragUntilDrop(a.sideBowlBack->getPosition(), a.cookerWater->getPosition() + Vec2{150, 80});
    ASSERT_GT(dropped, 0.0);
    EXPECT_EQ(w.currentStep(), 25) << "at the drop";
    EXPECT_EQ(a.sideBowlBack->getPosition(), a.design(905, 534));
    EXPECT_FLOAT_EQ(a.sideBowlFront->getRotation(), -40.0f);
    // Potato k leaves the bowl from 0.3 k s and shows in the cooker 0.5 s after that.
    for (int k = 1; k <= DumAloo::kPotatoes; ++k) {
        SCOPED_TRACE(k);
        // For k = 1 the potato leaves at 0.3 s and shows at 0.8 s, so it is looked at at 0.75 s
        // and 0.85 s. For k = 2 the looks come at 1.05 s and 1.15 s, later than the ones before,
        // so each wait stays positive.
        const double c = 0.3 * k;
        w.advance(c + 0.45 - (w.time() - dropped));
        EXPECT_FALSE(a.cookerPotatoes[static_cast<std::size_t>(k - 1)]->isVisible());
        // One sprite plays the fall of all the potatoes. It has to be visible again for each k,
        // and it is hidden and back at its starting place after the last.
        EXPECT_TRUE(a.fallingPotato->isVisible()) << "on its way";
        w.advance(0.1);
        EXPECT_TRUE(a.cookerPotatoes[static_cast<std::size_t>(k - 1)]->isVisible());
        EXPECT_FALSE(a.rawPotatoes[static_cast<std::size_t>(k - 1)]->isVisible());
    }
    w.advance(0.1);
    EXPECT_FALSE(a.fallingPotato->isVisible());
    EXPECT_EQ(a.fallingPotato->getPosition(), a.design(778, 520));
    // Touches are handled as step 25, but the cover cannot be taken yet.
    const std::size_t taps = w.effects("tap.mp3");
    // The cover's opacity tells whether it can be taken. At 250 this drag gives no tap sound and
    // changes nothing; at 255 the same drag further down is accepted.
    w.dragTo(a.cookerCover->getPosition(), kCoverOn);
    EXPECT_EQ(w.effects("tap.mp3"), taps);
    EXPECT_EQ(a.cookerCover->getOpacity(), 250);
    w.advance(5.25 - (w.time() - dropped));
    EXPECT_EQ(a.cookerCover->getOpacity(), 250);
    w.advance(0.1);
    EXPECT_EQ(a.cookerCover->getOpacity(), 255) << "the entry of step 25, 5.3 s after the drop";
    EXPECT_EQ(a.sideBowlBack->getPosition(), a.design(1780, 294));
    EXPECT_FLOAT_EQ(a.sideBowlBack->getRotation(), 0.0f);
    EXPECT_EQ(w.currentStep(), 25) << "the entry adds no step";
    // The entry comes at 5.3 s, so its hint is due at 6.3 s. The two looks fall at about 6.25 s
    // and 6.85 s after the drop.
    w.advance(0.9);
    EXPECT_FALSE(RitualWorld::handShown(&a));
    w.advance(0.6);
    EXPECT_TRUE(RitualWorld::handShown(&a)) << "the hint 1.0 s after the entry";
    w.dragTo(a.cookerCover->getPosition(), kCoverOn);
    // The accepted drag puts the opacity back to 250 at once, before the step has moved on, so the
    // mark for a cover that can be taken is already gone while it settles into place.
    EXPECT_EQ(a.cookerCover->getOpacity(), 250);
    w.advance(0.55);
    EXPECT_EQ(w.currentStep(), 26);
    EXPECT_EQ(a.cookerCover->getPosition(), a.design(678, 469));
}

TEST(DumAloo, TheClockRefusesEveryTouchWhileItIsOpenAndItsSoundsStopWhenItCloses) {
    {
        // The gate itself, on step 1's bottle.
        HandiWorld w(2);
        // Half scale stands for a clock caught between closed and open. The drag is repeated
        // unchanged at scale 0 and then gives its one tap, so the layer's scale alone makes the
        // difference.
        w.dum->clock.layer->setScale(0.5f);
        w.dragTo(w.dum->oilBottle->getPosition(), {600, 600});
        EXPECT_EQ(w.effects("tap.mp3"), 0u) << "refused while the clock is not closed";
        w.dum->clock.layer->setScale(0.0f);
        w.dragTo(w.dum->oilBottle->getPosition(), {600, 600});
        EXPECT_EQ(w.effects("tap.mp3"), 1u);
    }
    HandiWorld w(2);
    DumAloo& a = *w.dum;
    w.playUpTo(25);
    ASSERT_EQ(w.currentStep(), 26);
    // The switch is hidden while the stove is off, and its visibility is how the test reads on and
    // off. A tap beside it must leave it hidden.
    w.tap({809, 400});
    EXPECT_FALSE(a.stoveSwitch->isVisible()) << "a tap beside the switch";
    const std::size_t stove = w.effects("P004_stove.mp3");
    w.tap(a.stoveSwitch->getPosition());
    const double on = w.time();
    EXPECT_TRUE(a.stoveSwitch->isVisible());
    EXPECT_EQ(w.effects("P004_stove.mp3"), stove + 1);
    w.advance(1.0 - (w.time() - on));
    EXPECT_FALSE(a.clock.refusesTouch()) << "1 s: still closed";
    w.advance(2.0);
    EXPECT_TRUE(a.clock.refusesTouch()) << "3 s: open";
    EXPECT_FALSE(a.cookerPotatoes[0]->isVisible());
    EXPECT_TRUE(a.cookerBoiled->isVisible()) << "the potatoes boil under the cover";
    EXPECT_TRUE(w.audio().activeEffects().count(a.loopSoundId) == 1u);
    EXPECT_TRUE(w.audio().activeEffects().count(a.boilingSoundId) == 1u);
    // The ids have to differ, or one running sound would satisfy both counts above and the
    // separate stops further down would prove nothing.
    EXPECT_NE(a.loopSoundId, a.boilingSoundId);
    w.tap(a.stoveSwitch->getPosition());
    EXPECT_EQ(w.effects("P004_stove.mp3"), stove + 1) << "no touch while the clock is open";
    // The end is bracketed between 12.75 s and 12.9 s after the tap. Within that window the clock
    // closes, the step moves on and both sounds stop.
    w.advance(12.75 - (w.time() - on));
    EXPECT_EQ(w.currentStep(), 26);
    w.advance(12.9 - (w.time() - on));
    EXPECT_FALSE(a.clock.refusesTouch()) << "12.9 s: closed again";
    EXPECT_EQ(w.currentStep(), 27);
    EXPECT_EQ(w.audio().activeEffects().count(a.loopSoundId), 0u);
    EXPECT_EQ(w.audio().activeEffects().count(a.boilingSoundId), 0u);
    EXPECT_FALSE(a.isLoopSoundPlaying);
    // The number of effects so far is kept, so that the loop below looks only at sounds started by
    // the off tap.
    const std::size_t effects = w.audio().effectFiles().size();
    w.tap(a.stoveSwitch->getPosition());
    EXPECT_FALSE(a.stoveSwitch->isVisible());
    std::vector<std::string> played;
    const std::vector<std::string> files = w.audio().effectFiles();
    for (std::size_t i = effects; i < files.size(); ++i) {
        const std::string& file = files[i];
        // With position 0, rfind can match only at the very start of the name, so this is a prefix
        // test. It leaves out the burst's sounds, which the expected list does not name.
        if (file.rfind("particles_", 0) != 0) {
            played.push_back(file);
        }
    }
    EXPECT_EQ(played, std::vector<std::string>{"P004_stove.mp3"}) << "the off tap plays only the stove (and its burst)";
    // Unlike switching on, which waits for the clock, switching off reaches the next step within a
    // single frame.
    w.step();
    EXPECT_EQ(w.currentStep(), 28);
}

TEST(DumAloo, EveryCutOfTheTimedSoundStopsBothIds) {
    HandiWorld w(2);
    DumAloo& a = *w.dum;
    // A made-up id is planted without starting a sound. A stop call that carries 4242 then shows
    // that the miss cuts the sound held in boilingSoundId, even on step 1.
    a.boilingSoundId = 4242;
    // The calls recorded while the world was built are dropped, so the stops collected below come
    // from the drag.
    w.audio().clearCalls();
    w.dragTo(a.oilBottle->getPosition(), {600, 650});
    std::vector<unsigned> stopped;
    for (const engine::AudioCall& c : w.audio().calls(engine::AudioCall::Kind::StopEffect)) {
        stopped.push_back(c.id);
    }
    EXPECT_NE(std::find(stopped.begin(), stopped.end(), 4242u), stopped.end()) << "a miss";
}

TEST(DumAloo, TenGesturesPeelTenPotatoesTheHintGoesToTheLowestUnpeeledAndAMovingKnifeIsNotTaken) {
    HandiWorld w(2);
    DumAloo& a = *w.dum;
    w.playUpTo(30);
    ASSERT_EQ(w.currentStep(), 31);
    EXPECT_EQ(a.knife->getPosition(), a.design(915, 221));
    EXPECT_NEAR(RitualWorld::handAt(&a).x, a.knife->getPositionX(), 40.0f) << "from the knife";
    // A miss first: the knife goes home, the hint comes back.
    w.dragTo(a.knife->getPosition(), {1000, 650});
    w.advance(0.55);
    EXPECT_EQ(a.knife->getPosition(), a.design(915, 221));
    for (int n = 1; n <= DumAloo::kPotatoes; ++n) {
        SCOPED_TRACE(n);
        // The next potato is asked for anew in each round, because every peel changes the answer.
        engine::Sprite* next = nextUnpeeledOf(a);
        ASSERT_NE(next, nullptr);
        // A result below 3.0 means the condition came true before the limit. The knife has to be
        // at rest and the gate free, or the next gesture would be refused and the count would fall
        // behind.
        ASSERT_TRUE(w.secondsUntil([&a] { return a.knife->getNumberOfRunningActions() == 0 && !gateHeldBy(a); }, 3.0) <
                    3.0);
        w.advance(0.05);
        w.peelOnce(next);
        // The count reads 1 to 9 after the first nine gestures and 0 after the tenth, so a count
        // of 10 cannot be seen from outside.
        EXPECT_EQ(a.peelCount, n == DumAloo::kPotatoes ? 0 : n) << "set back to 0 at the tenth";
        // lastPeeledIndex counts from 1, hence the subtraction. Opacity 250 marks the potato as
        // done at once, while its peeled picture is looked for about 0.6 s later.
        EXPECT_EQ(a.boardPotatoes[static_cast<std::size_t>(a.lastPeeledIndex - 1)]->getOpacity(), 250);
        EXPECT_FALSE(a.isDragging) << "one gesture peels one potato";
        if (n == 1) {
            // The knife still moves: it cannot be taken.
            const std::size_t taps = w.effects("tap.mp3");
            w.touchDown(a.knife->getPosition());
            w.step();
            EXPECT_FALSE(a.isDragging);
            EXPECT_EQ(w.effects("tap.mp3"), taps);
            w.touchUp(a.knife->getPosition());
            w.step();
            w.advance(0.6);
            engine::Sprite* peeled = a.boardPotatoes[static_cast<std::size_t>(a.lastPeeledIndex - 1)];
            EXPECT_EQ(peeled->getFileName(), "DA_PeeledPotato.png");
            EXPECT_EQ(w.effects("potatoPeel.mp3"), 1u);
            // A miss now: the hint goes to the lowest-numbered unpeeled one.
            w.dragTo(a.knife->getPosition(), {1000, 650});
            w.advance(1.2);
            const Vec2 hand = RitualWorld::handAt(&a);
            const Vec2 target = nextUnpeeledOf(a)->getPosition();
            const Vec2 knifeAt = a.knife->getPosition();
            // This is the cross product of knife to hand and knife to potato. It equals the second
            // length times the hand's distance from the line between knife and potato, so the
            // tolerance allows the hand 2 units off that line: 600 for a potato 300 units away.
            EXPECT_NEAR((hand - knifeAt).x * (target - knifeAt).y - (hand - knifeAt).y * (target - knifeAt).x, 0.0f,
                        (target - knifeAt).length() * 2.0f)
                << "the hand runs from the knife towards that potato";
        }
    }
    EXPECT_EQ(nextUnpeeledOf(a), nullptr);
    EXPECT_EQ(w.currentStep(), 31);
    // The tenth peel does not move the step on by itself. The counter stays at 31 until the knife
    // has left the board.
    w.advance(1.8);
    EXPECT_EQ(w.currentStep(), 32) << "when the knife has gone home";
    // The 800 units are added after the scaling: 915 is multiplied by designScaleX, the 800 is
    // not.
    EXPECT_EQ(a.knife->getPosition(), (Vec2{915.0f * a.designScaleX + 800.0f, 221.0f * a.designScaleY}));
}

// One row per stir of the potatoes' steps: what is counted, what falls or
// rises with it, after 254 qualifying events and at the 255th.
struct PotatoStir {
    int step;
    // Used only in the failure trace; the step number picks the sprites and the checks.
    const char* name;
};

TEST(DumAloo, ThePotatoStirsCount254EventsAndEndOnThe255th) {
    for (const PotatoStir& row : {PotatoStir{35, "potatoes"}, PotatoStir{39, "frying"}, PotatoStir{43, "gravy"}}) {
        SCOPED_TRACE(row.name);
        HandiWorld w(2);
        DumAloo& a = *w.dum;
        w.playUpTo(row.step - 1);
        ASSERT_EQ(w.currentStep(), row.step);
        engine::Sprite* tool = row.step == 35 ? a.smallSpoon : a.woodenSpoon;
        engine::Sprite* target = row.step == 35 ? a.potatoHeaps[0] : a.fryPotatoes;
        const Vec2 probe = row.step == 35 ? kSmallSpoonProbe : kFryProbe;
        // This is the sprite whose opacity shows the count. It starts at 255 and loses 1 with each
        // qualifying event, so its value is 255 minus the events so far.
        engine::Sprite* counted = row.step == 35   ? a.potatoHeaps[0]
                                  : row.step == 39 ? a.panSpreads[0]
                                                   : a.panSpiceHeaps[0];
        EXPECT_EQ(counted->getOpacity(), 255);
        const float oil = a.panOil->getScaleX();
        EXPECT_EQ(w.stirHeld(tool->getPosition(), target->getPosition(), 100, probe), 100);
        // Off the target the count pauses; the wobble goes on.
        const Vec2 finger = target->getPosition() - probe;
        for (int i = 0; i < 70; ++i) {
            w.touchMove(finger + kBesideLayer + Vec2{0, i % 2 == 0 ? 3.0f : -3.0f});
            w.step();
        }
        EXPECT_EQ(counted->getOpacity(), 155);
        if (row.step != 35) {
            EXPECT_NE(a.fryPotatoes->getSkewX(), 0.0f) << "the potatoes wobble";
        }
        // With the 100 events from before this makes 254, which leaves 255 - 254 = 1. Had the 70
        // moves beside the target counted, the stir would already have ended.
        EXPECT_EQ(w.stirOn(finger, 154), 154);
        EXPECT_EQ(counted->getOpacity(), 1);
        EXPECT_TRUE(a.isDragging);
        switch (row.step) {
            case 35:
                for (std::size_t i = 1; i < a.potatoHeaps.size(); ++i) {
                    EXPECT_EQ(a.potatoHeaps[i]->getOpacity(), 1);
                }
                for (engine::Sprite* s : a.bowlSpreads) {
                    // These rise as the heaps fall: 254 events have taken them from 0 to 254.
                    EXPECT_EQ(s->getOpacity(), 254);
                }
                break;
            case 39:
                EXPECT_EQ(a.panSalt->getOpacity(), 1);
                // 254 events at 0.001 each make 0.254, measured from the scale read before the
                // stir since the oil need not start at 1.
                EXPECT_NEAR(a.panOil->getScaleX(), oil - 0.254f, 1e-4f) << "the oil shrinks 0.001 an event";
                EXPECT_FLOAT_EQ(a.panOil->getScaleY(), a.panOil->getScaleX());
                break;
            default:
                EXPECT_EQ(a.panGravy->getOpacity(), 1);
                EXPECT_EQ(a.fryPotatoes->getOpacity(), 1);
                EXPECT_EQ(a.panDumAloo->getOpacity(), 254);
                break;
        }
        w.stirOn(finger, 1);
        // The last event ends the drag while the finger is still down. The touch-up below comes
        // afterwards and must do no harm to the step's end.
        EXPECT_FALSE(a.isDragging) << "the 255th event";
        EXPECT_EQ(counted->getOpacity(), 0);
        EXPECT_FALSE(a.isLoopSoundPlaying);
        if (row.step == 39) {
            EXPECT_EQ(a.fryPotatoes->getFileName(), "DA_FryPotato.png");
        }
        if (row.step == 43) {
            EXPECT_EQ(a.panDumAloo->getOpacity(), 255);
        }
        w.touchUp(finger);
        w.advance(0.55);
        EXPECT_EQ(w.currentStep(), row.step + 1);
        EXPECT_EQ(tool->getPosition(), a.design(-490, 343));
    }
}

TEST(DumAloo, TheFirstSpiceFallsOnATallerRectangleThanTheOtherThree) {
    HandiWorld w(2);
    DumAloo& a = *w.dum;
    w.playUpTo(32);
    ASSERT_EQ(w.currentStep(), 33);
    EXPECT_TRUE(RitualWorld::handShown(&a));
    // Low in the tall rectangle, below the short one.
    const Vec2 low{254, 330};
    w.dragTo(a.potatoSpiceBowls[1]->getPosition(), low);
    EXPECT_EQ(a.potatoSpiceCount, 0) << "spice 2 misses there";
    w.advance(1.12);
    EXPECT_NEAR(RitualWorld::handAt(&a).x, a.potatoSpiceBowls[0]->getPositionX(), 40.0f)
        << "the hint from the lowest-numbered bowl still to be used";
    ASSERT_GT(w.dragUntilDrop(a.potatoSpiceBowls[0]->getPosition(), low), 0.0);
    EXPECT_EQ(a.potatoSpiceCount, 1);
    // The index counts from 1, so 1 here stands for potatoSpiceBowls[0].
    EXPECT_EQ(a.potatoSpiceIndex, 1);
    w.advance(2.05);
    EXPECT_NEAR(RitualWorld::handAt(&a).x, a.potatoSpiceBowls[1]->getPositionX(), 40.0f) << "then from bowl 2";
}

TEST(DumAloo, ThePeeledPotatoesLetGoShortGoBackOntoTheBoardOneByOne) {
    HandiWorld w(2);
    DumAloo& a = *w.dum;
    w.playUpTo(31);
    ASSERT_EQ(w.currentStep(), 32);
    const Vec2 board = a.woodenBoard->getPosition();
    // Picking up the board swaps the single potatoes for one group that can be carried. Letting go
    // short has to undo the swap, or the potatoes would be missing or shown twice.
    w.touchDown(board);
    w.step();
    EXPECT_TRUE(a.boardGroup->isVisible());
    EXPECT_FALSE(a.boardPotatoes[0]->isVisible());
    EXPECT_EQ(a.boardGroup->getPosition(), board);
    w.touchMove({900, 600});
    w.step();
    w.touchUp({900, 600});
    w.step();
    w.advance(0.55);
    EXPECT_EQ(a.boardGroup->getPosition(), board);
    EXPECT_FALSE(a.boardGroup->isVisible());
    for (engine::Sprite* potato : a.boardPotatoes) {
        EXPECT_TRUE(potato->isVisible());
    }
    w.advance(0.6);
    // The second try starts from the same place and succeeds, which shows that the failed one left
    // the step fully playable.
    ASSERT_GT(w.dragUntilDrop(board, kPotatoBowl), 0.0);
    w.advance(0.55);
    EXPECT_TRUE(a.bowlPotatoes->isVisible());
    EXPECT_EQ(w.currentStep(), 33);
}

TEST(DumAloo, ServingLeavesNothingToTouchAndTheGarnishFallsBeforeThePopup) {
    HandiWorld w(2);
    DumAloo& a = *w.dum;
    w.playUpTo(43);
    ASSERT_EQ(w.currentStep(), 44);
    const double dropped = w.dragUntilDrop(a.pan->getPosition(), {277, 274});
    ASSERT_GT(dropped, 0.0);
    EXPECT_EQ(w.currentStep(), 45);
    const std::size_t taps = w.effects("tap.mp3");
    // After the serving drop even the napkin, which still moves in the closing scene, gives no tap
    // sound when dragged.
    w.dragTo(a.napkin->getPosition(), {600, 600});
    EXPECT_EQ(w.effects("tap.mp3"), taps);
    // By 2.55 s the dish has changed places: full size in the bowl and fully faded in the pan.
    w.advance(2.55 - (w.time() - dropped));
    EXPECT_FLOAT_EQ(a.bowlDumAloo->getScaleX(), 1.0f);
    EXPECT_EQ(a.panDumAloo->getOpacity(), 0);
    w.advance(2.85 - (w.time() - dropped));
    EXPECT_GT(a.stove->getPositionX(), 1366.0f);
    EXPECT_EQ(w.currentStep(), 45) << "the stove's leave moves nothing on";
    // At 6.0 s the garnish, napkin and bowl are all in their final places and the popup is still
    // to come; it must be there by 7.05 s.
    w.advance(6.0 - (w.time() - dropped));
    EXPECT_EQ(a.garnish[0]->getPosition(), a.design(665, 356));
    EXPECT_EQ(a.garnish[1]->getPosition(), a.design(691, 362));
    EXPECT_EQ(a.garnish[2]->getPosition(), a.design(703, 358));
    EXPECT_EQ(a.napkin->getPosition(), a.design(687, 258));
    EXPECT_EQ(a.whiteBowlBack->getPosition(), a.design(678, 312));
    EXPECT_EQ(RitualWorld::popupOf(&a), nullptr);
    w.advance(7.05 - (w.time() - dropped));
    EXPECT_NE(RitualWorld::popupOf(&a), nullptr);
}

}  // namespace
}  // namespace cooking_test
