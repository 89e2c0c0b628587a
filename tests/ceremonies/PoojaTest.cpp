// Randal Mata na Lota: the paged panel and its automatic turns, thumbnail
// drops on release, the match, the diyas, the flowers, the aarti counted
// across drags, the water and the coconut, and the frame's rules (latch,
// one finger, back key) in this scene.

#include <gtest/gtest.h>

#include "ceremonies/CeremonyWorld.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "services/Particle.h"
#include "services/setting_penal.h"
#include "shell/CompletePopupClass.h"

namespace rituals_test {
namespace {

// Both arrows are tapped at fixed scene points rather than at their sprites' positions, so a test
// can press the same spot after the panel has slid away and see that nothing answers there.
constexpr Vec2 kNext{60, 129};
constexpr Vec2 kPrev{59, 618};
// This sound is counted as proof that a press was accepted. An arrow press and the picking up of a
// thumbnail both play it, so a count is meaningful only against a known starting value.
constexpr const char* kButton = "Other button.mp3";

// Thumbnails of other pages are held at scale 0, not made invisible. The visible flag can't serve
// here, because a thumbnail on the open page is also made invisible while it is being dragged.
std::vector<int> shownThumbs(const RandalMatanaLotaView* a) {
    std::vector<int> shown;
    for (int n = 1; n <= RandalMatanaLotaView::kThumbs; ++n) {
        if (a->thumbFrames[n]->getScaleX() > 0.0f) {
            shown.push_back(n);
        }
    }
    return shown;
}

// What one page must look like: three thumbnails in a row of numbers, except that the last page
// holds just 13 and 14. An arrow at opacity 150 has nowhere further to go; at 255 it answers.
struct PageCase {
    int page;
    std::vector<int> thumbs;
    int prevOpacity;
    int nextOpacity;
};

// The tests index this table by page number, so the rows must stay in page order with no gaps.
const PageCase kPages[] = {
    {0, {1, 2, 3}, 150, 255},    {1, {4, 5, 6}, 255, 255}, {2, {7, 8, 9}, 255, 255},
    {3, {10, 11, 12}, 255, 255}, {4, {13, 14}, 255, 150},
};

void expectPage(const RandalMatanaLotaView* a, const PageCase& c) {
    // The trace adds the page number to a failure, which would otherwise point at the same lines
    // for all five pages.
    SCOPED_TRACE(c.page);
    EXPECT_EQ(a->thumbPage, c.page);
    EXPECT_EQ(shownThumbs(a), c.thumbs);
    EXPECT_EQ(a->prevArrow->getOpacity(), c.prevOpacity);
    EXPECT_EQ(a->nextArrow->getOpacity(), c.nextOpacity);
}

// Walks from page 0 to page 4 and back, with one extra press at each end, on the first page before
// the walk and on the last page halfway through it.
TEST(PoojaPanel, ArrowsPageThroughTheTableAndStopAtBothEnds) {
    PoojaWorld world;
    RandalMatanaLotaView* a = world.a();
    expectPage(a, kPages[0]);
    // At opacity 150 the arrow does not answer.
    world.tap(kPrev);
    world.advance(0.3);
    expectPage(a, kPages[0]);
    EXPECT_EQ(world.effects(kButton), 0u);
    // Four accepted presses lead from page 0 to page 4, one sound each.
    for (int page = 1; page <= 4; ++page) {
        world.tap(kNext);
        world.advance(0.3);
        expectPage(a, kPages[page]);
    }
    world.tap(kNext);
    world.advance(0.3);
    expectPage(a, kPages[4]);
    // Still four sounds after the fifth press: the dimmed arrow is silent as well as without
    // effect.
    EXPECT_EQ(world.effects(kButton), 4u);
    for (int page = 3; page >= 0; --page) {
        world.tap(kPrev);
        world.advance(0.3);
        expectPage(a, kPages[page]);
    }
    // The pulse returns the arrow to its scale.
    EXPECT_FLOAT_EQ(a->prevArrow->getScaleX(), 1.0f);
}

// Sets out items 1 to 12 without touching the arrows, then pages back by hand to see what becomes
// of the current thumbnail.
TEST(PoojaPanel, CompletingSteps3To12TurnsThePageByItself) {
    PoojaWorld world;
    RandalMatanaLotaView* a = world.a();
    for (int n = 1; n <= 12; ++n) {
        world.setOut(n);
        ASSERT_EQ(a->currentStep, n + 1);
        // Step n + 1 is now current and its thumbnail sits on page n / 3. After item 2 that is
        // page 0, after item 3 it is page 1, and after item 12 it is page 4.
        const int page = n / 3;
        expectPage(a, kPages[page]);
    }
    // Paged away, the current thumbnail is at scale 0 and cannot be taken.
    world.tap(kPrev);
    world.advance(0.3);
    ASSERT_EQ(a->thumbPage, 3);
    world.place(world.thumb(13), world.item(13));
    // The opacity of 0 below shows that not even the ghost appeared, so the thumbnail was never
    // picked up, rather than picked up and missed.
    EXPECT_EQ(a->currentStep, 13);
    EXPECT_EQ(a->placedItems[13]->getOpacity(), 0);
    // Thumbnail 13 has to be back on the open page before it can be set out.
    world.tap(kNext);
    world.advance(0.3);
    world.setOut(13);
    EXPECT_EQ(a->currentStep, 14);
}

// Follows one drag in three stages: the finger held over the target, the moment of release, and
// the fade that ends a little later.
TEST(PoojaThumbs, TheDropIsTestedOnReleaseNotOnContact) {
    PoojaWorld world;
    RandalMatanaLotaView* a = world.a();
    world.advance(1.0);
    ASSERT_EQ(world.spoken(), std::vector<std::string>{"drag and drop the chair"});
    // grab() touches down on the first point and moves to the second without lifting, so the
    // checks below see a drag still in progress.
    world.grab(world.thumb(1), world.item(1));
    // Over the chair with the finger down: a ghost only.
    EXPECT_TRUE(a->isDragging);
    EXPECT_EQ(a->pickedTool, 1);
    EXPECT_EQ(a->placedItems[1]->getOpacity(), 150);
    // The chair is drawn with a second sprite, which has to follow the first through ghost and
    // full opacity.
    EXPECT_EQ(a->chairExtra->getOpacity(), 150);
    EXPECT_FALSE(a->thumbPictures[1]->isVisible());
    // During a drag the proxy stands in for the hidden thumbnail and sits exactly at the finger.
    EXPECT_EQ(a->dragProxy->getPosition(), world.item(1));
    EXPECT_EQ(world.effects(kButton), 1u);

    world.release(world.item(1));
    // The step, the picked tool and the tag change on the release itself. Opacity and the proxy
    // need the 0.35 s further down.
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(a->currentStep, 2);
    EXPECT_EQ(a->pickedTool, 0);
    EXPECT_EQ(a->placedItems[1]->getTag(), 1);
    EXPECT_EQ(a->thumbPictures[1]->getOpacity(), 150);
    world.advance(0.35);
    EXPECT_EQ(a->placedItems[1]->getOpacity(), 255);
    EXPECT_EQ(a->chairExtra->getOpacity(), 255);
    // The thumbnail returns at opacity 150, which marks it as used, and the proxy is parked until
    // the next drag.
    EXPECT_TRUE(a->thumbPictures[1]->isVisible());
    EXPECT_EQ(a->dragProxy->getPosition(), stage::kParkPosition);
    world.advance(1.0);
    EXPECT_EQ(world.spoken(), (std::vector<std::string>{"drag and drop the chair", "put the photo of Goddess"}));
    EXPECT_TRUE(world.handShown(a));

    // The used thumbnail of step 1 is not taken again.
    world.grab(world.thumb(1), world.item(1));
    EXPECT_FALSE(a->isDragging);
    world.release(world.item(1));
}

// The miss is timed in stages: the flight home, the swap from proxy to thumbnail, then the hand.
// The count of spoken texts must stay at 2 throughout, one for each of the two steps so far.
TEST(PoojaThumbs, AMissSendsTheThumbnailHomeAndHintsOnArrivalWithoutSpeaking) {
    PoojaWorld world;
    RandalMatanaLotaView* a = world.a();
    world.advance(1.0);
    world.setOut(1);
    world.advance(1.0);
    ASSERT_EQ(world.spoken().size(), 2u);
    // The plate of fruit (item 5) is no target for the photo.
    world.place(world.thumb(2), world.item(5));
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(a->currentStep, 2);
    EXPECT_EQ(a->placedItems[2]->getOpacity(), 0);
    EXPECT_EQ(a->pickedTool, 0);
    EXPECT_FALSE(world.handShown(a));
    // At 0.45 s the proxy is still on its way and the thumbnail stays hidden. At 0.55 s it has
    // landed, so the two are not shown side by side.
    world.advance(0.45);
    EXPECT_FALSE(a->thumbPictures[2]->isVisible());
    world.advance(0.1);
    EXPECT_TRUE(a->thumbPictures[2]->isVisible());
    EXPECT_EQ(a->dragProxy->getPosition(), stage::kParkPosition);
    world.advance(0.6);
    EXPECT_TRUE(world.handShown(a));
    EXPECT_EQ(world.spoken().size(), 2u);
    // An item already placed is no target either.
    world.place(world.thumb(2), world.item(1));
    EXPECT_EQ(a->currentStep, 2);
    // Lets the second miss finish its flight, so that thumbnail 2 is there to be taken again.
    world.advance(0.6);
    world.setOut(2);
    EXPECT_EQ(a->currentStep, 3);
}

// Finger 1 makes what would be a valid drop on the chair while the first finger still holds the
// thumbnail elsewhere. Neither its move nor its release may count.
TEST(PoojaThumbs, ASecondFingerNeitherMovesNorDropsTheThumbnail) {
    PoojaWorld world;
    RandalMatanaLotaView* a = world.a();
    // The drag is held well away from the chair, so any pull by the second finger would show in
    // the proxy's position.
    world.grab(world.thumb(1), Vec2{400, 600});
    world.touchDown(Vec2{900, 600}, 1);
    world.step();
    world.touchMove(world.item(1), 1);
    world.step();
    EXPECT_EQ(a->dragProxy->getPosition(), (Vec2{400, 600}));
    world.touchUp(world.item(1), 1);
    world.step();
    EXPECT_TRUE(a->isDragging);
    EXPECT_EQ(a->currentStep, 1);
    // The drag has survived, and the first finger can still complete it in the usual way.
    world.touchMove(world.item(1));
    world.step();
    world.release(world.item(1));
    EXPECT_EQ(a->currentStep, 2);
}

TEST(PoojaThumbs, ALostFingerEndEndsTheDragAsAMissAtTheNextTouch) {
    PoojaWorld world;
    RandalMatanaLotaView* a = world.a();
    world.grab(world.thumb(1), Vec2{400, 600});
    ASSERT_TRUE(a->isDragging);
    // The finger's end never arrives: dropped while input is switched off.
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    // Touches have to be cancelled while delivery is off, or the scene would hear of the end.
    // Delivery has to be back on before finger 3 touches, since that touch is what ends the stale
    // drag.
    events.setEnabled(false);
    events.cancelAllTouches(world.scene());
    events.setEnabled(true);
    ASSERT_TRUE(a->isDragging);
    world.touchDown(Vec2{900, 100}, 3);
    world.step();
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(a->pickedTool, 0);
    EXPECT_EQ(a->placedItems[1]->getOpacity(), 0);
    world.release(Vec2{900, 100}, 3);
    // The abandoned thumbnail flies home as after an ordinary miss and can then be used again.
    world.advance(0.6);
    EXPECT_TRUE(a->thumbPictures[1]->isVisible());
    world.setOut(1);
    EXPECT_EQ(a->currentStep, 2);
}

// Covers steps 15 and 16: the panel gives way to the match layer, the match is struck, and the
// small match lights the diyas in two separate drags.
TEST(PoojaMatch, TheSlidAwayPanelNoLongerAnswersAndTheMatchLightsTheDiyas) {
    PoojaWorld world;
    RandalMatanaLotaView* a = world.a();
    world.playTo(15);
    ASSERT_EQ(a->currentStep, 15);
    world.advance(1.6);
    EXPECT_FLOAT_EQ(a->matchLayer->getScaleX(), 1.0f);
    EXPECT_LT(a->itemPanel->getPositionX(), -1000.0f);
    // Where the arrows and thumbnails stood, nothing answers.
    const std::size_t presses = world.effects(kButton);
    world.tap(kPrev);
    world.tap(Vec2{76, 245});
    world.advance(0.3);
    EXPECT_EQ(world.effects(kButton), presses);
    EXPECT_EQ(a->thumbPage, 4);
    EXPECT_FALSE(a->isDragging);

    world.place(a->matchStick->getPosition(), Vec2{800, 460});
    EXPECT_EQ(a->matchStick->getOpacity(), 250);
    // The strike runs by itself after the drop. The picture has changed by 3.2 s, and by 5.1 s the
    // layer is closed and step 16 has begun.
    world.advance(3.2);
    EXPECT_EQ(a->matchStick->getPictureName(), "RLV_MatchStick1_2.png");
    world.advance(1.9);
    EXPECT_FLOAT_EQ(a->matchLayer->getScaleX(), 0.0f);
    ASSERT_EQ(a->currentStep, 16);

    // Half the diyas, then the finger lifts: the match goes back, they stay lit.
    world.touchDown(a->smallMatch->getPosition());
    world.step();
    for (int k = 7; k <= 10; ++k) {
        // The finger is kept 30 and 90 short of the flame on the two axes, and the diya lights
        // with the finger there.
        world.touchMove(a->diyaFlames[k]->getPosition() - Vec2{30, 90});
        world.step();
    }
    world.release(Vec2{200, 100});
    const int lit = a->litCount;
    // A lower bound, so a further diya lit in passing does not fail the test.
    EXPECT_GE(lit, 4);
    EXPECT_TRUE(a->diyaFlames[7]->isVisible());
    world.advance(0.6);
    EXPECT_EQ(a->smallMatch->getPosition(), (Vec2{113, 294}));
    // Finishes from the diyas already lit. Reaching exactly 10 shows that none was counted twice
    // over the two drags.
    world.lightAll();
    EXPECT_EQ(a->litCount, 10);
    EXPECT_EQ(a->currentStep, 17);
    EXPECT_EQ(a->smallMatch->getOpacity(), 250);
    EXPECT_LT(a->diyaFlames[8]->getOpacity(), 255);
}

// Step 18 does not exist in the step table, so the count of flowers has to lead from 17 directly
// to 19.
TEST(PoojaFlowers, TheFourthFlowerGoesStraightToStep19) {
    PoojaWorld world;
    RandalMatanaLotaView* a = world.a();
    world.playTo(17);
    ASSERT_EQ(a->currentStep, 17);
    for (int k = 1; k <= 3; ++k) {
        world.putFlower(k);
        EXPECT_EQ(a->currentStep, 17);
        EXPECT_EQ(a->flowerSpots[k]->getTag(), 1);
        EXPECT_EQ(a->flowerSpots[k]->getOpacity(), 255);
    }
    EXPECT_FALSE(a->thaliDiya->isVisible());
    world.putFlower(4);
    EXPECT_EQ(a->flowerCount, 4);
    EXPECT_EQ(a->currentStep, 19);
    // The change of step also swaps the lights: the diya on the thali appears and the first
    // separate flame goes.
    EXPECT_TRUE(a->thaliDiya->isVisible());
    EXPECT_FALSE(a->diyaFlames[1]->isVisible());
    world.advance(1.0);
    const std::vector<std::string> spoken = world.spoken();
    ASSERT_FALSE(spoken.empty());
    EXPECT_EQ(spoken.back(), "let's do aarti");
}

// Splits the 150 moves into 100, 49 and 1, with a release after the first part, to check both the
// carried count and the exact limit.
TEST(PoojaAarti, CountsAcrossDragsAndThe150thMoveEndsIt) {
    PoojaWorld world;
    RandalMatanaLotaView* a = world.a();
    world.playTo(19);
    ASSERT_EQ(a->currentStep, 19);
    // The slot numbered kThumbs holds the thali that the finger circles with.
    engine::Sprite* thali = a->placedItems[RandalMatanaLotaView::kThumbs];
    const Vec2 home = thali->getPosition();

    world.circle(100);
    EXPECT_EQ(a->rubCount, 100);
    world.release(a->placedItems[2]->getPosition());
    world.advance(0.6);
    EXPECT_EQ(thali->getPosition(), home);
    EXPECT_EQ(a->rubCount, 100);

    world.circle(49);
    // One move short of the end: the drag goes on and the step has not changed.
    EXPECT_EQ(a->rubCount, 149);
    EXPECT_TRUE(a->isDragging);
    EXPECT_EQ(a->currentStep, 19);
    world.touchMove(a->placedItems[2]->getPosition());
    world.step(2);
    EXPECT_EQ(a->rubCount, 150);
    // The drag ends on the count while the finger is still down, so the release below has nothing
    // left to drop.
    EXPECT_FALSE(a->isDragging);
    EXPECT_EQ(thali->getLocalZOrder(), 1);

    // Latched: the thali on its way home is not taken again.
    world.release(a->placedItems[2]->getPosition());
    // The flight home takes up to 0.6 s, so at 0.2 s the thali is still moving. The grab aims at
    // where it is now, which leaves the latch as the reason for the refusal.
    world.advance(0.2);
    world.grab(thali->getPosition(), a->placedItems[2]->getPosition());
    EXPECT_FALSE(a->isDragging);
    world.release(a->placedItems[2]->getPosition());
    world.advance(0.4);
    EXPECT_EQ(a->currentStep, 20);
    EXPECT_EQ(a->rubCount, 150);
    world.advance(1.0);
    EXPECT_EQ(a->kalash->getPosition(), (Vec2{175, 511}));
}

TEST(PoojaEnd, WaterRingThenTheCoconutAndThePopup) {
    PoojaWorld world;
    RandalMatanaLotaView* a = world.a();
    world.playTo(20);
    ASSERT_EQ(a->currentStep, 20);
    world.place(a->kalash->getPosition(), a->placedItems[RandalMatanaLotaView::kThumbs]->getPosition());
    EXPECT_TRUE(a->waterStream->isVisible());
    // The ring is read partway, at 3.2 s, and again at 7.3 s, when it is full and the step has
    // moved on.
    world.advance(3.2);
    EXPECT_GT(a->waterRing->getPercentage(), 0.0f);
    EXPECT_LT(a->waterRing->getPercentage(), 100.0f);
    world.advance(4.1);
    EXPECT_FLOAT_EQ(a->waterRing->getPercentage(), 100.0f);
    ASSERT_EQ(a->currentStep, 21);
    EXPECT_EQ(a->placedItems[RandalMatanaLotaView::kThumbs]->getPictureName(), "RLV_Use14_1.png");
    EXPECT_TRUE(a->coconut->isVisible());

    // The broken pieces already have their places while hidden, so piece 1 can serve as the
    // target.
    world.place(a->coconut->getPosition(), a->coconutPieces[1]->getPosition());
    EXPECT_FALSE(isLvlComplete);
    world.advance(2.3);
    EXPECT_EQ(a->currentStep, 22);
    EXPECT_TRUE(a->coconutPieces[3]->isVisible());
    EXPECT_TRUE(isLvlComplete);
}

// The level-complete bursts (not the step bursts) the particle layer shows.
int levelBursts(const RandalMatanaLotaView* a) {
    int n = 0;
    // Bursts are told apart by picture name, since the layer can hold both kinds.
    for (const engine::Node* child : a->particleLayer->getChildren()) {
        n += child->getPictureName() == "success (7).plist" ? 1 : 0;
    }
    return n;
}

TEST(PoojaEnd, TheCoconutBreaksAndThePopupComesInOneCallbackTheBurstHalfASecondLater) {
    PoojaWorld world;
    RandalMatanaLotaView* a = world.a();
    world.playTo(21);
    ASSERT_EQ(a->currentStep, 21);
    world.place(a->coconut->getPosition(), a->coconutPieces[1]->getPosition());
    int frames = 0;
    // Steps one frame at a time so that the checks below run in the very frame the pieces appear.
    // The limit of 300 stops a scene that never breaks the coconut from hanging the test, and the
    // assertion after the loop reports it.
    while (!a->coconutPieces[1]->isVisible() && frames < 300) {
        world.step();
        ++frames;
    }
    ASSERT_TRUE(a->coconutPieces[1]->isVisible());
    EXPECT_FALSE(a->coconut->isVisible());
    EXPECT_TRUE(isLvlComplete);
    int popups = 0;
    for (const engine::Node* child : a->getChildren()) {
        // The popup is found by its type among the scene's children, and must be there exactly
        // once.
        if (dynamic_cast<const CompletePopupClass*>(child) != nullptr) {
            ++popups;
            EXPECT_EQ(child->getLocalZOrder(), 99);
        }
    }
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(levelBursts(a), 0);
    // No burst 0.45 s after the break, one at 0.55 s.
    world.advance(0.45);
    EXPECT_EQ(levelBursts(a), 0);
    world.advance(0.1);
    EXPECT_EQ(levelBursts(a), 1);
}

TEST(PoojaBackKey, PausesTheStrikeAndNoLetsItFinish) {
    PoojaWorld world;
    RandalMatanaLotaView* a = world.a();
    world.playTo(15);
    world.advance(1.6);
    world.place(a->matchStick->getPosition(), Vec2{800, 460});
    // One second into the strike, which needs up to 5.1 s.
    world.advance(1.0);
    world.back();
    EXPECT_TRUE(a->isPausedByBackKey());
    EXPECT_TRUE(isExitShow);
    // Longer than the whole strike, so a strike that went on behind the popup would have reached
    // step 16.
    world.advance(8.0);
    EXPECT_EQ(a->currentStep, 15);
    // The exit popup's No.
    world.tap(Vec2{1148, 289});
    world.advance(0.25);
    EXPECT_FALSE(isExitShow);
    EXPECT_FALSE(a->isPausedByBackKey());
    // About 4.1 s of the strike remained, so it ends within this wait if it resumes where it
    // stopped.
    world.advance(4.5);
    EXPECT_EQ(a->currentStep, 16);
}

}  // namespace
}  // namespace rituals_test
