// The cross-promotion object on a network that misbehaves: a probe that
// never answers leaves it offline, and icon downloads that fail leave no
// file, so the more-apps cards keep their placeholder picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FaultServer.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "services/KivoMoreApps.h"
#include "services/MoreAppsConfig.h"
#include "support/GameWorld.h"
#include "support/JsonList.h"
#include "support/LogCapture.h"
#include "support/Pump.h"

namespace netfaults {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testing_support::jsonList;

// One promoted app whose icon comes from `iconLink`.
void writeOneApp(const std::string& iconLink) {
    // The lists run in parallel: entry 0 of each one describes the same app. With one entry
    // everywhere, a start that gets online ends with appCount 1.
    auto& prefs = engine::Preferences::instance();
    prefs.setString("moreapp_name", jsonList({"App"}));
    prefs.setString("moreapp_icon", jsonList({"icon0.png"}));
    prefs.setString("moreapp_link", jsonList({"https://apps.example/app"}));
    for (const char* key : {"moreapps_bundle", "moreapp_isCoppa", "moreapp_account", "moreapps_age"}) {
        prefs.setString(key, jsonList({"x"}));
    }
    prefs.setString("moreapps_utmlink", jsonList({"https://apps.example/app?utm=icon"}));
    // The only value that varies between tests. It decides which fault the icon download meets,
    // while the saved name stays icon0.png.
    prefs.setString("moreapp_iconlink", jsonList({iconLink}));
}

// Fixture that runs the promotion object over real sockets against a local fault server. TearDown
// runs before the members are destroyed, so the object is released while the server and the world
// still exist.
class IconFaults : public ::testing::Test {
protected:
    testing_support::GameWorld world;
    FaultServer server;
    // Reads the connectivity lines; warnings still fail the test.
    testing_support::LogCapture log{testing_support::LogCapture::Warnings::Unexpected};

    void SetUp() override {
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(server.ok());
        KivoMoreApps::release();
        MoreAppsConfig::restoreDefaults();
        engine::HttpClient::instance().useCurl();
        engine::HttpSettings s;
        // Short limits keep each fault round brief: a request that gets no answer ends after 1.5
        // s, far inside the 20 s that pumpUntil allows.
        s.connectTimeout = 500ms;
        s.requestTimeout = 1500ms;
        engine::HttpClient::instance().setSettings(s);
    }

    void TearDown() override {
        KivoMoreApps::release();
        MoreAppsConfig::restoreDefaults();
        engine::HttpClient::instance().useCanned();
    }

    // Counts the lines since the last log.clear(). startWithProbe takes the first such line as the
    // sign that the probe has ended, online or offline.
    std::size_t lineCount() const { return log.messagesStartingWith("moreapp_name kivo").size(); }

    // The limit is far past every timeout; it only stops a hung test.
    static bool pumpUntil(const std::function<bool()>& done) { return testing_support::pumpUntil(done, 20s); }

    KivoMoreApps* startWithProbe(const std::string& path) {
        // The address has to be in place before getInstance(), and an earlier object has to be
        // released first, or the new path would not be the one probed.
        MoreAppsConfig::current().probeUrl = server.url(path);
        KivoMoreApps* promo = KivoMoreApps::getInstance();
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(pumpUntil([&] { return lineCount() > 0; })) << "the probe hung";
        return promo;
    }

    static std::vector<std::string> writableFiles() {
        std::vector<std::string> names;
        std::error_code ec;
        // With the error_code overload, a folder that cannot be opened gives an end iterator, so
        // the result is an empty list and no exception.
        for (const auto& e : fs::directory_iterator(engine::FileUtils::instance().getWritablePath(), ec)) {
            if (e.path().filename() != "preferences.json") {
                names.push_back(e.path().filename().string());
            }
        }
        return names;
    }

    // Pictures shown by the open more-apps screen.
    static void picturesUnder(engine::Node* node, std::vector<std::string>& out) {
        // The cast gives null for nodes that are not sprites. They add no name, but their children
        // are still visited, parent before child.
        if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
            out.push_back(sprite->getPictureName());
        }
        for (engine::Node* child : node->getChildren()) {
            picturesUnder(child, out);
        }
    }
};

TEST_F(IconFaults, AProbeThatNeverAnswersLeavesTheObjectOffline) {
    for (const char* path : {"/silent", "/stall-headers", "/reset", "/loop"}) {
        SCOPED_TRACE(path);
        KivoMoreApps::release();
        // Without this, the line left by the previous round would satisfy startWithProbe at once,
        // before the new probe had ended.
        log.clear();
        // The icon link is a good one, so if nothing is downloaded, only the failed probe can be
        // the cause.
        writeOneApp(server.url("/ok"));
        KivoMoreApps* promo = startWithProbe(path);
        EXPECT_FALSE(promo->isInternetAvailable);
        EXPECT_FALSE(promo->isLoadStarted);
        EXPECT_EQ(promo->appCount, 0) << "offline, no list is read";
        EXPECT_EQ(promo->pendingDownloads(), 0u);
    }
}

TEST_F(IconFaults, FailedIconDownloadsLeaveNoFileAndTheCardKeepsItsPlaceholder) {
    // A truncated picture that arrives whole is refused with a warning.
    testing_support::LogCapture refusals;
    for (const char* path : {"/reset", "/loop", "/ping", "/huge", "/huge-unsized", "/truncated.png"}) {
        SCOPED_TRACE(path);
        KivoMoreApps::release();
        log.clear();
        writeOneApp(server.url(path));
        // The probe succeeds here, which confines the fault to the icon download.
        KivoMoreApps* promo = startWithProbe("/ok");
        ASSERT_TRUE(promo->isInternetAvailable);
        ASSERT_EQ(promo->appCount, 1);
        ASSERT_TRUE(pumpUntil([&] { return promo->pendingDownloads() == 0; })) << "the icon download hung";
        // Covers the finished icon and temporary parts alike, since any file other than the
        // preferences counts.
        EXPECT_TRUE(writableFiles().empty());
        EXPECT_FALSE(promo->hasIconFile(0));

        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        world.runScene(scene);
        // Built only after the download has ended, so the card chooses its picture with the
        // failure already settled.
        KivoMoreApps::createMoreAppLayout(layer, {683, 384}, 1.0f, 200);
        world.step();
        ASSERT_TRUE(promo->moreAppsLayer);
        std::vector<std::string> pictures;
        picturesUnder(promo->moreAppsLayer.get(), pictures);
        // This loop would also pass on an empty list. The placeholder check after it proves that
        // pictures were really collected.
        for (const std::string& picture : pictures) {
            EXPECT_EQ(picture.find("icon0.png"), std::string::npos) << "no picture from the failed download";
        }
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), "icon_logo.png"), pictures.end())
            << "the card shows the placeholder icon";
    }
}

TEST_F(IconFaults, AStalledIconDownloadIsAbandonedWithTheObject) {
    writeOneApp(server.url("/stall-headers"));
    KivoMoreApps* promo = startWithProbe("/ok");
    ASSERT_EQ(promo->pendingDownloads(), 1u);
    // Waits until the request has reached the server, so that release() strikes in the middle of a
    // transfer and not before it began.
    ASSERT_TRUE(pumpUntil([&] { return server.hits("/stall-headers") > 0; }));
    KivoMoreApps::release();
    // At least 60 ms of frames (30 times 2 ms) give late results a chance to arrive after the
    // release. The promo pointer is not used again.
    for (int i = 0; i < 30; ++i) {
        world.step();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(pumpUntil([] { return writableFiles().empty(); })) << "the temporary part goes with the task";
}

}  // namespace
}  // namespace netfaults
