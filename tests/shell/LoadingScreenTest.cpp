// The loading scene nothing opens: six seconds with the guard flag set.

#include <gtest/gtest.h>

#include "app/Globals.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/ProgressTimer.h"
#include "shell/LoadingScreen.h"
#include "shell/NavigationWorld.h"

using shell_test::NavigationWorld;

namespace {

TEST(LoadingScreen, SetsTheGuardForSixSecondsAndOpensNothing) {
    NavigationWorld world;
    world.runScene(LoadingScreen::createScene());
    auto* loading = NavigationWorld::shown<LoadingScreen>();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(isLoadingScreen);
    world.tap({683, 384});
    // This advance and the 0.2 below lie on either side of the six seconds: at 5.9 the flag is
    // still set, at 6.1 it is cleared.
    world.advance(5.9);
    EXPECT_TRUE(isLoadingScreen);
    // A bar that fills evenly stands at 5.9 / 6, about 98 percent, by now.
    EXPECT_GT(loading->progressBar->getPercentage(), 95.0f);
    world.advance(0.2);
    EXPECT_FALSE(isLoadingScreen);
    EXPECT_FLOAT_EQ(loading->progressBar->getPercentage(), 100.0f);
    EXPECT_EQ(world.fadesDuring(1.0), 0);
    EXPECT_EQ(NavigationWorld::destinationName(), "LoadingScreen");
}

TEST(LoadingScreen, TheBackKeyOnlyStopsTheSounds) {
    NavigationWorld world;
    world.runScene(LoadingScreen::createScene());
    // Forgets the sounds of the entry, so the one stop counted below comes from the back key.
    world.audio().clearCalls();
    world.back();
    EXPECT_EQ(world.audio().calls(engine::AudioCall::Kind::StopAllEffects).size(), 1u);
    EXPECT_EQ(NavigationWorld::destinationName(), "LoadingScreen");
    EXPECT_TRUE(isLoadingScreen);
}

TEST(LoadingScreen, AdsGoToItsOwnHostClassWhenItHasTheMethods) {
    NavigationWorld world;
    // Called on the class with no loading scene running, so the result depends only on what is
    // registered with the bridge.
    LoadingScreen::ads_show();  // nothing registered there: nothing happens
    EXPECT_EQ(world.count("showInterstitial"), 0u);

    std::vector<std::string> heard;
    auto& bridge = engine::HostBridge::instance();
    const char* own = "com/pellwick/Quibbleton/AppActivity";
    // Only the caching method exists at first: the missing show method is skipped and does not
    // keep the second call from being made. The signature "()V" means no arguments and no result.
    bridge.registerMethod(own, "cacheInterstitial", "()V", [&heard] { heard.push_back("cacheInterstitial"); });
    LoadingScreen::ads_show();
    EXPECT_EQ(heard, std::vector<std::string>{"cacheInterstitial"});
    bridge.registerMethod(own, "showInterstitial", "()V", [&heard] { heard.push_back("showInterstitial"); });
    heard.clear();
    LoadingScreen::ads_show();
    // With both methods registered, showing comes before caching.
    EXPECT_EQ(heard, (std::vector<std::string>{"showInterstitial", "cacheInterstitial"}));
    // The world's own count stays at zero, so the calls went to this host class and not to the one
    // the menus use.
    EXPECT_EQ(world.count("showInterstitial"), 0u);
}

}  // namespace
