// Return-gift packing beyond its rows: the set-up and the greeting, the gift
// into the box and back to its frame, a gift taken again on its way back,
// the category buttons of the first stages, the glue stick's one run and
// the wrapping taps it opens, the four choices of stage 3 and the item
// panel they find, Done, the box into the bag and the popup 2 s later.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "crafts/GiftWorld.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/StageSpace.h"
#include "services/setting_penal.h"
#include "shell/CompletePopupClass.h"

namespace crafts_test {
namespace {

using engine::Sprite;
using engine::Vec2;

// A drop here counts as in the box, for gifts and for the glue stick. A dropped gift then settles
// at (708, 343), so tests compare with that point and not with this one.
constexpr Vec2 kBox{708, 356};
// Left of the gift frames and clear of the box, so a gift released here has to fly back to the
// right.
constexpr Vec2 kOutside{500, 650};
constexpr const char* kClick = "Other button.mp3";

// Drives one packing view through its stages in a fixed order: packGift() ends stage 1 with the
// lid on, and glueAndWrap() needs that lid and ends at stage 3, where wrapper, ribbon, sticker and
// bag are chosen. A test that skips a helper has to bring the view to the same stage itself.
class ReturnGift : public ::testing::Test {
protected:
    ReturnGiftPackingView* a() const { return world.a(); }
    // Gifts count from 1 as in their picture names, the vector from 0: gift(3) reads giftThumbs[2]
    // and belongs to RGP_Gifts3.png.
    Vec2 gift(int k) const { return world.at(a()->giftThumbs[static_cast<std::size_t>(k - 1)]); }
    // Thumbs and frames of a page that is not open are scaled to zero, so their scale has to be
    // asked. The wrapping flaps and the wrapped box are switched by isVisible() instead.
    bool shown(const engine::Node* node) const { return node->getScaleX() > 0.0f; }
    // The hand runs a one-way hint between these two design points.
    void expectHandBetween(Vec2 from, Vec2 to) {
        // These 0.55 s are part of the caller's timing: a test that checks a delay after this call
        // has to add them in.
        world.advance(0.55);
        ASSERT_TRUE(world.handShown(a()));
        const Vec2 hand = world.handAt(a());
        EXPECT_GE(hand.x, std::min(from.x, to.x) - 1);
        EXPECT_LE(hand.x, std::max(from.x, to.x) + 1);
        // Compares cross products, so no division is needed; the tolerance of 2 * |dx| lets the
        // hand lie 2 points above or below the line. From (1328, 479) to (731, 338), a hand
        // halfway at x 1029.5 must have y within 2 of 408.5.
        EXPECT_NEAR((hand.y - from.y) * (to.x - from.x), (hand.x - from.x) * (to.y - from.y),
                    2.0f * std::abs(to.x - from.x));
    }
    // The second of waiting outlasts the 0.8 s until the lid closes. Before that button 2 only
    // clicks, and the glue cannot be started with it.
    void packGift() {
        world.dragTo(gift(3), kBox);
        world.advance(1.0);
    }
    // Needs packGift() first. Leaves the view at stage 3 with the wrapped box in place of its
    // pieces.
    void glueAndWrap() {
        world.startGlue();
        world.advance(0.6);
        // Reads the stick's position at the moment of the drag, after the wait has let it slide in
        // from beyond the right edge.
        world.dragTo(world.at(a()->glueStick), kBox);
        // The first wrapping tap opens roughly 7.45 s after the stick is let go, so a shorter wait
        // would lose the taps below.
        world.advance(7.5);
        // The order matters: a place answers only when wrapTapStep has reached it, and wrapFront,
        // tapped last, appears with the third of these taps.
        for (Vec2 p : {Vec2{924, 268}, Vec2{470, 262}, Vec2{692, 236}}) {
            world.tap(p);
        }
        world.tap(world.at(a()->wrapFront));
        world.advance(0.2);
    }

    // GoogleTest builds a new fixture for each test, so sound counts and spoken lines start afresh
    // and can be compared with absolute numbers.
    GiftWorld world;
};

TEST_F(ReturnGift, OpensOnTheGiftPageWithTheHandOnTheBoxAndGreetsAfterASecond) {
    ASSERT_NE(a(), nullptr);
    EXPECT_EQ(a()->decoration.selectedCategory, 1);
    EXPECT_EQ(a()->packingStage, 1);
    for (int k = 1; k <= ReturnGiftPackingView::kGifts; ++k) {
        // A page holds 12 gifts; the others exist from the start but stay at scale zero until
        // their page opens.
        EXPECT_EQ(shown(a()->giftThumbs[static_cast<std::size_t>(k - 1)]), k <= 12) << "gift " << k;
    }
    // Opacity 150 marks an arrow with no page to turn to, 255 one that works.
    EXPECT_EQ(a()->arrows.prev->getOpacity(), 150);
    EXPECT_EQ(a()->arrows.next->getOpacity(), 255);
    for (Sprite* button : a()->categoryButtons) {
        EXPECT_EQ(button->getOpacity(), 255);
    }
    // Stick and paper wait outside the 1366-wide design area, the stick to the right and the paper
    // to the left, until the glue starts.
    EXPECT_GT(a()->glueStick->getPositionX(), 1366.0f);
    EXPECT_LT(a()->wrapPaper->getPositionX(), 0.0f);
    EXPECT_EQ(a()->giftSprite->getPosition(), stage::kParkPosition);
    EXPECT_EQ(a()->doneButton->getScaleX(), 0.0f);
    for (Sprite* button : a()->stickerButtons) {
        EXPECT_EQ(button->getScaleX(), 0.0f);
    }
    EXPECT_FALSE(a()->dustbinButton->isVisible());
    expectHandBetween({1328, 479}, {731, 338});
    // With the 0.55 s spent inside expectHandBetween this makes 0.95 s, just short of the
    // greeting; the next 0.1 s passes the full second.
    world.advance(0.4);
    EXPECT_TRUE(world.spoken().empty());
    world.advance(0.1);
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"Let's pack return gift"});

    // The next page holds gifts 13 to 19.
    world.tap(world.at(a()->arrows.next));
    EXPECT_EQ(world.effects(kClick), 1u);
    EXPECT_EQ(a()->decoration.thumbPage, 1);
    EXPECT_FALSE(shown(a()->giftThumbs[0]));
    EXPECT_TRUE(shown(a()->giftThumbs[18]));
    EXPECT_EQ(a()->arrows.next->getOpacity(), 150);
}

// Two things change at different times: selectedCategory moves on at the drop, packingStage when
// the lid has closed.
TEST_F(ReturnGift, AGiftInTheBoxJumpsInTheLidClosesAndButtonTwoIsPressedNext) {
    world.advance(1.0);
    world.grab(gift(3), kOutside);
    EXPECT_EQ(world.effects("tap.mp3"), 1u);
    EXPECT_EQ(a()->giftSprite->getPictureName(), "RGP_Gifts3.png");
    // The held gift is drawn at order 2 and falls to 0 once dropped, so that pieces of a higher
    // order can cover it in the box.
    EXPECT_EQ(a()->giftSprite->getLocalZOrder(), 2);
    EXPECT_FALSE(world.handShown(a()));
    world.touchMove(kBox);
    world.step();
    world.release(kBox);
    EXPECT_EQ(a()->giftSprite->getLocalZOrder(), 0);
    EXPECT_EQ(a()->decoration.selectedCategory, 2);
    EXPECT_FALSE(shown(a()->giftThumbs[0])) << "the gift page goes";
    EXPECT_EQ(world.effectsStartingWith("appreciation_"), 1u);
    world.advance(0.55);
    EXPECT_EQ(a()->giftSprite->getPosition(), (Vec2{708, 343}));
    EXPECT_EQ(a()->particleLayer->burstPoint(), a()->boxInside->getPosition());
    EXPECT_EQ(world.handAt(a()), world.category(2)) << "the hand presses on button 2";
    // 0.55 s after the drop the lid is still on its way, so the stage stays 1 although the hand
    // already points at button 2. At 0.85 s both the lid and the stage have arrived.
    EXPECT_EQ(a()->packingStage, 1);
    world.advance(0.3);
    EXPECT_EQ(a()->boxLid->getPosition(), (Vec2{709, 431}));
    EXPECT_EQ(a()->packingStage, 2);
    // A finished stage's button is dimmed to 150, like an arrow that leads nowhere.
    EXPECT_EQ(a()->categoryButtons[0]->getOpacity(), 150);
}

TEST_F(ReturnGift, AGiftLetGoOutsideTheBoxFliesBackToItsFrameAndGoes) {
    world.advance(1.0);
    world.dragTo(gift(5), kOutside);
    // Catches the gift in mid-flight: after 0.4 s it must lie between the drop point and its own
    // frame. The 0.55 s in expectHandBetween then bring it to the park position.
    world.advance(0.4);
    const Vec2 going = a()->giftSprite->getPosition();
    EXPECT_GT(going.x, kOutside.x);
    EXPECT_LT(going.x, gift(5).x) << "on its way back to its frame";
    expectHandBetween({1328, 479}, {731, 338});
    EXPECT_EQ(a()->giftSprite->getPosition(), stage::kParkPosition);
    EXPECT_TRUE(shown(a()->giftThumbs[4]));
    EXPECT_EQ(a()->currentStep, 1);
    // The failed drop must leave no trace: the same gift can be taken again and now completes step
    // 1.
    world.dragTo(gift(5), kBox);
    EXPECT_EQ(a()->currentStep, 2);
}

// All gifts share one giftSprite that changes its picture, so gift 7 is taken with the sprite that
// is still flying back as gift 2. That flight has to stop, or its end would park the sprite under
// the finger.
TEST_F(ReturnGift, AGiftTakenAgainOnItsWayBackStaysUnderTheFinger) {
    world.advance(1.0);
    world.dragTo(gift(2), kOutside);
    world.advance(0.2);
    world.grab(gift(7), kOutside + Vec2{0, -40});
    // Gives the abandoned flight time to show itself, if it were still running, before the
    // position is compared.
    world.advance(0.5);
    EXPECT_EQ(a()->giftSprite->getPosition(), (kOutside + Vec2{0, -40})) << "not parked while held";
    EXPECT_EQ(a()->giftSprite->getPictureName(), "RGP_Gifts7.png");
    world.touchMove(kBox);
    world.step();
    world.release(kBox);
    EXPECT_EQ(a()->currentStep, 2);
}

TEST_F(ReturnGift, ButtonTwoBeforeTheLidIsOnOnlyHidesTheGiftsAndButtonOneBringsThemBack) {
    world.advance(1.0);
    world.tap(world.category(2));
    EXPECT_EQ(world.effects(kClick), 1u);
    EXPECT_FALSE(shown(a()->giftThumbs[0]));
    // The page is hidden but the category does not move on, since no gift is in the box yet.
    EXPECT_EQ(a()->decoration.selectedCategory, 1);
    world.tap(world.category(1));
    EXPECT_TRUE(shown(a()->giftThumbs[0]));
    EXPECT_EQ(a()->arrows.prev->getOpacity(), 150);

    // In the 0.8 s before the lid closes button 2 only clicks.
    world.dragTo(gift(1), kBox);
    world.advance(0.3);
    world.tap(world.category(2));
    // Button 2, button 1 and button 2 again make three clicks; the drag of the gift between them
    // adds none.
    EXPECT_EQ(world.effects(kClick), 3u);
    EXPECT_EQ(a()->currentStep, 2);
    EXPECT_GT(a()->glueStick->getPositionX(), 1366.0f);
    // Together with the 0.3 s above this is 0.9 s, past the 0.8 s of the lid, so the same tap now
    // starts step 3.
    world.advance(0.6);
    world.tap(world.category(2));
    EXPECT_EQ(a()->currentStep, 3);
    // An accepted control goes from 255 to 250; the stick and Done show the same value once they
    // are used.
    EXPECT_EQ(a()->categoryButtons[1]->getOpacity(), 250);
}

TEST_F(ReturnGift, TheGlueStartsTheStickRunsOnceAndOpensTheWrappingTaps) {
    packGift();
    world.startGlue();
    world.advance(0.4);
    // The one line so far is the greeting. \"Apply glue\" falls between 0.4 s and 0.55 s after the
    // glue starts.
    EXPECT_TRUE(world.spoken().size() == 1u);
    world.advance(0.15);
    EXPECT_EQ(world.spoken().back(), "Apply glue");
    world.advance(0.5);
    EXPECT_EQ(a()->glueStick->getPosition(), (Vec2{1017, 293}));
    EXPECT_EQ(a()->wrapPaper->getPosition(), (Vec2{706, 263}));
    EXPECT_GT(a()->itemPanel->getPositionX(), 1366.0f) << "the item panel leaves";
    // A stick let go off the box goes back.
    world.dragTo({1017, 293}, {1017, 600});
    expectHandBetween({1052, 262}, {816, 335});
    EXPECT_EQ(a()->glueStick->getPosition(), (Vec2{1017, 293}));

    // The finger stays down here, to show that the stick is used as soon as it reaches the box:
    // the drag has ended before the release, which must then change nothing.
    world.dragHeld({1017, 293}, kBox);
    EXPECT_EQ(a()->glueStick->getOpacity(), 250);
    EXPECT_FALSE(a()->isDragging);
    world.release(kBox);
    world.advance(0.35);
    EXPECT_NE(a()->glueStick->getPosition(), (Vec2{1017, 293})) << "on the glue path";
    // The glue layers come up one after another, so early in the run the first is already visible
    // while the second is still at 0.
    EXPECT_GT(a()->glueLayers[0]->getOpacity(), 0);
    EXPECT_EQ(a()->glueLayers[1]->getOpacity(), 0);
    // A tap on the first area during the run does nothing.
    world.tap({924, 268});
    EXPECT_FALSE(a()->wrapFlapLeft->isVisible());
    world.advance(6.5);
    EXPECT_EQ(a()->glueLayers[2]->getOpacity(), 255);
    EXPECT_EQ(world.spoken().back(), "Tap to stick paper");
    EXPECT_EQ(world.handAt(a()), (Vec2{924, 264}));
    // The voice and the hand invite the first tap shortly before it counts: 6.85 s after the
    // release wrapTapStep is still 0, and 0.6 s later it is 1.
    EXPECT_EQ(a()->wrapTapStep, 0);
    world.advance(0.6);
    EXPECT_EQ(a()->wrapTapStep, 1);
    EXPECT_GT(a()->glueStick->getPositionX(), 1366.0f);
    // The stick cannot be taken again.
    EXPECT_EQ(a()->openToolOf(3), nullptr);
}

TEST_F(ReturnGift, TheFourWrappingTapsEachNeedTheirPlace) {
    packGift();
    world.startGlue();
    world.advance(0.6);
    world.dragTo(world.at(a()->glueStick), kBox);
    world.advance(7.5);
    // Each row holds a point just off the place, the place itself, the paper picture and the piece
    // that the hit brings, and where the hand goes next.
    struct Tap {
        Vec2 miss, hit;
        std::string paper;
        Sprite* shows;
        Vec2 nextHand;
    };
    const Tap taps[] = {
        {{830, 268}, {924, 268}, "RGP_TapWrapper2.png", a()->wrapFlapLeft, {503, 264}},
        {{470, 330}, {470, 262}, "RGP_TapWrapper3.png", a()->wrapFlapRight, {679, 198}},
        {{692, 275}, {692, 236}, "RGP_TapWrapper3.png", a()->wrapFront, {649, 346}},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Tap& t = taps[i];
        // The miss comes first, while the piece is still hidden, so a place that is too large
        // shows up before the true hit.
        world.tap(t.miss);
        EXPECT_FALSE(t.shows->isVisible());
        world.tap(t.hit);
        // wrapTapStep starts at 1, so the hit of row 0 makes it 2 and that of row 2 makes it 4;
        // the fourth tap below ends at 5.
        EXPECT_EQ(a()->wrapTapStep, static_cast<int>(i) + 2);
        EXPECT_EQ(a()->wrapPaper->getPictureName(), t.paper);
        EXPECT_TRUE(t.shows->isVisible());
        world.step();
        EXPECT_EQ(world.handAt(a()), t.nextHand);
    }
    world.tap(world.at(a()->wrapFront));
    EXPECT_EQ(a()->wrapTapStep, 5);
    EXPECT_EQ(a()->packingStage, 3);
    EXPECT_EQ(a()->decoration.selectedCategory, 3);
    EXPECT_TRUE(a()->wrappedBox->isVisible());
    EXPECT_FALSE(a()->giftSprite->isVisible());
    // One wrappedBox sprite takes over from the separate pieces. They are scaled to zero, while
    // the gift is switched off by visibility.
    for (Sprite* piece : {a()->wrapPaper, a()->boxBase, a()->boxInside, a()->boxLid, a()->wrapFront}) {
        EXPECT_EQ(piece->getScaleX(), 0.0f);
    }
    EXPECT_EQ(a()->categoryButtons[1]->getOpacity(), 150);
    EXPECT_EQ(a()->particleLayer->burstPoint(), a()->wrappedBox->getPosition());
    // One praise came with the gift in the box; everything from the glue to the last tap may add
    // just one more.
    EXPECT_EQ(world.effectsStartingWith("appreciation_"), 2u);
    EXPECT_EQ(world.effects("tap.mp3"), 6u) << "the gift, the stick and the four taps";
    world.advance(0.55);
    EXPECT_EQ(world.handAt(a()), (Vec2{85, 419}));
}

// The item panel left when the glue started, and opening the ribbons does not call it back. Their
// frames are therefore on screen without it until category 3 is opened.
TEST_F(ReturnGift, TheRibbonPageRightAfterWrappingHasNoPanelUntilTheWrapperBringsItBack) {
    packGift();
    glueAndWrap();
    world.tap(world.category(4));
    EXPECT_EQ(a()->decoration.selectedCategory, 4);
    EXPECT_TRUE(shown(a()->itemFrames[0]));
    EXPECT_GT(a()->itemPanel->getPositionX(), 1366.0f);
    world.tap(world.category(3));
    world.advance(0.15);
    EXPECT_EQ(a()->itemPanel->getPosition(), (Vec2{1260, 374}));
    EXPECT_FALSE(world.handShown(a()));
    // Wrappers: 12, then 13 and 14.
    EXPECT_TRUE(shown(a()->wrapperIcons[0]));
    world.tap(world.at(a()->arrows.next));
    // Frames count from 0 here: 12 and 13 hold wrappers 13 and 14, and 14 must be empty because
    // there is no fifteenth.
    EXPECT_TRUE(shown(a()->itemFrames[12]));
    EXPECT_TRUE(shown(a()->itemFrames[13]));
    EXPECT_FALSE(shown(a()->itemFrames[14]));
}

TEST_F(ReturnGift, EachChoiceDressesTheBoxOrTheBagAndDoneComesAfterTheFourth) {
    packGift();
    glueAndWrap();
    // Here category and frame count from 1, and burst is the design point where the particles must
    // start.
    struct Choice {
        int category;
        int frame;
        Sprite* changed;
        std::string picture;
        Vec2 burst;
    };
    const Choice choices[] = {
        {3, 2, a()->wrappedBox, "RGP_GiftBox2.png", {707, 371}},
        {4, 3, a()->boxRibbon, "RGP_Ribbon3.png", {701, 359}},
        {6, 4, a()->bagFront, "RGP_BagFront4.png", {384, 425}},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.picture);
        world.tap(world.category(c.category));
        world.tapFrame(c.frame);
        EXPECT_EQ(c.changed->getPictureName(), c.picture);
        EXPECT_TRUE(c.changed->isVisible());
        EXPECT_EQ(a()->particleLayer->burstPoint(), c.burst);
        world.advance(0.2);
    }
    // One choice of bag sets both halves to the same number, so front and back always match.
    EXPECT_EQ(a()->bagBack->getPictureName(), "RGP_BagBack4.png");
    // Three of the four categories are used by now, so Done must not have begun to pulse.
    EXPECT_EQ(a()->doneButton->getNumberOfRunningActions(), 0u);

    // Stickers: the three groups, then a group's eight; a new one replaces the old.
    world.tap(world.category(5));
    EXPECT_FALSE(a()->arrows.next->isVisible());
    for (Sprite* group : a()->stickerGroupThumbs) {
        EXPECT_TRUE(shown(group));
    }
    // Index 2 is group 3, and thumb index 7 below is sticker 8, which together give
    // RGP_Sticker3_8.png.
    world.tap(world.at(a()->stickerGroupThumbs[2]));
    EXPECT_EQ(a()->selectedStickerGroup, 3);
    for (Sprite* thumb : a()->stickerThumbs[2]) {
        EXPECT_TRUE(shown(thumb));
    }
    world.tap(world.at(a()->stickerThumbs[2][7]));
    EXPECT_EQ(a()->boxSticker->getPictureName(), "RGP_Sticker3_8.png");
    world.advance(0.2);
    world.tap(world.at(a()->stickerThumbs[2][1]));
    EXPECT_EQ(a()->boxSticker->getPictureName(), "RGP_Sticker3_2.png");
    // Ribbon and sticker are children of the box, so they travel with it into the bag. A second
    // sticker has to reuse or replace the first, or the count would be 3.
    EXPECT_EQ(a()->wrappedBox->getChildrenCount(), 2u) << "one ribbon, one sticker";
    for (Sprite* button : a()->stickerButtons) {
        EXPECT_EQ(button->getScaleX(), 0.0f);
    }
    EXPECT_TRUE(a()->isAllCategoriesUsed());
    world.advance(0.3);
    // Done starts from scale zero; passing half of its design scale proves that the pulse really
    // brings it into view.
    EXPECT_GT(a()->doneButton->getScaleX(), 0.5f * a()->designScale) << "Done appears by pulsing";
    EXPECT_FALSE(a()->settingPanel->doneButton->getScaleX() > 0.0f) << "never the panel's own";
}

TEST_F(ReturnGift, AfterDoneTheBoxGoesIntoTheBagAndThePopupFollowsTwoSecondsLater) {
    packGift();
    glueAndWrap();
    world.chooseAll();
    world.advance(0.3);
    EXPECT_EQ(a()->currentStep, 8);
    // Every choice is made, but Done has not been tapped, so the drag must not move the box at
    // all.
    world.dragTo({707, 371}, {384, 330});
    EXPECT_EQ(a()->wrappedBox->getPosition(), (Vec2{707, 371})) << "the box waits for Done";
    world.tap({1210, 700});
    EXPECT_TRUE(a()->isDoneTapped);
    EXPECT_EQ(a()->doneButton->getOpacity(), 250);
    world.advance(0.55);
    EXPECT_EQ(a()->doneButton->getScaleX(), 0.0f);
    expectHandBetween({724, 364}, {376, 538});

    // Let go outside the bag: back to its place, the hand again.
    world.dragTo({707, 371}, {700, 650});
    expectHandBetween({724, 364}, {376, 538});
    EXPECT_EQ(a()->wrappedBox->getPosition(), (Vec2{707, 371}));

    // Still held, the box counts as packed once it reaches the bag: the Done flag is cleared and
    // the burst starts before the release.
    world.dragHeld({707, 371}, {350, 330});
    EXPECT_FALSE(a()->isDoneTapped);
    EXPECT_EQ(a()->particleLayer->burstPoint(), (Vec2{387, 383}));
    world.release({350, 330});
    world.advance(0.75);
    EXPECT_EQ(a()->wrappedBox->getScaleX(), 0.0f);
    EXPECT_EQ(a()->wrappedBox->getPosition(), (Vec2{387, 383}));
    // 0.75 s and 1.15 s make 1.9 s, so no popup may exist yet; 0.15 s more passes the 2 s.
    world.advance(1.15);
    EXPECT_EQ(world.popupOf(a()), nullptr);
    world.advance(0.15);
    CompletePopupClass* popup = world.popupOf(a());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 99);
}

TEST_F(ReturnGift, NoTouchCountsWhileAPopupIsUp) {
    world.advance(1.0);
    // A global flag, not a part of the view. The checks up to its reset are EXPECTs, which carry
    // on after a failure, so the flag is cleared either way.
    isExitShow = true;
    world.dragTo(gift(3), kBox);
    world.tap(world.category(2));
    EXPECT_EQ(a()->currentStep, 1);
    // Not even the click may sound: the touch is dropped before any button looks at it.
    EXPECT_EQ(world.effects(kClick), 0u);
    isExitShow = false;
    world.dragTo(gift(3), kBox);
    EXPECT_EQ(a()->currentStep, 2);
}

}  // namespace
}  // namespace crafts_test
