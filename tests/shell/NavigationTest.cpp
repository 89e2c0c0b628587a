// Whole roads through the shell: splash to an activity, the lock and its
// rewarded video, the exit popup's ways back, and one change per request.

#include <gtest/gtest.h>

#include <string>

#include "activities/cooking/DumAloo.h"
#include "activities/crafts/ReturnGiftPackingView.h"
#include "activities/grooming/MakeupView.h"
#include "app/Globals.h"
#include "engine/render/Sprite.h"
#include "services/setting_penal.h"
#include "shell/LevelScreenNew.h"
#include "shell/NavigationWorld.h"
#include "shell/StartScreen.h"
#include "shopping/CoinsCollect.h"

using shell_test::NavigationWorld;

namespace {

// Plays the game by taps, back presses and stepped time, then checks which scene is on show. Tests
// and scenes share global state: whichLevel, whichDish, isVideo and whichScreenNo steer the
// scenes, while isExitShow and isExitYesTap tell what a popup has done. A test either starts at
// the splash or sets those globals and runs a scene directly, and the globals are set before the
// scene is created. The waits between taps belong to the scenario, since popups, buttons and fades
// need time before the next step.
constexpr engine::Vec2 kPlay{1034, 239};
constexpr engine::Vec2 kNext{1084, 624};
// Comes to (569, 282), well left of kExitYes at (920, 290), so a tap meant for one popup's yes
// does not land on the other's.
constexpr engine::Vec2 kWatchYes{920 - 351, 230 + 52};
constexpr engine::Vec2 kExitYes{920, 290};
constexpr engine::Vec2 kExitNo{1148, 289};

// Levels and tile places are numbered separately, so the level is first turned into its place and
// the place into a point. Tests can then name a level without knowing where its tile stands.
engine::Vec2 tileOf(int level) { return LevelScreenNew::slotOfPlace(LevelScreenNew::placeOfLevel(level)); }

class NavigationTest : public ::testing::Test {
protected:
    // From the splash to the level menu with its tiles in place.
    void launchToLevelMenu() {
        world.runScene(StartScreen::createScene());
        // Ten seconds of splash and a fade of 0.5 s end at 10.5 s, so 10.6 s lands just after the
        // change.
        world.advance(10.6);
        // A failed ASSERT returns from this helper only and the calling test runs on, so the first
        // failure reported is the one to read.
        ASSERT_EQ(NavigationWorld::destinationName(), "MainScreen");
        world.advance(7.0);
        world.tap(kPlay);
        world.advance(1.5);
        ASSERT_EQ(NavigationWorld::destinationName(), "LevelScreenNew");
        world.advance(3.7);
    }

    NavigationWorld world;
};

TEST_F(NavigationTest, ALockedLevelOpensAfterARewardedVideoAndUnlocksTheRun) {
    launchToLevelMenu();
    world.tap(tileOf(4));
    world.advance(1.0);
    ASSERT_EQ(NavigationWorld::destinationName(), "StartingPopup");
    EXPECT_EQ(world.count("showInterstitial"), 0u);  // the first level of the run

    // Next on the locked card: the panel answers with the watch-video popup.
    world.tap(kNext);
    EXPECT_TRUE(isExitShow);
    world.advance(0.6);
    world.tap(kWatchYes);
    EXPECT_EQ(world.count("ShowRewardedVideo"), 1u);
    world.advance(1.2);  // the stand-in rewards after 1 s
    // The video was asked for on level 4, yet one reward has to open levels 1 to 15 together.
    for (int level = 1; level <= 15; ++level) {
        EXPECT_TRUE(isLevelUnlocked(level)) << "level " << level;
    }
    EXPECT_FALSE(isExitShow);
    world.advance(0.6);
    // The same button that raised the popup now leads on, because level 4 is no longer locked.
    world.tap(kNext);
    world.advance(1.0);
    EXPECT_EQ(NavigationWorld::destinationName(), "ReturnGiftPackingView");

    // Back in the menu no tile is shaded any more.
    world.runScene(LevelScreenNew::createScene());
    world.step();
    auto* menu = NavigationWorld::shown<LevelScreenNew>();
    // Places count from 1, so the loop includes kPlaces itself.
    for (int place = 1; place <= LevelScreenNew::kPlaces; ++place) {
        EXPECT_FALSE(menu->lockShadeAtPlace(place)->isVisible()) << "place " << place;
    }
}

TEST_F(NavigationTest, TheExitPopupsYesLeadsBackToWhereTheLevelCameFrom) {
    struct Case {
        int level;
        int dish;
        engine::Scene* (*activity)();
        const char* back;
    };
    // The way back depends on the level: level 8 is reached through the food menu and returns
    // there, with dish 2 standing for one of its activities, while levels 4 and 11 return to the
    // level menu.
    const Case cases[] = {
        {4, 0, &ReturnGiftPackingView::createScene, "LevelScreenNew"},
        {11, 0, &MakeupView::createScene, "LevelScreenNew"},
        {8, 2, &DumAloo::createScene, "RecipesLevelscreen"},
        // The street has no panel: its coin game leaves for it.
        {3, 0, &CoinsCollect::createScene, "ShoplevelScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        whichLevel = c.level;
        whichDish = c.dish;
        isVideo[c.level] = true;
        world.runScene(c.activity());
        world.advance(0.6);
        world.back();
        ASSERT_TRUE(isExitShow);
        world.advance(0.3);
        // The result is dropped on purpose: the call marks the scene now running as seen, so that
        // only later changes count.
        world.newFades();
        world.tap(kExitYes);
        // A second yes on the same popup must not start another change; the count below stays at
        // one.
        world.tap(kExitYes);
        const int fades = world.newFades() + world.fadesDuring(1.0);
        EXPECT_EQ(fades, 1);
        EXPECT_EQ(NavigationWorld::destinationName(), c.back);
    }
}

TEST_F(NavigationTest, TheExitPopupsNoLetsTheActivityGoOn) {
    whichLevel = 4;
    isVideo[4] = true;
    world.runScene(ReturnGiftPackingView::createScene());
    world.advance(0.6);
    world.back();
    ASSERT_TRUE(isExitShow);
    world.advance(0.3);
    world.tap(kExitNo);
    world.advance(0.5);
    EXPECT_FALSE(isExitShow);
    EXPECT_FALSE(NavigationWorld::fading());
    EXPECT_EQ(NavigationWorld::destinationName(), "ReturnGiftPackingView");
}

TEST_F(NavigationTest, TheBackKeyDuringTheFadeToALevelStartsNoSecondChange) {
    isVideo[5] = true;
    whichScreenNo = 1;
    world.runScene(LevelScreenNew::createScene());
    // Level 5 has no intro card, so its tile leads straight to the activity instead of
    // StartingPopup.
    world.tap(tileOf(5));
    world.advance(0.45);
    ASSERT_TRUE(NavigationWorld::fading());
    // The fade to the level is already running and is taken as seen here, so the expected count is
    // 0 and not 1.
    world.newFades();
    world.back();
    const int fades = world.newFades() + world.fadesDuring(1.0);
    EXPECT_EQ(fades, 0);
    EXPECT_EQ(NavigationWorld::destinationName(), "RoomDecorationView");
}

TEST_F(NavigationTest, TheFoodMenuRoadAndBackToTheLastPage) {
    whichScreenNo = 1;
    world.runScene(LevelScreenNew::createScene());
    world.tap(tileOf(8));
    world.advance(1.0);
    ASSERT_EQ(NavigationWorld::destinationName(), "RecipesLevelscreen");
    world.tap({387, 232});
    world.advance(1.0);
    ASSERT_EQ(NavigationWorld::destinationName(), "PuriMaking");
    // The tap at (387, 232) hits the fifth dish. Choosing a dish sets whichDish and leaves
    // whichLevel at 8.
    EXPECT_EQ(whichDish, 5);
    EXPECT_EQ(whichLevel, 8);

    world.advance(0.5);
    world.back();
    world.advance(0.3);
    world.tap(kExitYes);
    world.advance(1.0);
    ASSERT_EQ(NavigationWorld::destinationName(), "RecipesLevelscreen");
    EXPECT_TRUE(isExitYesTap);  // the food menu leaves it to the level menu
    world.back();
    world.advance(1.0);
    ASSERT_EQ(NavigationWorld::destinationName(), "LevelScreenNew");
    EXPECT_FALSE(isExitYesTap);
}

}  // namespace
