// The level menu: the run state it resets, lock shades, the slide-in, the
// page arrows, the interstitial rule and the level switch.

#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "shell/LevelCatalogue.h"
#include "shell/LevelScreenNew.h"
#include "shell/NavigationWorld.h"

using shell_test::NavigationWorld;

namespace {

// A slot is a point on the tile's own page, without the page offset. Places count positions in the
// menu and are not level numbers: place 1 holds level 3, for example.
engine::Vec2 slotPoint(int place) { return LevelScreenNew::slotOfPlace(place); }

// The framework builds a new fixture for each test, so each one starts with its own world. Inside
// one test, repeated calls of enter() share that world and the globals.
class LevelScreenTest : public ::testing::Test {
protected:
    // Opens the menu as a return from elsewhere, on `page`.
    LevelScreenNew* enter(int page = 1) {
        // Both globals are set before the scene is created, because the menu takes its page and
        // its way of entry from them. With isFromMainScreen false the tiles stand in their slots
        // at once and take taps without a wait.
        whichScreenNo = page;
        isFromMainScreen = false;
        world.runScene(LevelScreenNew::createScene());
        return NavigationWorld::shown<LevelScreenNew>();
    }
    // Taps the tile of `level` on its own page (the menu must show that page).
    void tapLevel(int level) { world.tap(slotPoint(LevelScreenNew::placeOfLevel(level))); }
    // A true entry in isVideo marks a level as unlocked. Levels count from 1, so entry 0 is left
    // alone. Call this before enter(), since the tests rely on the shades of the next entry.
    static void unlockAll() {
        for (int level = 1; level <= 15; ++level) {
            isVideo[level] = true;
        }
    }

    NavigationWorld world;
};

TEST_F(LevelScreenTest, EntryStartsACleanSelection) {
    // Each value is set to something other than what entry should leave, so the checks prove a
    // write and not a lucky default. Note that whichCakePart goes back to 1, while whichDish goes
    // back to 0.
    whichDish = 4;
    whichCakePart = 3;
    isSkipLvl = true;
    isExitShow = true;
    isLvlComplete = true;
    totalLevels = 0;
    engine::Preferences::instance().setBool("rectads", true);
    LevelScreenNew* menu = enter();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(whichDish, 0);
    EXPECT_EQ(whichCakePart, 1);
    EXPECT_FALSE(isSkipLvl);
    EXPECT_FALSE(isExitShow);
    EXPECT_FALSE(isLvlComplete);
    EXPECT_TRUE(isFromLevelScreen);
    EXPECT_EQ(totalLevels, 15);
    EXPECT_TRUE(isVideo[3]);
    EXPECT_TRUE(isVideo[8]);
    EXPECT_FALSE(engine::Preferences::instance().getBool("rectads", true));
    EXPECT_EQ(levelTitle(9), "RANDAL MATA \nNA LOTA");
    EXPECT_EQ(levelTitle(15), "COLORING PAGE");
    // The labels count from 0 and follow the places, not the level numbers: shopping, which is
    // level 3, comes first, while levelTitle above takes a level number.
    EXPECT_EQ(menu->tileLabels[0]->getString(), "BABY SHOWER \nSHOPPING");
    EXPECT_EQ(menu->tileLabels[1]->getString(), "FOOD MAKING");
    EXPECT_FLOAT_EQ(menu->tileLabels[2]->getFontSize(), 12.0f);
    EXPECT_FLOAT_EQ(menu->tileLabels[4]->getFontSize(), 14.0f);
}

TEST_F(LevelScreenTest, AFreshRunShadesEveryLevelButShoppingAndFood) {
    LevelScreenNew* menu = enter();
    world.step();
    for (int place = 1; place <= LevelScreenNew::kPlaces; ++place) {
        SCOPED_TRACE("place " + std::to_string(place));
        // Places 1 and 2 hold shopping and food, levels 3 and 8, which entry itself marks as open.
        // From place 3 on, each level is still locked.
        EXPECT_EQ(menu->lockShadeAtPlace(place)->isVisible(), place > 2);
    }
}

TEST_F(LevelScreenTest, AfterAllLevelsAreUnlockedTheNextEntryShowsNoShade) {
    unlockAll();
    LevelScreenNew* menu = enter();
    world.step();
    for (int place = 1; place <= LevelScreenNew::kPlaces; ++place) {
        EXPECT_FALSE(menu->lockShadeAtPlace(place)->isVisible()) << "place " << place;
    }
}

TEST_F(LevelScreenTest, PagesHoldSevenTilesAndTheMoreAppsTileThenEight) {
    LevelScreenNew* menu = enter(1);
    for (int place = 1; place <= 15; ++place) {
        // A page is 1366 wide. With page 1 on show, places 1 to 7 stand at their slots and places
        // 8 to 15 wait one width to the right. With page 2 on show, place 1 stands at 250 - 1366 =
        // -1116.
        const float expectedX = slotPoint(place).x + (place <= 7 ? 0.0f : 1366.0f);
        EXPECT_FLOAT_EQ(menu->tileAtPlace(place)->getPositionX(), expectedX) << "place " << place;
    }
    EXPECT_FLOAT_EQ(menu->moreAppsTile->getPositionX(), 1113.0f);
    // Opacity 255 marks the arrow that can turn the page and 100 the one that is inactive, so the
    // two values swap between the pages.
    EXPECT_EQ(menu->nextArrow->getOpacity(), 255);
    EXPECT_EQ(menu->prevArrow->getOpacity(), 100);

    menu = enter(2);
    for (int place = 1; place <= 15; ++place) {
        const float expectedX = slotPoint(place).x + (place <= 7 ? -1366.0f : 0.0f);
        EXPECT_FLOAT_EQ(menu->tileAtPlace(place)->getPositionX(), expectedX) << "place " << place;
    }
    EXPECT_FLOAT_EQ(menu->moreAppsTile->getPositionX(), 1113.0f - 1366.0f);
    EXPECT_EQ(menu->nextArrow->getOpacity(), 100);
    EXPECT_EQ(menu->prevArrow->getOpacity(), 255);
}

TEST_F(LevelScreenTest, FromTheHomeScreenTilesSlideInAndRefuseTapsUntilDone) {
    whichScreenNo = 1;
    isFromMainScreen = true;
    world.runScene(LevelScreenNew::createScene());
    auto* menu = NavigationWorld::shown<LevelScreenNew>();
    EXPECT_FALSE(isFromMainScreen);
    // The slide-in starts one page width to the right of the slot: 250 + 1366 = 1616.
    EXPECT_FLOAT_EQ(menu->tileAtPlace(1)->getPositionX(), 250.0f + 1366.0f);

    // Place 1 has arrived by 2.5 s, but the menu still waits.
    world.advance(2.6);
    EXPECT_NEAR(menu->tileAtPlace(1)->getPositionX(), 250.0f, 0.5f);
    // A marker value: the refused tap on level 3 must leave it at 1. The second that follows would
    // show a late switch, and it also brings the clock to 3.6 seconds for the tap that is
    // accepted.
    whichLevel = 1;
    tapLevel(3);
    world.advance(1.0);
    EXPECT_EQ(whichLevel, 1);
    EXPECT_FALSE(NavigationWorld::fading());
    EXPECT_EQ(NavigationWorld::destinationName(), "LevelScreenNew");

    // 3.6 s after entry the slide-in is over.
    tapLevel(3);
    EXPECT_EQ(whichLevel, 3);
    for (int place = 1; place <= 7; ++place) {
        EXPECT_FLOAT_EQ(menu->tileAtPlace(place)->getPositionX(), slotPoint(place).x);
    }
}

TEST_F(LevelScreenTest, TheFirstTileOfARunAsksNoInterstitialTheSecondAsksOne) {
    // Needed because a locked level asks for no interstitial, which would hide the difference
    // between the first and the second tile.
    unlockAll();
    enter();
    tapLevel(5);
    world.advance(1.0);
    EXPECT_TRUE(isFirstTimeAds);
    EXPECT_EQ(world.count("showInterstitial"), 0u);
    EXPECT_EQ(NavigationWorld::destinationName(), "RoomDecorationView");

    enter();
    world.clearHostCalls();
    // Times after the second tap: nothing at 0.25 seconds, one request at about 0.3, still no fade
    // at 0.35, and the fade running by 0.45. The request therefore comes before the scene change.
    const double tapped = world.time();
    tapLevel(5);
    world.advance(0.25);
    EXPECT_EQ(world.count("showInterstitial"), 0u);
    EXPECT_FALSE(NavigationWorld::fading());
    world.advance(0.1);
    ASSERT_EQ(world.host().calls("showInterstitial").size(), 1u);
    EXPECT_NEAR(world.host().calls("showInterstitial")[0].time - tapped, 0.3, 0.05);
    EXPECT_FALSE(NavigationWorld::fading());
    world.advance(0.1);
    ASSERT_TRUE(NavigationWorld::fading());
    EXPECT_FLOAT_EQ(NavigationWorld::fade()->getDuration(), 0.3f);
}

TEST_F(LevelScreenTest, ALockedLevelAsksNoInterstitialButStillOpens) {
    // Marks the first tile of the run as already used, so the lock on level 4 is the one reason
    // left for the missing request.
    isFirstTimeAds = true;
    enter();
    tapLevel(4);
    world.advance(1.0);
    EXPECT_EQ(world.count("showInterstitial"), 0u);
    EXPECT_EQ(NavigationWorld::destinationName(), "StartingPopup");
    EXPECT_EQ(whichLevel, 4);
    // Entry set this flag to true, so the false here comes from opening the level.
    EXPECT_FALSE(isFromLevelScreen);
}

TEST_F(LevelScreenTest, EveryTileLeadsToItsScene) {
    struct Route {
        int level;
        const char* scene;
    };
    const Route routes[] = {
        {1, "PanchmasiView"},      {2, "InvitationCardView"}, {3, "ShoplevelScreen"}, {4, "StartingPopup"},
        {5, "RoomDecorationView"}, {6, "StartingPopup"},      {7, "StartingPopup"},   {8, "RecipesLevelscreen"},
        {9, "StartingPopup"},      {10, "StartingPopup"},     {11, "MakeupView"},     {12, "Dressup"},
        {13, "StartingPopup"},     {14, "StartingPopup"},     {15, "ColoringBook"},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE("level " + std::to_string(route.level));
        const int place = LevelScreenNew::placeOfLevel(route.level);
        ASSERT_GE(place, 1);
        // tapLevel aims at a slot on the tile's own page, so the menu must open on that page: 1
        // for places up to 7, otherwise 2. On the wrong page the tap would hit another level's
        // tile.
        enter(place <= 7 ? 1 : 2);
        tapLevel(route.level);
        EXPECT_EQ(whichLevel, route.level);
        // Long enough for both the wait after the tap and the fade, so the destination is read
        // from a settled scene. Locked levels are left locked here, since they open too.
        world.advance(1.0);
        EXPECT_FALSE(NavigationWorld::fading());
        EXPECT_EQ(NavigationWorld::destinationName(), route.scene);
    }
}

TEST_F(LevelScreenTest, TheLevelSwitchTableCoversOnlyLevelsOneToFifteen) {
    EXPECT_EQ(catalogue::levelSwitch(0), nullptr);
    EXPECT_EQ(catalogue::levelSwitch(16), nullptr);
    EXPECT_EQ(catalogue::levelSwitch(-3), nullptr);
    LevelScreenNew* menu = enter();
    // Sets the level by hand and calls the switch directly, because no tile leads to a level
    // outside 1 to 15. The table has no entry for 42, so no fade starts and the menu stays.
    whichLevel = 42;
    menu->redirToLvls();
    EXPECT_EQ(world.fadesDuring(1.0), 0);
    EXPECT_EQ(NavigationWorld::destinationName(), "LevelScreenNew");
    EXPECT_FALSE(menu->touchesEnabled());
}

TEST_F(LevelScreenTest, ArrowsTurnThePageAndIgnoreTapsWhileBusyOrInactive) {
    LevelScreenNew* menu = enter(1);
    const engine::Vec2 next{1303, 397};
    const engine::Vec2 prev{65, 389};
    world.tap(prev);  // inactive on page 1
    EXPECT_EQ(whichScreenNo, 1);

    world.tap(next);
    // The page number and the arrows change as soon as the tap is taken, while the tiles are still
    // moving. Code that reads whichScreenNo during the turn sees the new page.
    EXPECT_EQ(whichScreenNo, 2);
    EXPECT_EQ(menu->nextArrow->getOpacity(), 100);
    EXPECT_EQ(menu->prevArrow->getOpacity(), 255);
    world.advance(0.5);
    world.tap(prev);  // the 1.0 s press is still running
    EXPECT_EQ(whichScreenNo, 2);
    // With the 0.5 seconds above this makes 1.7 in all, past both the press and the slide. Tiles
    // that were moved by an action are compared with a small tolerance.
    world.advance(1.2);
    for (int place = 1; place <= 15; ++place) {
        const float expectedX = slotPoint(place).x + (place <= 7 ? -1366.0f : 0.0f);
        EXPECT_NEAR(menu->tileAtPlace(place)->getPositionX(), expectedX, 0.01f) << "place " << place;
    }
    world.tap(next);  // inactive on page 2
    EXPECT_EQ(whichScreenNo, 2);

    world.tap(prev);
    EXPECT_EQ(whichScreenNo, 1);
    world.advance(1.6);
    EXPECT_NEAR(menu->tileAtPlace(1)->getPositionX(), 250.0f, 0.01f);
    EXPECT_NEAR(menu->moreAppsTile->getPositionX(), 1113.0f, 0.01f);
}

TEST_F(LevelScreenTest, TheMenuReopensOnThePageLastShown) {
    enter(1);
    world.tap({1303, 397});
    world.advance(1.6);
    // The argument is the page the arrow left in the global, so enter() writes the same value
    // back. Had the tap on the arrow not stored page 2, the menu would open on page 1 and both
    // checks would fail.
    LevelScreenNew* menu = enter(whichScreenNo);
    EXPECT_EQ(whichScreenNo, 2);
    EXPECT_FLOAT_EQ(menu->tileAtPlace(8)->getPositionX(), slotPoint(8).x);
}

TEST_F(LevelScreenTest, TwoQuickTileTapsOpenOnlyTheFirstLevel) {
    unlockAll();
    enter();
    // Clears the count left by entering the menu, so the sum below holds only fades started after
    // the first tap.
    world.newFades();
    tapLevel(5);
    int fades = world.newFades();
    // The later taps come at about 0.1, 0.2, 0.3 and 0.4 seconds after the first. Fades are
    // counted both while time passes and right after each tap, so one started at either moment is
    // seen.
    for (int level : {2, 5, 1, 6}) {
        fades += world.fadesDuring(0.1);
        tapLevel(level);
        fades += world.newFades();
    }
    fades += world.fadesDuring(1.0);
    EXPECT_EQ(fades, 1);
    EXPECT_EQ(whichLevel, 5);
    EXPECT_EQ(NavigationWorld::destinationName(), "RoomDecorationView");
}

TEST_F(LevelScreenTest, ATileTapStopsSoundsAndBurstsWithARandomCheer) {
    enter();
    world.audio().clearCalls();
    tapLevel(3);
    const auto& calls = world.audio().calls();
    ASSERT_GE(calls.size(), 3u);
    // The stop has to be the first call: made after the other two, it would silence the button
    // sound and the cheer.
    EXPECT_EQ(calls[0].kind, engine::AudioCall::Kind::StopAllEffects);
    EXPECT_EQ(calls[1].file, "buttons.mp3");
    EXPECT_EQ(calls[2].file.rfind("particles_", 0), 0u);
    // The prefix "particles_" has ten characters, so the number starts at index 10. For a name
    // that begins with particles_7 this reads 7 and stops at the first character that is not a
    // digit.
    const int n = std::stoi(calls[2].file.substr(10));
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 8);
}

TEST_F(LevelScreenTest, TheBackKeyBetweenATapAndTheSwitchGoesHomeInstead) {
    unlockAll();
    // Together with the unlocked levels this makes the tap one that would ask for an interstitial
    // after about 0.3 seconds. The back key comes at 0.15, so a count of zero shows that the
    // pending request was dropped.
    isFirstTimeAds = true;
    enter();
    tapLevel(5);
    world.advance(0.15);
    world.back();
    world.advance(1.0);
    EXPECT_EQ(world.count("showInterstitial"), 0u);
    EXPECT_EQ(NavigationWorld::destinationName(), "MainScreen");
}

TEST_F(LevelScreenTest, TheBackKeyGoesHomeAlsoDuringTheSlideIn) {
    isFromMainScreen = true;
    world.runScene(LevelScreenNew::createScene());
    world.advance(1.0);
    world.back();
    ASSERT_TRUE(NavigationWorld::fading());
    // Going home fades for 0.5 seconds, where opening a level takes 0.3, so the length also tells
    // the two changes apart.
    EXPECT_FLOAT_EQ(NavigationWorld::fade()->getDuration(), 0.5f);
    EXPECT_EQ(NavigationWorld::destinationName(), "MainScreen");
}

TEST_F(LevelScreenTest, TheBackButtonGoesHomeOnceAfterItsPress) {
    enter();
    world.newFades();
    world.tap({64, 708});
    world.back();  // the key during the press still leads to one change
    int fades = world.newFades() + world.fadesDuring(2.0);
    EXPECT_EQ(fades, 1);
    EXPECT_EQ(NavigationWorld::destinationName(), "MainScreen");
}

TEST_F(LevelScreenTest, AnEntryThroughTheExitPopupAsksForAnInterstitial) {
    isExitYesTap = true;
    enter();
    // Entry uses the flag up at once, before the request is made, so a later entry does not ask
    // again. The request itself follows between 0.2 and 0.3 seconds.
    EXPECT_FALSE(isExitYesTap);
    world.advance(0.2);
    EXPECT_EQ(world.count("showInterstitial"), 0u);
    world.advance(0.1);
    EXPECT_EQ(world.count("showInterstitial"), 1u);
}

TEST_F(LevelScreenTest, ATileTappedSoonAfterAnExitEntryCancelsItsInterstitial) {
    isExitYesTap = true;
    enter();
    // Comes before the request that the exit entry has waiting. The count stays at zero for a
    // whole second, so the tap cancelled it.
    tapLevel(3);  // the first level of the run: no interstitial either
    world.advance(1.0);
    EXPECT_EQ(world.count("showInterstitial"), 0u);
}

TEST_F(LevelScreenTest, TheMoreAppsIconSendsItsEventOncePerPress) {
    LevelScreenNew* menu = enter();
    world.tap({1300, 708});
    EXPECT_FALSE(menu->touchesEnabled());
    world.advance(0.15);
    // Two separate guards run here. Touches come back within 0.15 seconds, but the icon's own
    // press lasts longer, so the next tap reaches the menu and still sends no event.
    EXPECT_TRUE(menu->touchesEnabled());
    world.tap({1300, 708});  // its press is still running
    world.advance(1.0);
    EXPECT_EQ(world.events(), std::vector<std::string>{"MoreClick"});
    world.tap({1300, 708});
    world.advance(0.2);
    EXPECT_EQ(world.events(), (std::vector<std::string>{"MoreClick", "MoreClick"}));
}

}  // namespace
