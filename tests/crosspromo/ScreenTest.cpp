// The more-apps screen: the grid, the cards and what their taps open, the
// close button, reopening, and data that arrives after the screen opened.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PromoWorld.h"
#include "ScreenNodes.h"
#include "app/Globals.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "support/LogCapture.h"

namespace crosspromo_test {
namespace {

using engine::Vec2;
using engine::ui::Button;

engine::Preferences& prefs() { return engine::Preferences::instance(); }

// Returns void because ASSERT_TRUE needs that. A failed write ends only this helper, and the
// calling test runs on.
void writeIconFile(const std::string& path) {
    const std::vector<std::uint8_t> png = iconPng();
    ASSERT_TRUE(engine::FileUtils::instance().writeDataToFile(png, path));
}

// Online with `apps` read, and a running plain scene.
struct Open {
    explicit Open(int apps) : Open(apps, [](std::vector<App>&) {}) {}
    template <class Edit>
    Open(int apps, Edit edit) {
        // The order matters: the edit has to reach the list before it is written, and the
        // preferences must be written before startOnline, because the load happens once, on the
        // first good answer.
        std::vector<App> list = makeApps(apps, world.server());
        edit(list);
        writeApps(list);
        promo = world.startOnline();
        layer = world.runPlainScene();
    }
    // 683 becomes the x of the middle column and 200 the z-order of the screen's layer, as the
    // first test below checks.
    void open() { KivoMoreApps::createMoreAppLayout(layer, {683, 384}, 1.0f, 200); }

    // Declared first, so it is ready before the constructor body uses it and goes last. The two
    // pointers below do not own what they point to.
    PromoWorld world;
    KivoMoreApps* promo = nullptr;
    engine::Layer* layer = nullptr;
};

// Five cards fill a row and rows are 360 apart, so seven apps need two rows and 720 of height. The
// upper row lies at 150 + 360 = 510 and the lower at 150.
TEST(MoreAppsScreen, SevenAppsMakeTwoRowsAtTheListedPoints) {
    Open o(7);
    o.open();
    ASSERT_TRUE(o.promo->isListBuilt);
    engine::Node* screen = o.layer->getChildByName("LayerMOREAPPS");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen, o.promo->moreAppsLayer.get());
    EXPECT_EQ(screen->getLocalZOrder(), 200);
    EXPECT_EQ(screen->getPosition(), Vec2(0, 0));

    const std::vector<Button*> cards = cardsOf(o.promo);
    ASSERT_EQ(cards.size(), 7u);
    const float step = cards[0]->getContentSize().width + 60.0f;
    for (int i = 0; i < 5; ++i) {
        // Column 2 is the middle one, so i = 0 lands two steps to the left of 683 and i = 4 two
        // steps to the right.
        EXPECT_FLOAT_EQ(cards[i]->getPositionX(), 683.0f + static_cast<float>(i - 2) * step) << i;
        EXPECT_FLOAT_EQ(cards[i]->getPositionY(), 510.0f) << i;
    }
    // A short last row starts at the left column and is not centred.
    EXPECT_FLOAT_EQ(cards[5]->getPositionX(), 683.0f - 2.0f * step);
    EXPECT_FLOAT_EQ(cards[6]->getPositionX(), 683.0f - step);
    EXPECT_FLOAT_EQ(cards[5]->getPositionY(), 150.0f);
    EXPECT_FLOAT_EQ(cards[6]->getPositionY(), 150.0f);
    EXPECT_FLOAT_EQ(cards[0]->getContentSize().height, 300.0f);
    EXPECT_EQ(cards[0]->getLocalZOrder(), 5);
    EXPECT_FLOAT_EQ(o.promo->scrollView->getInnerContainerSize().height, 720.0f);
    // The view is 618 high against 720 of content, so even two rows can scroll.
    EXPECT_FLOAT_EQ(o.promo->scrollView->getContentSize().height, 618.0f);
    // The container holds one node per row, not one per card.
    EXPECT_EQ(o.promo->scrollView->getInnerContainer()->getChildrenCount(), 2u);
}

// With a single row the first row is also the last, so it takes the bottom place at 150 and not
// the 510 it has above a second row.
TEST(MoreAppsScreen, FiveAppsFillOneRowAtTheBottom) {
    Open o(5);
    o.open();
    const std::vector<Button*> cards = cardsOf(o.promo);
    ASSERT_EQ(cards.size(), 5u);
    for (Button* card : cards) {
        EXPECT_FLOAT_EQ(card->getPositionY(), 150.0f);
    }
    EXPECT_FLOAT_EQ(cards[2]->getPositionX(), 683.0f);
    EXPECT_EQ(o.promo->scrollView->getInnerContainer()->getChildrenCount(), 1u);
}

// The card's name label.
const engine::Label* nameOf(Button* card) {
    for (engine::Node* child : card->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            return label;
        }
    }
    return nullptr;
}

// The card's box in the world overlaps the scroll view's.
bool inView(const KivoMoreApps* promo, const Button* card) {
    const engine::Size c = card->getContentSize();
    const engine::Vec2 low = card->convertToWorldSpace({0.0f, 0.0f});
    const engine::Vec2 high = card->convertToWorldSpace({c.width, c.height});
    const engine::Size v = promo->scrollView->getContentSize();
    const engine::Vec2 viewLow = promo->scrollView->convertToWorldSpace({0.0f, 0.0f});
    const engine::Vec2 viewHigh = promo->scrollView->convertToWorldSpace({v.width, v.height});
    // Boxes that only touch at an edge do not count as overlapping.
    return low.y < viewHigh.y && high.y > viewLow.y && low.x < viewHigh.x && high.x > viewLow.x;
}

// A hundred apps make 20 rows. Opening builds just the two that can be seen, and the other 18
// follow one per frame, so a long list does not cost all its work at once.
TEST(MoreAppsScreen, AHundredAppsComeWithTheRowsInViewThenOneRowAFrame) {
    Open o(100);
    o.open();
    EXPECT_EQ(cardsOf(o.promo).size(), 10u) << "the two rows the view shows";
    EXPECT_FALSE(o.promo->isGridComplete());
    EXPECT_FLOAT_EQ(o.promo->scrollView->getInnerContainerSize().height, 360.0f * 20.0f);
    for (Button* card : cardsOf(o.promo)) {
        EXPECT_TRUE(inView(o.promo, card));
    }
    // Each frame adds exactly one row of five: 15 cards after the first and 100 after the
    // eighteenth.
    for (int frame = 1; frame <= 18; ++frame) {
        o.world.step();
        EXPECT_EQ(cardsOf(o.promo).size(), static_cast<std::size_t>(10 + 5 * frame)) << "frame " << frame;
    }
    EXPECT_TRUE(o.promo->isGridComplete());
    // A few more frames must not add rows beyond the last; the count of 100 below would show it.
    o.world.step(3);

    // Built late or not, every card is where and what it would have been.
    const std::vector<Button*> cards = cardsOf(o.promo);
    ASSERT_EQ(cards.size(), 100u);
    const float step = cards[0]->getContentSize().width + 60.0f;
    for (int k = 0; k < 100; ++k) {
        SCOPED_TRACE(k);
        const int row = k / 5;
        const int column = k % 5;
        EXPECT_FLOAT_EQ(cards[k]->getPositionX(), 683.0f + static_cast<float>(column - 2) * step);
        // Rows count from the top while y grows upwards, so row 0 is at 150 + 360 * 19 = 6990 and
        // row 19 at 150.
        EXPECT_FLOAT_EQ(cards[k]->getPositionY(), 150.0f + 360.0f * static_cast<float>(19 - row));
        ASSERT_NE(nameOf(cards[k]), nullptr);
        EXPECT_EQ(nameOf(cards[k])->getString(), "App " + std::to_string(k));
        // The unscrolled view shows the top 618 of 7200, that is from y = 6582 up. Taking
        // positions as card centres, row 1 spans 6480 to 6780 and is partly seen, while row 2 ends
        // at 6420, below the view.
        EXPECT_EQ(inView(o.promo, cards[k]), row < 2) << "only the first rows are in view before a scroll";
    }
    EXPECT_EQ(o.promo->scrollView->getInnerContainer()->getChildrenCount(), 20u);
}

TEST(MoreAppsScreen, ClosingOrOpeningAgainStopsTheRowsStillToCome) {
    Open o(100);
    o.open();
    o.world.step(2);
    // The reference keeps the container alive after its screen is gone, so its rows can still be
    // counted. Two rows from the open and two frames make 4.
    engine::RefPtr<engine::Node> first(o.promo->scrollView->getInnerContainer());
    EXPECT_EQ(first->getChildrenCount(), 4u);

    o.open();
    // Opening again must not finish the old grid; its row count stays where it was.
    EXPECT_EQ(first->getChildrenCount(), 4u);
    EXPECT_EQ(cardsOf(o.promo).size(), 10u) << "the new screen starts again";
    o.world.step();
    EXPECT_EQ(cardsOf(o.promo).size(), 15u);
    engine::RefPtr<engine::Node> second(o.promo->scrollView->getInnerContainer());

    o.promo->closeMoreApps();
    // Thirty frames are more than the 17 rows still due, so building that went on after the close
    // would show in the counts.
    o.world.step(30);
    EXPECT_EQ(first->getChildrenCount(), 4u);
    EXPECT_EQ(second->getChildrenCount(), 3u);
    EXPECT_FALSE(o.promo->moreAppsLayer);
}

TEST(MoreAppsScreen, ThreeNamesAndFiveIconsGiveThreeCards) {
    Open o(5, [](std::vector<App>& apps) { apps.resize(5); });
    // Only the names are shortened; the other eight lists keep five entries.
    prefs().setString("moreapp_name", jsonList({"A", "B", "C"}));
    // The first object has already read its lists and does not read them again, so a new one is
    // needed to see the change.
    KivoMoreApps::release();
    o.promo = o.world.startOnline();
    o.open();
    // Apps without a name get no card, even though their icons and links are there.
    EXPECT_EQ(cardsOf(o.promo).size(), 3u);
}

TEST(MoreAppsScreen, BuildingSetsTheHostFlagsAndClosingClearsThem) {
    Open o(2);
    o.open();
    EXPECT_TRUE(prefs().getBool("isOpenAdmoreapp"));
    EXPECT_TRUE(prefs().getBool("ismoredialogopenAds"));
    ASSERT_NE(o.promo->closeButton, nullptr);
    o.world.tap(centreOf(o.promo->closeButton));
    // The default passed is true, so a missing key would fail here; the flag must really be stored
    // as false.
    EXPECT_FALSE(prefs().getBool("isOpenAdmoreapp", true));
    EXPECT_FALSE(prefs().getBool("ismoredialogopenAds", true));
    EXPECT_EQ(o.layer->getChildByName("LayerMOREAPPS"), nullptr);
    EXPECT_FALSE(o.promo->moreAppsLayer);
    EXPECT_FALSE(o.promo->isListBuilt);
    // Neither built nor pending, so data arriving later has no screen to fill.
    EXPECT_FALSE(o.promo->isListPending);
}

TEST(MoreAppsScreen, ClosingOverTheExitPopupReportsItAndAsksForTheRectangleAd) {
    // Both cases run the same close, so the only difference is whether the exit popup was showing.
    for (const bool fromExit : {false, true}) {
        Open o(2);
        // Starting from false shows that a true value afterwards came from the close.
        prefs().setBool("rectads", false);
        isExitShow = fromExit;
        o.open();
        o.world.tap(centreOf(o.promo->closeButton));
        const std::vector<testing_support::GameWorld::HostCall> calls = o.world.hostCalls();
        const bool sent =
            std::find(calls.begin(), calls.end(),
                      testing_support::GameWorld::HostCall{"sendLevelCompleteStatus", "ExitPopY"}) != calls.end();
        EXPECT_EQ(sent, fromExit);
        EXPECT_EQ(prefs().getBool("rectads"), fromExit);
        // isExitShow is a global that outlives this world, so it is put back for the tests that
        // follow.
        isExitShow = false;
    }
}

// Only the web link opens. The file link and the empty one must do nothing, from the card as well
// as from its install button.
TEST(MoreAppsScreen, CardAndInstallButtonOpenTheAppsLinkAndOtherLinksNothing) {
    Open o(3, [](std::vector<App>& apps) {
        apps[1].link = "file:///etc/passwd";
        apps[2].link = "";
    });
    o.open();
    const std::vector<Button*> cards = cardsOf(o.promo);
    ASSERT_EQ(cards.size(), 3u);
    o.world.tap(centreOf(cards[0]));
    EXPECT_EQ(o.world.urls().opened(), std::vector<std::string>{"https://apps.example/app0"});
    o.world.tap(centreOf(installOf(cards[0])));
    // Two in total means the tap on the install button opened one link and did not also trigger
    // the card it sits on.
    EXPECT_EQ(o.world.urls().opened().size(), 2u);
    // Cleared so that the last check speaks only of the two cards with unusable links.
    o.world.urls().clear();
    for (Button* card : {cards[1], cards[2]}) {
        o.world.tap(centreOf(card));
        o.world.tap(centreOf(installOf(card)));
    }
    EXPECT_TRUE(o.world.urls().opened().empty());
}

TEST(MoreAppsScreen, AccentColourComesFromItsPreferenceOrIsTheDefaultBlue) {
    struct Case {
        const char* text;  // nullptr: not written
        engine::Color3B colour;
    };
    for (const Case& c : {Case{nullptr, {13, 71, 161}}, Case{"#12", {13, 71, 161}}, Case{"#FF8000", {255, 128, 0}}}) {
        Open o(1);
        if (c.text != nullptr) {
            // Written after the lists were loaded and still in effect, so the colour is not tied
            // to that load.
            prefs().setString("moreapps_colorCode", c.text);
        }
        o.open();
        EXPECT_EQ(o.promo->accentColour, c.colour) << (c.text ? c.text : "missing");
        ASSERT_NE(o.promo->titleSprite, nullptr);
        // The title and the install button are both tinted with the accent colour.
        EXPECT_EQ(o.promo->titleSprite->getColor(), c.colour);
        EXPECT_EQ(installOf(cardsOf(o.promo)[0])->getColor(), c.colour);
    }
}

// Of the three apps, the first has a file but no link, the second has both and the third has
// neither. Only the second shows its own icon.
TEST(MoreAppsScreen, IconNeedsItsFileAndItsLinkElseThePlaceholder) {
    Open o(3, [](std::vector<App>& apps) {
        apps[0].iconLink = "";  // file present, link empty
        apps[2].iconLink = "";  // neither
    });
    const std::string dir = engine::FileUtils::instance().getWritablePath();
    writeIconFile(dir + "icon0.png");
    writeIconFile(dir + "icon1.png");
    o.open();
    const std::vector<Button*> cards = cardsOf(o.promo);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(iconOf(cards[0])->getFileName(), "icon_logo.png");
    EXPECT_EQ(iconOf(cards[1])->getFileName(), dir + "icon1.png");
    EXPECT_FALSE(iconOf(cards[1])->isPlaceholder());
    EXPECT_EQ(iconOf(cards[2])->getFileName(), "icon_logo.png");
}

TEST(MoreAppsScreen, AnIconFileThatIsNotAPictureShowsThePlaceholder) {
    Open o(1);
    const std::string path = engine::FileUtils::instance().getWritablePath() + "icon0.png";
    ASSERT_TRUE(engine::FileUtils::instance().writeStringToFile("garbage", path));
    // One fault is expected here, so this capture is opened only once the bad file is in place,
    // and it should hold nothing but the complaint about that file.
    testing_support::LogCapture log;
    o.open();
    EXPECT_EQ(iconOf(cardsOf(o.promo)[0])->getFileName(), "icon_logo.png");
    ASSERT_EQ(log.faults().size(), 1u);
    // The message has to name the file, so that a bad icon can be traced.
    EXPECT_NE(log.faults()[0].find("icon0.png"), std::string::npos);
}

TEST(MoreAppsScreen, DownloadedIconsShowOnTheNextOpen) {
    PromoWorld world;
    writeApps(makeApps(2, world.server()));
    // Started by hand and not with startOnline, so that the scene exists before the answer is
    // handled and the screen can open as soon as the lists are read.
    MoreAppsConfig::current().probeUrl = world.server().url("/ok");
    KivoMoreApps* promo = KivoMoreApps::getInstance();
    engine::Layer* layer = world.runPlainScene();
    // The probe's answer reads the lists and starts the downloads; files
    // only land in a later drain, so this open still shows placeholders.
    ASSERT_TRUE(world.pumpUntil([&] { return promo->loadedListCount == 9; }));
    KivoMoreApps::createMoreAppLayout(layer, {683, 384}, 1.0f, 200);
    EXPECT_EQ(iconOf(cardsOf(promo)[0])->getFileName(), "icon_logo.png");

    ASSERT_TRUE(world.finishDownloads());
    const std::string dir = engine::FileUtils::instance().getWritablePath();
    EXPECT_TRUE(engine::FileUtils::instance().isFileExist(dir + "icon0.png"));
    EXPECT_TRUE(engine::FileUtils::instance().isFileExist(dir + "icon1.png"));
    EXPECT_EQ(iconOf(cardsOf(promo)[0])->getFileName(), "icon_logo.png");  // an open screen stays as built

    // Only a new open looks for the files again, which is why the icons change here and not when
    // the downloads finish.
    KivoMoreApps::createMoreAppLayout(layer, {683, 384}, 1.0f, 200);
    const std::vector<Button*> cards = cardsOf(promo);
    ASSERT_EQ(cards.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* icon = iconOf(cards[i]);
        EXPECT_EQ(icon->getFileName(), dir + "icon" + std::to_string(i) + ".png");
        // The width of 40 is that of the served picture, so the downloaded file was really
        // decoded.
        EXPECT_FLOAT_EQ(icon->getContentSize().width, static_cast<float>(kIconWidth));
    }
}

TEST(MoreAppsScreen, OpeningAgainLeavesOneScreenWhetherBuiltOrWaiting) {
    // Built.
    {
        Open o(2);
        o.open();
        o.open();
        int screens = 0;
        for (engine::Node* child : o.layer->getChildren()) {
            // Counted by name over all children, because getChildByName alone would not reveal a
            // second screen.
            screens += child->getName() == "LayerMOREAPPS" ? 1 : 0;
        }
        EXPECT_EQ(screens, 1);
        EXPECT_TRUE(o.promo->isListBuilt);
        EXPECT_EQ(cardsOf(o.promo).size(), 2u);
    }
    // Waiting (offline, no data).
    {
        PromoWorld world;
        KivoMoreApps* promo = world.startWithProbe(world.server().url("/missing"));
        engine::Layer* layer = world.runPlainScene();
        KivoMoreApps::createMoreAppLayout(layer, {683, 384}, 1.0f, 200);
        engine::Node* first = promo->moreAppsLayer.get();
        KivoMoreApps::createMoreAppLayout(layer, {683, 384}, 1.0f, 200);
        // The waiting layer is replaced, not stacked; its successor is pending and still empty.
        EXPECT_EQ(layer->getChildrenCount(), 1u);
        EXPECT_NE(promo->moreAppsLayer.get(), first);
        EXPECT_TRUE(promo->isListPending);
        EXPECT_EQ(promo->moreAppsLayer->getChildrenCount(), 0u);
    }
}

// Offline at the open: the screen waits empty; a later success reads the data.
struct Waiting {
    // The lists are stored before the probe, but a 404 does not load them, so the open finds no
    // data and leaves an empty, pending layer.
    Waiting() {
        writeApps(makeApps(3, world.server()));
        promo = world.startWithProbe(world.server().url("/missing"));
        layer = world.runPlainScene();
        KivoMoreApps::createMoreAppLayout(layer, {683, 384}, 1.0f, 200);
    }
    // Sends a second probe that succeeds. The lists are read while the queue drains, so a waiting
    // screen is already built when this returns.
    void comeOnline() {
        MoreAppsConfig::current().probeUrl = world.server().url("/ok");
        promo->checkInternetConnection();
        ASSERT_TRUE(world.pumpUntil([&] { return promo->loadedListCount == 9; }));
    }
    PromoWorld world;
    KivoMoreApps* promo = nullptr;
    engine::Layer* layer = nullptr;
};

TEST(MoreAppsScreen, DataArrivingAfterTheOpenBuildsTheWaitingScreen) {
    Waiting w;
    ASSERT_TRUE(w.promo->isListPending);
    EXPECT_EQ(w.promo->moreAppsLayer->getChildrenCount(), 0u);
    w.comeOnline();
    EXPECT_TRUE(w.promo->isListBuilt);
    EXPECT_EQ(cardsOf(w.promo).size(), 3u);
    // Filling the screen late must not open a link by itself.
    EXPECT_TRUE(w.world.urls().opened().empty());
}

TEST(MoreAppsScreen, DataArrivingAfterTheSceneWentAwayBuildsNothing) {
    Waiting w;
    // The reference keeps the old layer alive after its scene is dropped, so the test can see that
    // nothing was added to it.
    engine::RefPtr<engine::Layer> stale = w.promo->moreAppsLayer;
    engine::Director::getInstance().replaceScene(engine::Scene::create());
    // The steps let the director carry out the scene change before the data arrives.
    w.world.step(2);
    ASSERT_FALSE(stale->isRunning());
    w.comeOnline();
    EXPECT_FALSE(w.promo->isListBuilt);
    EXPECT_EQ(stale->getChildrenCount(), 0u);
    // A new open on the new scene builds at once.
    engine::Layer* layer = engine::Layer::create();
    w.world.scene()->addChild(layer);
    // The lists were read although no screen was built, so this open needs no further probe.
    KivoMoreApps::createMoreAppLayout(layer, {683, 384}, 1.0f, 200);
    EXPECT_TRUE(w.promo->isListBuilt);
    EXPECT_EQ(cardsOf(w.promo).size(), 3u);
}

// Closing with the button clears the host flags, while this call only removes the layer and leaves
// the stored flag as it was.
TEST(MoreAppsScreen, RemoveMoreAppsTakesTheScreenAwayWithoutTheHostFlags) {
    Open o(2);
    o.open();
    prefs().setBool("isOpenAdmoreapp", true);
    o.promo->RemoveMoreApps();
    EXPECT_EQ(o.layer->getChildByName("LayerMOREAPPS"), nullptr);
    EXPECT_TRUE(prefs().getBool("isOpenAdmoreapp"));
}

}  // namespace
}  // namespace crosspromo_test
