// The makeup scene beyond its rows: the stage as init leaves it, the spa
// spoken once in order with the interstitial at the twelfth piece, the
// working counters (as a table), one drop a move, the release of a working
// tool, the pieces and their arrows, the slices and the free eye, the tap
// whose release is a miss, the long press across step 11, the back key in a
// step's transition, the latch and the one finger, the popups and the gate,
// the free makeup with its completion once, and the picture Save keeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Image.h"
#include "grooming/MakeupWorld.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/setting_penal.h"
#include "support/PictureView.h"

namespace grooming_test {
namespace {

using engine::Sprite;
using engine::Vec2;
using testing_support::ActivityReads;
using testing_support::PictureView;

// Where the tests tap to answer No once the back key has opened the exit popup.
constexpr Vec2 kExitNo{1148, 289};

// An arrow counts as shown when its x is below the parking limit, so hiding is read from its place
// and not from a visibility flag. Indices start at 1, and the tests below read 1 to 7.
bool arrowShown(const MakeupView& m, int index) {
    return m.hintLayer->arrow(index)->getPositionX() < ActivityReads::kParkedBeyond;
}

// --- The stage -----------------------------------------------------------------------

TEST(Makeup, InitLaysOutTheStageBehindItsOverlays) {
    MakeupWorld w;
    MakeupView& m = w.m();
    // The expected places below are plain literals, so they hold only at a scale of 1. This is an
    // ASSERT because at another scale nearly every later check would fail for the same reason.
    ASSERT_EQ(m.designScaleX, 1.0f);
    EXPECT_EQ(m.settingPanel->getLocalZOrder(), 100);
    EXPECT_EQ(m.particleLayer->getLocalZOrder(), 99);
    EXPECT_EQ(m.hintLayer->getLocalZOrder(), 99);
    EXPECT_EQ(m.getTag(), 100);
    EXPECT_FALSE(engine::Preferences::instance().getBool("rectads", true));
    EXPECT_EQ(w.hostCount("storeScreenName"), 1u);
    EXPECT_EQ(m.currentStep, 1);

    // One row of the expected stage: the sprite, its picture, its place, visibility, opacity and
    // z-order. Visibility and opacity are separate on purpose: the face mask and the drops are
    // visible at opacity 0, while the apron on the body is hidden at opacity 255.
    struct Placed {
        const Sprite* sprite;
        const char* picture;
        Vec2 at;
        bool shown;
        int opacity;
        int z;
    };
    // The order of the rows is part of the test. The loop below wants each z 0 row to sit later
    // among the children than the z 0 row before it, so a new sprite's row has to go where init
    // adds the sprite.
    const Placed placed[] = {
        {m.backgroundSprite, "MakeupView_Bg.png", {683, 384}, true, 255, 0},
        {m.timerNode, "dummydot.png", {670, 439}, false, 255, -1},
        {m.chairSprite, "MV_Chair.png", {663, 196}, true, 255, 0},
        {m.characterSprite, "MV_Char.png", {667, 372}, true, 255, 0},
        {m.blushLayer, "MV_Blush1.png", {685, 459}, false, 255, 0},
        {m.lipsLayer, "MV_Lips1.png", {685, 413}, true, 255, 0},
        {m.eyebrowLayer, "MV_Eyebrow1.png", {685, 553}, true, 255, 0},
        {m.faceBindi, "MV_Bindi1.png", {684, 546}, true, 255, 0},
        {m.faceJewellery[0], "MV_Jwellery1.png", {687, 300}, true, 255, 0},
        {m.faceJewellery[4], "MV_Jwellery5.png", {687, 612}, true, 255, 0},
        {m.lashesColorLayer, "MV_LashesColor1.png", {685, 515}, false, 255, 0},
        {m.lashesLayer, "MV_Lashes1.png", {685, 517}, true, 255, 0},
        {m.eyeBlinkLayer, "MV_EB.png", {685, 528}, false, 255, 0},
        {m.bodyApron, "MV_Apron.png", {675, 154}, false, 255, 0},
        {m.faceMask, "MV_Mask.png", {681, 486}, true, 0, 0},
        {m.headCover, "MV_HeadCover.png", {684, 600}, false, 255, 0},
        {m.tableSprite, "MV_Table.png", {683, 84}, true, 255, 0},
        {m.waterDrops[0], "MV_Drops.png", {616, 452}, true, 0, 0},
        {m.waterDrops[17], "MV_Drops.png", {713, 558}, true, 0, 0},
        {m.jewelleryDish, "MV_Dish.png", {1980, 156}, true, 255, 0},
        {m.dishJewellery[1], "MV_Jwellery2.png", {1169, 165}, false, 255, 0},
        {m.dishBindi, "MV_Bindi1.png", {1084, 180}, false, 255, 0},
        {m.apronTool, "MV_Apron2.png", {1898, 291}, true, 255, 0},
        {m.headCoverTool, "MV_HeadCover.png", {1807, 262}, true, 255, 0},
        {m.maskBowlBack, "MV_Bowl1.png", {-1678, 164}, true, 255, 0},
        {m.maskBowlFront, "MV_Bowl2.png", {-1677, 165}, true, 255, 1},
        {m.maskPaste, "MV_Bleach.png", {-1678, 174}, true, 255, 0},
        {m.brushTool, "MV_Brush.png", {-1708, 237}, true, 255, 0},
        {m.showerTool, "HW_Shower.png", {1954, 208}, true, 255, 0},
        {m.towelTool, "HW_Towel.png", {1986, 291}, true, 255, 0},
        {m.eyeCucumbers[0], "MV_Cucumber.png", {628, 513}, false, 255, 0},
        {m.eyeCucumbers[1], "MV_Cucumber.png", {738, 516}, false, 255, 0},
        {m.cucumberBowlBack, "MV_Bowl1.png", {-1678, 164}, true, 255, 0},
        {m.cucumberTools[0], "MV_Cucumber.png", {-1654, 150}, true, 255, 0},
        {m.cucumberBowlFront, "MV_Bowl2.png", {-1677, 165}, true, 255, 1},
        {m.cucumberTools[1], "MV_Cucumber.png", {-1693, 148}, true, 255, 0},
        {m.steamerTool, "MV_Steam.png", {1956, 243}, true, 255, 0},
    };
    const auto& children = m.getChildren();
    // Gives a node's index among the children. A node that is not among them gives
    // children.size(), one past the last index.
    auto indexOf = [&children](const engine::Node* n) {
        return std::find(children.begin(), children.end(), n) - children.begin();
    };
    // Index of the last z 0 row checked; -1 lies below every index, so the first such row passes.
    long last = -1;
    for (const Placed& p : placed) {
        // Rows with another z (the timer at -1, the bowl fronts at 1) are sorted into groups of
        // their own, so their index says nothing about when they were added. They skip the order
        // check and leave last untouched.
        const bool inOrder = p.z == 0;
        SCOPED_TRACE(p.picture);
        EXPECT_EQ(p.sprite->getPictureName(), p.picture);
        // The dish's place is the one value left uncompared. Its picture, visibility, opacity, z
        // and order are still checked.
        if (p.sprite != m.jewelleryDish) {
            EXPECT_EQ(p.sprite->getPosition(), p.at);
        }
        EXPECT_EQ(p.sprite->isVisible(), p.shown);
        EXPECT_EQ(p.sprite->getOpacity(), p.opacity);
        EXPECT_EQ(p.sprite->getLocalZOrder(), p.z);
        if (inOrder) {
            // Children are kept by z-order, then in the order they came.
            EXPECT_GT(indexOf(p.sprite), last) << "added in the stage's order";
            last = indexOf(p.sprite);
        }
    }
    // The resting scale. The shower's pick raises it to 1 and the towel's pick leaves it at 0.5,
    // as the drop tests below read.
    EXPECT_EQ(m.timerNode->getScaleX(), 0.5f);
    EXPECT_EQ(m.brushPaste->getParent(), m.brushTool);
    EXPECT_EQ(m.brushPaste->getPosition(), (Vec2{32, 32})) << "at the brush's centre";
    EXPECT_EQ(m.showerWater->getParent(), m.showerTool);
    EXPECT_EQ(m.showerWater->getPosition(), (Vec2{-36, 43}));
    EXPECT_FALSE(m.showerWater->isVisible());
    EXPECT_FALSE(m.steamSmoke->isVisible());
    EXPECT_EQ(m.steamSmoke->getNumberOfRunningActions(), 1u) << "the smoke fades to and fro, unseen";

    // The two panels wait outside the screen.
    EXPECT_EQ(m.decoration.categoryPanel->getPosition(), (Vec2{-500, 0}));
    EXPECT_EQ(m.decoration.itemPanel->getPosition(), (Vec2{1900, 0}));
    EXPECT_EQ(m.decoration.selectedCategory, 0);
    EXPECT_EQ(m.categoryPanelBack->getPosition(), (Vec2{90, 373}));
    EXPECT_EQ(m.itemPanelBack->getPosition(), (Vec2{1260, 374}));
    // Categories and items are numbered from 1 in the scene, so these loops start at 1 and index
    // the button arrays directly.
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(m.categoryButtons[k]->getPosition(), MakeupWorld::categoryAt(k));
        EXPECT_EQ(m.categoryButtons[k]->getScaleX(), 0.6f);
        EXPECT_EQ(m.categoryIcons[k]->getPictureName(), "MV_MainThumb" + std::to_string(k) + ".png");
        EXPECT_EQ(m.categoryIcons[k]->getParent(), m.categoryButtons[k]);
    }
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(m.itemButtons[n]->getPosition(), MakeupWorld::itemAt(n));
        EXPECT_EQ(m.itemButtons[n]->getScaleX(), 0.7f);
    }
    // A plain array from 0, hence counts[k - 1]: k = 3 reads counts[2], which is 10, so that
    // category fills all ten item buttons.
    const int counts[6] = {8, 7, 10, 8, 6, 9};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(MakeupView::itemCount(k), counts[k - 1]);
        EXPECT_EQ(m.itemIcons.count(k), counts[k - 1]);
        // Thumbs are hidden by scale and not by visibility: they start at 0 and go to 1 when their
        // category is opened.
        EXPECT_EQ(m.itemIcons.thumb(k, 1)->getScaleX(), 0.0f);
    }
    EXPECT_EQ(m.itemIcons.thumb(MakeupView::Lashes, 10)->getParent(), m.itemButtons[10]);
    EXPECT_EQ(m.itemIcons.thumb(MakeupView::Blush, 3)->getPictureName(), "MV_BlushThumb3.png");
}

// Plays the whole spa at the pace of its voice and compares the full list of texts at the end, so
// a text that is missing, repeated or out of order fails the test.
TEST(Makeup, TheSpaIsSpokenOnceInOrderThenTheFreeMakeupsText) {
    MakeupWorld w;
    MakeupView& m = w.m();
    // Each step is played once its text has been said (the voice reads the
    // step current when it speaks).
    for (int s = 1; s < 12; ++s) {
        // The count of spoken texts must reach s before step s is played: for s = 3 the test waits
        // up to 8 s for the third text. Playing sooner would move the current step on, and the
        // voice would then read the later step's text.
        ASSERT_TRUE(w.advanceUntil([&w, s] { return w.spoken().size() == static_cast<std::size_t>(s); }, 8.0)) << s;
        ASSERT_TRUE(w.playStep(s)) << s;
    }
    ASSERT_TRUE(w.advanceUntil([&w] { return w.spoken().size() == 12u; }, 8.0));
    // Step 1 has already counted six pieces, so these five bring placedCount to 11, one short of
    // the interstitial. The sixth is played apart, so that the call can be pinned to that very
    // drop.
    for (int n = 0; n < 5; ++n) {
        w.waitForTool(12);
        w.playRow(12);
    }
    EXPECT_EQ(w.hostCount("showInterstitial"), 0u);
    w.waitForTool(12);
    w.playRow(12);
    EXPECT_EQ(w.hostCount("showInterstitial"), 1u) << "at the moment the twelfth piece is dropped";
    EXPECT_EQ(m.placedCount, 12);
    w.advanceUntil([&m] { return m.currentStep == 13; }, 2.0);
    // Leaves time for the panel to slide in and for the thirteenth text, and would also let a
    // second interstitial show itself before the count is read again below.
    w.advance(3.0);
    EXPECT_EQ(m.decoration.categoryPanel->getPosition(), (Vec2{0, 0})) << "slid in";
    EXPECT_EQ(w.spoken(), (std::vector<std::string>{"Put jewellery and bindi in plate", "put apron", "cover the hair",
                                                    "apply face mask", "remove face mask", "apply towel on face",
                                                    "place cucumbers on eyes", "give some steam", "wipe the face",
                                                    "remove the hair cover", "remove the apron",
                                                    "put on jewellery and bindi", "Let's change the jewellery"}));
    EXPECT_FALSE(ActivityReads::handShown(&m));
    EXPECT_FALSE(arrowShown(m, 1));
    EXPECT_EQ(w.hostCount("showInterstitial"), 1u);
    // The pieces stay on the bride; the dish left without them.
    for (const Sprite* piece : m.faceJewellery) {
        EXPECT_TRUE(piece->isVisible());
    }
    EXPECT_TRUE(m.faceBindi->isVisible());
    EXPECT_FALSE(m.dishBindi->isVisible());
}

// --- The working steps -----------------------------------------------------------------

struct WorkCase {
    // One working step with the tool it uses, where the finger must be, and how many contact moves
    // finish it.
    const char* name;
    int step;
    // A pointer to member, because each case builds a new world: a Sprite pointer could not be
    // written into the table before its scene exists. It is read as m.*c.tool.
    Sprite* MakeupView::*tool;
    // The finger's place that puts the tool's tip (or the tool) on the mask.
    Vec2 fingerOffMask;
    int moves;  // contact moves that end it
};

// Checks the exact number of moves that finish each step, and then what the end leaves behind: the
// mask's opacity or the steam count, the sound, the gate and the wait before the next step.
TEST(MakeupWork, EachCountsItsContactMovesToItsEnd) {
    const WorkCase cases[] = {
        {"the mask brushed on", 4, &MakeupView::brushTool, {80, 130}, 251},
        {"the mask showered off", 5, &MakeupView::showerTool, {150, -50}, 51},
        {"the steam", 8, &MakeupView::steamerTool, {0, 0}, 150},
    };
    for (const WorkCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeupWorld w;
        MakeupView& m = w.m();
        w.playTo(c.step);
        w.waitForTool(c.step);
        const Vec2 finger = m.faceMask->getPosition() + c.fingerOffMask;
        w.grab((m.*c.tool)->getPosition(), finger);
        // Rubs until the scene itself ends the drag and returns how many moves that took. The grab
        // has already made the first contact move, hence the 1 + more below: for the steam, 149
        // further moves make 150.
        const int more = w.rub(finger, [&m] { return m.isDragging; });
        EXPECT_EQ(1 + more, c.moves);
        EXPECT_TRUE(m.isSucceededStepLatched());
        // The brush adds one to the opacity on each of its first ten moves, as the release test
        // below reads, yet the mask must stand at 255 after 251 moves. The end therefore has to
        // bring it to full by itself.
        if (c.step == 4) {
            EXPECT_EQ(m.faceMask->getOpacity(), 255);
        } else if (c.step == 5) {
            EXPECT_EQ(m.faceMask->getOpacity(), 0);
            EXPECT_FALSE(m.showerWater->isVisible());
        } else {
            EXPECT_EQ(m.steamCount, 150);
        }
        EXPECT_FALSE(m.isLoopSoundPlaying) << "the end cuts the timed sound";
        // The gate is any action running on the background sprite, and touches are refused while
        // one runs. The ends of steps 4 and 5 start one; the end of the steam does not.
        EXPECT_EQ(m.backgroundSprite->getNumberOfRunningActions(), c.step == 8 ? 0u : 1u) << "the gate";
        w.release(finger);
        // Two waits on either side of the half second: after 0.45 s the step must be unchanged,
        // after 0.55 s it must have moved on.
        w.advance(0.45);
        EXPECT_EQ(m.currentStep, c.step) << "the next step 0.5 s after the end";
        w.advance(0.1);
        EXPECT_EQ(m.currentStep, c.step + 1);
    }
}

// Follows the drops through the shower, first on one spot that covers two drops, then on the mask
// until the step ends.
TEST(MakeupWork, TheShowerLightsOneDropAMoveAndTheWholeFaceAtItsEnd) {
    MakeupWorld w;
    MakeupView& m = w.m();
    w.playTo(5);
    w.waitForTool(5);
    // Counts drops by opacity, since they are visible from init on and only their opacity tells a
    // wet place from a dry one.
    auto lit = [&m] {
        return std::count_if(m.waterDrops.begin(), m.waterDrops.end(),
                             [](const Sprite* d) { return d->getOpacity() == 255; });
    };
    ASSERT_TRUE(m.showerWater->isVisible() == false);
    // Drops 7 and 8 lie under one place of the probe (scale 1 while showering).
    const Vec2 finger = m.waterDrops[6]->getPosition() + Vec2{150, -50};
    w.grab(m.showerTool->getPosition(), finger);
    EXPECT_TRUE(m.showerWater->isVisible()) << "its water shows while it is held";
    EXPECT_EQ(m.timerNode->getScaleX(), 1.0f);
    EXPECT_EQ(lit(), 1);
    // A condition that stays true with a limit of 1 gives exactly one more move on the same spot,
    // which is what shows the second drop waiting for its own move.
    w.rub(
        finger, [] { return true; }, 1);
    EXPECT_EQ(lit(), 2) << "the next drop under it on the next move";
    EXPECT_EQ(m.dropCount, 2);
    w.release(finger);
    EXPECT_FALSE(m.showerWater->isVisible());
    // Letting go before the end is a miss, which holds the gate while the tool goes home. Without
    // this wait the next grab would be refused.
    w.advance(0.6);

    const Vec2 onMask = m.faceMask->getPosition() + Vec2{150, -50};
    w.grab(m.showerTool->getPosition(), onMask);
    // Read after the grab, because the grab makes a contact move of its own and may light a drop.
    long before = lit();
    int moves = 0;
    // The limit of 80 keeps the test from hanging should the drag never end.
    while (m.isDragging && moves < 80) {
        // The finger swings between x and x + 1, so every pass gives the scene a changed place
        // while staying over the same part of the mask.
        w.touchMove(onMask + Vec2{static_cast<float>(moves % 2), 0});
        w.step();
        ++moves;
        // The move that ends the step is left out of the check: it wets every drop still dry in
        // one go, so it may light more than one.
        if (m.isDragging) {
            EXPECT_LE(lit() - before, 1) << "one drop a move at most";
            before = lit();
        }
    }
    EXPECT_EQ(lit(), 18) << "the whole face is wet at the end";
    EXPECT_EQ(m.dropCount, 18);
    w.release(onMask);
}

// dropCount is never reset between the steps, so the figures here are running totals: 18 after the
// shower, 36 after the first wipe and 54 after the second.
TEST(MakeupWork, TheTowelWipesOneDropAMoveAndTheSteamBringsThemBack) {
    MakeupWorld w;
    MakeupView& m = w.m();
    w.playTo(6);
    w.waitForTool(6);
    ASSERT_EQ(m.dropCount, 18);
    // Drops 2, 3 and 4 lie under one place of the probe, in that order.
    const Vec2 finger = m.waterDrops[1]->getPosition() - MakeupWorld::kTowelProbe;
    // The finger is set back by the towel's probe offset, so that the probe and not the finger
    // lands on the second drop. The grab already makes one move and wipes that drop, taking the
    // count from 18 to 19.
    w.grab(m.towelTool->getPosition(), finger);
    EXPECT_EQ(m.timerNode->getScaleX(), 0.5f);
    EXPECT_EQ(m.waterDrops[1]->getOpacity(), 0);
    EXPECT_EQ(m.waterDrops[2]->getOpacity(), 255) << "one drop a move";
    EXPECT_EQ(m.dropCount, 19);
    w.rub(
        finger, [] { return true; }, 1);
    EXPECT_EQ(m.waterDrops[2]->getOpacity(), 0);
    EXPECT_EQ(m.waterDrops[3]->getOpacity(), 255);
    w.rub(
        finger, [] { return true; }, 1);
    EXPECT_EQ(m.waterDrops[3]->getOpacity(), 0);
    EXPECT_EQ(m.dropCount, 21);
    // Three more moves on a spot with nothing left to wipe. The count must stay at 21; if it rose
    // here, the total could reach its end while other drops were still wet.
    w.rub(
        finger, [] { return true; }, 3);
    EXPECT_EQ(m.dropCount, 21) << "wiped drops change nothing";
    w.release(finger);
    w.advance(0.6);
    // Goes on from the 21 already counted: the 15 drops left bring the total to 36, which ends the
    // step.
    w.wipe(6);
    w.advanceUntil([&m] { return m.currentStep == 7; }, 2.0);
    EXPECT_EQ(m.dropCount, 36);

    w.playTo(8);
    w.waitForTool(8);
    w.grab(m.steamerTool->getPosition(), m.faceMask->getPosition());
    w.rub(m.faceMask->getPosition(), [&m] { return m.isDragging; });
    w.release(m.faceMask->getPosition());
    // Read 0.4 s and then 0.6 s after the release: the first drop must still be dry at the first
    // reading and wet at the second.
    w.advance(0.4);
    EXPECT_EQ(m.waterDrops[0]->getOpacity(), 0);
    w.advance(0.2);
    EXPECT_EQ(m.waterDrops[0]->getOpacity(), 255) << "the steam leaves drops once the steamer is gone";
    w.playTo(10);
    // 18 lit by the shower, 18 wiped in step 6 and 18 wiped in step 9 make 54, which leaves no
    // share for the drops that the steam brings back.
    EXPECT_EQ(m.dropCount, 54);
}

// A release in mid-work is a miss: the tool goes home and the gate holds meanwhile, but the work
// done so far is kept. The second half checks that the sound follows the holding of the tool and
// not its contact with the mask.
TEST(MakeupWork, AReleasedToolGoesBackKeepsItsProgressAndItsSoundRestarts) {
    MakeupWorld w;
    MakeupView& m = w.m();
    w.playTo(4);
    w.waitForTool(4);
    const Vec2 home = m.brushTool->getPosition();
    const Vec2 onMask = m.faceMask->getPosition() + Vec2{80, 130};
    w.grab(home, onMask);
    // One move from the grab and nine here make ten contact moves, hence the opacity of 10.
    w.rub(
        onMask, [] { return true; }, 9);
    EXPECT_EQ(m.faceMask->getOpacity(), 10);
    EXPECT_TRUE(m.isLoopSoundPlaying);
    w.release(onMask);
    EXPECT_FALSE(m.isDragging);
    EXPECT_FALSE(m.isLoopSoundPlaying) << "the release cuts the sound";
    EXPECT_EQ(m.backgroundSprite->getNumberOfRunningActions(), 1u);
    // Touches the brush while it is still on its way home, so the refusal comes from the gate and
    // not from a finger that missed the tool.
    w.touchDown(m.brushTool->getPosition());
    w.step();
    EXPECT_FALSE(m.isDragging) << "no pick while the miss holds the gate";
    w.release(m.brushTool->getPosition());
    w.advance(0.5);
    EXPECT_EQ(m.brushTool->getPosition(), home);
    EXPECT_EQ(m.faceMask->getOpacity(), 10) << "the progress stays";

    // Away from the mask the moves count nothing, but the sound comes back
    // each time it has run out.
    const std::size_t combs = w.effects("comb.mp3");
    w.grab(home, {300, 650});
    // 150 moves last about 2.5 s: the sound starts with the pick and again after 2 s, while a
    // third start would need 4 s. The place is far from the mask, so the opacity must still read
    // 10 afterwards.
    w.rub(
        {300, 650}, [] { return true; }, 150);
    EXPECT_EQ(m.faceMask->getOpacity(), 10);
    EXPECT_EQ(w.effects("comb.mp3"), combs + 2) << "2 s each, over about 2.5 s";
    w.release({300, 650});
}

// --- Steps 1, 12 and 7 --------------------------------------------------------------------

TEST(MakeupPieces, EachPieceGoesToItsTwinAndTheArrowsFollow) {
    MakeupWorld w;
    MakeupView& m = w.m();
    w.waitForTool(1);
    // The arrows come some time after the tool is ready, so they are given this time before they
    // are read.
    w.advance(0.6);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_TRUE(arrowShown(m, k)) << k;
    }
    // A miss: the piece goes back where it was taken, above the others.
    const Vec2 worn = m.faceJewellery[1]->getPosition();
    w.grab(worn, {300, 650});
    EXPECT_TRUE(arrowShown(m, 7)) << "the dish's arrow while a piece is held";
    EXPECT_FALSE(arrowShown(m, 1));
    // A held piece rides above the finger: y 650 becomes 670.
    EXPECT_EQ(m.faceJewellery[1]->getPosition(), (Vec2{300, 670})) << "20 above the finger";
    EXPECT_EQ(m.faceJewellery[1]->getLocalZOrder(), 1);
    w.release({300, 650});
    w.advance(0.6);
    EXPECT_EQ(m.faceJewellery[1]->getPosition(), worn);

    // On the dish: hidden, back in its place, its twin shown 0.3 s later.
    w.advance(0.6);
    // The drop is accepted at once and starts the gate; the exchange of the worn piece for its
    // twin comes later. The waits of 0.2 s and then 0.15 s read the scene on both sides of the 0.3
    // s mark.
    w.place(worn, {1071, 150});
    EXPECT_FALSE(arrowShown(m, 7));
    EXPECT_EQ(m.backgroundSprite->getNumberOfRunningActions(), 1u);
    w.advance(0.2);
    EXPECT_FALSE(m.dishJewellery[1]->isVisible());
    w.advance(0.15);
    EXPECT_TRUE(m.dishJewellery[1]->isVisible());
    EXPECT_FALSE(m.faceJewellery[1]->isVisible());
    // The worn piece was dragged to the dish, so it has to be put back while hidden. Step 12 shows
    // it again on the bride and relies on this place and on its full opacity.
    EXPECT_EQ(m.faceJewellery[1]->getPosition(), worn) << "hidden where it was worn";
    EXPECT_EQ(m.faceJewellery[1]->getOpacity(), 255);
    EXPECT_EQ(ActivityReads::bursts(&m).back(), m.jewelleryDish->getPosition());
    w.advance(0.6);
    EXPECT_TRUE(arrowShown(m, 1)) << "the others' arrows again";
    // Arrows count from 1 and pieces from 0: arrow 2 belongs to faceJewellery[1], which is now in
    // the dish, so it stays parked while arrow 1 returns.
    EXPECT_FALSE(arrowShown(m, 2));
    w.touchDown(worn);
    w.step();
    EXPECT_FALSE(m.isDragging) << "a hidden piece is not taken";
    w.release(worn);

    // Carries on from the present state: the five pieces still worn are put away first, then the
    // steps between are played.
    w.playTo(12);
    w.waitForTool(12);
    w.advance(0.6);
    EXPECT_TRUE(arrowShown(m, 6)) << "the dish's bindi";
    const Vec2 bindi = m.dishBindi->getPosition();
    w.grab(bindi, {500, 650});
    // In step 12 a held piece is guided by arrow 1, moved to its twin on the face, where step 1
    // used arrow 7 for the dish. One index thus has two uses in this step, and its place tells
    // them apart.
    EXPECT_TRUE(arrowShown(m, 1));
    EXPECT_EQ(m.hintLayer->arrow(1)->getPositionX(), m.faceBindi->getPositionX()) << "at its twin's place";
    EXPECT_NEAR(m.hintLayer->arrow(1)->getPositionY(), m.faceBindi->getPositionY(), 20.0f) << "bobbing";
    w.release({500, 650});
    // Lets the miss finish, with its hint, before the same piece is taken again.
    w.advance(1.2);
    w.place(bindi, m.faceBindi->getPosition() - Vec2{0, 50});
    w.advance(0.35);
    EXPECT_TRUE(m.faceBindi->isVisible());
    EXPECT_FALSE(m.dishBindi->isVisible());
    EXPECT_EQ(m.dishBindi->getScaleX(), 0.0f);
    w.advance(1.0);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_FALSE(arrowShown(m, k)) << "no hint after a drop in step 12";
    }
}

// Covers three cases of step 7: a touch that lies on both slices, a slice brought to an eye that
// is already filled, and the long wait after the second slice.
TEST(MakeupCucumbers, TheSecondSliceWinsAndMustGoOnTheFreeEye) {
    MakeupWorld w;
    MakeupView& m = w.m();
    w.playTo(7);
    w.waitForTool(7);
    // A touch on both slices takes the second; each slice's pick played its tap.
    const Vec2 both = (m.cucumberTools[0]->getPosition() + m.cucumberTools[1]->getPosition()) * 0.5f;
    // The halfway point lies on both slices. Each is tested in turn and plays its tap, so one
    // touch adds two, and the later pick overwrites the earlier one.
    const std::size_t taps = w.effects("tap.mp3");
    w.grab(both, m.eyeCucumbers[0]->getPosition() - Vec2{0, 50});
    // The picked tool is numbered from 1, so 2 means cucumberTools[1], the slice found hidden
    // below.
    EXPECT_EQ(m.pickedTool, 2);
    EXPECT_EQ(w.effects("tap.mp3"), taps + 2);
    w.release(m.eyeCucumbers[0]->getPosition() - Vec2{0, 50});
    // The count goes up at the release itself, while the slice on the eye is shown only later, so
    // the two are read at different times.
    EXPECT_EQ(m.cucumbersPlaced, 1);
    w.advance(0.35);
    EXPECT_TRUE(m.eyeCucumbers[0]->isVisible());
    EXPECT_FALSE(m.cucumberTools[1]->isVisible());

    w.advance(0.3);
    const Vec2 first = m.cucumberTools[0]->getPosition();
    // Aims the other slice at the eye just filled. It must count as a miss and go home, or both
    // slices could end on one eye and finish the step.
    w.place(first, m.eyeCucumbers[0]->getPosition() - Vec2{0, 50});
    EXPECT_EQ(m.cucumbersPlaced, 1) << "the filled eye takes no second slice";
    w.advance(0.6);
    EXPECT_EQ(m.cucumberTools[0]->getPosition(), first);
    w.advance(0.6);
    const std::size_t oneTap = w.effects("tap.mp3");
    w.place(first, m.eyeCucumbers[1]->getPosition() - Vec2{0, 50});
    EXPECT_EQ(w.effects("tap.mp3"), oneTap + 1) << "one slice under the finger, one tap";
    EXPECT_EQ(m.cucumbersPlaced, 2);
    // Starting point for the 7 s measured at the end. The two waits below reach 6.9 s, where the
    // slices are already off the screen but the step must still be 7.
    const double placed = w.time();
    // The slices rest 5.5 s, jump off within 1 s, and step 8 comes 7 s after
    // the drop; the gate holds all along.
    w.advance(5.9);
    EXPECT_EQ(m.eyeCucumbers[0]->getPosition(), (Vec2{628, 513}));
    w.advance(1.0);
    EXPECT_EQ(m.eyeCucumbers[0]->getPosition(), (Vec2{628, -300}));
    EXPECT_EQ(m.currentStep, 7);
    EXPECT_TRUE(w.advanceUntil([&m] { return m.currentStep == 8; }, 1.0));
    EXPECT_NEAR(w.time() - placed, 7.0, 0.05);
}

// --- Taps, the long press and the back key ----------------------------------------------

TEST(MakeupTaps, TheTapsReleaseIsAMissAndNothingComesBack) {
    MakeupWorld w;
    MakeupView& m = w.m();
    w.playTo(10);
    w.waitForTool(10);
    w.advance(0.6);
    ASSERT_TRUE(arrowShown(m, 1));
    const Vec2 cover = m.headCover->getPosition();
    w.tap(cover);
    EXPECT_GT(w.effects("tap.mp3"), 0u);
    // Down from 255 to 250, so the touch did take the cover and its fade has begun before the
    // release arrives.
    EXPECT_EQ(m.headCover->getOpacity(), 250);
    EXPECT_FALSE(m.isDragging) << "the release took the miss";
    EXPECT_FALSE(arrowShown(m, 1));
    EXPECT_EQ(m.backgroundSprite->getNumberOfRunningActions(), 1u);
    // Kept so that the hint can be timed from the release itself: 0.55 s pass first, and the later
    // wait covers the 0.07 s or so left to 0.62 s.
    const double released = w.time();
    w.advance(0.55);
    EXPECT_EQ(m.headCover->getPosition(), (cover + Vec2{1500, 0})) << "gone, and not sent back";
    EXPECT_EQ(m.currentStep, 11);
    // The miss's hint comes 0.6 s after the release even though step 11 has
    // entered meanwhile: it is step 11's, and speaks its text 0.5 s later.
    EXPECT_FALSE(arrowShown(m, 1));
    w.advance(released + 0.62 - w.time());
    EXPECT_TRUE(arrowShown(m, 1)) << "step 11's arrow on the apron";
    EXPECT_EQ(m.hintLayer->arrow(1)->getPositionX(), m.bodyApron->getPositionX());
    // The count is taken just before the text is due, so exactly one new text must follow, and the
    // later check can show that the hint from the step's own entry adds none.
    const std::size_t before = w.spoken().size();
    w.advance(0.5);
    ASSERT_EQ(w.spoken().size(), before + 1);
    EXPECT_EQ(w.spoken().back(), "remove the apron");
    // The entry's own hint follows and says nothing more.
    w.advance(1.0);
    EXPECT_EQ(w.spoken().size(), before + 1);
    EXPECT_TRUE(arrowShown(m, 1));
}

// Step 11 finishes by itself while the finger is still down, so the release arrives when step 12
// is current. It must be handled for the tool that was taken, or it would send a dish piece home
// that was never picked up.
TEST(MakeupLongPress, AReleaseAfterStep11MovedOnIsStep11sAndMovesNoDishPiece) {
    MakeupWorld w;
    MakeupView& m = w.m();
    w.playTo(11);
    w.waitForTool(11);
    w.touchDown(m.bodyApron->getPosition());
    w.step();
    ASSERT_TRUE(m.isDragging);
    // Long enough for step 12 to begin with no touch event in between.
    w.advance(1.5);
    ASSERT_EQ(m.currentStep, 12);
    std::vector<Vec2> dish;
    for (const Sprite* piece : m.dishJewellery) {
        dish.push_back(piece->getPosition());
    }
    // A late move comes before the release, since a move is also an event that could drag a piece
    // belonging to the new step.
    w.touchMove(m.bodyApron->getPosition() + Vec2{10, 0});
    w.step();
    w.release(m.bodyApron->getPosition());
    EXPECT_FALSE(m.isDragging);
    EXPECT_EQ(m.backgroundSprite->getNumberOfRunningActions(), 1u) << "step 11's miss: its gate";
    w.advance(1.0);
    for (std::size_t k = 0; k < dish.size(); ++k) {
        EXPECT_EQ(m.dishJewellery[k]->getPosition(), dish[k]) << "no piece of the dish moves";
        EXPECT_TRUE(m.dishJewellery[k]->isVisible());
    }
    EXPECT_TRUE(m.faceBindi->isVisible() == false);
    EXPECT_TRUE(arrowShown(m, 1)) << "step 12's hint after the miss";
    // Playing the step to its end shows that the stale release left no drag or gate behind that
    // would block the pieces.
    EXPECT_TRUE(w.playStep(12));
    EXPECT_EQ(m.currentStep, 13);
}

// The time spent under the popup must not count towards the step's change, and the change must
// neither be lost nor start again from zero.
TEST(MakeupBackKey, AStepsTransitionWaitsUnderThePopupAndGoesOnAfterNo) {
    MakeupWorld w;
    MakeupView& m = w.m();
    w.playTo(7);
    for (int n = 0; n < 2; ++n) {
        w.waitForTool(7);
        w.playRow(7);
    }
    // Stops 2 s into the 7 s between the second slice and step 8, while the slices are still
    // resting on the eyes.
    w.advance(2.0);
    w.back();
    ASSERT_TRUE(isExitShow);
    EXPECT_TRUE(m.isPausedByBackKey());
    // Longer than the whole transition, so if its time went on under the popup the step would be 8
    // by now.
    w.advance(10.0);
    EXPECT_EQ(m.currentStep, 7) << "the slices' rest waits";
    EXPECT_EQ(m.eyeCucumbers[0]->getPosition(), (Vec2{628, 513}));
    w.tap(kExitNo);
    w.advance(0.25);
    EXPECT_FALSE(isExitShow);
    // About 5 s of the 7 s remain, so a limit of 5.5 s is enough for a wait that resumes. One that
    // started over would need 7 s and fail here.
    EXPECT_TRUE(w.advanceUntil([&m] { return m.currentStep == 8; }, 5.5));
    EXPECT_EQ(m.eyeCucumbers[0]->getPositionY(), -300.0f);
    w.waitForTool(8);
    EXPECT_EQ(m.steamerTool->getPosition(), (Vec2{1056, 243})) << "the next tool comes in";
}

// The first finger owns the steamer until it lets go: another finger may touch, move and lift
// without any effect. The second half tries to take the steamer again after the step is finished.
TEST(MakeupFrame, TheSteamsEndTakesNoSecondPickAndASecondFingerNeverTheSteamer) {
    MakeupWorld w;
    MakeupView& m = w.m();
    w.playTo(8);
    w.waitForTool(8);
    const Vec2 face = m.faceMask->getPosition();
    // Finger 0 holds the steamer away from the face and finger 1 works on the face, so a steam
    // count above 0 would mean that the wrong finger was being followed.
    w.grab(m.steamerTool->getPosition(), {400, 650}, 0);
    w.touchDown(face, 1);
    w.step();
    w.touchMove(face, 1);
    w.step();
    EXPECT_EQ(m.steamerTool->getPosition(), (Vec2{400, 650})) << "the second finger does not move it";
    w.touchUp(face, 1);
    w.step();
    EXPECT_TRUE(m.isDragging) << "nor does its end let it go";
    EXPECT_EQ(m.steamCount, 0);
    w.touchMove(face, 0);
    w.step();
    w.rub(face, [&m] { return m.isDragging; });
    w.release(face);
    ASSERT_EQ(m.steamCount, 150);
    EXPECT_EQ(m.backgroundSprite->getNumberOfRunningActions(), 0u) << "the steam's end holds no gate";
    // Still inside the half second before step 9 and with no gate running, so the refusal of the
    // next touch cannot come from the gate.
    w.advance(0.1);
    w.touchDown(m.steamerTool->getPosition());
    w.step();
    EXPECT_FALSE(m.isDragging) << "the leaving steamer cannot be taken again";
    w.touchMove(face);
    w.step();
    EXPECT_EQ(m.steamCount, 150);
    w.release(face);
    w.advance(0.5);
    EXPECT_EQ(m.currentStep, 9);
}

TEST(MakeupGuards, PopupsAndTheGateRefuseTouches) {
    MakeupWorld w;
    MakeupView& m = w.m();
    w.waitForTool(1);
    // The flags are globals that outlive the world, so each is cleared again within its own pass.
    // Left set, it would make the scenes of later tests refuse touches too.
    for (bool* flag : {&isExitShow, &isLvlComplete}) {
        *flag = true;
        w.grab(m.faceBindi->getPosition(), {1071, 150});
        w.release({1071, 150});
        *flag = false;
        EXPECT_EQ(m.placedCount, 0);
        EXPECT_FALSE(m.isDragging);
    }
    // A plain delay that the scene did not start, which shows that any action on the background
    // closes the gate. Its 1 s covers both the grab and the release.
    m.backgroundSprite->runAction(engine::DelayTime::create(1.0f));
    w.grab(m.faceBindi->getPosition(), {1071, 150});
    EXPECT_FALSE(m.isDragging) << "the gate holds while one action runs";
    w.release({1071, 150});
    EXPECT_EQ(m.placedCount, 0) << "nor its moves or its end";
}

// --- The free makeup -------------------------------------------------------------------

TEST(MakeupFree, DuringTheSpaNoCategoryCanBeChosen) {
    MakeupWorld w;
    MakeupView& m = w.m();
    w.advance(1.0);
    // Taps each category where its button will stand once the panel is in, and again near the left
    // edge at the same height. The panel is parked 500 to the left, so neither tap may choose
    // anything or make a sound.
    for (int k = 1; k <= 6; ++k) {
        w.tap(MakeupWorld::categoryAt(k));
        w.tap({4, MakeupWorld::categoryAt(k).y});
    }
    EXPECT_EQ(m.decoration.selectedCategory, 0);
    EXPECT_EQ(w.effects("Other button.mp3"), 0u);
}

TEST(MakeupFree, AnyItemShowsTheBlushAndLashesColourLayers) {
    MakeupWorld w;
    MakeupView& m = w.m();
    w.playTo(13);
    // The bindi has nothing to do with the blush or the lashes' colour, so both layers showing
    // after this tap proves that any item brings them up. They come with the first picture they
    // had from init.
    w.openCategory(MakeupView::Bindi);
    ASSERT_FALSE(m.blushLayer->isVisible());
    ASSERT_FALSE(m.lashesColorLayer->isVisible());
    w.tapItem(4);
    EXPECT_EQ(m.faceBindi->getPictureName(), "MV_Bindi4.png");
    EXPECT_TRUE(m.blushLayer->isVisible());
    EXPECT_EQ(m.blushLayer->getPictureName(), "MV_Blush1.png");
    EXPECT_TRUE(m.lashesColorLayer->isVisible());
    EXPECT_EQ(m.lashesColorLayer->getPictureName(), "MV_LashesColor1.png");
}

// Goes through the six categories one at a time. Using a category is what counts, not the number
// of items tapped in it, and the reaction to the sixth must come once.
TEST(MakeupFree, ItemsChangeTheFaceAndEveryCategoryOnceOffersDoneAndSave) {
    MakeupWorld w;
    MakeupView& m = w.m();
    w.playTo(13);
    Sprite* done = m.settingPanel->doneButton;
    Sprite* save = m.settingPanel->saveButton;

    w.openCategory(MakeupView::Blush);
    EXPECT_EQ(w.effects("Other button.mp3"), 1u);
    EXPECT_EQ(m.decoration.itemPanel->getPosition(), (Vec2{0, 0}));
    // Blush has 7 items, so buttons 1 to 7 stay at 0.7 and buttons 8 to 10 shrink to 0. The shared
    // buttons are hidden by scale, like the thumbs.
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(m.itemButtons[n]->getScaleX(), n <= 7 ? 0.7f : 0.0f) << n;
    }
    EXPECT_EQ(m.itemIcons.thumb(MakeupView::Blush, 7)->getScaleX(), 1.0f);
    EXPECT_EQ(m.itemIcons.thumb(MakeupView::Bindi, 1)->getScaleX(), 0.0f);
    ASSERT_FALSE(m.blushLayer->isVisible());
    w.tapItem(3);
    EXPECT_TRUE(m.blushLayer->isVisible());
    EXPECT_EQ(m.blushLayer->getPictureName(), "MV_Blush3.png");
    EXPECT_EQ(ActivityReads::bursts(&m).back(), m.blushLayer->getPosition());
    w.tapItem(5);
    EXPECT_EQ(m.blushLayer->getPictureName(), "MV_Blush5.png") << "another item only changes the picture";
    w.tapItem(9);
    EXPECT_EQ(m.blushLayer->getPictureName(), "MV_Blush5.png") << "past the count nothing answers";
    w.tap(MakeupWorld::categoryAt(MakeupView::Blush));
    EXPECT_EQ(w.effects("Other button.mp3"), 1u) << "the selected category again does nothing";
    // Stays at 1 after two accepted items: it marks the category as used and does not count its
    // taps.
    EXPECT_EQ(m.decoration.categoryUsed[MakeupView::Blush], 1);
    EXPECT_EQ(save->getScaleX(), 0.0f) << "one category, however many items, is not enough";

    struct Apply {
        int category;
        int item;
        const char* picture;
    };
    // Four categories on top of Blush make five of six, so Save must stay down after each row.
    // Eyebrow is held back to be the one that completes the set.
    const Apply applies[] = {
        {MakeupView::Bindi, 8, "MV_Bindi8.png"},
        {MakeupView::Lashes, 10, "MV_Lashes10.png"},
        {MakeupView::LashesColor, 2, "MV_LashesColor2.png"},
        {MakeupView::Lips, 6, "MV_Lips6.png"},
    };
    for (const Apply& a : applies) {
        SCOPED_TRACE(a.picture);
        w.openCategory(a.category);
        w.tapItem(a.item);
        EXPECT_EQ(m.faceLayerOf(a.category)->getPictureName(), a.picture);
        EXPECT_TRUE(m.faceLayerOf(a.category)->isVisible());
        EXPECT_EQ(save->getScaleX(), 0.0f);
        EXPECT_EQ(done->getNumberOfRunningActions(), 0u);
    }
    w.openCategory(MakeupView::Eyebrow);
    w.tapItem(9);
    EXPECT_EQ(m.eyebrowLayer->getPictureName(), "MV_Eyebrow9.png");
    EXPECT_TRUE(m.decoration.isAllCategoriesUsed);
    EXPECT_EQ(save->getScaleX(), 1.0f) << "Save comes up at once";
    EXPECT_EQ(done->getNumberOfRunningActions(), 1u) << "Done pulses";
    w.advance(0.05);
    EXPECT_NEAR(done->getScaleX(), 0.8f, 0.03f) << "0.3 s after the tap";

    w.openCategory(MakeupView::Blush);
    w.tapItem(1);
    w.advance(0.3);
    // A second reaction would add another pulse to Done, and the count of running actions would
    // then read 2.
    EXPECT_EQ(done->getNumberOfRunningActions(), 1u) << "the reaction comes once";
    EXPECT_EQ(m.currentStep, 13) << "items never change the step";
    EXPECT_EQ(m.itemButtons[1]->getScaleX(), 0.7f);

    // A category shown again brings its buttons and icons back.
    w.openCategory(MakeupView::Lashes);
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(m.itemButtons[n]->getScaleX(), 0.7f);
        EXPECT_EQ(m.itemIcons.thumb(MakeupView::Lashes, n)->getScaleX(), 1.0f);
    }
    EXPECT_EQ(m.itemIcons.thumb(MakeupView::Blush, 1)->getScaleX(), 0.0f);

    w.advance(1.0);
    w.tap({1190, 700});
    w.advance(1.0);
    EXPECT_NE(ActivityReads::popupOf(m.settingPanel), nullptr) << "Done ends the level";
}

// A tapped button runs a pulse that ends at its normal scale of 0.7. Lips has 6 items and hides
// button 10, so a pulse left running would bring the button back with no item behind it.
TEST(MakeupFree, AButtonTappedJustBeforeAnotherCategoryStaysHidden) {
    MakeupWorld w;
    MakeupView& m = w.m();
    w.playTo(13);
    w.openCategory(MakeupView::Lashes);
    w.tap(MakeupWorld::itemAt(10));
    w.tap(MakeupWorld::categoryAt(MakeupView::Lips));
    w.advance(0.5);
    EXPECT_EQ(m.itemButtons[10]->getScaleX(), 0.0f) << "its pulse stopped with the category";
    EXPECT_EQ(m.itemButtons[6]->getScaleX(), 0.7f);
}

// --- The picture -------------------------------------------------------------------------

TEST(MakeupPictureList, TheFaceAndItsPresentPicturesOnTheBackground) {
    MakeupWorld w;
    MakeupView& m = w.m();
    // The list holds what the saved picture is drawn from, in drawing order. The blush and the
    // lashes' colour are in it although both are still hidden at this point.
    const PhotoSave::Picture p = m.picture();
    EXPECT_EQ(p.reference, m.backgroundSprite);
    std::vector<engine::Node*> expected = {m.backgroundSprite, m.chairSprite,  m.characterSprite, m.blushLayer,
                                           m.lipsLayer,        m.eyebrowLayer, m.faceBindi};
    expected.insert(expected.end(), m.faceJewellery.begin(), m.faceJewellery.end());
    expected.push_back(m.lashesColorLayer);
    expected.push_back(m.lashesLayer);
    EXPECT_EQ(p.drawn, expected);
    EXPECT_TRUE(p.hidden.empty());
    EXPECT_FALSE(p.shownAgain.has_value());
}

using MakeupPicture = testing_support::PictureSceneTest<MakeupView, 11>;

// Paints the scene in flat colours so that single pixels tell what was drawn: red where the lips
// are, white where the picture has only its ground.
TEST_F(MakeupPicture, SaveKeepsTheFaceOnWhiteWithoutPanelsAndHandsItToTheGalleryOnce) {
    MakeupView* m = scene;
    const engine::Image::Pixel red = PictureView::kRed;
    const engine::Image::Pixel white = PictureView::kWhite;
    // A 400 x 300 see-through background round (683, 384); the lips a red
    // square at its left edge; the rest see-through; the closed eyes and the
    // category panel (both shown now) red squares that the picture leaves out.
    m->backgroundSprite->setTexture(PictureView::solid(400, 300, PictureView::kClear));
    // The other listed sprites become see-through, so that only the lips can put red into the
    // picture.
    for (Sprite* s : {m->chairSprite, m->characterSprite, m->blushLayer, m->eyebrowLayer, m->faceBindi,
                      m->lashesColorLayer, m->lashesLayer}) {
        s->setTexture(PictureView::solid(8, 8, PictureView::kClear));
    }
    for (Sprite* s : m->faceJewellery) {
        s->setTexture(PictureView::solid(8, 8, PictureView::kClear));
    }
    m->lipsLayer->setTexture(PictureView::solid(20, 20, red));
    // The background reaches from x 483 to 883. The lips, 20 wide and centred on 493, fill 483 to
    // 503, which is x 0 to 20 of the picture, so the pixel read at x 5 falls inside them.
    m->lipsLayer->setPosition(493, 384);
    m->eyeBlinkLayer->setVisible(true);
    m->eyeBlinkLayer->setTexture(PictureView::solid(40, 40, red));
    m->eyeBlinkLayer->setPosition(683, 384);
    m->decoration.categoryPanel->setPosition(0, 0);
    m->categoryPanelBack->setTexture(PictureView::solid(40, 40, red));
    // 783 less the left edge at 483 is x 300 of the picture, the last pixel read below. The closed
    // eyes at 683 fall on x 200 in the same way, so either one would show as red if it were drawn.
    m->categoryPanelBack->setPosition(783, 384);

    const std::optional<engine::Image> picture = tapSave();
    // An ASSERT, because the lines after it read through the optional and must not run on an empty
    // one.
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), 400);
    EXPECT_EQ(picture->height(), 300);
    EXPECT_TRUE(PictureView::near(picture->at(5, 150), red)) << "the lips";
    EXPECT_TRUE(PictureView::near(picture->at(200, 150), white)) << "the closed eyes are not in it";
    EXPECT_TRUE(PictureView::near(picture->at(300, 150), white)) << "nor the panel";

    // Time for a second request to the gallery to show itself before the host calls are compared.
    world.advance(3.0);
    EXPECT_EQ(world.hostCalls(), galleryCalls()) << "the plain form asks once";
}

}  // namespace
}  // namespace grooming_test
