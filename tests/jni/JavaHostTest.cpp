/*
 * Runs the game's host calls against a desktop HostActivity backed by a real Java side. Once
 * installed, the activity receives what GameApplication sends through HostBridge, records it with
 * the world's time, and passes it on to Java. The test then compares three views of one event: the
 * activity's record, the values Java holds, and the preferences that the engine reads.
 */
#include "java/JavaHost.h"

#include <gmock/gmock.h>

#include "JvmTest.h"
#include "activity/HostActivity.h"
#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Preferences.h"

namespace jni_test {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;

class JavaHostTest : public JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        std::string error;
        java = host::JavaHost::start(DOVETIDE_STANDIN_CLASSES, &error);
        ASSERT_NE(java, nullptr) << error;
        java->sharePreferences();
        AndroidJniPackage = kActivity;
    }
    void TearDown() override {
        // Uninstalled before the base fixture is taken down. A test may already have done this
        // itself, so a second call must be harmless.
        activity.uninstall();
        JvmTest::TearDown();
    }

    // Declared before the activity, which receives a raw pointer to it. Members are destroyed in
    // reverse order, so the host outlives its user.
    std::unique_ptr<host::JavaHost> java;
    host::HostActivity activity;
};

TEST_F(JavaHostTest, TheDesktopActivityHearsEachCallJavaReceivedAndPaysRewardsOnTheJavaSide) {
    host::HostSettings settings;
    settings.rewardDelay = 1.0;
    activity.install(settings, java.get());
    EXPECT_EQ(standIn->describe("PackageNameKivo"), "String com/tovanry/Dovetide");

    world.step(2);
    GameApplication::sendScreenName("MainScreen \U0001F31F");
    GameApplication::ShowRewardVideo();
    // Both entries carry the same time because the world does not advance between the two calls.
    EXPECT_THAT(activity.calls(), ElementsAre(host::HostCall{world.time(), "storeScreenName", "MainScreen \U0001F31F"},
                                              host::HostCall{world.time(), "ShowRewardedVideo", std::nullopt}));
    EXPECT_EQ(standIn->describe("CLASSNAME"), "String MainScreen \U0001F31F");

    // With a reward delay of 1.0, nothing is paid at 0.9, and the next step reaches 1.1 and passes
    // the mark.
    world.advance(0.9);
    EXPECT_FALSE(engine::Preferences::instance().getBool("AllowApplovin"));
    world.advance(0.2);
    EXPECT_EQ(standIn->describe("AllowApplovin"), "Boolean true");
    EXPECT_TRUE(engine::Preferences::instance().getBool("AllowApplovin"));

    activity.setPermissionGiven(false);
    EXPECT_FALSE(engine::HostBridge::instance().callStaticBool(kActivity, "isPermissionGiven", "()Z"));
    EXPECT_THAT(activity.calls("isPermissionGiven"), ElementsAre(Field(&host::HostCall::method, "isPermissionGiven")));

    // Uninstalled, the calls go back to the (empty) table.
    activity.uninstall();
    EXPECT_FALSE(engine::HostBridge::instance().hasBackend());
    EXPECT_FALSE(engine::HostBridge::instance().callStaticVoid(kActivity, "showInterstitial", "()V"));
}

}  // namespace
}  // namespace jni_test
