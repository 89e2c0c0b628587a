// The connectivity probe against a local server: its three answers with
// their log lines, and the load that only the first success starts.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "PromoWorld.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/Preferences.h"

namespace crosspromo_test {
namespace {

TEST(Probe, OkAnswerMarksOnlineAndStartsTheLoad) {
    PromoWorld world;
    writeApps(makeApps(2, world.server()));
    KivoMoreApps* promo = world.startOnline();
    EXPECT_EQ(world.connectivityLines(),
              std::vector<std::string>{"moreapp_name kivo Internet connection is available"});
    EXPECT_TRUE(promo->isInternetAvailable);
    EXPECT_TRUE(promo->isLoadStarted);
    EXPECT_TRUE(promo->storeLinkReady);
    EXPECT_EQ(promo->accountId, "MoreAppsTarnley");
    EXPECT_EQ(promo->storePageLink, MoreAppsConfig::current().developerPage("MoreAppsTarnley"));
    EXPECT_EQ(promo->appCount, 2);
    EXPECT_EQ(promo->loadedListCount, 9);
    EXPECT_EQ(world.server().hits("/ok"), 1);
}

TEST(Probe, OtherStatusIsLoggedWithItsCodeAndLoadsNothing) {
    PromoWorld world;
    writeApps(makeApps(2, world.server()));
    KivoMoreApps* promo = world.startWithProbe(world.server().url("/missing"));
    EXPECT_EQ(world.connectivityLines(),
              std::vector<std::string>{"moreapp_name kivo Internet connection failed: Response code - 404"});
    EXPECT_FALSE(promo->isInternetAvailable);
    EXPECT_FALSE(promo->isLoadStarted);
    EXPECT_EQ(promo->loadedListCount, 0);
}

TEST(Probe, RefusedConnectionIsNoResponse) {
    PromoWorld world;
    ClosedPort closed;
    KivoMoreApps* promo = world.startWithProbe(closed.url("/"));
    EXPECT_EQ(world.connectivityLines(),
              std::vector<std::string>{"moreapp_name kivo Internet connection failed: No response"});
    EXPECT_FALSE(promo->isInternetAvailable);
}

TEST(Probe, ALaterFailureTakesTheOnlineFlagBack) {
    PromoWorld world;
    KivoMoreApps* promo = world.startOnline();
    ASSERT_TRUE(promo->isInternetAvailable);
    MoreAppsConfig::current().probeUrl = world.server().url("/missing");
    promo->checkInternetConnection();
    ASSERT_TRUE(world.pumpUntil([&] { return world.connectivityLines().size() == 2; }));
    EXPECT_FALSE(promo->isInternetAvailable);
}

TEST(Probe, TwoOkAnswersStartTheLoadOnce) {
    PromoWorld world;
    // Nothing to read yet: the first load reads no list.
    KivoMoreApps* promo = world.startOnline();
    ASSERT_EQ(promo->loadedListCount, 0);
    writeApps(makeApps(3, world.server()));
    promo->checkInternetConnection();
    ASSERT_TRUE(world.pumpUntil([&] { return world.connectivityLines().size() == 2; }));
    EXPECT_EQ(world.connectivityLines()[1], "moreapp_name kivo Internet connection is available");
    EXPECT_EQ(world.server().hits("/ok"), 2);
    // A second load would have read the lists written in between.
    EXPECT_EQ(promo->loadedListCount, 0);
    EXPECT_EQ(promo->appCount, 0);
}

TEST(Probe, ReleaseDropsAnAnswerStillOnItsWay) {
    PromoWorld world;
    MoreAppsConfig::current().probeUrl = world.server().url("/ok");
    KivoMoreApps::getInstance();
    // Wait for the answer to be posted, without running it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine::MainThreadQueue::instance().pending() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(engine::MainThreadQueue::instance().pending(), 1u);
    KivoMoreApps::release();
    EXPECT_EQ(KivoMoreApps::existing(), nullptr);
    // The answer arrives for an object that is gone: nothing runs, nothing is logged.
    for (int i = 0; i < 200; ++i) {
        world.step();
    }
    EXPECT_TRUE(world.connectivityLines().empty());
    // A new object starts over with a probe of its own.
    KivoMoreApps* fresh = world.startOnline();
    EXPECT_TRUE(fresh->isInternetAvailable);
}

}  // namespace
}  // namespace crosspromo_test
