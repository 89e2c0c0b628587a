// The food menu: entry state, the dish switch, the interstitial on every
// dish, the coming-soon tile and the ways back to the level menu.

#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/render/Sprite.h"
#include "shell/LevelCatalogue.h"
#include "shell/NavigationWorld.h"
#include "shell/RecipesLevelscreen.h"

using shell_test::NavigationWorld;

namespace {

// Opens the food menu directly and follows a dish tap until its scene arrives. The tap sets
// whichDish at once, the interstitial is requested roughly 0.3 s later, and the fade to the dish's
// scene follows; the tests look just before and just after these moments. Other tests break into
// that wait with further taps or the back key, or block it with isExitShow. The points stand in
// dish order, so dish n is at index n - 1 and the last one is the coming-soon tile.
constexpr engine::Vec2 kDishPoints[6] = {{251, 526}, {546, 527}, {837, 532}, {1115, 529}, {387, 232}, {679, 232}};

class RecipesLevelTest : public ::testing::Test {
protected:
    // Gives null when a scene other than the food menu is on show, because shown() casts
    // dynamically. Entering also resets whichDish and the popup flags, so a test that needs them
    // set does so after this call.
    RecipesLevelscreen* enter() {
        world.runScene(RecipesLevelscreen::createScene());
        return NavigationWorld::shown<RecipesLevelscreen>();
    }

    NavigationWorld world;
};

TEST_F(RecipesLevelTest, EntryClearsTheDishAndTheGuards) {
    // Wrong values are planted before entry, so the checks below can pass only if entry resets
    // them.
    whichDish = 3;
    isExitShow = true;
    isLvlComplete = true;
    RecipesLevelscreen* menu = enter();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(whichDish, 0);
    EXPECT_FALSE(isExitShow);
    EXPECT_FALSE(isLvlComplete);
    EXPECT_EQ(menu->dishCount, 6);
    EXPECT_EQ(menu->comingSoonBadge->getParent(), menu->dishTiles[5]);
}

TEST_F(RecipesLevelTest, EachDishOpensItsActivityAfterAnInterstitial) {
    struct Route {
        int dish;
        const char* scene;
    };
    const Route routes[] = {
        {1, "VegDiwaniHandi"}, {2, "DumAloo"}, {3, "GulabJamunMaking"}, {4, "Mohanthalview"}, {5, "PuriMaking"}};
    for (const Route& route : routes) {
        SCOPED_TRACE("dish " + std::to_string(route.dish));
        enter();
        // Calls are cleared in each round, so the expected count of one belongs to this dish
        // alone.
        world.clearHostCalls();
        world.tap(kDishPoints[route.dish - 1]);
        EXPECT_EQ(whichDish, route.dish);
        // At 0.25 s no ad has been requested, by 0.35 s one has, and by 0.45 s the fade is
        // running. Changing the menu's delay means moving these three steps together.
        world.advance(0.25);
        EXPECT_EQ(world.count("showInterstitial"), 0u);
        world.advance(0.1);
        // Every dish asks, the first of the run included.
        EXPECT_EQ(world.count("showInterstitial"), 1u);
        world.advance(0.1);
        ASSERT_TRUE(NavigationWorld::fading());
        EXPECT_FLOAT_EQ(NavigationWorld::fade()->getDuration(), 0.3f);
        world.advance(0.5);
        EXPECT_EQ(NavigationWorld::destinationName(), route.scene);
        EXPECT_EQ(whichDish, route.dish);
    }
}

TEST_F(RecipesLevelTest, TheComingSoonTileDoesNothing) {
    RecipesLevelscreen* menu = enter();
    // The count is taken before the tap, so that a burst added to the menu would show as an extra
    // child.
    const std::size_t children = menu->getChildrenCount();
    world.audio().clearCalls();
    world.tap(kDishPoints[5]);
    // No burst joins the menu and the tile does not press.
    EXPECT_EQ(menu->getChildrenCount(), children);
    EXPECT_EQ(menu->dishTiles[5]->getNumberOfRunningActions(), 0u);
    // One second is more than twice the 0.45 s within which a working dish starts its fade, so a
    // late reaction would be seen too.
    world.advance(1.0);
    EXPECT_TRUE(world.audio().calls().empty());
    EXPECT_EQ(whichDish, 0);
    EXPECT_FALSE(NavigationWorld::fading());
    EXPECT_EQ(NavigationWorld::destinationName(), "RecipesLevelscreen");
}

TEST_F(RecipesLevelTest, TheDishSwitchLeavesTheMenuForAnUnknownDish) {
    EXPECT_EQ(catalogue::dishSwitch(0), nullptr);
    EXPECT_EQ(catalogue::dishSwitch(6), nullptr);
    RecipesLevelscreen* menu = enter();
    // Set after entry, which would put it back to 0. Calling redirToLvls directly reaches the
    // switch with a dish that no tap can choose.
    whichDish = 6;
    menu->redirToLvls();
    EXPECT_EQ(world.fadesDuring(1.0), 0);
    EXPECT_EQ(NavigationWorld::destinationName(), "RecipesLevelscreen");
}

TEST_F(RecipesLevelTest, TwoQuickDishTapsOpenOnlyTheFirst) {
    enter();
    world.newFades();
    world.tap(kDishPoints[1]);
    // Read before fadesDuring, which begins by marking the running scene as seen and would lose a
    // fade started by the tap.
    int fades = world.newFades();
    // These taps fall about 0.1, 0.2 and 0.3 s after the first, while its switch is pending. They
    // include dish 2 again, so a repeat of the chosen dish must be ignored as well as a different
    // one.
    for (int dish : {3, 2, 5}) {
        fades += world.fadesDuring(0.1);
        world.tap(kDishPoints[dish - 1]);
        fades += world.newFades();
    }
    fades += world.fadesDuring(1.0);
    EXPECT_EQ(fades, 1);
    EXPECT_EQ(whichDish, 2);
    EXPECT_EQ(world.count("showInterstitial"), 1u);
    EXPECT_EQ(NavigationWorld::destinationName(), "DumAloo");
}

TEST_F(RecipesLevelTest, TheBackButtonAndTheBackKeyReturnToTheLevelMenu) {
    for (bool useKey : {false, true}) {
        SCOPED_TRACE(useKey ? "back key" : "back button");
        enter();
        world.newFades();
        if (useKey) {
            world.back();
        } else {
            world.tap({64, 708});
            // The button waits for more than 0.7 s before its fade starts, whereas the back key
            // has to start one within the 0.2 s counted below.
            world.advance(0.7);
            EXPECT_FALSE(NavigationWorld::fading());
        }
        const int fades = world.newFades() + world.fadesDuring(0.2);
        EXPECT_EQ(fades, 1);
        ASSERT_TRUE(NavigationWorld::fading());
        // The way back fades for 0.5 s, unlike the 0.3 s used when a dish opens.
        EXPECT_FLOAT_EQ(NavigationWorld::fade()->getDuration(), 0.5f);
        EXPECT_EQ(NavigationWorld::destinationName(), "LevelScreenNew");
        world.advance(1.0);
    }
}

TEST_F(RecipesLevelTest, TheBackKeyCancelsAPendingDishSwitch) {
    enter();
    world.tap(kDishPoints[0]);
    // At 0.15 s the dish is chosen but its ad is not yet requested, so the back key must drop both
    // the ad and the scene.
    world.advance(0.15);
    world.back();
    world.advance(1.0);
    EXPECT_EQ(world.count("showInterstitial"), 0u);
    EXPECT_EQ(NavigationWorld::destinationName(), "LevelScreenNew");
}

TEST_F(RecipesLevelTest, TouchesAreIgnoredWhileAPopupIsUp) {
    enter();
    // Raised after entry, because entry lowers this flag.
    isExitShow = true;
    world.tap(kDishPoints[0]);
    world.tap({64, 708});
    world.advance(1.0);
    EXPECT_EQ(whichDish, 0);
    EXPECT_EQ(NavigationWorld::destinationName(), "RecipesLevelscreen");
}

}  // namespace
