/*
 * Checks which host methods the static calls of GameApplication reach, with which argument, and in
 * what order relative to saved preferences. The first two tests read the calls recorded by
 * GameWorld. The last one puts its own preference store and host method in place, both writing to
 * one log, so that the order of saving and calling can be compared.
 */
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "support/GameWorld.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using testing_support::GameWorld;

class HostCallsTest : public ::testing::Test {
protected:
    GameWorld world;
};

// The host's names differ from the static ones in places: sendScreenName arrives as
// storeScreenName. Calls without an argument are recorded with an empty string.
TEST_F(HostCallsTest, EachStaticCallsItsHostMethodOnTheActivityClass) {
    GameApplication::ShowInterstitial();
    GameApplication::ShowRewardVideo();
    GameApplication::sendLevelCompleteStatus("ComPopShow");
    GameApplication::sendScreenName("MainScreen");
    EXPECT_THAT(world.hostCalls(),
                ElementsAre(Pair("showInterstitial", ""), Pair("ShowRewardedVideo", ""),
                            Pair("sendLevelCompleteStatus", "ComPopShow"), Pair("storeScreenName", "MainScreen")));
}

TEST_F(HostCallsTest, CallsFollowTheCurrentClassPath) {
    // The class path is looked up at the time of the call, so changing the global is enough to
    // redirect it. The recorded methods belong to another class, and the calls find none here.
    AndroidJniPackage = "com/other/AppActivity";
    GameApplication::ShowInterstitial();
    GameApplication::sendLevelCompleteStatus("BackBtn");
    EXPECT_TRUE(world.hostCalls().empty());
}

// Writes down each save, into the same log as the host calls.
class RecordingStore : public engine::PreferenceStore {
public:
    explicit RecordingStore(std::vector<std::string>* log) : log_(log) {}
    engine::PreferenceMap load() override { return {}; }
    bool save(const engine::PreferenceMap& values) override {
        auto it = values.find("CLASSNAME");
        log_->push_back("saved CLASSNAME=" +
                        (it != values.end() ? std::get<std::string>(it->second) : std::string("<none>")));
        return true;
    }

private:
    std::vector<std::string>* log_;
};

TEST_F(HostCallsTest, ScreenNameIsWrittenAndFlushedBeforeTheHostHearsIt) {
    std::vector<std::string> log;
    engine::Preferences::instance().useStore(std::make_unique<RecordingStore>(&log));
    // The handler reads the preference while the call is running, which shows what the host would
    // see at that moment.
    engine::HostBridge::instance().registerMethod(
        GameWorld::kActivityClass, "storeScreenName", "(Ljava/lang/String;)V", [&log](const std::string& name) {
            log.push_back("host " + name + " sees " + engine::Preferences::instance().getString("CLASSNAME"));
        });

    GameApplication::sendScreenName("ToeWashView");
    // The order of the two entries is the point: a save made after the host call would swap them,
    // and a value set too late would change what the host sees.
    EXPECT_THAT(log, ElementsAre("saved CLASSNAME=ToeWashView", "host ToeWashView sees ToeWashView"));
}

}  // namespace
