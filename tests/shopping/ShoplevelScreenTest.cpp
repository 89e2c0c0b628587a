// The shopping street: its stage and decor, the fronts that open the coin
// game first and the shops after, the back button and back key that lead to
// the level menu, and the more-apps button.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "shell/LevelScreenNew.h"
#include "shopping/ShoplevelScreen.h"
#include "shopping/ShoppingWorld.h"

namespace shopping_test {
namespace {

using engine::Vec2;
using Street = ShoppingWorld<ShoplevelScreen>;

// Indexed by shop number, the same number WhichShopSelected holds, so entry 0 is an unused filler.
// Each point is both the place a front must stand at and the point the tests tap to press it.
constexpr Vec2 kFronts[5] = {{}, {380, 240}, {475, 564}, {1040, 253}, {932, 574}};
// Runs parallel to kFronts: kShops[n] is the scene that front n must lead to once the coin game
// has had its turn.
constexpr const char* kShops[5] = {"", "JewelleryShop", "DressShop", "GiftShop", "RitualShop"};
// A point clear of the fronts, so a touch that begins here presses none of them.
constexpr Vec2 kSky{683, 660};

TEST(StreetTest, BuildsTheStreetWithoutASettingsPanel) {
    Street world;
    ShoplevelScreen* a = world.a();
    EXPECT_EQ(a->settingPanel, nullptr);
    ASSERT_NE(a->particleLayer, nullptr);
    ASSERT_NE(a->hintLayer, nullptr);
    // Particles lie over the hint layer, 100 against 90, and both lie over the street, whose parts
    // use orders up to 2.
    EXPECT_EQ(a->particleLayer->getLocalZOrder(), 100);
    EXPECT_EQ(a->hintLayer->getLocalZOrder(), 90);
    EXPECT_EQ(a->getTag(), 100);
    // The screen name must reach the host exactly once per opening; a second call would count the
    // visit twice.
    EXPECT_EQ(world.hostCount("storeScreenName"), 1u);
    EXPECT_TRUE(Street::inputOn());

    // The street's left edge is on the screen's (a placeholder is 64 wide).
    EXPECT_EQ(a->streetBackground->getPictureName(), "DVT_ShoppingBg2.png");
    EXPECT_EQ(a->streetWidth, 64.0f);
    // 32 is half the placeholder's width of 64, which puts the left edge at x = 0.
    EXPECT_EQ(a->streetBackground->getPosition(), (Vec2{32, 384}));
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(a->shopFront[n]->getPictureName(), "DVT_Shopping_Shop_" + std::to_string(n) + ".png");
        EXPECT_EQ(a->shopFront[n]->getPosition(), kFronts[n]);
        // Fronts 1 and 3 stand before the cars.
        EXPECT_EQ(a->shopFront[n]->getLocalZOrder(), n % 2 == 1 ? 2 : 0);
    }
    EXPECT_EQ(a->streetLights->getPosition(), (Vec2{713, 208}));
    EXPECT_EQ(a->streetLights->getLocalZOrder(), 2);
    EXPECT_EQ(a->backButton->getPosition(), (Vec2{64, 708}));
    EXPECT_EQ(a->moreAppsButton->getPosition(), (Vec2{1300, 708}));
    EXPECT_EQ(a->backButton->getLocalZOrder(), 1);
    EXPECT_EQ(a->trees[0]->getPosition(), (Vec2{26, 564}));
    EXPECT_EQ(a->trees[1]->getPosition(), (Vec2{1296, 559}));
}

TEST(StreetTest, CloudsAndCarsFollowPathsDrawnOnce) {
    Street world;
    ShoplevelScreen* a = world.a();
    // With the 64-wide placeholder this is 564: as far beyond the right edge as -500 is beyond the
    // left one.
    const float far = a->streetWidth + 500.0f;
    // The clouds of each side start beyond their end, in the sky band.
    for (int k = 0; k < 4; ++k) {
        const Vec2 p = a->clouds[static_cast<std::size_t>(k)]->getPosition();
        // Clouds 0 and 1 enter from the left, 2 and 3 from the right. The tolerance allows for the
        // little they have moved since the scene began to run.
        EXPECT_NEAR(p.x, k < 2 ? -500.0f : far, 1.0f) << k;
        EXPECT_GE(p.y, 674.0f);
        EXPECT_LE(p.y, 768.0f);
    }
    // Car 1 goes right, car 2 left and faces the other way, both in 10 s.
    EXPECT_NEAR(a->cars[0]->getPositionX(), -500.0f, 2.0f);
    EXPECT_EQ(a->cars[0]->getPositionY(), 395.0f);
    EXPECT_NEAR(a->cars[1]->getPositionX(), far, 2.0f);
    EXPECT_EQ(a->cars[1]->getPositionY(), 329.0f);
    EXPECT_FLOAT_EQ(a->cars[0]->getScaleX(), 0.6f);
    EXPECT_FLOAT_EQ(a->cars[1]->getScaleX(), -0.6f);
    EXPECT_EQ(a->carWheels[0][1]->getPosition(), (Vec2{453, 50}));
    world.advance(5.0);
    // Half of a 10 s pass: -500 + (564 + 500) / 2 = 32, the middle of the 64-wide street.
    EXPECT_NEAR(a->cars[0]->getPositionX(), -500.0f + (far + 500.0f) / 2.0f, 3.0f);
    // One turn a second, so 1800 degrees after 5 s. At 60 frames a second one frame turns a wheel
    // by 6 degrees, and the tolerance of 8 covers being a frame off.
    EXPECT_NEAR(a->carWheels[1][0]->getRotation(), 5 * 360.0f, 8.0f);

    // Each cloud jumps back to the same place after every pass: its path
    // was drawn once.
    std::vector<Vec2> wraps[4];
    // The place of each cloud in the frame before, which is what a jump is recognised against.
    std::array<Vec2, 4> before{};
    for (int k = 0; k < 4; ++k) {
        before[static_cast<std::size_t>(k)] = a->clouds[static_cast<std::size_t>(k)]->getPosition();
    }
    // 165 seconds of frames, long enough for every cloud to finish at least two passes, as the
    // assertion below demands.
    for (int frame = 0; frame < 60 * 165; ++frame) {
        world.step();
        for (std::size_t k = 0; k < 4; ++k) {
            const Vec2 now = a->clouds[k]->getPosition();
            // Clouds 0 and 1 only ever drift right, so a smaller x means a jump back to the start;
            // for clouds 2 and 3, drifting left, it is a larger x.
            const bool jumped = k < 2 ? now.x < before[k].x : now.x > before[k].x;
            if (jumped) {
                wraps[k].push_back(now);
            }
            before[k] = now;
        }
    }
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // Fatal on purpose: the lines below read wraps 0 and 1 and would run past the end of a
        // shorter vector.
        ASSERT_GE(wraps[k].size(), 2u);
        EXPECT_NEAR(wraps[k][0].x, k < 2 ? -500.0f : far, 2.0f);
        // The first jump may be 2 points off the nominal start, but the second must match the
        // first to 0.01 in x and y. A height drawn anew for each pass would fail here.
        EXPECT_NEAR(wraps[k][1].x, wraps[k][0].x, 0.01f);
        EXPECT_NEAR(wraps[k][1].y, wraps[k][0].y, 0.01f);
    }
}

TEST(StreetTest, AFreshRunsFirstFrontOpensTheCoinGameAndTheNextItsShop) {
    for (int first = 1; first <= 4; ++first) {
        SCOPED_TRACE(first);
        {
            // Lives in its own block so that this world is gone before the next one is built; both
            // work on the same globals.
            Street world;
            world.tap(kFronts[first]);
            EXPECT_EQ(world.effects("put.mp3"), 1u);
            EXPECT_EQ(WhichShopSelected, first);
            // The tap itself uses up the first visit, before the scene has changed.
            EXPECT_FALSE(isFirstTimeShop);
            world.advance(0.6);
            EXPECT_EQ(Street::destinationName(), "CoinsCollect");
        }
        // Back on the street later in the run, every front opens its shop.
        const int next = first % 4 + 1;
        // next is another front than first: 1 gives 2, and 4 gives 4 % 4 + 1 = 1. Over the four
        // passes every front is tried in both roles.
        Street world;
        // Has to follow the building of the world: each pass expects the coin game again although
        // the one before left this false, so a new world starts as a fresh run.
        isFirstTimeShop = false;
        world.tap(kFronts[next]);
        world.advance(0.6);
        EXPECT_EQ(WhichShopSelected, next);
        EXPECT_EQ(Street::destinationName(), kShops[next]);
    }
}

TEST(StreetTest, ATouchFromTheSkyEndingOnAFrontOpensIt) {
    Street world;
    isFirstTimeShop = false;
    // The press lands on no front, so only the place of the release can have chosen the shop.
    world.drag(kSky, kFronts[4], 0.3);
    world.advance(0.6);
    EXPECT_EQ(WhichShopSelected, 4);
    EXPECT_EQ(Street::destinationName(), "RitualShop");
}

TEST(StreetTest, ATouchEndingOnOverlappingFrontsOpensOnlyTheFirst) {
    Street world;
    ShoplevelScreen* a = world.a();
    // Front 2 drawn over front 1, as real art may stand.
    a->shopFront[2]->setPosition(kFronts[1] + Vec2{20, 10});
    // Front 2 now stands at (400, 250) and front 1 at (380, 240). The tap at (390, 245) is 10 and
    // 5 points from both centres, so it lies on both.
    world.tap(kFronts[1] + Vec2{10, 5});
    EXPECT_EQ(world.effects("put.mp3"), 1u);
    // The lower number wins although the other front was moved over it, and the single sound shows
    // that the search ended there.
    EXPECT_EQ(WhichShopSelected, 1);
    world.advance(0.6);
    EXPECT_EQ(Street::destinationName(), "CoinsCollect");
}

TEST(StreetTest, TheBackButtonSwitchesInputOffUntilTheLevelMenuSwitchesItOn) {
    Street world;
    world.tap(Vec2{64, 708});
    EXPECT_EQ(world.effects("buttons.mp3"), 1u);
    EXPECT_FALSE(Street::inputOn());
    // During the press neither a front nor the back key does anything.
    world.tap(kFronts[1]);
    // The switch sits in the one dispatcher that all scenes share, so it stops keys as well as
    // touches. It must be turned on again by the screen that follows, or that screen would be
    // deaf.
    world.back();
    EXPECT_EQ(world.effects("put.mp3"), 0u);
    EXPECT_TRUE(isFirstTimeShop);
    // The change waits for the press to play out: still the street at 0.5 s, the level menu by 0.7
    // s.
    world.advance(0.5);
    EXPECT_EQ(Street::destinationName(), "ShoplevelScreen");
    world.advance(0.2);
    EXPECT_EQ(Street::destinationName(), "LevelScreenNew");
    EXPECT_TRUE(Street::inputOn());
    // Lets the fade finish, so that the next tap meets the menu alone.
    world.advance(1.0);
    // The level menu takes taps again: the shopping tile opens the street.
    world.tap(Vec2{250, 527});
    world.advance(0.6);
    EXPECT_EQ(Street::destinationName(), "ShoplevelScreen");
}

TEST(StreetTest, TheBackKeyGoesToTheLevelMenuSilently) {
    Street world;
    world.back();
    world.advance(0.6);
    EXPECT_EQ(Street::destinationName(), "LevelScreenNew");
    EXPECT_EQ(world.effects("buttons.mp3"), 0u);
    // No analytics event either.
    EXPECT_TRUE(world.events().empty());
}

TEST(StreetTest, MoreAppsPulsesThenOpensTheListWithItsEvent) {
    Street world;
    ShoplevelScreen* a = world.a();
    world.tap(Vec2{1300, 708});
    EXPECT_EQ(world.effects("buttons.mp3"), 1u);
    // The event belongs to the opening of the list, not to the tap, so it has to be absent until
    // the pulse is over.
    EXPECT_TRUE(world.events().empty());
    world.advance(0.25);
    EXPECT_EQ(world.events(), std::vector<std::string>{"MoreClick"});
    EXPECT_NE(a->getChildByName("LayerMOREAPPS"), nullptr);
    EXPECT_FLOAT_EQ(a->moreAppsButton->getScale(), 1.0f);
    // The list is a child layer of the street and no scene of its own, so the destination stays
    // the same.
    EXPECT_EQ(Street::destinationName(), "ShoplevelScreen");
}

TEST(StreetTest, NothingAnswersUnderAPopupFlag) {
    for (bool* flag : {&isExitShow, &isLvlComplete}) {
        // The flag is raised only after the street is built, because opening the street clears
        // both flags.
        Street world;
        *flag = true;
        world.tap(kFronts[3]);
        world.tap(Vec2{64, 708});
        // Longer than the 0.6 s in which a front changes scene, so a late change would be noticed
        // too.
        world.advance(1.0);
        EXPECT_EQ(world.effects("put.mp3"), 0u);
        EXPECT_EQ(world.effects("buttons.mp3"), 0u);
        EXPECT_TRUE(Street::inputOn());
        EXPECT_EQ(Street::destinationName(), "ShoplevelScreen");
        *flag = false;
    }
}

TEST(StreetTest, OpeningTheStreetClearsThePopupFlags) {
    // Both go up before the street exists and must be down once it runs; left up they would block
    // the fronts and the back button.
    isExitShow = true;
    isLvlComplete = true;
    Street world;
    EXPECT_FALSE(isExitShow);
    EXPECT_FALSE(isLvlComplete);
}

}  // namespace
}  // namespace shopping_test
