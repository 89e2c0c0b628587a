// The baby-shower ceremony: the outside steps and their gate, the walk and
// its silence, the garland spots, the temple offerings and their pages, the
// aarti, the supda objects and the five transfers with their counter, the
// level end, and the mends (a carried drag in step 17, the success latch).

#include <gtest/gtest.h>

#include <algorithm>

#include "ceremonies/CeremonyWorld.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

namespace rituals_test {
namespace {

// Plays steps 1 to 6 in order in one world. Each wait is chosen to end just after the timed part
// before it, so the order and the lengths both matter.
TEST(ShowerOutside, KumkumWaterDoorAndFeet) {
    ShowerWorld world;
    BabyShowerRitual* r = world.s();
    world.advance(0.7);
    EXPECT_EQ(r->kumkumBag->getPosition(), (Vec2{977, 265}));
    // Spoken 0.5 s after the first hint, which comes 0.6 s after the entry.
    EXPECT_TRUE(world.spoken().empty());
    // The waits now add up to 1.15 s, just past the 1.1 s at which the first text is due. At 0.7 s
    // it was still too early.
    world.advance(0.45);
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"put kumkum in plate"});
    // Contact fires the drop before the finger lifts.
    world.grab(r->kumkumBag->getPosition(), r->kumkumMark->getPosition() - Vec2{0, 50});
    // The finger is still down here, yet the drag is over. The release further down must therefore
    // change nothing.
    EXPECT_FALSE(r->isDragging);
    EXPECT_EQ(r->kumkumBag->getOpacity(), 250);
    EXPECT_EQ(r->kumkumBag->getRotation(), 0.0f);
    EXPECT_TRUE(r->isLoopSoundPlaying);
    EXPECT_EQ(world.effects("tap.mp3"), 1u);
    world.release(Vec2{500, 500});
    // The kumkum is poured for about three seconds with its loop sound. Both the step and the end
    // of the sound depend on that time running out.
    world.advance(3.1);
    ASSERT_EQ(r->currentStep, 2);
    EXPECT_FALSE(r->isLoopSoundPlaying);
    EXPECT_EQ(r->kumkumMark->getOpacity(), 255);

    world.advance(0.6);
    world.place(r->kalash->getPosition(), r->kumkumMark->getPosition() - Vec2{0, 50});
    world.advance(3.3);
    ASSERT_EQ(r->currentStep, 3);
    // The wet mark replaces the dry one, so exactly one of the two may be seen.
    EXPECT_EQ(r->wetKumkum->getOpacity(), 255);
    EXPECT_EQ(r->kumkumMark->getOpacity(), 0);

    world.tap(r->door->getPosition());
    EXPECT_EQ(r->door->getPictureName(), "BR_Door2.png");
    EXPECT_EQ(r->door->getPosition(), (Vec2{532, 477}));
    world.advance(1.1);
    ASSERT_EQ(r->currentStep, 4);

    // Released over the plate: a hold of 0.8 s refuses the next touch.
    world.place(r->character->getPosition(), r->kumkumPlate->getPosition());
    EXPECT_EQ(r->character->getLocalZOrder(), 1);
    // The step has changed by 0.4 s but the hold lasts 0.8 s, so the touch below meets a step that
    // is ready and a gate that is still shut. The next 0.5 s carry the test past the hold.
    world.advance(0.4);
    ASSERT_EQ(r->currentStep, 5);
    EXPECT_EQ(r->characterLeg->getPictureName(), "BR_Leg2.png");
    world.touchDown(r->character->getPosition());
    world.step();
    EXPECT_FALSE(r->isDragging);
    world.release(r->character->getPosition());
    world.advance(0.5);
    world.place(r->character->getPosition(), r->cloth->getPosition());
    world.advance(0.9);
    ASSERT_EQ(r->currentStep, 6);
    EXPECT_TRUE(r->footPrint->isVisible());
    world.place(r->character->getPosition(), Vec2{1123, 150});
    world.advance(0.4);
    EXPECT_EQ(r->currentStep, 7);
    // The character ends at its own place for the walk, not at the point where the finger let go.
    EXPECT_EQ(r->character->getPosition(), (Vec2{1132, 358}));
}

// A miss has its own, shorter hold. The test checks the clean-up at the release, a refused touch
// inside the hold and an accepted one after it.
TEST(ShowerOutside, AMissStopsTheWaterAndTheGateRefusesTheNextTouch) {
    ShowerWorld world;
    BabyShowerRitual* r = world.s();
    world.playTo(4);
    ASSERT_EQ(r->currentStep, 4);
    const Vec2 home = r->character->getPosition();
    // The loop is started by hand, so that there is a sound for the miss to stop.
    r->playTimedLoop("3_Water.mp3", true, 2.7f);
    world.place(home, Vec2{300, 600});
    EXPECT_FALSE(r->isLoopSoundPlaying);
    EXPECT_EQ(r->character->getLocalZOrder(), 0);
    // The second touch within the 0.5 s hold is refused.
    world.advance(0.3);
    world.touchDown(r->character->getPosition());
    world.step();
    EXPECT_FALSE(r->isDragging);
    world.release(home);
    // Now 0.6 s after the miss: the character is home and the gate is open again, so the same
    // touch is accepted.
    world.advance(0.3);
    EXPECT_EQ(r->character->getPosition(), home);
    world.touchDown(home);
    world.step();
    EXPECT_TRUE(r->isDragging);
}

// Step 7 needs no touch. The test brackets the end of the walk, then checks that the garland step
// neither speaks nor shows the hand until a drag has missed.
TEST(ShowerWalk, EndsAt11Point3SecondsAndStep8StaysSilentUntilAMiss) {
    ShowerWorld world;
    BabyShowerRitual* r = world.s();
    world.playTo(6);
    world.place(r->character->getPosition(), Vec2{1123, 150});
    world.advance(0.35);
    ASSERT_EQ(r->currentStep, 7);
    const auto timesSpoken = [&world](const std::string& text) {
        const std::vector<std::string> all = world.spoken();
        return std::count(all.begin(), all.end(), text);
    };
    world.advance(1.2);
    EXPECT_EQ(world.spoken().back(), "let's go to another room");
    // Touches during the walk do nothing.
    world.place(Vec2{683, 384}, Vec2{900, 300});
    // The waits since the drop now add up to 11.25 s and the walk still runs. With the next 0.35 s
    // they reach 11.6 s, so the end must fall in between.
    world.advance(9.7);
    EXPECT_EQ(r->currentStep, 7);
    world.advance(0.35);
    EXPECT_EQ(r->currentStep, 8);
    EXPECT_FLOAT_EQ(r->walkLayer->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(r->garlandLayer->getScaleX(), 1.0f);
    // The walking legs are back on their first picture once the walk is over.
    EXPECT_EQ(r->walkLegs->getPictureName(), "BR_WalkLeg1.png");
    EXPECT_TRUE(r->walkLegs->isVisible());

    // Five seconds is far longer than a first hint takes in the other steps, so silence here means
    // that none was asked for.
    world.advance(5.0);
    EXPECT_EQ(world.spoken().back(), "let's go to another room");
    EXPECT_EQ(timesSpoken("let's go to another room"), 1);
    EXPECT_FALSE(world.handShown(r));
    world.place(at(r->garlandFrames[1], r), Vec2{600, 600});
    // The text comes between 1.0 s and 1.2 s after the miss, since the thumbnail's way home and
    // the hint's delay come first.
    world.advance(1.0);
    EXPECT_EQ(timesSpoken("place garlands to character"), 0);
    world.advance(0.2);
    EXPECT_EQ(world.spoken().back(), "place garlands to character");
    EXPECT_EQ(timesSpoken("place garlands to character"), 1);
}

// Compares whole texts, so asking for the empty string counts just the empty texts that were
// spoken.
int timesSpoken(const ShowerWorld& world, const std::string& text) {
    const std::vector<std::string> all = world.spoken();
    return static_cast<int>(std::count(all.begin(), all.end(), text));
}

// An empty text still goes through the voice and is recorded as spoken. The hand must appear
// although nothing can be heard.
TEST(ShowerVoice, Step6SpeaksAnEmptyTextAndStillHints) {
    ShowerWorld world;
    BabyShowerRitual* r = world.s();
    world.playTo(6);
    ASSERT_EQ(r->currentStep, 6);
    world.advance(1.2);
    ASSERT_FALSE(world.spoken().empty());
    EXPECT_EQ(world.spoken().back(), "");
    EXPECT_EQ(timesSpoken(world, ""), 1);
    EXPECT_TRUE(world.handShown(r));
}

// Runs all five transfers and expects one more empty text after each, including the one for step
// 23, which follows the last transfer.
TEST(ShowerVoice, Steps19To23SpeakAnEmptyTextOnTheirFirstHint) {
    ShowerWorld world;
    BabyShowerRitual* r = world.s();
    world.playTo(18);
    ASSERT_EQ(r->currentStep, 18);
    world.advance(1.2);
    EXPECT_EQ(world.spoken().back(), "put all objects from supda to paalav");
    // Earlier steps can have spoken empty texts too, step 6 among them, so the count starts from
    // here.
    const int before = timesSpoken(world, "");
    // Each transfer waits for the next step's first hint.
    for (int step = 18; step <= BabyShowerRitual::kLastStep; ++step) {
        // Even steps pass true and odd steps false, because the transfers alternate in direction.
        world.transfer(step % 2 == 0);
        world.advance(1.2);
        ASSERT_EQ(r->currentStep, step + 1);
        EXPECT_EQ(world.spoken().back(), "") << "step " << step + 1;
        // With step 18 just played the count is before + 1, and with step 22 it is before + 5.
        EXPECT_EQ(timesSpoken(world, ""), before + step - 17) << "step " << step + 1;
    }
    EXPECT_TRUE(r->isHintSpoken[23]);
    // The hint of step 23 is marked as spoken, but no hand is shown because nothing is left to
    // drag.
    EXPECT_FALSE(world.handShown(r));
}

// The temple step behaves like the garland step: no hint on entry, then voice and hand a little
// over a second after the first miss.
TEST(ShowerTemple, Step9StaysSilentUntilAPieceIsLiftedAwayFromItsTarget) {
    ShowerWorld world;
    BabyShowerRitual* r = world.s();
    world.playTo(9);
    ASSERT_EQ(r->currentStep, 9);
    world.advance(3.0);
    EXPECT_EQ(timesSpoken(world, "garland to photo"), 0);
    EXPECT_FALSE(world.handShown(r));
    world.place(at(r->templeThumbs[1], r), Vec2{1200, 650});
    world.advance(1.0);
    EXPECT_EQ(timesSpoken(world, "garland to photo"), 0);
    EXPECT_FALSE(world.handShown(r));
    world.advance(0.2);
    EXPECT_EQ(timesSpoken(world, "garland to photo"), 1);
    EXPECT_TRUE(world.handShown(r));
}

// One drag in a garland case. Thumbnails and spots are numbered from 1, which leaves 0 free to
// mean that the spot refuses.
struct GarlandMove {
    int thumb;
    int over;    // the spot the thumbnail is moved onto
    int filled;  // the spot filled, 0 none
};

struct GarlandCase {
    const char* name;
    std::vector<GarlandMove> moves;
};

// The moves show the rules. Thumbnails 2 and 3 may fill either spot 2 or spot 3, thumbnail 1 is
// refused by spot 3, and a filled spot takes nothing more. In the last case thumbnail 2 fills spot
// 2 and then spot 3, so a thumbnail is not used up.
const GarlandCase kGarlandCases[] = {
    {"in order", {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}},
    {"three on two, then two on three", {{3, 2, 2}, {2, 2, 0}, {2, 3, 3}, {1, 1, 1}}},
    {"one never on three", {{1, 3, 0}, {2, 2, 2}, {3, 3, 3}, {1, 1, 1}}},
    {"a placed one picked again fills what is free", {{2, 2, 2}, {2, 3, 3}, {1, 1, 1}}},
};

TEST(ShowerGarlands, TheSpotTable) {
    for (const GarlandCase& c : kGarlandCases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own world, since filled spots and the count would carry over.
        ShowerWorld world;
        BabyShowerRitual* r = world.s();
        world.playTo(8);
        ASSERT_EQ(r->currentStep, 8);
        int placed = 0;
        for (const GarlandMove& m : c.moves) {
            // Four entries so that spots 1 to 3 can be used as indexes; entry 0 stays unused.
            std::array<bool, 4> shownBefore{};
            for (int s = 1; s <= 3; ++s) {
                shownBefore[s] = r->garlandSpots[s]->isVisible();
            }
            world.grab(at(r->garlandFrames[m.thumb], r), at(r->garlandSpots[m.over], r));
            // A garland is placed on contact, so the drag is already over with the finger down. On
            // a refusal it goes on until the release.
            EXPECT_EQ(r->isDragging, m.filled == 0);
            world.release(at(r->garlandSpots[m.over], r));
            // A refused thumbnail needs time to fly home before the next move takes one. A placed
            // garland shows after 0.3 s, so 0.35 s is enough.
            world.advance(m.filled == 0 ? 1.2 : 0.35);
            for (int s = 1; s <= 3; ++s) {
                // Spots shown earlier must stay and the filled one must join them. Any other
                // change fails, such as a garland landing on the wrong spot.
                EXPECT_EQ(r->garlandSpots[s]->isVisible(), shownBefore[s] || s == m.filled) << "spot " << s;
            }
            placed += m.filled != 0 ? 1 : 0;
            EXPECT_EQ(r->garlandCount, placed);
        }
        // Every case in the table ends with three garlands placed, whatever its order, and the
        // third one moves the scene to step 9.
        EXPECT_EQ(r->garlandCount, 3);
        EXPECT_EQ(r->currentStep, 9);
        world.advance(2.5);
        EXPECT_FLOAT_EQ(r->garlandLayer->getScaleX(), 0.0f);
        EXPECT_FLOAT_EQ(r->templeLayer->getScaleX(), 1.0f);
    }
}

// Guards the short gap between a drop and the garland's appearance.
TEST(ShowerGarlands, ASpotIsTakenFromTheDropOnNotOnlyOnceItShows) {
    ShowerWorld world;
    BabyShowerRitual* r = world.s();
    world.playTo(8);
    world.grab(at(r->garlandFrames[2], r), at(r->garlandSpots[2], r));
    world.release(at(r->garlandSpots[2], r));
    // Within the 0.3 s before spot 2 shows, thumbnail 3 goes to spot 3.
    world.grab(at(r->garlandFrames[3], r), at(r->garlandSpots[2], r));
    // Still dragging over spot 2 means that the spot refused. If a spot counted as free until its
    // garland showed, this second contact would fill it again and the count would be 2.
    EXPECT_TRUE(r->isDragging);
    world.release(at(r->garlandSpots[2], r));
    EXPECT_EQ(r->garlandCount, 1);
}

// Offers the seven thumbnails in order, where thumbnail k belongs to step k + 8, and checks the
// page after each full group of three.
TEST(ShowerTemple, OfferingsPageOnAndThePanelLeavesAtStep16) {
    ShowerWorld world;
    BabyShowerRitual* r = world.s();
    world.playTo(9);
    ASSERT_EQ(r->currentStep, 9);
    // Thumbnails outside the open page have scale 0, so the scale tells which page is open.
    const auto scaled = [r](int k) { return r->templeThumbs[k]->getScaleX() > 0.0f; };
    EXPECT_TRUE(scaled(1) && scaled(3) && !scaled(4));
    // Only the current step's thumbnail is taken.
    world.grab(at(r->templeThumbs[2], r), at(r->templeObjects[2], r));
    EXPECT_FALSE(r->isDragging);
    world.release(at(r->templeObjects[2], r));
    // Waits out whatever the refused touch may have left behind before the first real offering.
    world.advance(0.6);
    world.offer(1);
    EXPECT_EQ(r->currentStep, 10);
    EXPECT_EQ(r->templeObjects[1]->getOpacity(), 255);
    EXPECT_EQ(r->templeThumbs[1]->getOpacity(), 150);
    // A release away from the object: the proxy goes home and the ghost goes.
    world.place(at(r->templeThumbs[2], r), Vec2{1200, 650});
    EXPECT_EQ(r->templeObjects[2]->getOpacity(), 0);
    world.advance(0.6);
    EXPECT_TRUE(r->templeThumbs[2]->isVisible());
    EXPECT_EQ(r->dragProxy->getPosition(), stage::kParkPosition);
    world.offer(2);
    world.offer(3);
    // The third offering fills page 0, so the panel turns by itself to thumbnails 4 to 6.
    EXPECT_EQ(r->thumbPage, 1);
    EXPECT_TRUE(!scaled(1) && scaled(4) && scaled(6) && !scaled(7));
    for (int k = 4; k <= 6; ++k) {
        world.offer(k);
    }
    EXPECT_EQ(r->thumbPage, 2);
    // The last page holds thumbnail 7 alone.
    EXPECT_TRUE(scaled(7) && !scaled(6));
    world.offer(7);
    EXPECT_EQ(r->currentStep, 16);
    // The panel needs time to slide out. The grab below would prove nothing while it was still in
    // place.
    world.advance(1.0);
    EXPECT_LT(r->templePanel->getPositionX(), -1000.0f);
    // Where thumbnail 7 stood, the slid-away panel answers nothing; the
    // thali is now the only pick.
    world.grab(Vec2{107, 394}, Vec2{500, 500});
    EXPECT_FALSE(r->isDragging);
    world.release(Vec2{500, 500});
}

// Stops one move short of 150, lets the thali go home, and finishes with a single move in a new
// drag, so the count has to survive the release.
TEST(ShowerTemple, TheAartiCountsAcrossDragsThenTheTempleCloses) {
    ShowerWorld world;
    BabyShowerRitual* r = world.s();
    world.playTo(16);
    ASSERT_EQ(r->currentStep, 16);
    // The slot after the seven offerings holds the thali.
    engine::Sprite* thali = r->templeObjects[BabyShowerRitual::kTempleObjects];
    world.circle(149);
    world.release(at(r->photo, r));
    EXPECT_EQ(r->rubCount, 149);
    world.advance(0.6);
    EXPECT_EQ(thali->getPosition(), (Vec2{268, 174}));
    world.circle(1);
    EXPECT_EQ(r->rubCount, 150);
    EXPECT_FALSE(r->isDragging);
    world.release(at(r->photo, r));
    // The success latch: the thali going home is not taken again.
    world.advance(0.2);
    world.grab(at(thali, r), at(r->photo, r));
    EXPECT_FALSE(r->isDragging);
    world.release(at(r->photo, r));
    // The step changes and the temple layer shrinks to nothing first. The supda layer needs
    // another second to reach full size.
    world.advance(0.9);
    EXPECT_EQ(r->currentStep, 17);
    EXPECT_FLOAT_EQ(r->templeLayer->getScaleX(), 0.0f);
    world.advance(1.0);
    EXPECT_FLOAT_EQ(r->supdaLayer->getScaleX(), 1.0f);
}

// A drag begun with the thali is carried into a step that has its own picked object, still 0 at
// that point. Moving and releasing must treat 0 as no object.
TEST(ShowerSupda, ADragCarriedIntoStep17WithNoObjectMovesNothing) {
    ShowerWorld world;
    BabyShowerRitual* r = world.s();
    world.playTo(16);
    engine::Sprite* thali = r->templeObjects[BabyShowerRitual::kTempleObjects];
    world.grab(at(thali, r), Vec2{900, 600});
    ASSERT_TRUE(r->isDragging);
    // The step moves on under the finger.
    r->currentStep = 17;
    ASSERT_EQ(r->pickedSupdaObject, 0);
    // Entry 0 is a filler, so that the indexes match the objects, which are numbered from 1.
    const Vec2 tools[5] = {{},
                           r->supdaTools[1]->getPosition(),
                           r->supdaTools[2]->getPosition(),
                           r->supdaTools[3]->getPosition(),
                           r->supdaTools[4]->getPosition()};
    world.touchMove(Vec2{700, 300});
    world.step();
    world.release(Vec2{700, 300});
    EXPECT_FALSE(r->isDragging);
    // Long enough for a wrongly started flight home to have moved an object by now.
    world.advance(0.6);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(r->supdaTools[k]->getPosition(), tools[k]);
    }
    EXPECT_EQ(r->supdaCount, 0);
}

// Objects 3 and 1 go in first, so 2 is the lowest one left and the hint has to start from it.
TEST(ShowerSupda, ObjectsInAnyOrderAndTheHintPointsAtTheLowestLeft) {
    ShowerWorld world;
    BabyShowerRitual* r = world.s();
    world.playTo(17);
    ASSERT_EQ(r->currentStep, 17);
    world.intoSupda(3);
    world.intoSupda(1);
    EXPECT_EQ(r->supdaCount, 2);
    // A miss re-shows the hand: from object 2.
    world.place(at(r->supdaTools[2], r), Vec2{1200, 650});
    // The object takes 0.6 s to get home and the hand comes 0.5 s later. The last 0.02 s is a
    // little more than one frame.
    world.advance(0.6 + 0.52);
    // The hand has just set off from object 2 (object 1 sits 105 higher).
    EXPECT_NEAR(r->hintLayer->hand()->getPositionY(), r->supdaTools[2]->getPositionY() - 30, 10.0f);
    world.intoSupda(4);
    world.intoSupda(2);
    // The fourth object completes the step. The loose pictures in the supda shrink to 0 and the
    // single bundle takes their place.
    EXPECT_EQ(r->currentStep, 18);
    EXPECT_TRUE(r->supdaBundle->isVisible());
    EXPECT_TRUE(r->counterButton->isVisible());
    EXPECT_FLOAT_EQ(r->supdaPlaced[1]->getScaleX(), 0.0f);
    world.advance(0.3);
    EXPECT_LT(r->supdaPanel->getPositionX(), -400.0f);
    // Where the panel stood, nothing answers.
    world.touchDown(Vec2{97, 529});
    world.step();
    EXPECT_FALSE(r->isDragging);
    world.release(Vec2{97, 529});
}

// Checks that both ends of the hand's path are right even though the path is asked for while the
// layer is still changing size.
TEST(ShowerSupda, TheFirstHintRunsBetweenTheObjectAndTheSupdaWhileTheRoomStillGrows) {
    ShowerWorld world;
    BabyShowerRitual* r = world.s();
    world.playTo(16);
    world.circle(BabyShowerRitual::kAartiMoves);
    world.release(at(r->photo, r));
    // Stops on the first frame that shows step 17, so the waits below count from the start of the
    // step. The limit of 120 frames keeps a failure from looping for ever.
    for (int frame = 0; frame < 120 && r->currentStep != 17; ++frame) {
        world.step();
    }
    ASSERT_EQ(r->currentStep, 17);
    // The hint is asked for 0.6 s into the step, while the room is still
    // growing; the hand shows 0.5 s later, once it has grown.
    world.advance(0.6 + 0.5 + 1.0 / 60);
    // The positions below are read inside the layer and compared directly with the hand's. That
    // holds only at scale 1, so this has to be true first.
    ASSERT_FLOAT_EQ(r->supdaLayer->getScale(), 1.0f);
    const Vec2 from = r->supdaTools[1]->getPosition() + Vec2{40, -30};
    const Vec2 to = r->supda->getPosition() + Vec2{40, -30};
    EXPECT_NEAR(r->hintLayer->hand()->getPositionX(), from.x, 6.0f);
    EXPECT_NEAR(r->hintLayer->hand()->getPositionY(), from.y, 6.0f);
    // Just before the hand jumps back for its next pass.
    world.advance(1.96);
    EXPECT_NEAR(r->hintLayer->hand()->getPositionX(), to.x, 8.0f);
    EXPECT_NEAR(r->hintLayer->hand()->getPositionY(), to.y, 8.0f);
}

// Plays steps 18 to 22 as transfers 1 to 5 and reads the counter after each, with one miss on the
// way.
TEST(ShowerSupda, TheCounterOverTheFiveTransfersAndTheEnd) {
    ShowerWorld world;
    BabyShowerRitual* r = world.s();
    world.playTo(18);
    ASSERT_EQ(r->currentStep, 18);
    EXPECT_EQ(r->counterLabel->getString(), "01/05");
    // Indexed by transfers done. The counter already stands at 01/05 before the first transfer and
    // still does after it; from the second on it rises by one each time.
    const char* const labels[6] = {"", "01/05", "02/05", "03/05", "04/05", "05/05"};
    for (int t = 1; t <= 5; ++t) {
        const int step = 17 + t;
        ASSERT_EQ(r->currentStep, step);
        if (t == 2) {
            // A miss leaves the supda where the finger let it go.
            world.place(at(r->supdaBundle, r), Vec2{700, 650});
            // Enough time for a flight home to show, if there were one.
            world.advance(0.7);
            EXPECT_EQ(at(r->supdaBundle, r), (Vec2{700, 650}));
        }
        // The transfer starts from wherever the supda lies now, which for the second one is the
        // place of the miss.
        world.transfer(step % 2 == 0);
        EXPECT_EQ(r->transferCount, t);
        EXPECT_EQ(r->counterLabel->getString(), labels[t]);
    }
    EXPECT_EQ(r->currentStep, 23);
    EXPECT_FALSE(isLvlComplete);
    // The level is not complete on the last transfer itself but within 0.7 s after it.
    world.advance(0.7);
    EXPECT_TRUE(isLvlComplete);
}

// The second drag starts while the supda is still settling from the first. Without the latch it
// could count as a second transfer and skip a step.
TEST(ShowerSupda, TheLatchRefusesTheSupdaOnItsWayToThePaalav) {
    ShowerWorld world;
    BabyShowerRitual* r = world.s();
    world.playTo(18);
    world.place(at(r->supdaBundle, r), at(r->paalav, r));
    EXPECT_EQ(r->transferCount, 1);
    world.place(at(r->supdaBundle, r), at(r->paalav, r));
    world.advance(0.4);
    EXPECT_EQ(r->transferCount, 1);
    EXPECT_EQ(r->currentStep, 19);
}

// The back key raises the exit flag here but does not pause the scene. The pour that has just
// begun runs on for its usual 3.1 s and leads to step 2.
TEST(ShowerBackKey, DoesNothingInTheScene) {
    ShowerWorld world;
    BabyShowerRitual* r = world.s();
    world.advance(0.7);
    world.place(r->kumkumBag->getPosition(), r->kumkumMark->getPosition() - Vec2{0, 50});
    world.back();
    EXPECT_FALSE(r->isPausedByBackKey());
    EXPECT_TRUE(isExitShow);
    world.advance(3.1);
    EXPECT_EQ(r->currentStep, 2);
}

}  // namespace
}  // namespace rituals_test
