// Reading the nine lists: passes, lists that come late, lists that are too
// long or hold other things than strings, and the store page instead of
// the screen when data is missing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PromoWorld.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "services/MoreAppsInput.h"
#include "support/HostileInput.h"
#include "support/LogCapture.h"

namespace crosspromo_test {
namespace {

engine::Preferences& prefs() { return engine::Preferences::instance(); }

// Gives prefix0 up to the one numbered count - 1, so numbered("v", 150) ends with "v149" and an
// element's text tells its index.
std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) {
        items.push_back(prefix + std::to_string(i));
    }
    return items;
}

// Only the names are cut to three; the other lists keep five entries. Icon 4 is still stored
// although no name goes with it, and name 3 stays empty.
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
    // These seven keys, with the icons and icon links set below, make up the nine lists.
    for (const char* key : {"moreapp_name", "moreapp_link", "moreapps_bundle", "moreapp_isCoppa", "moreapp_account",
                            "moreapps_age", "moreapps_utmlink"}) {
        prefs().setString(key, jsonList(numbered("v", 150)));
    }
    prefs().setString("moreapp_icon", jsonList(numbered("i", 150)));
    // Empty links keep the hundred apps from starting downloads.
    prefs().setString("moreapp_iconlink", jsonList(std::vector<std::string>(150, "")));
    KivoMoreApps* promo = world.startOnline();
    EXPECT_EQ(promo->appCount, 100);
    // Index 99 is the last slot, so "v99" there shows that the first hundred elements are kept, in
    // order.
    EXPECT_EQ(promo->appNames[99], "v99");
    EXPECT_EQ(promo->appUtmLinks[99], "v99");
    EXPECT_EQ(promo->loadedListCount, 9);
    EXPECT_EQ(promo->pendingDownloads(), 0u);
}

// The number and the object each take up a slot as an empty string. Were they skipped, "Gamma"
// would slide to index 1 and the links would no longer match their names.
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

// Two different failures: the names are not valid JSON, while the links are valid JSON but an
// object. Both lists are marked as read, so the count reaches 9 and later passes have nothing to
// wait for.
TEST(Lists, TextThatIsNotAnArrayCountsAsReadButStaysEmpty) {
    testing_support::LogCapture expected;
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

// A reader that recursed once per level could run out of stack at such depths. The lists must be
// refused as a whole, with the remaining ones, such as the icons, read as usual.
TEST(Lists, DeeplyNestedListsAreIgnoredWithOneWarningEach) {
    testing_support::LogCapture expected;
    PromoWorld world;
    writeApps(makeApps(3, world.server()));
    prefs().setString("moreapp_name", testing_support::nestedArrays(200000, "", false));
    prefs().setString("moreapp_link", testing_support::nestedArrays(1000000));
    KivoMoreApps* promo = world.startOnline();
    EXPECT_EQ(promo->loadedListCount, 9) << "a refused list counts as read";
    EXPECT_EQ(promo->appCount, 0);
    EXPECT_EQ(promo->appLinks[0], "");
    EXPECT_EQ(promo->appIcons[2], "icon2.png");
    ASSERT_EQ(world.warnings().size(), 2u);
    EXPECT_NE(world.warnings()[0].find("moreapp_name"), std::string::npos) << world.warnings()[0];
    EXPECT_NE(world.warnings()[1].find("moreapp_link"), std::string::npos) << world.warnings()[1];
}

TEST(Lists, ElementsOverTheirCapReadAsEmptyWithOneWarningPerList) {
    testing_support::LogCapture expected;
    PromoWorld world;
    std::vector<App> apps = makeApps(3, world.server());
    apps[0].name = std::string(500000, 'N');
    // One byte over the cap and, on the next app, exactly at it: the pair pins down the limit.
    // With the 500000-byte name that makes two elements refused, the "2 element" in the warning.
    apps[1].name = std::string(more_apps::kMaxTextBytes + 1, 'n');
    apps[2].name = std::string(more_apps::kMaxTextBytes, 'k');
    // The cap's worth of letters comes after a 21-character prefix, so the link is 21 bytes too
    // long.
    apps[1].link = "https://apps.example/" + std::string(more_apps::kMaxLinkBytes, 'l');
    writeApps(apps);
    prefs().setString("moreapp_account", jsonList({std::string(300000, 'a'), "b", "c"}));
    // This one element is 20 MiB (20 << 20 bytes), which makes the whole list too long to read. So
    // the ages at 1 and 2 are lost too, whereas the account list loses only its long element and
    // keeps "b".
    prefs().setString("moreapps_age", jsonList({std::string(20 << 20, 'g'), "4+", "4+"}));
    KivoMoreApps* promo = world.startOnline();
    EXPECT_EQ(promo->appCount, 3);
    EXPECT_EQ(promo->appNames[0], "");
    EXPECT_EQ(promo->appNames[1], "");
    EXPECT_EQ(promo->appNames[2], apps[2].name) << "the cap itself is allowed";
    EXPECT_EQ(promo->appLinks[1], "");
    EXPECT_EQ(promo->appLinks[2], apps[2].link);
    EXPECT_EQ(promo->appAccounts[0], "");
    EXPECT_EQ(promo->appAccounts[1], "b");
    EXPECT_TRUE(promo->listLoaded[7]) << "a list too long to read counts as read";
    EXPECT_EQ(promo->appAges[1], "");
    // One warning each for names, links, accounts and ages. The name list has two bad elements but
    // still gives a single line.
    ASSERT_EQ(world.warnings().size(), 4u);
    EXPECT_NE(world.warnings()[0].find("moreapp_name: 2 element"), std::string::npos) << world.warnings()[0];
    EXPECT_NE(world.warnings()[3].find("moreapps_age: list ignored (longer than"), std::string::npos)
        << world.warnings()[3];
}

TEST(Lists, ListsReadOnceAreNotReadAgain) {
    PromoWorld world;
    writeApps(makeApps(2, world.server()));
    KivoMoreApps* promo = world.startOnline();
    // The changed list has three names, so a second reading would show in both the count and the
    // first name.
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
    // This pass read just the one list still missing, which takes the total from 8 to 9; the eight
    // read earlier are left alone.
    EXPECT_EQ(promo->listReadCount, 1);
    EXPECT_EQ(promo->loadedListCount, 9);
    EXPECT_EQ(promo->appCount, 4);
    EXPECT_EQ(promo->appNames[3], "D");
}

TEST(Lists, AScreenAskedForWithDataMissingOpensTheStorePage) {
    PromoWorld world;
    KivoMoreApps* promo = world.startOnline();  // nothing written yet
    // Written after the start, so the eight lists counted below were read by the load that
    // createMoreAppLayout itself sets off. One missing list is enough to open the store page and
    // leave the screen unbuilt.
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
    // Set before startOnline, so that the host is already in place when the object is set up.
    MoreAppsConfig::current().storeHost = "file://";
    KivoMoreApps* promo = world.startOnline();
    promo->redirToPlaystore();
    EXPECT_TRUE(world.urls().opened().empty());
}

}  // namespace
}  // namespace crosspromo_test
