// The home screen: entry state, the slide-in that guards Play, the spoken
// title, Play to the level menu once, and the back key ending the app.

#include <gtest/gtest.h>

#include "app/Globals.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Sprite.h"
#include "shell/LevelScreenNew.h"
#include "shell/MainScreen.h"
#include "shell/NavigationWorld.h"

using shell_test::NavigationWorld;

namespace {

constexpr engine::Vec2 kPlay{1034, 239};
constexpr engine::Vec2 kMore{827, 192};

class MainScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        whichScreenNo = 2;
        isLvlComplete = true;
        engine::Preferences::instance().setBool("rectads", true);
        world.runScene(MainScreen::createScene());
        home = NavigationWorld::shown<MainScreen>();
        ASSERT_NE(home, nullptr);
    }

    NavigationWorld world;
    MainScreen* home = nullptr;
};

TEST_F(MainScreenTest, EntrySetsTheMenuFlagsAndReportsItsName) {
    EXPECT_TRUE(isFromMainScreen);
    EXPECT_EQ(whichScreenNo, 1);
    EXPECT_FALSE(isLvlComplete);
    EXPECT_FALSE(engine::Preferences::instance().getBool("rectads", true));
    ASSERT_EQ(world.count("storeScreenName"), 1u);
    EXPECT_EQ(engine::Preferences::instance().getString("CLASSNAME"), "MainScreen");
}

TEST_F(MainScreenTest, SpeaksTheTitleOnce4Point8SecondsAfterEntry) {
    world.advance(4.7);
    EXPECT_TRUE(world.spoken().empty());
    world.advance(0.2);
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"Dovetide"});
    world.advance(20.0);
    EXPECT_EQ(world.spoken().size(), 1u);
}

TEST_F(MainScreenTest, PlayIsIgnoredUntilItHasArrived) {
    // During the slide-in the button is off screen, then on its way.
    for (double t : {1.0, 5.0, 6.5}) {
        world.advance(t - world.time());
        world.tap(kPlay);
    }
    world.advance(1.5);
    EXPECT_EQ(world.fadesDuring(2.0), 0);
    EXPECT_EQ(NavigationWorld::destinationName(), "MainScreen");
    EXPECT_FLOAT_EQ(home->playButton->getPositionX(), 1034.0f);
}

TEST_F(MainScreenTest, PlayOpensTheLevelMenuOnceAfterItsPress) {
    world.advance(7.1);
    world.newFades();
    world.tap(kPlay);
    // Further taps during the press and the fade are not a second change.
    int fades = world.newFades();
    for (int i = 0; i < 8; ++i) {
        fades += world.fadesDuring(0.15);
        world.tap(kPlay);
        fades += world.newFades();
    }
    fades += world.fadesDuring(1.0);
    EXPECT_EQ(fades, 1);
    EXPECT_NE(NavigationWorld::shown<LevelScreenNew>(), nullptr);
}

TEST_F(MainScreenTest, PlayShowsPageOneWithTheSlideInWhateverPageWasOnShow) {
    world.advance(7.1);
    whichScreenNo = 2;  // as if page 2 had been left on show
    world.tap(kPlay);
    world.advance(1.1);
    ASSERT_EQ(NavigationWorld::destinationName(), "LevelScreenNew");
    world.advance(0.4);
    auto* menu = NavigationWorld::shown<LevelScreenNew>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(whichScreenNo, 1);
    EXPECT_FALSE(isFromMainScreen);
    EXPECT_EQ(menu->nextArrow->getOpacity(), 255);
    EXPECT_EQ(menu->prevArrow->getOpacity(), 100);
    // Page 1's tiles are still on their way in from the right.
    EXPECT_GT(menu->tileAtPlace(7)->getPositionX(), LevelScreenNew::slotOfPlace(7).x + 1000.0f);
    world.advance(3.6);
    for (int place = 1; place <= 7; ++place) {
        EXPECT_NEAR(menu->tileAtPlace(place)->getPositionX(), LevelScreenNew::slotOfPlace(place).x, 0.01f)
            << "place " << place;
    }
    EXPECT_NEAR(menu->moreAppsTile->getPositionX(), 1113.0f, 0.01f);
}

TEST_F(MainScreenTest, PlayFadesAfterTheOneSecondPress) {
    world.advance(7.1);
    world.tap(kPlay);
    world.advance(0.9);
    EXPECT_FALSE(NavigationWorld::fading());
    world.advance(0.15);
    ASSERT_TRUE(NavigationWorld::fading());
    EXPECT_FLOAT_EQ(NavigationWorld::fade()->getDuration(), 0.3f);
    EXPECT_EQ(NavigationWorld::destinationName(), "LevelScreenNew");
}

TEST_F(MainScreenTest, TheMoreButtonAnswersDuringTheSlideIn) {
    // It slides in from 5.5 s; half-way it already answers where it stands.
    world.advance(6.0);
    ASSERT_EQ(home->moreButton->getNumberOfRunningActions(), 2u);  // pulse and slide
    world.tap(home->moreButton->getPosition());
    EXPECT_EQ(home->moreButton->getNumberOfRunningActions(), 3u);  // and the press
    // A second tap during the press is not a second list.
    world.tap(home->moreButton->getPosition());
    EXPECT_EQ(home->moreButton->getNumberOfRunningActions(), 3u);
    world.advance(1.0);
    world.tap(kMore);
    EXPECT_EQ(home->moreButton->getNumberOfRunningActions(), 2u);  // pulse and press
}

TEST_F(MainScreenTest, TheBackKeyEndsTheApp) {
    world.back();
    EXPECT_TRUE(engine::Director::getInstance().isEnded());
}

TEST_F(MainScreenTest, TheTitleBuildsItselfAndRestsAtTheDesignScale) {
    for (engine::Sprite* piece : home->titlePieces) {
        EXPECT_FLOAT_EQ(piece->getScaleX(), 0.0f);
    }
    world.advance(6.6);
    for (engine::Sprite* piece : home->titlePieces) {
        EXPECT_NEAR(piece->getScaleX(), 1.0f, 0.25f);
    }
    for (engine::Sprite* mandala : home->titleMandalas) {
        EXPECT_FLOAT_EQ(mandala->getScaleX(), 1.0f);
    }
}

}  // namespace
