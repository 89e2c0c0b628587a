// Reading the nine lists: passes, lists that come late, lists that are too
// long or hold other things than strings, and the store page instead of
// the screen when data is missing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PromoWorld.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/RecordingUrlOpener.h"

namespace crosspromo_test {
namespace {

engine::Preferences& prefs() { return engine::Preferences::instance(); }

std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) {
        items.push_back(prefix + std::to_string(i));
    }
    return items;
}

TEST(Lists, AppCountFollowsTheNamesOnly) {
    PromoWorld world;
    writeApps(makeApps(5, world.server()));
    prefs().setString("moreapp_name", jsonList({"A", "B", "C"}));
    KivoMoreApps* promo = world.startOnline();
    EXPECT_EQ(promo->appCount, 3);
    EXPECT_EQ(promo->appIcons[4], "icon4.png");
    EXPECT_EQ(promo->appNames[3], "");
}

TEST(Lists, ListsLongerThanTheTablesAreCutAtAHundred) {
    PromoWorld world;
    for (const char* key : {"moreapp_name", "moreapp_link", "moreapps_bundle", "moreapp_isCoppa", "moreapp_account",
                            "moreapps_age", "moreapps_utmlink"}) {
        prefs().setString(key, jsonList(numbered("v", 150)));
    }
    prefs().setString("moreapp_icon", jsonList(numbered("i", 150)));
    prefs().setString("moreapp_iconlink", jsonList(std::vector<std::string>(150, "")));
    KivoMoreApps* promo = world.startOnline();
    EXPECT_EQ(promo->appCount, 100);
    EXPECT_EQ(promo->appNames[99], "v99");
    EXPECT_EQ(promo->appUtmLinks[99], "v99");
    EXPECT_EQ(promo->loadedListCount, 9);
    EXPECT_EQ(promo->pendingDownloads(), 0u);
}

TEST(Lists, NonStringElementsKeepTheListsAligned) {
    PromoWorld world;
    writeApps(makeApps(3, world.server()));
    prefs().setString("moreapp_name", R"(["Alpha", 5, "Gamma"])");
    prefs().setString("moreapp_link", R"(["https://a.example", {"no": 1}, "https://c.example"])");
    KivoMoreApps* promo = world.startOnline();
    EXPECT_EQ(promo->appCount, 3);
    EXPECT_EQ(promo->appNames[1], "");
    EXPECT_EQ(promo->appNames[2], "Gamma");
    EXPECT_EQ(promo->appLinks[1], "");
    EXPECT_EQ(promo->appLinks[2], "https://c.example");
}

TEST(Lists, TextThatIsNotAnArrayCountsAsReadButStaysEmpty) {
    PromoWorld world;
    writeApps(makeApps(2, world.server()));
    prefs().setString("moreapp_name", "{not json");
    prefs().setString("moreapp_link", R"({"a": "b"})");
    KivoMoreApps* promo = world.startOnline();
    EXPECT_TRUE(promo->listLoaded[1]);
    EXPECT_TRUE(promo->listLoaded[3]);
    EXPECT_EQ(promo->loadedListCount, 9);
    EXPECT_EQ(promo->appCount, 0);
    EXPECT_EQ(promo->appLinks[0], "");
}

TEST(Lists, ListsReadOnceAreNotReadAgain) {
    PromoWorld world;
    writeApps(makeApps(2, world.server()));
    KivoMoreApps* promo = world.startOnline();
    prefs().setString("moreapp_name", jsonList({"X", "Y", "Z"}));
    promo->loadMoreAppsData();
    EXPECT_EQ(promo->appCount, 2);
    EXPECT_EQ(promo->appNames[0], "App 0");
}

TEST(Lists, NamesWrittenAfterTheFirstPassAreReadByTheNext) {
    PromoWorld world;
    writeApps(makeApps(4, world.server()));
    prefs().erase("moreapp_name");
    KivoMoreApps* promo = world.startOnline();
    EXPECT_FALSE(promo->listLoaded[1]);
    EXPECT_EQ(promo->loadedListCount, 8);
    EXPECT_EQ(promo->appCount, 0);

    prefs().setString("moreapp_name", jsonList({"A", "B", "C", "D"}));
    promo->getMoreAppDataList();
    EXPECT_EQ(promo->listReadCount, 1);
    EXPECT_EQ(promo->loadedListCount, 9);
    EXPECT_EQ(promo->appCount, 4);
    EXPECT_EQ(promo->appNames[3], "D");
}

TEST(Lists, AScreenAskedForWithDataMissingOpensTheStorePage) {
    PromoWorld world;
    KivoMoreApps* promo = world.startOnline();  // nothing written yet
    writeApps(makeApps(2, world.server()));
    prefs().erase("moreapps_age");
    engine::Layer* layer = world.runPlainScene();
    KivoMoreApps::createMoreAppLayout(layer, {683, 384}, 1.0f, 200);
    EXPECT_EQ(promo->loadedListCount, 8);
    EXPECT_EQ(world.urls().opened(), std::vector<std::string>{promo->storePageLink});
    EXPECT_FALSE(promo->isListBuilt);
}

TEST(Lists, NoStorePageWhenItIsNotAWebLink) {
    PromoWorld world;
    MoreAppsConfig::current().storeHost = "file://";
    KivoMoreApps* promo = world.startOnline();
    promo->redirToPlaystore();
    EXPECT_TRUE(world.urls().opened().empty());
}

}  // namespace
}  // namespace crosspromo_test
