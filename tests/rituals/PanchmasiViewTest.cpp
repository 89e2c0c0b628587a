// Rakhi making: the intro popup holds everything but its close button;
// tools drop on release only; the potli folds answer as fast as the child
// taps; step 11's pieces go in any order; the end fades to the tying.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "activities/rituals/PanchmasiView.h"
#include "activities/rituals/PanchmasiView_Hand.h"
#include "engine/render/Label.h"
#include "rituals/RitualWorld.h"

namespace rituals_test {
namespace {

using engine::Vec2;

// Plays the rakhi making through simulated taps and drags, then reads the activity's own fields,
// the spoken lines and the sound counts to see how it answered. The fixture starts the activity
// with its intro open; playUpTo() closes that and goes through the real gestures of each step, and
// the test takes over from there. Time passes through the world's calls, so every wait has to
// outlast the animation or gate it covers. Many checks place one look just before a deadline and
// another just after it.
const Vec2 kClose{1084, 624};
// The turn-over icon, tapped in step 9 before the shell can be placed.
const Vec2 kIcon{675, 418};
// Where the tools of steps 6, 7 and 8 are dropped.
const Vec2 kRakhi{683, 407};
// Piece p of step 11 belongs on spot p. The first spot, the centre diamond, is also where the
// stones of steps 12 and 13 are dropped.
const Vec2 kDiamondSpots[3] = {{685, 404}, {556, 403}, {799, 409}};
// Where each piece of step 11 waits: tool 11, piece 1, piece 2.
const Vec2 kPieces[3] = {{1223, 500}, {1240, 442}, {1240, 561}};

class Making : public ::testing::Test {
protected:
    void SetUp() override {
        a = world.start<PanchmasiView>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it again.
        ASSERT_NE(a, nullptr);
        // Gives the intro popup time to open before the first touch.
        world.advance(0.6);
    }
    // Reads the present position, not the home one, so a test that wants to check a return has to
    // store the home before it drags. The index is the step number; entry 1 belongs to step 1.
    Vec2 toolAt(int t) const { return a->tools[t]->getPosition(); }
    void closeIntro() {
        world.tap(kClose);
        // Outlasts the popup's closing as well as the first spoken line and the hand, which are
        // there 0.85 s after the tap.
        world.advance(0.9);
    }
    // Drags the tool from where it is now and then waits. The default 1.3 s covers the usual end
    // of a step; steps with a longer animation pass their own time.
    void placeOn(int tool, Vec2 target, double settle = 1.3) {
        world.dragTo(toolAt(tool), target);
        world.advance(settle);
    }
    // One tap on the gathered cloth and three on its folds, with no wait between them, since the
    // folds have to keep up with quick taps. Afterwards tapCount is 4.
    void foldPotli() {
        world.tap({688, 408});
        world.tap({609, 436});
        world.tap({665, 434});
        world.tap({671, 386});
    }
    // From the intro to the start of step `last` + 1.
    void playUpTo(int last) {
        // Starts by closing the intro, so it can be called once, on a freshly started activity.
        closeIntro();
        for (int s = 1; s <= last; ++s) {
            // A failed ASSERT leaves this helper but not the test that called it. That is why the
            // callers assert currentStep again before they go on.
            ASSERT_EQ(a->currentStep, s) << "before step " << s;
            switch (s) {
                case 1:
                case 2:
                case 3:
                case 4:
                // Tools count from 1 and dish items from 0, so tool 3 goes onto dishItems[2].
                case 5: placeOn(s, a->dishItems[s - 1]->getPosition()); break;
                case 6:
                    foldPotli();
                    // The needle cannot be picked up until the voice has asked for it, which is
                    // within 0.5 s of the last fold.
                    world.advance(0.6);
                    placeOn(6, kRakhi, 2.8);
                    break;
                case 7: placeOn(7, kRakhi, 3.3); break;
                case 8: placeOn(8, kRakhi, 1.3); break;
                case 9:
                    world.tap(kIcon);
                    // The rakhi has to finish turning and the shell has to become available before
                    // it is dragged.
                    world.advance(0.5);
                    placeOn(9, a->seaShell->getPosition());
                    break;
                case 10: placeOn(10, {685, 401}, 9.3); break;
                case 11:
                    for (int p = 0; p < 3; ++p) {
                        world.dragTo(kPieces[p], kDiamondSpots[p]);
                        // The first two pieces leave the step open and need only their own
                        // landing; the third ends it and takes the longer wait.
                        world.advance(p < 2 ? 0.8 : 1.3);
                    }
                    break;
                // Steps 12 and 13, the red and the white stones.
                default: placeOn(s, kDiamondSpots[0]); break;
            }
        }
    }

    RitualWorld world{1};
    // A plain pointer to what start() returned; the fixture does not delete it.
    PanchmasiView* a = nullptr;
};

TEST_F(Making, IntroPopupAnswersOnlyItsCloseButton) {
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"Let's make Panchmasi"});
    EXPECT_GT(a->settingPanel->skipButton->getScaleX(), 0.0f);
    // The cloth is dragged exactly where it would count, so only the open popup can stop it: the
    // dish item stays at scale 0 and the tool stays opaque.
    world.dragTo(toolAt(1), a->dishItems[0]->getPosition());
    world.advance(1.0);
    EXPECT_EQ(a->dishItems[0]->getScaleX(), 0.0f);
    EXPECT_EQ(a->tools[1]->getOpacity(), 255);
    EXPECT_FALSE(RitualWorld::handShown(a));
    EXPECT_EQ(a->introLayer->getScaleX(), 1.0f);

    // Clears the earlier calls so that the count below holds just what the tap causes.
    world.clearHostCalls();
    world.tap(kClose);
    EXPECT_EQ(a->closeButton->getOpacity(), 250);
    EXPECT_EQ(world.hostCount("StopTextToSpeech"), 1u) << "the greeting is cut";
    world.advance(0.25);
    EXPECT_EQ(a->introLayer->getScaleX(), 0.0f);
    EXPECT_EQ(a->itemNameLabel->getString(), "Cloth");
    world.advance(0.6);
    EXPECT_EQ(world.spoken(), (std::vector<std::string>{"Let's make Panchmasi", "add piece of cloth"}));
    EXPECT_TRUE(RitualWorld::handShown(a));
    // A second close tap does nothing.
    world.tap(kClose);
    // One sound in all, so the second tap was not taken as a tap on the button.
    EXPECT_EQ(world.effects("tap.mp3"), 1u);
}

TEST_F(Making, DropIsTestedOnReleaseAndAMissReturnsInTwoTenths) {
    closeIntro();
    const Vec2 home = toolAt(1);
    const Vec2 target = a->dishItems[0]->getPosition();
    // Over the target and on, then released off it.
    world.dragHeld(home, target);
    EXPECT_TRUE(a->isDragging) << "no drop on contact";
    world.touchMove({900, 600});
    world.step();
    world.touchUp({900, 600});
    world.step();
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(a->currentStep, 1);
    world.advance(0.15);
    // After 0.15 s the tool is still on its way; 0.06 s later, just past 0.2 s, it has to be
    // exactly home.
    EXPECT_NE(toolAt(1), home);
    world.advance(0.06);
    EXPECT_EQ(toolAt(1), home);
    EXPECT_EQ(a->tools[1]->getPictureName(), "PV_BowItem1.png");
    world.advance(0.6);
    EXPECT_TRUE(RitualWorld::handShown(a));
    // The greeting and the first request: a miss does not repeat the request.
    EXPECT_EQ(world.spoken().size(), 2u);

    // Released on it: the cloth lies on the dish.
    world.dragTo(home, target);
    // The step number changes on release, while the picture follows about 0.2 s later: after 0.15
    // s there is neither sound nor dish item, after 0.25 s both are there and the tool is gone.
    EXPECT_EQ(a->currentStep, 2);
    EXPECT_EQ(a->tools[1]->getOpacity(), 250);
    world.advance(0.15);
    EXPECT_EQ(world.effects("put.mp3"), 0u);
    EXPECT_EQ(a->dishItems[0]->getScaleX(), 0.0f);
    world.advance(0.1);
    EXPECT_EQ(world.effects("put.mp3"), 1u);
    EXPECT_EQ(a->dishItems[0]->getScaleX(), 1.0f);
    EXPECT_EQ(a->tools[1]->getScaleX(), 0.0f);
    world.advance(1.0);
    EXPECT_EQ(a->itemNameLabel->getString(), "Iron");
    EXPECT_EQ(world.spoken().back(), "add particles of iron");
}

TEST_F(Making, PotliFoldsAreUngatedAndTheNeedleWaitsForTheVoice) {
    playUpTo(5);
    ASSERT_EQ(a->currentStep, 6);
    // The needle is already in view, so the refusal below comes from the step's rules and not from
    // a hidden tool.
    EXPECT_GT(a->tools[6]->getScaleX(), 0.0f);
    // The needle cannot be taken before the folds.
    world.touchDown(toolAt(6));
    world.step();
    EXPECT_FALSE(a->isDragging);
    world.touchUp(toolAt(6));
    world.step();

    foldPotli();
    EXPECT_EQ(a->tapCount, 4);
    // The first three frames have given way to the fourth, the closed potli, and the items lying
    // on the cloth are out of sight.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(a->potliFrames[k]->getScaleX(), 0.0f);
    }
    EXPECT_EQ(a->potliFrames[3]->getScaleX(), 1.0f);
    for (engine::Sprite* item : a->dishItems) {
        EXPECT_EQ(item->getScaleX(), 0.0f);
    }
    world.touchDown(toolAt(6));
    world.step();
    EXPECT_FALSE(a->isDragging) << "held while the voice waits";
    world.touchUp(toolAt(6));
    world.step();
    world.advance(0.5);
    EXPECT_EQ(world.spoken().back(), "stitch the potli");

    // A missed needle returns with its bowl picture.
    world.dragHeld(toolAt(6), {900, 650});
    // The picture changes while the needle is held and goes back on release, even though the
    // needle is still far from its bowl.
    EXPECT_EQ(a->tools[6]->getPictureName(), "PV_RakhiItem6.png");
    world.touchUp({900, 650});
    world.step();
    EXPECT_EQ(a->tools[6]->getPictureName(), "PV_BowItem6.png");
    world.advance(0.6);

    placeOn(6, kRakhi, 1.0);
    // One second into the stitching the step is not over and its looping sound plays; 1.1 s later
    // it has moved on. A wait of 1.3 s would be too short here, so playUpTo() gives this step 2.8
    // s.
    EXPECT_EQ(a->currentStep, 6);
    EXPECT_TRUE(a->isLoopSoundPlaying);
    EXPECT_EQ(a->tools[6]->getOpacity(), 255);
    world.advance(1.1);
    EXPECT_EQ(a->currentStep, 7);
    EXPECT_EQ(a->stitchMark->getOpacity(), 255);
    EXPECT_EQ(a->tools[6]->getPictureName(), "PV_RakhiItem6.png");
    // Beyond the stage's right edge at 1366, so the needle ends out of view.
    EXPECT_FLOAT_EQ(a->tools[6]->getPositionX(), 1721.0f);
}

TEST_F(Making, GlueBottleLeavingTheStageCannotBePickedAgain) {
    playUpTo(6);
    ASSERT_EQ(a->currentStep, 7);
    world.dragTo(toolAt(7), kRakhi);
    world.advance(2.1);
    // The gate is over but the bottle is still on its way out.
    ASSERT_EQ(a->backgroundSprite->getNumberOfRunningActions(), 0u);
    // These checks set the scene: no gate is running and the bottle is opaque and still on stage.
    // If the touch is refused now, the bottle itself must have been retired.
    ASSERT_EQ(a->tools[7]->getOpacity(), 255);
    ASSERT_LT(a->tools[7]->getPositionX(), 1366.0f);
    world.touchDown(toolAt(7));
    world.step();
    EXPECT_FALSE(a->isDragging);
    world.touchUp(toolAt(7));
    world.step();
    world.advance(0.5);
    EXPECT_EQ(a->currentStep, 8);
    EXPECT_EQ(a->potliGlue->getOpacity(), 255);
}

TEST_F(Making, TurnOverNamesTheShellAndASecondTapDoesNothing) {
    playUpTo(8);
    ASSERT_EQ(a->currentStep, 9);
    EXPECT_EQ(a->flipLayer->getScaleX(), 1.0f);
    // The label stays empty until the tap, so the shell is not named before the rakhi has been
    // turned.
    EXPECT_EQ(a->itemNameLabel->getString(), "");
    EXPECT_EQ(world.spoken().back(), "flip rakhi");
    // The tools of steps 9..12 and the pieces are out, those of 5..8 gone.
    for (int t = 5; t <= 8; ++t) {
        EXPECT_EQ(a->tools[t]->getScaleX(), 0.0f) << t;
    }
    for (int t = 9; t <= 12; ++t) {
        EXPECT_EQ(a->tools[t]->getScaleX(), 1.0f) << t;
    }
    // Earlier steps have made tap sounds too, so the count is taken here and only its growth is
    // checked.
    const std::size_t taps = world.effects("tap.mp3");
    world.tap(kIcon);
    EXPECT_EQ(a->itemNameLabel->getString(), "Sea shell");
    world.tap(kIcon);
    EXPECT_EQ(world.effects("tap.mp3"), taps + 1);
    world.advance(0.3);
    EXPECT_FALSE(a->rakhiFront->isVisible());
    EXPECT_TRUE(a->rakhiBack->isVisible());
    EXPECT_EQ(world.spoken().back(), "add sea shell");
    EXPECT_EQ(a->itemNameLabel->getString(), "Sea shell");
}

// A missed glue bottle goes home in 0.2 s with the bowl picture; the second
// bottle is tool 10 but shows the first one's bowl picture.
class GlueMiss : public Making, public ::testing::WithParamInterface<int> {};

TEST_P(GlueMiss, ReturnsToItsBowlWithTheBowlPicture) {
    const int step = GetParam();
    // Plays every step before the one under test, so the bottle is still in its bowl.
    playUpTo(step - 1);
    ASSERT_EQ(a->currentStep, step);
    const Vec2 home = toolAt(step);
    world.dragHeld(home, {900, 650});
    // Holds for tool 10 as well, whose picture does not follow its own number.
    EXPECT_EQ(a->tools[step]->getPictureName(), "PV_RakhiItem7.png");
    world.touchUp({900, 650});
    world.step();
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(a->tools[step]->getPictureName(), "PV_BowItem7.png");
    world.advance(0.25);
    // 0.25 s is just past the 0.2 s return, after which the bottle is home, opaque and ready for
    // another try in the same step.
    EXPECT_EQ(toolAt(step), home);
    EXPECT_EQ(a->tools[step]->getOpacity(), 255);
    EXPECT_EQ(a->currentStep, step);
}

INSTANTIATE_TEST_SUITE_P(Bottles, GlueMiss, ::testing::Values(7, 10));

TEST_F(Making, StonesTakeAnySpotOnTheCentreDiamondAndLieAtTheirOwn) {
    playUpTo(11);
    ASSERT_EQ(a->currentStep, 12);
    const Vec2 centre = a->placedDiamonds[0]->getPosition();
    // Just beside the centre diamond's box: a miss.
    world.dragTo(toolAt(12), centre + Vec2(70, 0));
    world.advance(0.8);
    EXPECT_EQ(a->currentStep, 12);
    EXPECT_EQ(a->redStones[0]->getScaleX(), 0.0f);

    // On its corner: the red stones appear at their fixed spots.
    const std::size_t bursts = RitualWorld::bursts(a).size();
    world.dragTo(toolAt(12), centre + Vec2(50, 40));
    EXPECT_EQ(a->currentStep, 13);
    world.advance(0.25);
    // Released on the corner, the tool still glides to the centre. The stones' own spots do not
    // depend on where it was let go.
    EXPECT_EQ(toolAt(12), centre);
    EXPECT_EQ(a->tools[12]->getScaleX(), 0.0f);
    EXPECT_EQ(a->redStones[0]->getPosition(), Vec2(611, 402));
    EXPECT_EQ(a->redStones[1]->getPosition(), Vec2(754, 407));
    for (engine::Sprite* stone : a->redStones) {
        EXPECT_EQ(stone->getScaleX(), 1.0f);
    }
    ASSERT_EQ(RitualWorld::bursts(a).size(), bursts + 1);
    EXPECT_EQ(RitualWorld::bursts(a).back(), a->rakhiFront->getPosition());
    EXPECT_TRUE(a->placedDiamonds[0]->isVisible()) << "the diamond stays";

    world.advance(1.0);
    // The opposite corner, so together the two drops show that the box reaches both ways from the
    // centre.
    world.dragTo(toolAt(13), centre + Vec2(-50, -40));
    EXPECT_EQ(a->currentStep, 14);
    world.advance(0.25);
    const Vec2 whiteSpots[4] = {{624, 459}, {624, 352}, {739, 461}, {743, 352}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(a->whiteStones[k]->getPosition(), whiteSpots[k]) << k;
        EXPECT_EQ(a->whiteStones[k]->getScaleX(), 1.0f) << k;
    }
}

// The travelling hand is somewhere on its way from `from` to `to`.
bool onSegment(Vec2 p, Vec2 from, Vec2 to) {
    // Projects p onto the line, with t = 0 at `from` and 1 at `to`, and accepts it less than one
    // point away. The clamp cuts off what lies beyond the ends: from 0,0 to 10,0 the point 12,0
    // has t 1.2, is measured from 10,0 and fails. The two ends must differ, since the squared
    // length divides.
    const Vec2 d = to - from;
    const float t = ((p.x - from.x) * d.x + (p.y - from.y) * d.y) / (d.x * d.x + d.y * d.y);
    const Vec2 nearest = from + d * std::clamp(t, 0.0f, 1.0f);
    const float dx = p.x - nearest.x;
    const float dy = p.y - nearest.y;
    return dx * dx + dy * dy < 1.0f;
}

// Step 11 in every order of its three pieces.
class DiamondOrder : public Making, public ::testing::WithParamInterface<std::array<int, 3>> {};

TEST_P(DiamondOrder, StepEndsWithTheThirdPieceWhicheverItIs) {
    playUpTo(10);
    ASSERT_EQ(a->currentStep, 11);
    // Taken before the first piece, so the check after the loop can show that the diamonds never
    // play this sound.
    const std::size_t puts = world.effects("put.mp3");
    const std::array<int, 3> order = GetParam();
    for (int i = 0; i < 3; ++i) {
        const int p = order[i];
        // The hand points to the first spot still empty, in the order 1, 2, 3.
        int firstEmpty = 0;
        // At most two pieces lie in place at this point, so the search ends at an empty spot
        // within the three.
        while (a->placedDiamonds[firstEmpty]->isVisible()) {
            ++firstEmpty;
        }
        const Vec2 from =
            (firstEmpty == 0 ? toolAt(11) : a->diamondPieces[firstEmpty - 1]->getPosition()) + Vec2(10, -30);
        // The hand is drawn 10 to the right of and 30 below what it points at, so both ends of its
        // path carry the same shift.
        const Vec2 to = kDiamondSpots[firstEmpty] + Vec2(10, -30);
        EXPECT_TRUE(onSegment(RitualWorld::handAt(a), from, to))
            << "piece " << p << ", spot " << firstEmpty << " hand " << RitualWorld::handAt(a).x << ","
            << RitualWorld::handAt(a).y << " from " << from.x << "," << from.y;

        // A piece on another piece's spot misses.
        world.dragTo(kPieces[p], kDiamondSpots[(p + 1) % 3]);
        // Long enough for the piece to go back, so the second drag can start from the same waiting
        // place.
        world.advance(0.8);
        EXPECT_FALSE(a->placedDiamonds[p]->isVisible());
        world.dragTo(kPieces[p], kDiamondSpots[p]);
        // Piece 0 is the step's own tool and is reported as 3, which keeps it apart from pieces 1
        // and 2, reported by their index.
        EXPECT_EQ(a->selectedPiece, p == 0 ? 3 : p);
        // The step turns over with the third release at once, before that piece has landed.
        EXPECT_EQ(a->currentStep, i < 2 ? 11 : 12);
        world.advance(0.8);
        EXPECT_TRUE(a->placedDiamonds[p]->isVisible());
        EXPECT_EQ(a->diamondsPlaced, i + 1);
    }
    EXPECT_EQ(world.effects("put.mp3"), puts);
    world.advance(0.6);
    EXPECT_EQ(world.spoken().back(), "add red stones");
}

// All six orders of the three pieces.
INSTANTIATE_TEST_SUITE_P(Pieces, DiamondOrder,
                         ::testing::Values(std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 1},
                                           std::array<int, 3>{1, 0, 2}, std::array<int, 3>{1, 2, 0},
                                           std::array<int, 3>{2, 0, 1}, std::array<int, 3>{2, 1, 0}));

TEST_F(Making, ThirteenStepsSpokenInOrderThenTheTyingFollows) {
    playUpTo(12);
    ASSERT_EQ(a->currentStep, 13);
    EXPECT_EQ(a->tools[13]->getScaleX(), 1.0f);
    EXPECT_EQ(a->redStones[0]->getScaleX(), 1.0f);
    world.dragTo(toolAt(13), kDiamondSpots[0]);
    EXPECT_EQ(a->currentStep, 14);
    // The bowls and the glue are put away as soon as the last tool is released, before the white
    // stones appear.
    for (engine::Sprite* bowl : a->bowls) {
        EXPECT_FALSE(bowl->isVisible());
    }
    EXPECT_EQ(a->decorGlue->getScaleX(), 0.0f);
    world.advance(0.3);
    EXPECT_EQ(a->whiteStones[3]->getScaleX(), 1.0f);
    // The end goes on to the next scene by itself, with no popup in between.
    EXPECT_EQ(RitualWorld::popupOf(a), nullptr);

    // Sixteen lines for thirteen steps: the greeting comes first, and steps 6 and 9 speak twice,
    // once for the tap and once for the tool.
    const std::vector<std::string> expected = {"Let's make Panchmasi", "add piece of cloth", "add particles of iron",
                                               "add hanumanji's mari", "add some chanothi",  "add sand",
                                               "tap to make potli",    "stitch the potli",   "apply glue",
                                               "stick red thread",     "flip rakhi",         "add sea shell",
                                               "apply glue",           "stick diamonds",     "add red stones",
                                               "add white stones"};
    // Comparing the whole list also catches a line that is repeated or comes out of order.
    EXPECT_EQ(world.spoken(), expected);

    world.advance(0.65);
    // The cast gives null while another kind of layer is on top. That is still so 0.95 s after the
    // last drop; by 1.65 s the tying has taken over.
    EXPECT_EQ(dynamic_cast<PanchmasiView_Hand*>(world.scene()->getTopLayer()), nullptr);
    world.advance(0.7);
    EXPECT_NE(dynamic_cast<PanchmasiView_Hand*>(world.scene()->getTopLayer()), nullptr);
}

}  // namespace
}  // namespace rituals_test
