// The cake decoration: its init and ad, the pinata shape it shows, the five
// categories and their items, Done and the panels leaving, and the stick
// that ends the level once.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/sweets/CakeDecoration.h"
#include "app/Globals.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "services/Hint.h"
#include "services/setting_penal.h"
#include "shell/CompletePopupClass.h"
#include "support/ActivityWorld.h"

namespace sweets_test {
namespace {

using engine::Vec2;

constexpr Vec2 kDone{1190, 700};
constexpr Vec2 kStick{971, 501};

// Categories count from 1, so entry 0 is a filler; k has to stay within 1 to 5.
Vec2 categoryAt(int k) {
    const Vec2 at[6] = {{}, {87, 592}, {87, 491}, {88, 390}, {88, 288}, {88, 184}};
    return at[k];
}
// Items also count from 1, going down in rows 105 points apart: item 1 is at y 557 and item 4 at y
// 242.
Vec2 itemAt(int j) { return {1285, 557.0f - 105.0f * static_cast<float>(j - 1)}; }

// Starts the decoration scene with its globals already set, because the scene's init acts on the
// chosen shape and on the skip flag. A test that wants other values passes them here, as setting
// the globals afterwards is too late for init.
class DecorationWorld : public testing_support::ActivityPlay {
public:
    // The decoration as the pinata part leaves it: `shape` chosen, reached
    // by a skip or not.
    explicit DecorationWorld(int shape = 2, bool skipped = false) {
        whichLevel = 7;
        isVideo[7] = true;
        var_Pintacaketype = shape;
        isSkipLvl = skipped;
        runScene(CakeDecoration::createScene());
        d = dynamic_cast<CakeDecoration*>(scene()->getTopLayer());
        activity_ = d;
    }

    // An item of each category in turn (`last` first items of category 5).
    void useAllCategories() {
        // The 0.45 s wait lets the thumbnails change to the tapped category before an item is
        // tapped. It returns right after the last item, so Done is not shown yet and the caller
        // still has to wait half a second.
        for (int k = 1; k <= CakeDecoration::kParts; ++k) {
            tap(categoryAt(k));
            advance(0.45);
            tap(itemAt(k == 5 ? 1 : 2));
        }
    }

    CakeDecoration* d = nullptr;
};

TEST(CakeDecoration, InitAsksForAnAdBeforeItsScreenNameUnlessSkippedAndSaysNothing) {
    for (bool skipped : {false, true}) {
        SCOPED_TRACE(skipped);
        DecorationWorld w(2, skipped);
        EXPECT_EQ(whichCakePart, 3);
        // Comparing whole lists checks the order as well as the calls, so an ad asked for after
        // the screen name would fail too.
        const std::vector<std::string> calls = w.hostMethods();
        const std::vector<std::string> expected = skipped
                                                      ? std::vector<std::string>{"storeScreenName"}
                                                      : std::vector<std::string>{"showInterstitial", "storeScreenName"};
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(w.d->settingPanel->skipButton->getScaleX(), 0.0f) << "no Skip";
        w.advance(3.0);
        EXPECT_TRUE(w.spoken().empty());
        EXPECT_EQ(w.d->panels.selectedCategory, 1);
    }
}

TEST(CakeDecoration, ThePinataShowsTheChosenShapeOrShapeOneWhenNoneWasChosen) {
    struct Case {
        int chosen;
        const char* picture;
    };
    // Shapes 1 and 4 pick their own picture, while 0 and 7 fall back to shape 1. The shape is
    // shown by part 3, the same part that category 3's items change later.
    const Case cases[] = {{1, "CakeDecoration_Item_3_1.png"},
                          {4, "CakeDecoration_Item_3_4.png"},
                          {0, "CakeDecoration_Item_3_1.png"},
                          {7, "CakeDecoration_Item_3_1.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        DecorationWorld w(c.chosen);
        EXPECT_EQ(w.d->cakeParts[3]->getPictureName(), c.picture);
    }
}

TEST(CakeDecoration, ItemsApplyToTheChosenCategoryAndDoneComesWhenEveryCategoryIsUsed) {
    DecorationWorld w;
    CakeDecoration& d = *w.d;
    // Before a category tap, items are category 1's.
    w.tap(itemAt(3));
    EXPECT_EQ(d.cakeParts[1]->getPictureName(), "CakeDecoration_Item_1_3.png");
    EXPECT_EQ(w.effects("put.mp3"), 1u);
    w.tap(itemAt(4));
    EXPECT_EQ(d.cakeParts[1]->getPictureName(), "CakeDecoration_Item_1_4.png");
    EXPECT_EQ(d.panels.categoryUsed[1], 1);

    w.tap(categoryAt(3));
    EXPECT_EQ(d.panels.selectedCategory, 3);
    w.advance(0.25);
    // The category is selected at once but the thumbnails follow later: after 0.25 s they are
    // still the old ones, and 0.1 s further on they have changed.
    EXPECT_EQ(d.itemThumbs[1]->getPictureName(), "CakeDecoration_Thumb_1_1.png");
    w.advance(0.1);
    EXPECT_EQ(d.itemThumbs[1]->getPictureName(), "CakeDecoration_Thumb_3_1.png");
    w.tap(itemAt(2));
    EXPECT_EQ(d.cakeParts[3]->getPictureName(), "CakeDecoration_Item_3_2.png") << "the shape is replaced";

    // Category 5's item shows the stick, which cannot be tapped yet.
    w.tap(categoryAt(5));
    w.advance(0.45);
    w.tap(itemAt(1));
    EXPECT_TRUE(d.cakeParts[CakeDecoration::kStick]->isVisible());
    w.tap(kStick);
    EXPECT_EQ(testing_support::ActivityReads::popupOf(&d), nullptr);
    // Categories 1, 3 and 5 are used by now and this adds 2, so category 4 is the one still
    // missing when Done is tapped below.
    w.tap(categoryAt(2));
    w.advance(0.45);
    w.tap(itemAt(1));
    w.advance(1.0);
    w.tap(kDone);
    EXPECT_FALSE(d.doneButton->isVisible()) << "one category is still unused";
    EXPECT_EQ(w.effects("Other button.mp3"), 0u);
    w.tap(categoryAt(4));
    w.advance(0.45);
    w.tap(itemAt(1));
    // 0.45 s is 27 frames, which together with the tap's own last frame stays below the 30 frames
    // of half a second. The 6 frames added next go past it.
    w.advance(0.45);
    EXPECT_FALSE(d.doneButton->isVisible());
    w.advance(0.1);
    EXPECT_TRUE(d.doneButton->isVisible()) << "0.5 s after the last category";
}

TEST(CakeDecoration, DoneTakesThePanelsAwayThenTheStickBreaksThePinataAndEndsTheLevelOnce) {
    DecorationWorld w;
    CakeDecoration& d = *w.d;
    w.useAllCategories();
    w.advance(0.6);
    w.tap(kDone);
    EXPECT_EQ(w.effects("Other button.mp3"), 1u);
    EXPECT_EQ(d.doneButton->getOpacity(), 0);
    w.tap(kDone);
    EXPECT_EQ(w.effects("Other button.mp3"), 1u) << "pressed once";
    const std::string before = d.cakeParts[2]->getPictureName();
    w.advance(0.2);
    w.tap(itemAt(1));
    EXPECT_EQ(d.cakeParts[2]->getPictureName(), before) << "a sliding thumbnail takes no tap";
    w.advance(0.5);
    // The button was tapped at x 87, so a slide of 1000 points to the left ends at -913. The lower
    // bound of -914 leaves one point of slack, and a value below 0 shows that the button has
    // already moved off.
    EXPECT_GT(d.categoryButtons[1]->getPositionX(), -1000.0f + 87.0f - 1.0f);
    EXPECT_LT(d.categoryButtons[1]->getPositionX(), 0.0f);
    // The stick is visible by now but still at 254. It reaches 255 between 0.7 and 1.2 s after
    // Done, and the taps that follow rely on that.
    EXPECT_EQ(d.cakeParts[CakeDecoration::kStick]->getOpacity(), 254);
    w.advance(0.5);
    EXPECT_EQ(d.cakeParts[CakeDecoration::kStick]->getOpacity(), 255);
    w.advance(0.3);
    EXPECT_EQ(d.hintLayer->ring()->getPosition(), d.cakeParts[CakeDecoration::kStick]->getPosition())
        << "the ring on the stick";

    // Init has already asked for an ad, so the calls are cleared here to let the counts below
    // cover the ending alone.
    w.clearHostCalls();
    // The stick stays where it is for a second: three taps before the popup.
    w.tap(kStick);
    w.tap(kStick);
    w.advance(0.3);
    w.tap(kStick);
    EXPECT_EQ(testing_support::ActivityReads::popupOf(&d), nullptr);
    w.advance(0.15);
    // The delay runs from the first tap and is not restarted. The taps and the 0.3 s wait come to
    // about 22 frames, short of 30, and these 9 more pass it, while the third tap is then only
    // about 10 frames old.
    EXPECT_NE(testing_support::ActivityReads::popupOf(&d), nullptr) << "0.5 s after the tap";
    EXPECT_FALSE(d.cakeParts[1]->isVisible());
    EXPECT_FALSE(d.cakeParts[4]->isVisible());
    EXPECT_TRUE(isLvlComplete);
    w.advance(1.0);
    EXPECT_FALSE(d.cakeParts[3]->isVisible());
    const std::vector<testing_support::GameWorld::HostCall> calls = w.hostCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(),
                         testing_support::GameWorld::HostCall{"sendLevelCompleteStatus", "ComPopShow"}),
              1);
    EXPECT_EQ(w.hostCount("showInterstitial"), 1u);
    std::size_t popups = 0;
    // Counts the popups among the children, since finding one would not show whether the three
    // taps had opened several.
    for (engine::Node* child : d.getChildren()) {
        popups += dynamic_cast<CompletePopupClass*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(popups, 1u);
}

TEST(CakeDecoration, UnderAPopupTouchesChangeNothing) {
    DecorationWorld w;
    CakeDecoration& d = *w.d;
    isExitShow = true;
    w.tap(categoryAt(2));
    w.tap(itemAt(1));
    EXPECT_EQ(d.panels.selectedCategory, 1);
    EXPECT_EQ(d.cakeParts[1]->getPictureName(), "CakeDecoration_Item_1_1.png");
    isExitShow = false;
    isLvlComplete = true;
    w.tap(itemAt(1));
    // The sound count runs from the start of the world, so it covers the item tap under the exit
    // popup as well as the one after level completion.
    EXPECT_EQ(w.effects("put.mp3"), 0u);
}

}  // namespace
}  // namespace sweets_test
