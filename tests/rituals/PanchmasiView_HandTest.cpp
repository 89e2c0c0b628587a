// Tying the rakhi: taps during the entry slide do nothing, the rakhi settles
// on the wrist, the turn-over shows the other side, five taps tie it and the
// decoration scene follows half a second later.

#include <gtest/gtest.h>

#include "activities/rituals/PanchmasiView_Decoration.h"
#include "activities/rituals/PanchmasiView_Hand.h"
#include "rituals/RitualWorld.h"

namespace rituals_test {
namespace {

using engine::Vec2;

const Vec2 kRakhiRest{667, 343};
const Vec2 kIcon{675, 418};
const Vec2 kTied{690, 273};

// SetUp lets no time pass, so each test begins with the entry slide still ahead; 3.1 s takes it
// past the end.
class Tying : public ::testing::Test {
protected:
    void SetUp() override {
        a = world.start<PanchmasiView_Hand>();
        ASSERT_NE(a, nullptr);
    }
    // Brings the scene to the point where the tied rakhi takes taps: 3.1 s for the slide, 2.6 s
    // for the wait and the opening of the icon, 0.3 s for the turn-over.
    void untilTying() {
        world.advance(3.1);
        world.tap(kRakhiRest);
        world.advance(2.6);
        world.tap(kIcon);
        world.advance(0.3);
    }
    RitualWorld world{1};
    PanchmasiView_Hand* a = nullptr;
};

TEST_F(Tying, TapsDuringTheEntryDoNothing) {
    EXPECT_GT(a->settingPanel->skipButton->getScaleX(), 0.0f);
    EXPECT_FALSE(RitualWorld::handShown(a));
    // Tapped where the rakhi is, and where it will stand, while it slides.
    for (double t : {0.5, 1.5, 2.5}) {
        // The listed times are absolute, so only the remainder is advanced: from 0.5 to 1.5 that
        // is 1.0 s less what the taps took. The clamp keeps the step from going negative.
        world.advance(t - world.time() > 0 ? t - world.time() : 0.0);
        // While its y is not above 0 the rakhi is still below the screen and cannot be tapped.
        if (a->rakhi->getPositionY() > 0.0f) {
            world.tap(a->rakhi->getPosition());
        }
        world.tap(kRakhiRest);
    }
    ASSERT_GT(a->rakhi->getPositionY(), 0.0f) << "the last taps found the rakhi on screen";
    // A tap that is taken lowers the opacity to 250, so 255 shows that none was.
    EXPECT_EQ(a->rakhi->getOpacity(), 255);
    EXPECT_EQ(a->rakhi->getPictureName(), "PV_Rakhi1.png");
    EXPECT_EQ(world.effects("tap.mp3"), 0u);
    world.advance(0.6);
    EXPECT_EQ(a->rakhi->getPosition(), kRakhiRest);
    EXPECT_EQ(a->motherHand->getPosition(), Vec2(618, 465));
    EXPECT_TRUE(a->motherHand->isFlippedX());
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"tap to tie rakhi"});
    EXPECT_EQ(RitualWorld::handAt(a), Vec2(691, 306)) << "the first press hint shows once the slide is over";
}

TEST_F(Tying, RakhiTurnOverAndFiveTapsLeadToTheDecoration) {
    world.advance(3.1);
    world.tap(kRakhiRest);
    EXPECT_EQ(a->rakhi->getOpacity(), 250);
    EXPECT_EQ(a->rakhi->getPictureName(), "PV_Rakhi1_2.png");
    EXPECT_EQ(a->rakhi->getPosition(), Vec2(641, 294));
    // The 2 s before the icon opens: taps change nothing.
    world.advance(1.0);
    world.tap(a->rakhi->getPosition());
    world.tap(kIcon);
    // The one sound is from the tap that placed the rakhi; the two taps during the wait add none.
    EXPECT_EQ(world.effects("tap.mp3"), 1u);
    world.advance(1.6);
    // The icon taps below mean something only once the layer has opened fully, hence the assert.
    ASSERT_EQ(a->flipLayer->getScaleX(), 1.0f);
    EXPECT_EQ(world.spoken().back(), "flip the hand");

    world.tap(kIcon);
    // The second tap comes with no pause and must not count: the sounds go from 1 to 2, not 3.
    world.tap(kIcon);
    EXPECT_EQ(a->rotationIcon->getOpacity(), 250);
    EXPECT_EQ(world.effects("tap.mp3"), 2u);
    world.advance(0.3);
    EXPECT_FALSE(a->motherHand->isVisible());
    EXPECT_FALSE(a->rakhi->isVisible());
    EXPECT_TRUE(a->tiedRakhi->isVisible());
    EXPECT_TRUE(a->flippedHand->isVisible());
    EXPECT_EQ(world.spoken(), (std::vector<std::string>{"tap to tie rakhi", "flip the hand", "tap to tie rakhi"}));

    // As fast as the child taps; a sixth tap does nothing.
    for (int k = 1; k <= 6; ++k) {
        world.tap(kTied);
        // The count stops at five, so for k = 6 the expected value is still 5.
        EXPECT_EQ(a->tapCount, std::min(k, 5));
    }
    EXPECT_EQ(a->tiedRakhi->getPictureName(), "PV_TieRakhi6.png");
    // One for the rakhi, one for the icon and five for the knot make 7; the sixth tap is silent.
    EXPECT_EQ(world.effects("tap.mp3"), 7u);
    world.advance(0.3);
    // At 0.3 s the half-second wait is not over. The next 0.8 s brings the total to 1.1 s, which
    // leaves 0.6 s for the change of scene.
    EXPECT_EQ(dynamic_cast<PanchmasiView_Decoration*>(world.scene()->getTopLayer()), nullptr);
    world.advance(0.8);
    EXPECT_NE(dynamic_cast<PanchmasiView_Decoration*>(world.scene()->getTopLayer()), nullptr);
}

TEST_F(Tying, HandPointsAcrossTheWristThenAtTheKnot) {
    world.advance(3.1);
    world.tap(kRakhiRest);
    EXPECT_FALSE(RitualWorld::handShown(a));
    world.advance(2.55);
    // Across the wrist, towards the turn-over.
    EXPECT_TRUE(RitualWorld::handShown(a));
    const Vec2 hand = RitualWorld::handAt(a);
    EXPECT_GE(hand.x, 520.0f);
    EXPECT_LT(hand.x, 851.0f);
    // The hand is caught somewhere on its way, so the test checks that it lies on the line from
    // (520, 385) to (851, 389). At x = 685.5, for example, y must be about 387.
    EXPECT_NEAR(hand.y, 385.0f + (hand.x - 520.0f) * 4.0f / 331.0f, 0.5f);

    world.tap(kIcon);
    EXPECT_FALSE(RitualWorld::handShown(a));
    world.advance(0.55);
    EXPECT_EQ(RitualWorld::handAt(a), Vec2(721, 257));
    world.tap(kTied);
    EXPECT_FALSE(RitualWorld::handShown(a));
    world.advance(0.55);
    // After one tap on the knot the hint comes back at a new place, no longer at (721, 257).
    EXPECT_EQ(RitualWorld::handAt(a), Vec2(731, 213));
}

TEST_F(Tying, BackKeyBeforeTheFadeHoldsItUntilNo) {
    untilTying();
    for (int k = 0; k < 5; ++k) {
        world.tap(kTied);
    }
    world.back();
    ASSERT_TRUE(a->isPausedByBackKey());
    // Without the pause, 1.1 s is enough to reach the decoration, so still being here after 2 s
    // shows that the wait is held.
    world.advance(2.0);
    EXPECT_NE(dynamic_cast<PanchmasiView_Hand*>(world.scene()->getTopLayer()), nullptr);
    world.tap(kExitNo);
    // Long enough for the rest of the half second and the change of scene, now that No has let
    // time run again.
    world.advance(1.5);
    EXPECT_NE(dynamic_cast<PanchmasiView_Decoration*>(world.scene()->getTopLayer()), nullptr);
}

}  // namespace
}  // namespace rituals_test
