// The splash: ten seconds of a filling bar, no input, then the home screen.

#include <gtest/gtest.h>

#include "app/Globals.h"
#include "engine/platform/CannedHttp.h"
#include "engine/platform/Preferences.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "services/KivoMoreApps.h"
#include "shell/MainScreen.h"
#include "shell/NavigationWorld.h"
#include "shell/StartScreen.h"

using shell_test::NavigationWorld;

namespace {

// Runs the splash from its first frame and samples it around the ten-second hand-over. Waits
// within a test add up from that start: 9.9 s is just before the change, and another 0.1 s plus
// two frames is just after it. The tests reach into the splash for its bar, dots and sprites, and
// do so while it is still drawn, which includes the first half of the fade. KivoMoreApps is shared
// between tests, so it is released on both sides of each one.
class StartScreenTest : public ::testing::Test {
protected:
    // The release makes existing() start out null. Storing rectads as true first lets a test see
    // that the splash turns it off.
    void SetUp() override {
        KivoMoreApps::release();
        engine::Preferences::instance().setBool("rectads", true);
        world.runScene(StartScreen::createScene());
        splash = NavigationWorld::shown<StartScreen>();
        ASSERT_NE(splash, nullptr);
    }

    // Drops the instance made at the hand-over, so it does not reach the next test.
    void TearDown() override { KivoMoreApps::release(); }

    NavigationWorld world;
    StartScreen* splash = nullptr;
};

TEST_F(StartScreenTest, StartsTheCrossPromotionAtTheHandOver) {
    world.advance(9.9);
    EXPECT_EQ(KivoMoreApps::existing(), nullptr);
    EXPECT_TRUE(world.http().requests().empty());
    // Two extra frames carry the clock past ten seconds even if the summed frame times fall
    // slightly short.
    world.advance(0.1 + 2 * NavigationWorld::kFrame);
    ASSERT_EQ(NavigationWorld::destinationName(), "MainScreen");
    EXPECT_NE(KivoMoreApps::existing(), nullptr);
    // Its connectivity probe went out while the splash was still drawn.
    EXPECT_FALSE(world.http().requests().empty());
}

TEST_F(StartScreenTest, HandsOverToTheHomeScreenAfterTenSecondsWithTheBarFull) {
    // SetUp stored true and the default is true as well, so false shows that the splash wrote it.
    EXPECT_FALSE(engine::Preferences::instance().getBool("rectads", true));
    world.advance(9.9);
    EXPECT_EQ(NavigationWorld::destinationName(), "StartScreen");
    EXPECT_FALSE(NavigationWorld::fading());
    // An even fill would stand near 99 at 9.9 s; the bounds leave room but still rule out a bar
    // that fills too early.
    EXPECT_GT(splash->progressBar->getPercentage(), 95.0f);
    EXPECT_LT(splash->progressBar->getPercentage(), 100.0f);

    world.advance(0.1 + 2 * NavigationWorld::kFrame);
    ASSERT_TRUE(NavigationWorld::fading());
    EXPECT_FLOAT_EQ(NavigationWorld::fade()->getDuration(), 0.5f);
    EXPECT_EQ(NavigationWorld::destinationName(), "MainScreen");
    // The splash is still drawn during the first half of the fade, its bar full.
    EXPECT_FLOAT_EQ(splash->progressBar->getPercentage(), 100.0f);

    world.advance(0.6);
    EXPECT_FALSE(NavigationWorld::fading());
    EXPECT_NE(NavigationWorld::shown<MainScreen>(), nullptr);
}

TEST_F(StartScreenTest, TouchesAndTheBackKeyChangeNothing) {
    for (int i = 0; i < 5; ++i) {
        world.tap({683, 317});
        // This is where the home screen has its play button, so a tap passed on too early would
        // show.
        world.tap({1034, 239});
        world.back();
    }
    world.advance(5.0);
    EXPECT_EQ(NavigationWorld::destinationName(), "StartScreen");
    // The back key must not end the game from the splash.
    EXPECT_FALSE(engine::Director::getInstance().isEnded());
    // Brings the total past ten seconds: the taps neither hurried nor delayed the hand-over.
    world.advance(5.2);
    EXPECT_EQ(NavigationWorld::destinationName(), "MainScreen");
}

TEST_F(StartScreenTest, TheHandOverHappensOnceEvenWhenAskedAgain) {
    world.advance(10.1);
    splash->levelRedirect();
    // The fade already running is marked as seen when counting begins, so 0 means that the second
    // call added none.
    EXPECT_EQ(world.fadesDuring(1.0), 0);
    EXPECT_NE(NavigationWorld::shown<MainScreen>(), nullptr);
}

TEST_F(StartScreenTest, EverythingButTheBackgroundStandsEightyUnitsHigher) {
    EXPECT_FLOAT_EQ(splash->getPositionY(), 80.0f);
    // The background is lowered by the 80 units its parent is raised, so it still shows at 304 +
    // 80 = 384. The icon has no such correction and shows at 317 + 80 = 397.
    EXPECT_FLOAT_EQ(splash->backgroundSprite->getPositionY(), 384.0f - 80.0f);
    EXPECT_FLOAT_EQ(splash->iconSprite->getPositionY(), 317.0f);
}

TEST_F(StartScreenTest, DotsAppearOneASecondAndVanishTogether) {
    auto scales = [this] {
        return std::vector<float>{splash->loadingDots[0]->getScaleX(), splash->loadingDots[1]->getScaleX(),
                                  splash->loadingDots[2]->getScaleX()};
    };
    EXPECT_EQ(scales(), (std::vector<float>{0, 0, 0}));
    // Samples fall at 1.2, 2.2, 3.2 and 4.2 s, a little after each change, so a frame more or less
    // does not matter.
    world.advance(1.2);
    EXPECT_EQ(scales(), (std::vector<float>{1, 0, 0}));
    world.advance(1.0);
    EXPECT_EQ(scales(), (std::vector<float>{1, 1, 0}));
    world.advance(1.0);
    EXPECT_EQ(scales(), (std::vector<float>{1, 1, 1}));
    world.advance(1.0);  // 4.2 s: the cycle ended at 4.1 s
    EXPECT_EQ(scales(), (std::vector<float>{0, 0, 0}));
}

}  // namespace
