// Icon downloads from the local server into the writable folder, and the
// outside data that must not lead to a download or a file: names that
// leave the folder, links that are not web links, bodies that are not
// pictures or far too big.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "PromoWorld.h"
#include "ScreenNodes.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Preferences.h"
#include "support/FolderListing.h"
#include "support/LogCapture.h"

namespace crosspromo_test {
namespace {

namespace fs = std::filesystem;

using testing_support::filesIn;

// Callers append a bare file name to this, so the path has to end in a separator; without one the
// files would land beside the folder and not in it.
std::string writable() { return engine::FileUtils::instance().getWritablePath(); }

// The pending count is read straight after the start and the folder only once finishDownloads has
// returned, because the files arrive over later frames.
TEST(IconDownload, MissingIconsAreFetchedIntoTheWritableFolder) {
    PromoWorld world;
    writeApps(makeApps(3, world.server()));
    KivoMoreApps* promo = world.startOnline();
    EXPECT_EQ(promo->pendingDownloads(), 3u);
    ASSERT_TRUE(world.finishDownloads());
    EXPECT_EQ(filesIn(writable()), (std::vector<std::string>{"icon0.png", "icon1.png", "icon2.png"}));
    // The bytes are compared too, so a cut or altered file fails even when its name is right.
    EXPECT_EQ(engine::FileUtils::instance().getDataFromFile(writable() + "icon1.png"), iconPng());
    EXPECT_EQ(world.server().hits("/icon/icon1.png"), 1);
}

// App 0 is left out because its file is on disk, app 1 because its link is empty. The file has to
// be written before startOnline, which is where downloads begin.
TEST(IconDownload, PresentIconsAndEmptyLinksAreNotFetched) {
    PromoWorld world;
    std::vector<App> apps = makeApps(2, world.server());
    apps[1].iconLink = "";
    writeApps(apps);
    ASSERT_TRUE(engine::FileUtils::instance().writeDataToFile(iconPng(), writable() + "icon0.png"));
    KivoMoreApps* promo = world.startOnline();
    EXPECT_EQ(promo->pendingDownloads(), 0u);
    EXPECT_EQ(world.server().hits("/icon/icon0.png"), 0);
}

// All three apps share one name and one link, so a start that made one download per app would show
// 3 here. The direct DownloadFunc call must add nothing either while the first is running.
TEST(IconDownload, OneDownloadPerDestinationAtATime) {
    PromoWorld world;
    std::vector<App> apps = makeApps(3, world.server());
    for (App& app : apps) {
        app.icon = "same.png";
        app.iconLink = world.server().url("/icon/same.png");
    }
    writeApps(apps);
    KivoMoreApps* promo = world.startOnline();
    EXPECT_EQ(promo->pendingDownloads(), 1u);
    promo->DownloadFunc(world.server().url("/icon/same.png"), "same.png");
    EXPECT_EQ(promo->pendingDownloads(), 1u);
    ASSERT_TRUE(world.finishDownloads());
    EXPECT_EQ(world.server().hits("/icon/same.png"), 1);
    // Its task over, the destination can be fetched again.
    ASSERT_TRUE(engine::FileUtils::instance().removeFile(writable() + "same.png"));
    // The server's count runs on across both fetches, so this second one brings it from 1 to 2.
    promo->DownloadFunc(world.server().url("/icon/same.png"), "same.png");
    EXPECT_EQ(promo->pendingDownloads(), 1u);
    ASSERT_TRUE(world.finishDownloads());
    EXPECT_EQ(world.server().hits("/icon/same.png"), 2);
}

// Each case is tried by both ways in: the start, which reads the lists, and then a direct
// DownloadFunc call with the same pair.
TEST(IconDownload, UnsafeNamesAndLinksFetchNothing) {
    // An over-long icon name is refused aloud.
    testing_support::LogCapture log;
    struct Case {
        std::string icon;
        std::string link;  // "@" + path: a link to the local server
    };
    // The first five rows pair a bad name with a good link, the last four a good name with a bad
    // or empty link, so each row has a single reason to be refused.
    const Case cases[] = {
        {"../x.png", "@/icon/x.png"},
        {"sub/x.png", "@/icon/x.png"},
        {".x.png", "@/icon/x.png"},
        {"x\\y.png", "@/icon/x.png"},
        {std::string(129, 'a'), "@/icon/x.png"},
        {"ok.png", "file:///etc/hostname"},
        {"ok.png", "ftp://127.0.0.1/x.png"},
        {"ok.png", "javascript:alert(1)"},
        {"ok.png", ""},
    };
    for (const Case& c : cases) {
        PromoWorld world;
        std::vector<App> apps = makeApps(1, world.server());
        apps[0].icon = c.icon;
        apps[0].iconLink = c.link.rfind('@', 0) == 0 ? world.server().url(c.link.substr(1)) : c.link;
        writeApps(apps);
        KivoMoreApps* promo = world.startOnline();
        EXPECT_EQ(promo->pendingDownloads(), 0u) << c.icon << " " << c.link;
        promo->DownloadFunc(apps[0].iconLink, apps[0].icon);
        EXPECT_EQ(promo->pendingDownloads(), 0u) << c.icon << " " << c.link;
        // A refused name gives no path at all, while "ok.png" keeps its path even when its link is
        // refused.
        EXPECT_EQ(promo->iconPath(0).empty(), c.icon != "ok.png");
        world.step(5);
        EXPECT_EQ(world.server().hits("/icon/x.png"), 0);
        EXPECT_TRUE(filesIn(writable()).empty()) << c.icon << " " << c.link;
        // A file written through "../x.png" would not show in the folder's own listing. With the
        // trailing separator, the first parent_path turns "/a/w/" into "/a/w" and only the second
        // reaches "/a".
        EXPECT_FALSE(fs::exists(fs::path(writable()).parent_path().parent_path() / "x.png"));

        // The card shows the placeholder.
        engine::Layer* layer = world.runPlainScene();
        KivoMoreApps::createMoreAppLayout(layer, {683, 384}, 1.0f, 200);
        ASSERT_EQ(cardsOf(promo).size(), 1u);
        EXPECT_EQ(iconOf(cardsOf(promo)[0])->getFileName(), "icon_logo.png");
    }
}

TEST(IconDownload, TheObjectSweepsDownloadsAKilledRunLeftBehind) {
    PromoWorld world;
    // pid 1 never ends; a pid past the kernel's largest never runs.
    for (const char* name : {"icon0.png.part-1-1", "icon0.png.part-99999999-4", "icon1.png"}) {
        ASSERT_TRUE(engine::FileUtils::instance().writeStringToFile("x", writable() + name));
    }
    // Getting the object is enough to run the sweep. The part file of pid 99999999 goes, that of
    // pid 1 stays as its process is running, and a finished icon is not touched.
    KivoMoreApps::getInstance();
    EXPECT_EQ(filesIn(writable()), (std::vector<std::string>{"icon0.png.part-1-1", "icon1.png"}));
}

// In all four cases the download runs to its end and the server is asked once; what differs is
// whether a file ever came that had to be refused.
TEST(IconDownload, BodiesThatAreNotPicturesAreDeleted) {
    for (const char* path : {"/truncated.png", "/notpng", "/missing", "/oversized.png"}) {
        PromoWorld world;
        testing_support::LogCapture log;
        std::vector<App> apps = makeApps(1, world.server());
        apps[0].iconLink = world.server().url(path);
        writeApps(apps);
        KivoMoreApps* promo = world.startOnline();
        ASSERT_EQ(promo->pendingDownloads(), 1u) << path;
        ASSERT_TRUE(world.finishDownloads()) << path;
        EXPECT_EQ(world.server().hits(path), 1) << path;
        EXPECT_TRUE(filesIn(writable()).empty()) << path;
        EXPECT_FALSE(promo->hasIconFile(0)) << path;
        // A body that came is refused aloud, once; an answer of no body leaves nothing to refuse.
        const std::vector<std::string> warnings = log.faults();
        // Only lines that name this icon's full path are counted, so other warnings in the log
        // cannot change the number.
        const auto refusals = std::count_if(warnings.begin(), warnings.end(), [](const std::string& w) {
            return w.find("cannot load picture '" + writable() + "icon0.png'") != w.npos;
        });
        EXPECT_EQ(refusals, std::string(path) != "/missing" ? 1 : 0) << path;
    }
}

TEST(IconDownload, AHugeBodyIsAbandonedAtTheCap) {
    PromoWorld world;
    std::vector<App> apps = makeApps(1, world.server());
    apps[0].iconLink = world.server().url("/huge");
    writeApps(apps);
    KivoMoreApps* promo = world.startOnline();
    ASSERT_EQ(promo->pendingDownloads(), 1u);
    ASSERT_TRUE(world.finishDownloads());
    // An abandoned body must leave neither the icon nor a partial file behind.
    EXPECT_TRUE(filesIn(writable()).empty());
    // Far less than the 50 MB announced went over the wire.
    EXPECT_LT(world.server().hugeBytesSent(), kHugeBytes / 3);
}

TEST(IconDownload, ReleaseAbandonsRunningDownloads) {
    PromoWorld world;
    std::vector<App> apps = makeApps(2, world.server());
    apps[1].iconLink = world.server().url("/huge");
    writeApps(apps);
    KivoMoreApps* promo = world.startOnline();
    ASSERT_EQ(promo->pendingDownloads(), 2u);
    // From here on the test looks only at the folder, since the object is gone.
    KivoMoreApps::release();
    world.step(30);
    // Frames alone may pass in almost no real time. The sleeps add about 100 ms (50 times 2 ms),
    // in which a transfer still alive could write a file and be caught below.
    for (int i = 0; i < 50; ++i) {
        world.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(filesIn(writable()).empty());
}

}  // namespace
}  // namespace crosspromo_test
