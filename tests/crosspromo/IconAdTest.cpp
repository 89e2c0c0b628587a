// The icon ad: one badge at a time across screens, its icon and its change
// every 120 s, the wobble, the tap, and its removal by the level-complete
// popup.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PromoWorld.h"
#include "app/Globals.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "shell/CompletePopupClass.h"
#include "support/LogCapture.h"

namespace crosspromo_test {
namespace {

using engine::Vec2;
using engine::ui::Button;

std::string writable() { return engine::FileUtils::instance().getWritablePath(); }

// Writes "icon0.png" up to the one numbered count - 1. These are the names makeApps gives, so with
// the files in place startOnline has nothing to fetch.
void writeIcons(int count) {
    for (int i = 0; i < count; ++i) {
        engine::FileUtils::instance().writeDataToFile(iconPng(), writable() + "icon" + std::to_string(i) + ".png");
    }
}

// Badges ("ADRect.png" buttons) anywhere under `root`.
int badgesUnder(const engine::Node* root) {
    int n = 0;
    // The file name is asked for only when the cast succeeded. A null root is not allowed, as its
    // children are read below in either case.
    if (const auto* button = dynamic_cast<const Button*>(root); button && button->getNormalFile() == "ADRect.png") {
        ++n;
    }
    // The walk goes on below a badge as well, so a badge nested in another would be counted.
    for (const engine::Node* child : root->getChildren()) {
        n += badgesUnder(child);
    }
    return n;
}

// Online with `apps` promoted apps (their icons on disk when `icons`), and a running plain scene.
struct Stage {
    // The order matters: icons and lists must be on disk before startOnline, which reads the lists
    // and starts a download for an icon it cannot find.
    explicit Stage(int apps, bool icons = true) {
        if (icons) {
            writeIcons(apps);
        }
        list = makeApps(apps, world.server());
        writeApps(list);
        promo = world.startOnline();
        layer = world.runPlainScene();
    }
    // Looked up afresh on each call, because a later LoadIconAd can put another button in its
    // place. It goes through promo, so it must not be used after release.
    Button* badge() const { return promo->iconAdButton.get(); }

    PromoWorld world;
    std::vector<App> list;
    KivoMoreApps* promo = nullptr;
    engine::Layer* layer = nullptr;
};

TEST(IconAd, BuildsABadgeWithTheIconOfAnApp) {
    Stage s(3);
    KivoMoreApps::LoadIconAd(s.layer, {180, 708}, 0.75f, 100);
    Button* badge = s.badge();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getParent(), s.layer);
    EXPECT_EQ(badge->getPosition(), Vec2(180, 708));
    EXPECT_FLOAT_EQ(badge->getScaleX(), 0.75f);
    EXPECT_EQ(badge->getLocalZOrder(), 100);
    EXPECT_EQ(badge->getName(), "ICONAD");
    ASSERT_NE(s.promo->iconSprite, nullptr);
    EXPECT_EQ(s.promo->iconSprite->getParent(), badge);
    // Which app is shown is the code's choice, so the expected file is found through
    // currentIconIndex and not fixed to one name.
    EXPECT_EQ(s.promo->iconSprite->getFileName(), writable() + s.list[s.promo->currentIconIndex].icon);
    EXPECT_EQ(s.promo->iconSprite->getLocalZOrder(), -1);
    // 100 units wide whatever the picture's size.
    EXPECT_FLOAT_EQ(s.promo->iconSprite->getScaleX(), 100.0f / static_cast<float>(kIconWidth));
    // Together the orders stack the parts: back at -5, icon at -1, text at 1.
    EXPECT_EQ(s.promo->iconAdBack->getLocalZOrder(), -5);
    EXPECT_EQ(s.promo->iconAdText->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(s.promo->iconAdText->getScaleX(), 1.3f);
    // The change timer sits on the badge itself, so it goes when the badge goes.
    EXPECT_TRUE(badge->isScheduled("LoadiconAds"));
}

TEST(IconAd, NothingWithoutAppsOrBeforeTheIconLinksAreRead) {
    {
        PromoWorld world;
        KivoMoreApps* promo = world.startOnline();  // no lists
        engine::Layer* layer = world.runPlainScene();
        KivoMoreApps::LoadIconAd(layer, {100, 100}, 1.0f, 200);
        EXPECT_FALSE(promo->iconAdButton);
        EXPECT_EQ(badgesUnder(layer), 0);
    }
    {
        PromoWorld world;
        writeApps(makeApps(2, world.server()));
        // The other lists stay, so appCount is 2 while the icon links are still unread. A count
        // above zero is therefore not enough to build a badge.
        engine::Preferences::instance().erase("moreapp_iconlink");
        KivoMoreApps* promo = world.startOnline();
        ASSERT_EQ(promo->appCount, 2);
        engine::Layer* layer = world.runPlainScene();
        KivoMoreApps::LoadIconAd(layer, {100, 100}, 1.0f, 200);
        EXPECT_FALSE(promo->iconAdButton);
        // Written later and read by a load that another view starts.
        writeApps(makeApps(2, world.server()));
        // The erased list was not marked as read, so this pass picks it up, and the LoadIconAd
        // call after it can build the badge that the earlier one could not.
        promo->loadMoreAppsData();
        KivoMoreApps::LoadIconAd(layer, {100, 100}, 1.0f, 200);
        EXPECT_TRUE(promo->iconAdButton);
    }
}

// No icon file is written and the empty link gives nothing to fetch, so the button is built but
// stays without a sprite.
TEST(IconAd, OneAppWithoutIconOrLinkShowsAnEmptyBadge) {
    PromoWorld world;
    std::vector<App> apps = makeApps(1, world.server());
    apps[0].iconLink = "";
    writeApps(apps);
    KivoMoreApps* promo = world.startOnline();
    engine::Layer* layer = world.runPlainScene();
    KivoMoreApps::LoadIconAd(layer, {100, 100}, 1.0f, 200);
    ASSERT_TRUE(promo->iconAdButton);
    EXPECT_EQ(promo->iconSprite, nullptr);
    // The name "ICONAD" goes with an icon on show; a badge without one carries some other name.
    EXPECT_NE(promo->iconAdButton->getName(), "ICONAD");
    EXPECT_EQ(promo->pendingDownloads(), 0u);
}

TEST(IconAd, AMissingIconIsFetchedAndShownByALaterChange) {
    Stage s(1, false);
    ASSERT_TRUE(s.world.finishDownloads());  // the read pass fetched it already
    // Deleting the fetched file leaves an app with a good link but no icon, the state in which
    // LoadIconAd has to start a download itself.
    engine::FileUtils::instance().removeFile(writable() + "icon0.png");
    KivoMoreApps::LoadIconAd(s.layer, {100, 100}, 1.0f, 200);
    EXPECT_EQ(s.promo->iconSprite, nullptr);
    EXPECT_EQ(s.promo->pendingDownloads(), 1u);  // the change started it
    ASSERT_TRUE(s.world.finishDownloads());
    // Called by hand so that the test need not wait for the 120 s timer.
    s.promo->ChangeGameIcon();
    ASSERT_NE(s.promo->iconSprite, nullptr);
    EXPECT_EQ(s.promo->iconSprite->getFileName(), writable() + "icon0.png");
}

TEST(IconAd, AnIconThatDidNotDecodeIsNotFetchedAgain) {
    struct Case {
        const char* path;  // what the link brings
        bool leftOver;     // a file that does not decode is on disk at the start (an earlier run's)
    };
    // In the first two cases the single request comes from the start. In the third the old file
    // holds that one back, and the request comes from the first timed change after the file is
    // deleted. The server's count is 1 either way.
    for (const Case& c : {Case{"/oversized.png", false}, Case{"/notpng", false}, Case{"/notpng", true}}) {
        SCOPED_TRACE(std::string(c.path) + (c.leftOver ? " left over" : ""));
        PromoWorld world;
        testing_support::LogCapture log;
        if (c.leftOver) {
            engine::FileUtils::instance().writeStringToFile("not a picture", writable() + "icon0.png");
        }
        std::vector<App> apps = makeApps(1, world.server());
        apps[0].iconLink = world.server().url(c.path);
        writeApps(apps);
        KivoMoreApps* promo = world.startOnline();
        // The read pass fetched it and it was refused; or the file was there
        // and the ad's first showing deletes it, so the next change fetches it once.
        ASSERT_TRUE(world.finishDownloads());
        engine::Layer* layer = world.runPlainScene();
        KivoMoreApps::LoadIconAd(layer, {100, 100}, 1.0f, 200);
        EXPECT_FALSE(promo->hasIconFile(0));
        // Each round passes one change: the three advances end at 120.5, 241 and 361.5 s, just
        // after the changes due at 120, 240 and 360 s. Downloads are finished in each round so
        // that a repeated fetch would show in the server's count.
        for (int change = 0; change < 3; ++change) {
            EXPECT_EQ(promo->pendingDownloads(), 0u);
            world.advance(120.5);
            ASSERT_TRUE(world.finishDownloads());
        }
        EXPECT_EQ(world.server().hits(c.path), 1);
        EXPECT_EQ(promo->iconSprite, nullptr);
        EXPECT_FALSE(promo->hasIconFile(0));
        // The left-over case meets two bad files under the same path, the old one and the fetched
        // one, and still logs a single line.
        EXPECT_EQ(log.faults().size(), 1u) << "the file's refusal is said once";
    }
}

TEST(IconAd, IconChangesEvery120Seconds) {
    Stage s(2);
    KivoMoreApps::LoadIconAd(s.layer, {100, 100}, 1.0f, 200);
    // Kept only to compare addresses; the sprite may be gone after the change, so it must not be
    // used through this pointer.
    engine::Sprite* first = s.promo->iconSprite;
    ASSERT_NE(first, nullptr);
    // The two advances bracket the change: nothing at 119.5 s, a new sprite by 120.5 s.
    s.world.advance(119.5);
    EXPECT_EQ(s.promo->iconSprite, first);
    s.world.advance(1.0);
    ASSERT_NE(s.promo->iconSprite, first);
    EXPECT_EQ(s.promo->iconSprite->getParent(), s.badge());
    // The old icon left the badge: one icon at a time.
    int icons = 0;
    for (engine::Node* child : s.badge()->getChildren()) {
        // An icon is known by its order of -1, which the badge's back (-5) and text (1) do not
        // share.
        icons += child->getLocalZOrder() == -1 ? 1 : 0;
    }
    EXPECT_EQ(icons, 1);
}

// With one app there is no other index to move to, so a change must settle for the same one and
// still leave a sprite in place.
TEST(IconAd, OneAppAlwaysShowsTheSameIcon) {
    Stage s(1);
    KivoMoreApps::LoadIconAd(s.layer, {100, 100}, 1.0f, 200);
    for (int i = 0; i < 3; ++i) {
        s.promo->ChangeGameIcon();
        ASSERT_NE(s.promo->iconSprite, nullptr);
        EXPECT_EQ(s.promo->iconSprite->getFileName(), writable() + "icon0.png");
        EXPECT_EQ(s.promo->currentIconIndex, 0);
    }
}

TEST(IconAd, BadgeWobblesForever) {
    Stage s(1);
    KivoMoreApps::LoadIconAd(s.layer, {100, 100}, 1.0f, 200);
    Button* badge = s.badge();
    EXPECT_EQ(badge->getNumberOfRunningActions(), 1u);
    // The checks fall at 0.5, 1.5 and 2.0 s after the start: full tilt one way, full tilt the
    // other way, then level again. The tolerance leaves room for the length of a frame.
    s.world.advance(0.5);
    EXPECT_NEAR(badge->getRotation(), -2.0f, 0.1f);
    s.world.advance(1.0);
    EXPECT_NEAR(badge->getRotation(), 2.0f, 0.1f);
    s.world.advance(0.5);
    EXPECT_NEAR(badge->getRotation(), 0.0f, 0.1f);
    s.world.advance(20.0);
    // Still exactly one action after 20 more seconds: the wobble has neither run out nor been
    // started a second time on top.
    EXPECT_EQ(badge->getNumberOfRunningActions(), 1u);
}

TEST(IconAd, TapOpensTheTrackingLinkOfTheAppOnShow) {
    Stage s(3);
    KivoMoreApps::LoadIconAd(s.layer, {300, 300}, 1.0f, 200);
    // The tap uses the same point the badge was placed at, so it lands on the button.
    s.world.tap({300, 300});
    EXPECT_EQ(s.world.urls().opened(), std::vector<std::string>{s.list[s.promo->currentIconIndex].utm});
    // Guards the test's own data: if both links were equal, the check above could not tell which
    // one was opened.
    EXPECT_NE(s.world.urls().opened()[0], s.list[s.promo->currentIconIndex].link);
}

TEST(IconAd, TapDoesNothingOverTheExitPopupOrForAnotherKindOfLink) {
    {
        Stage s(1);
        KivoMoreApps::LoadIconAd(s.layer, {300, 300}, 1.0f, 200);
        isExitShow = true;
        s.world.tap({300, 300});
        EXPECT_TRUE(s.world.urls().opened().empty());
        // The flag is a global that outlives the Stage, so it is put back by hand. The check
        // before it is an EXPECT, which lets the test go on to this line even when it fails.
        isExitShow = false;
    }
    {
        PromoWorld world;
        writeIcons(1);
        std::vector<App> apps = makeApps(1, world.server());
        // The icon is on disk and the badge is complete, so the kind of link is the only reason
        // for the tap to open nothing.
        apps[0].utm = "file:///etc/passwd";
        writeApps(apps);
        world.startOnline();
        engine::Layer* layer = world.runPlainScene();
        KivoMoreApps::LoadIconAd(layer, {300, 300}, 1.0f, 200);
        world.tap({300, 300});
        EXPECT_TRUE(world.urls().opened().empty());
    }
}

TEST(IconAd, ASecondScreenTakesTheOnlyBadge) {
    Stage s(2);
    KivoMoreApps::LoadIconAd(s.layer, {83, 535}, 1.0f, 200);
    engine::Scene* first = s.world.scene();
    ASSERT_EQ(badgesUnder(first), 1);

    // The next screen builds its own while the first still runs.
    engine::Scene* next = engine::Scene::create();
    engine::Layer* nextLayer = engine::Layer::create();
    next->addChild(nextLayer);
    // The old badge must leave its scene during this call, before any frame runs and before the
    // scenes are switched.
    KivoMoreApps::LoadIconAd(nextLayer, {120, 600}, 1.0f, 200);
    EXPECT_EQ(badgesUnder(first), 0);
    EXPECT_EQ(badgesUnder(next), 1);
    EXPECT_EQ(s.badge()->getParent(), nextLayer);

    engine::Director::getInstance().replaceScene(next);
    s.world.step(2);
    EXPECT_EQ(s.world.scene(), next);
    // Tearing down the first scene must not take the new badge with it, although both were held by
    // the same object.
    EXPECT_EQ(badgesUnder(next), 1);
}

TEST(IconAd, TheLevelCompletePopupRemovesTheBadge) {
    Stage s(2);
    KivoMoreApps::LoadIconAd(s.layer, {180, 708}, 0.75f, 100);
    ASSERT_EQ(badgesUnder(s.world.scene()), 1);
    // No frame is run before the checks below, so the badge has to be gone as soon as the popup is
    // created and added.
    s.layer->addChild(CompletePopupClass::create(), 99);
    EXPECT_EQ(badgesUnder(s.world.scene()), 0);
    EXPECT_FALSE(s.promo->iconAdButton);
    EXPECT_EQ(s.promo->iconSprite, nullptr);
    s.world.advance(130.0);  // no change timer left behind
    EXPECT_EQ(badgesUnder(s.world.scene()), 0);
}

TEST(IconAd, ThePopupRemovesABadgeBuiltBeforeItsSceneRan) {
    Stage s(2);
    // Built by the next activity's init while the old scene still ran.
    engine::Scene* activity = engine::Scene::create();
    engine::Layer* activityLayer = engine::Layer::create();
    activity->addChild(activityLayer);
    // The badge's layer is not part of the running scene yet. A removal that searched only the
    // scene running at build time would miss this badge.
    KivoMoreApps::LoadIconAd(activityLayer, {180, 708}, 0.75f, 100);
    engine::Director::getInstance().replaceScene(activity);
    s.world.step(2);
    ASSERT_EQ(badgesUnder(activity), 1);

    activityLayer->addChild(CompletePopupClass::create(), 99);
    EXPECT_EQ(badgesUnder(activity), 0);
    EXPECT_FALSE(s.promo->iconAdButton);
}

TEST(IconAd, RemoveWithoutTheObjectOrBadgeIsHarmless) {
    PromoWorld world;
    // Called before the object exists, and it must not create it: existing() stays null. The
    // second call below covers an object that has no badge.
    KivoMoreApps::RemoveIconAd();
    EXPECT_EQ(KivoMoreApps::existing(), nullptr);
    KivoMoreApps* promo = world.startOnline();
    KivoMoreApps::RemoveIconAd();
    EXPECT_FALSE(promo->iconAdButton);
}

// The badge belongs to its scene, so it outlives the object. Its tap and its 120 s timer must both
// cope with the object being gone, and neither may bring it back.
TEST(IconAd, ABadgeLeftAfterReleaseDoesNothing) {
    Stage s(2);
    KivoMoreApps::LoadIconAd(s.layer, {300, 300}, 1.0f, 200);
    KivoMoreApps::release();
    ASSERT_EQ(badgesUnder(s.world.scene()), 1);
    s.world.tap({300, 300});
    s.world.advance(121.0);
    EXPECT_TRUE(s.world.urls().opened().empty());
    EXPECT_EQ(KivoMoreApps::existing(), nullptr);
}

}  // namespace
}  // namespace crosspromo_test
