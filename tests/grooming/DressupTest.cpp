// Dress-up: the stage as init leaves it, the paged category column and item
// grid, each category's flying copy, wear step and burst, the saree and the
// choli excluding each other, the copy in flight refusing item taps, pulses
// that cannot bring a hidden item back, the item arrows right after a
// category tap, completion once, and the saved picture of the bride.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "activities/grooming/Dressup.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Image.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/StageSpace.h"
#include "services/setting_penal.h"
#include "support/ActivityWorld.h"
#include "support/PictureView.h"

namespace grooming_test {
namespace {

using engine::Sprite;
using engine::Vec2;
using testing_support::ActivityReads;
using testing_support::ActivityWorld;
using testing_support::PictureView;

constexpr Vec2 kCategoryNext{83, 115};
constexpr Vec2 kCategoryPrev{83, 629};
constexpr Vec2 kItemNext{1272, 120};
constexpr Vec2 kItemPrev{1271, 625};
constexpr Vec2 kBride{672, 337};
constexpr Vec2 kDone{1190, 700};
constexpr const char* kClick = "btnClick.mp3";

// Buttons five apart share a place in the column, so the tap reaches whichever of them is on the
// current page: 1, 6 and 11 all give (84, 560). Numbers start at 1.
Vec2 categorySlot(int k) {
    constexpr Vec2 slots[5] = {{84, 560}, {84, 470}, {84, 377}, {84, 286}, {84, 191}};
    return slots[(k - 1) % 5];
}
// Two columns of four, read row by row. Item 12 gives index 11 % 8 = 3, the place of item 4 on the
// first page, so the right page must be open before the tap.
Vec2 itemSlot(int n) {
    constexpr Vec2 slots[8] = {{1223, 526}, {1314, 526}, {1221, 425}, {1313, 425},
                               {1225, 326}, {1318, 326}, {1224, 224}, {1317, 224}};
    return slots[(n - 1) % 8];
}

class DressupTest : public ::testing::Test {
protected:
    Dressup* a() const { return world.a(); }
    // Turns the category column to the page of k and taps k; the grid is
    // laid out after 0.1 s and its items are in after 0.3 s more.
    void open(int k) {
        // Pages count from 0: categories 1 to 5 are on page 0, 6 to 10 on page 1, and 11 on page
        // 2. The loops read the page back after each tap, so they work from any starting page.
        const int page = (k - 1) / 5;
        while (a()->decoration.categoryPage < page) {
            world.tap(kCategoryNext);
        }
        while (a()->decoration.categoryPage > page) {
            world.tap(kCategoryPrev);
        }
        // Lets the column finish its turn, so the button is at full size when it is tapped.
        world.advance(0.35);
        world.tap(categorySlot(k));
        world.advance(0.45);
        // A failed ASSERT in a helper only leaves the helper; the calling test goes on with the
        // wrong category open.
        ASSERT_EQ(a()->decoration.selectedCategory, k);
    }
    // Taps item n (on its page) and lets it be worn.
    void wear(int n) {
        // Items 1 to 8 are on page 0 and 9 to 15 on page 1, so one arrow tap is enough to reach
        // any item.
        const int page = (n - 1) / 8;
        if (a()->decoration.thumbPage != page) {
            world.tap(page == 1 ? kItemNext : kItemPrev);
            world.advance(0.35);
        }
        world.tap(itemSlot(n));
        // Longer than the 0.3 s until the item is worn, so the copy is parked again and the next
        // item tap is accepted.
        world.advance(0.4);
    }
    // A running action on the done button is taken as the sign that it is being offered.
    bool doneOffered() const { return a()->settingPanel->doneButton->getNumberOfRunningActions() > 0; }

    ActivityWorld<Dressup> world{12};
};

TEST_F(DressupTest, InitLeavesTheBrideInHerSareeAndTheSareeItemsInTheGrid) {
    ASSERT_NE(a(), nullptr);
    const auto& children = a()->getChildren();
    // Gives a child's place in the scene's list, which decides the drawing order between children
    // of equal z order. A node that is not a child gives the number of children.
    auto indexOf = [&children](const engine::Node* n) {
        return std::find(children.begin(), children.end(), n) - children.begin();
    };
    ASSERT_NE(a()->hintLayer, nullptr);
    EXPECT_EQ(a()->settingPanel->getLocalZOrder(), 100);
    EXPECT_EQ(a()->hintLayer->getLocalZOrder(), 99);
    EXPECT_EQ(a()->particleLayer->getLocalZOrder(), 99);
    // An unset key reads as true here, so the check fails only if false was stored.
    EXPECT_TRUE(engine::Preferences::instance().getBool("rectads", true)) << "the scene leaves rectads alone";

    EXPECT_EQ(a()->bodySprite->getPictureName(), "Dressup_Body.png");
    EXPECT_EQ(a()->flyingCopy->getPosition(), stage::kParkPosition);
    EXPECT_EQ(a()->flyingCopy->getLocalZOrder(), 20);
    struct Worn {
        int category;
        const char* picture;
        bool shown;
    };
    // Hidden layers already have a picture and the bride's position, so an item not yet worn shows
    // in isVisible alone, not in an empty layer.
    const Worn worn[] = {
        {1, "Dressup_Saree.png", true},    {2, "Dressup_Choli4.png", false},    {3, "Dressup_Hair1.png", true},
        {4, "Dressup_Bindi1.png", false},  {5, "Dressup_Earring14.png", false}, {6, "Dressup_Necklace1.png", false},
        {7, "Dressup_Tikka1.png", false},  {8, "Dressup_Bracelet1.png", false}, {9, "Dressup_Kamarbandh1.png", false},
        {10, "Dressup_Purse1.png", false}, {11, "Dressup_Prop1.png", false}};
    for (const Worn& w : worn) {
        SCOPED_TRACE(w.picture);
        EXPECT_EQ(a()->wornLayers[w.category]->getPictureName(), w.picture);
        EXPECT_EQ(a()->wornLayers[w.category]->isVisible(), w.shown);
        EXPECT_EQ(a()->wornLayers[w.category]->getPosition(), kBride);
    }
    // The hair is drawn over the necklace and under the tikka.
    EXPECT_LT(indexOf(a()->wornLayers[6]), indexOf(a()->wornLayers[3]));
    EXPECT_LT(indexOf(a()->wornLayers[3]), indexOf(a()->wornLayers[7]));

    for (int k = 1; k <= 11; ++k) {
        // Buttons of other pages are hidden by scale 0, not by visibility, so the tests read the
        // scale to learn which page is shown.
        EXPECT_FLOAT_EQ(a()->categoryButtons[k]->getScaleX(), k <= 5 ? 0.68f : 0.0f) << k;
        EXPECT_EQ(a()->categoryIcons[k]->getPictureName(), "Dressup_MainThumb" + std::to_string(k) + ".png");
    }
    for (int n = 1; n <= 15; ++n) {
        EXPECT_FLOAT_EQ(a()->itemButtons[n]->getScaleX(), n <= 8 ? 1.0f : 0.0f) << n;
        EXPECT_EQ(a()->itemIcons[n]->getPictureName(), "Dressup_Thumb1_" + std::to_string(n) + ".png");
    }
    EXPECT_EQ(a()->categoryPrevArrow->getOpacity(), 150);
    EXPECT_EQ(a()->itemPrevArrow->getOpacity(), 150);
    EXPECT_EQ(a()->itemNextArrow->getOpacity(), 255);
    EXPECT_FLOAT_EQ(a()->itemPrevArrow->getRotation(), 180.0f);
    EXPECT_EQ(a()->decoration.selectedCategory, 1);
    world.advance(2.0);
    EXPECT_TRUE(world.spoken().empty()) << "no instructions";
}

TEST_F(DressupTest, EyesBlinkForAMomentEveryThreeSeconds) {
    EXPECT_FALSE(a()->eyeBlinkLayer->isVisible());
    // The three readings fall at 2.95, 3.05 and 3.2 s: just before the blink, inside it, and after
    // it has ended.
    world.advance(2.95);
    EXPECT_FALSE(a()->eyeBlinkLayer->isVisible());
    world.advance(0.1);
    EXPECT_TRUE(a()->eyeBlinkLayer->isVisible());
    world.advance(0.15);
    EXPECT_FALSE(a()->eyeBlinkLayer->isVisible());
}

TEST_F(DressupTest, CategoryColumnPagesThroughElevenButtons) {
    struct Case {
        Vec2 tap;
        int page;
        bool answers;
        int first, last;  // buttons shown
        int prevOpacity, nextOpacity;
    };
    // The rows build on each other, each starting from the page the row before left. Taps at
    // either end neither click nor turn. An arrow that starts out dimmed has opacity 150, but one
    // dimmed by a page turn has 180, so the first and last rows differ on page 0.
    const Case cases[] = {
        {kCategoryPrev, 0, false, 1, 5, 150, 255},  {kCategoryNext, 1, true, 6, 10, 255, 255},
        {kCategoryNext, 2, true, 11, 11, 255, 180}, {kCategoryNext, 2, false, 11, 11, 255, 180},
        {kCategoryPrev, 1, true, 6, 10, 255, 255},  {kCategoryPrev, 0, true, 1, 5, 180, 255},
        {kCategoryPrev, 0, false, 1, 5, 180, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // Read anew for each row, so the row checks its own click and not the running total.
        const std::size_t clicks = world.effects(kClick);
        world.tap(c.tap);
        world.advance(0.4);
        EXPECT_EQ(world.effects(kClick), clicks + (c.answers ? 1 : 0));
        EXPECT_EQ(a()->decoration.categoryPage, c.page);
        for (int k = 1; k <= 11; ++k) {
            const bool shown = k >= c.first && k <= c.last;
            EXPECT_NEAR(a()->categoryButtons[k]->getScaleX(), shown ? 0.68f : 0.0f, 1e-4) << k;
        }
        EXPECT_EQ(a()->categoryPrevArrow->getOpacity(), c.prevOpacity);
        EXPECT_EQ(a()->categoryNextArrow->getOpacity(), c.nextOpacity);
    }
    // Buttons of different pages lie on the same spot, which categorySlot depends on: 11 is where
    // 1 is, and 10 where 5 is.
    EXPECT_EQ(a()->categoryButtons[11]->getPosition(), a()->categoryButtons[1]->getPosition());
    EXPECT_EQ(a()->categoryButtons[10]->getPosition(), a()->categoryButtons[5]->getPosition());
}

TEST_F(DressupTest, ItemGridShowsEightThenSeven) {
    world.tap(kItemNext);
    world.advance(0.4);
    EXPECT_EQ(a()->decoration.thumbPage, 1);
    for (int n = 1; n <= 15; ++n) {
        EXPECT_NEAR(a()->itemButtons[n]->getScaleX(), n >= 9 ? 1.0f : 0.0f, 1e-4) << n;
    }
    EXPECT_EQ(a()->itemNextArrow->getOpacity(), 150);
    EXPECT_EQ(a()->itemPrevArrow->getOpacity(), 255);
    // The page is already the last one, so this tap must do nothing. It adds no click either: the
    // count of 2 at the end is one tap forward and one back.
    world.tap(kItemNext);  // dimmed
    EXPECT_EQ(a()->decoration.thumbPage, 1);
    world.tap(kItemPrev);
    world.advance(0.4);
    EXPECT_EQ(a()->decoration.thumbPage, 0);
    EXPECT_NEAR(a()->itemButtons[1]->getScaleX(), 1.0f, 1e-4);
    EXPECT_EQ(a()->itemButtons[9]->getScaleX(), 0.0f);
    EXPECT_EQ(world.effects(kClick), 2u);
}

TEST_F(DressupTest, CategoryTapReturnsTheGridToItsFirstPageWithItsIcons) {
    world.tap(kItemNext);
    world.advance(0.4);
    // No time passes between this tap and the next checks, so they see the page and the arrows as
    // the tap itself left them.
    world.tap(categorySlot(4));
    EXPECT_EQ(a()->decoration.thumbPage, 0);
    // The arrows answer for the first page at once, before the grid is laid out.
    EXPECT_EQ(a()->itemPrevArrow->getOpacity(), 150);
    EXPECT_EQ(a()->itemNextArrow->getOpacity(), 255);
    // Falls in the gap before the new grid is laid out. A page still remembered as 1 would let
    // this arrow turn, so the page has to be reset by the category tap and not by the later
    // layout.
    world.tap(kItemPrev);
    EXPECT_EQ(a()->decoration.thumbPage, 0);
    world.advance(0.5);
    for (int n = 1; n <= 15; ++n) {
        EXPECT_EQ(a()->itemIcons[n]->getPictureName(), "Dressup_Thumb4_" + std::to_string(n) + ".png");
        EXPECT_NEAR(a()->itemButtons[n]->getScaleX(), n <= 8 ? 1.0f : 0.0f, 1e-4) << n;
    }
    // The tapped button pulsed back to its size.
    EXPECT_NEAR(a()->categoryButtons[4]->getScaleX(), 0.68f, 1e-4);
}

TEST_F(DressupTest, EachCategoryFliesItsCopyAndIsWornAfterAFewTenths) {
    // The offset is added to the item button's place to give the start of the flight; startScale
    // is the copy's size there. Item 2 of category 4 starts at (1314 - 40, 526 - 650) = (1274,
    // -124), at twice its size.
    struct Case {
        int category;
        int item;
        const char* worn;
        float startScale;
        Vec2 offset;
        Vec2 burst;  // (0, 0): where the saree is
        float burstDelay;
    };
    // The choli comes before the saree, so the saree's row also proves that a saree hidden by the
    // choli is shown again. Item 4 of the hair wears picture 5; in the other rows the two numbers
    // agree.
    const Case cases[] = {
        {2, 3, "Dressup_Choli3.png", 0.1f, {0, 0}, {0, 0}, 0.3f},
        {1, 12, "Dressup_Saree12.png", 0.1f, {0, 0}, {0, 0}, 0.2f},
        {3, 4, "Dressup_Hair5.png", 0.5f, {0, -150}, {687, 644}, 0.2f},
        {4, 2, "Dressup_Bindi2.png", 2.0f, {-40, -650}, {687, 644}, 0.2f},
        {5, 6, "Dressup_Earring6.png", 1.0f, {0, -280}, {687, 644}, 0.3f},
        {6, 7, "Dressup_Necklace7.png", 1.0f, {0, -230}, {685, 546}, 0.2f},
        {7, 8, "Dressup_Tikka8.png", 1.0f, {0, -350}, {687, 644}, 0.2f},
        {8, 9, "Dressup_Bracelet9.png", 1.0f, {-30, -150}, {717, 478}, 0.2f},
        {9, 10, "Dressup_Kamarbandh10.png", 1.0f, {-30, -100}, {693, 422}, 0.2f},
        {10, 1, "Dressup_Purse1.png", 1.0f, {-70, -100}, {761, 398}, 0.2f},
        {11, 15, "Dressup_Prop15.png", 1.0f, {-70, -350}, {690, 535}, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worn);
        open(c.category);
        const int page = (c.item - 1) / 8;
        if (page == 1) {
            world.tap(kItemNext);
            world.advance(0.35);
        }
        // Picture, clicks and bursts are noted before the touch, because earlier rows have already
        // changed all three.
        Sprite* layer = a()->wornLayers[c.category];
        const std::string before = layer->getPictureName();
        const std::size_t clicks = world.effects(kClick);
        const std::size_t bursts = ActivityReads::bursts(a()).size();
        // A touch and a single step instead of a whole tap, so the copy is caught near the start
        // of its flight.
        world.touchDown(itemSlot(c.item));
        world.step();
        EXPECT_EQ(world.effects(kClick), clicks + 1);
        EXPECT_EQ(a()->selectedItem, c.item);
        EXPECT_EQ(a()->flyingCopy->getPictureName(), c.worn);
        // On its way from the button (plus the offset) to the bride.
        const Vec2 from = itemSlot(c.item) + c.offset;
        const Vec2 now = a()->flyingCopy->getPosition();
        // The share of the way already covered, 0 at the start and 1 at the bride. After one step
        // it may be at most a tenth.
        const float travelled = (now - from).length() / (kBride - from).length();
        EXPECT_LE(travelled, 0.1f);
        const Vec2 way = kBride - from;
        const Vec2 off = now - from;
        // The cross product divided by the length of the way is the distance from the straight
        // line. With a way of (-549, -88) and an offset of (-50, -8) it is 8 / 556, about 0.01,
        // well within the limit of 1.
        EXPECT_LE(std::abs(off.x * way.y - off.y * way.x) / way.length(), 1.0f) << "off the straight way";
        // The size runs evenly from startScale to 1 along the way: a start of 2.0 with 0.05 of the
        // way covered expects 1.95.
        EXPECT_NEAR(a()->flyingCopy->getScaleX(), c.startScale + (1.0f - c.startScale) * travelled, 0.1f);
        world.touchUp(itemSlot(c.item));
        // This wait ends before the 0.3 s are over and the next one after them, so the change of
        // picture is pinned between the two checks.
        world.advance(0.2);
        EXPECT_EQ(layer->getPictureName(), before) << "worn only after 0.3 s";
        world.advance(0.15);
        EXPECT_EQ(layer->getPictureName(), c.worn);
        EXPECT_TRUE(layer->isVisible());
        EXPECT_EQ(a()->flyingCopy->getPosition(), stage::kParkPosition);
        EXPECT_FLOAT_EQ(a()->flyingCopy->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(a()->flyingCopy->getScaleY(), 1.0f);
        ASSERT_EQ(ActivityReads::bursts(a()).size(), bursts + 1);
        // A burst of (0, 0) in the table is a marker, not a place: the saree layer's current
        // position is used instead.
        const Vec2 burst = c.burst == Vec2{0, 0} ? a()->wornLayers[1]->getPosition() : c.burst;
        EXPECT_EQ(ActivityReads::bursts(a()).back(), burst);
        EXPECT_EQ(a()->decoration.categoryUsed[c.category], 1);
        (void)c.burstDelay;
    }
}

TEST_F(DressupTest, BurstsKeepTheirCategorysDelay) {
    for (auto [category, delay] : {std::pair{5, 0.3f}, std::pair{6, 0.2f}}) {
        SCOPED_TRACE(category);
        open(category);
        const std::size_t bursts = ActivityReads::bursts(a()).size();
        world.tap(itemSlot(1));
        // Brackets the delay from both sides. For 0.3 s there must be no burst at 0.22 s and one
        // by 0.32 s; for 0.2 s the two moments are 0.12 and 0.22 s.
        world.advance(delay - 0.08);
        EXPECT_EQ(ActivityReads::bursts(a()).size(), bursts);
        world.advance(0.1);
        EXPECT_EQ(ActivityReads::bursts(a()).size(), bursts + 1);
        // Lets the flight end before the next category is opened, as a copy in flight would refuse
        // its item tap.
        world.advance(0.3);
    }
}

// Each of the two hides the other when it is worn, but both stay marked as used, so changing back
// does not undo progress towards completion.
TEST_F(DressupTest, SareeAndCholiExcludeEachOther) {
    open(2);
    wear(5);
    EXPECT_TRUE(a()->wornLayers[2]->isVisible());
    EXPECT_FALSE(a()->wornLayers[1]->isVisible());
    open(1);
    wear(3);
    EXPECT_TRUE(a()->wornLayers[1]->isVisible());
    EXPECT_EQ(a()->wornLayers[1]->getPictureName(), "Dressup_Saree3.png");
    EXPECT_FALSE(a()->wornLayers[2]->isVisible());
    EXPECT_EQ(a()->decoration.categoryUsed[1], 1);
    EXPECT_EQ(a()->decoration.categoryUsed[2], 1);
}

TEST_F(DressupTest, CopyInFlightRefusesItemTaps) {
    world.tap(itemSlot(1));
    // Well before the copy lands, so the next tap meets it in flight.
    world.advance(0.1);
    const std::size_t clicks = world.effects(kClick);
    world.tap(itemSlot(2));
    EXPECT_EQ(world.effects(kClick), clicks);
    EXPECT_EQ(a()->selectedItem, 1);
    // Brings the total to 0.4 s: the first item is worn, the refused one did not replace it, and
    // the grid answers again.
    world.advance(0.3);
    EXPECT_EQ(a()->wornLayers[1]->getPictureName(), "Dressup_Saree1.png");
    world.tap(itemSlot(2));
    EXPECT_EQ(a()->selectedItem, 2);
    world.advance(0.4);
    EXPECT_EQ(a()->wornLayers[1]->getPictureName(), "Dressup_Saree2.png");
}

TEST_F(DressupTest, APageTurnDuringAnItemPulseKeepsTheItemHidden) {
    world.tap(itemSlot(1));  // its pulse runs for 0.2 s
    // Comes while the pulse of item 1 is still running. If that pulse went on, it would scale the
    // button back to 1 after the page turn had hidden it.
    world.tap(kItemNext);
    world.advance(0.5);
    // Exactly 0 and not merely near it, since even a small leftover scale would mean that the
    // pulse had touched the button again.
    EXPECT_EQ(a()->itemButtons[1]->getScaleX(), 0.0f);
    EXPECT_NEAR(a()->itemButtons[9]->getScaleX(), 1.0f, 1e-4);
    // And the same through a category tap on the second page.
    world.tap(itemSlot(9));
    // The category tap goes back to the first page, so item 9 must end hidden although its own
    // pulse had just begun.
    world.tap(categorySlot(2));
    world.advance(0.6);
    EXPECT_EQ(a()->itemButtons[9]->getScaleX(), 0.0f);
}

TEST_F(DressupTest, DoneAndSaveComeOnceEveryCategoryHadAnItem) {
    for (int k = 1; k <= 11; ++k) {
        // Checked before each category is used, so with k at 11 it proves that ten used categories
        // are not enough.
        EXPECT_FALSE(doneOffered()) << k;
        EXPECT_EQ(a()->settingPanel->saveButton->getScaleX(), 0.0f);
        open(k);
        // Two items from the same category, so a count of worn items instead of used categories
        // would finish too early.
        wear(2);
        wear(3);
    }
    EXPECT_TRUE(doneOffered());
    EXPECT_TRUE(a()->decoration.isAllCategoriesUsed);
    EXPECT_FLOAT_EQ(a()->settingPanel->saveButton->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(a()->settingPanel->saveButton->getScaleY(), 1.0f);
    world.advance(0.15);
    // Taken while the done button is moving. After one more item there must still be a single
    // action, and a changed scale shows that it is running: completion did not start it a second
    // time.
    const float mid = a()->settingPanel->doneButton->getScaleX();
    wear(4);
    EXPECT_EQ(a()->settingPanel->doneButton->getNumberOfRunningActions(), 1u);
    EXPECT_NE(a()->settingPanel->doneButton->getScaleX(), mid);
    world.tap(kDone);
    // The popup is given time to appear before it is looked for.
    world.advance(1.0);
    EXPECT_NE(ActivityReads::popupOf(a()->settingPanel), nullptr);
}

TEST_F(DressupTest, PopupsSilenceTouchesButTheirEndsStillCount) {
    const int ends = a()->touchEndCount;
    // These flags are not reached through the scene, so the test has to clear them itself; one
    // left set would silence the touches that follow.
    isExitShow = true;
    world.tap(itemSlot(1));
    world.tap(categorySlot(2));
    EXPECT_EQ(world.effects(kClick), 0u);
    // Two taps, two ends: the count rises even though neither tap clicks. Code that counts on
    // touch ends being balanced would break if a popup swallowed them.
    EXPECT_EQ(a()->touchEndCount, ends + 2);
    isExitShow = false;
    isLvlComplete = true;
    world.tap(kItemNext);
    EXPECT_EQ(a()->decoration.thumbPage, 0);
    EXPECT_EQ(a()->touchEndCount, ends + 3);
    isLvlComplete = false;
}

TEST_F(DressupTest, PictureIsTheBackgroundTheBrideAndHerElevenLayers) {
    const PhotoSave::Picture picture = a()->picture();
    EXPECT_EQ(picture.reference, a()->backgroundSprite);
    // The comparison covers order as well as content. The layers follow their category numbers
    // here, whereas the scene's children have the necklace, 6, before the hair, 3.
    std::vector<engine::Node*> expected = {a()->backgroundSprite, a()->bodySprite};
    for (int k = 1; k <= 11; ++k) {
        expected.push_back(a()->wornLayers[k]);
    }
    EXPECT_EQ(picture.drawn, expected);
    EXPECT_EQ(std::find(picture.drawn.begin(), picture.drawn.end(), a()->eyeBlinkLayer), picture.drawn.end());
    EXPECT_EQ(a()->photoSave.options().form, PhotoSave::PollForm::Plain);
}

using DressupPicture = testing_support::PictureSceneTest<Dressup, 12>;

TEST_F(DressupPicture, SaveKeepsTheBrideOnWhiteAndHandsItToTheGalleryOnce) {
    Dressup* a = scene;
    const engine::Image::Pixel red = PictureView::kRed;
    const engine::Image::Pixel white = PictureView::kWhite;
    // A 400 x 300 see-through background round (683, 384); the body a red
    // square at its left edge; every worn layer see-through; the closed eyes
    // (shown now) a red square in the middle, which the picture leaves out.
    a->backgroundSprite->setTexture(PictureView::solid(400, 300, PictureView::kClear));
    a->bodySprite->setTexture(PictureView::solid(20, 20, red));
    // The background spans x from 483 to 883, so a body 20 wide centred on 493 covers columns 0 to
    // 20 of the picture, and the pixel at (5, 150) lies in it.
    a->bodySprite->setPosition(493, 384);
    for (int k = 1; k <= 11; ++k) {
        a->wornLayers[k]->setTexture(PictureView::solid(8, 8, PictureView::kClear));
    }
    // Stops the blink first, as it would otherwise change the layer's visibility while the picture
    // is being saved.
    a->eyeBlinkLayer->stopAllActions();
    a->eyeBlinkLayer->setVisible(true);
    a->eyeBlinkLayer->setTexture(PictureView::solid(40, 40, red));
    // Centred on the background, the eyes would cover columns 180 to 220, so the pixel at (200,
    // 150) would be red if they were drawn. White there also shows that the see-through background
    // was filled.
    a->eyeBlinkLayer->setPosition(683, 384);

    const std::optional<engine::Image> picture = tapSave();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), 400);
    EXPECT_EQ(picture->height(), 300);
    EXPECT_TRUE(PictureView::near(picture->at(5, 150), red));
    EXPECT_TRUE(PictureView::near(picture->at(200, 150), white)) << "the eyes are not in the picture";
    // Leaving the eyes out of the picture must not hide them in the scene.
    EXPECT_TRUE(a->eyeBlinkLayer->isVisible());

    // Time for a repeated request to show up; the host calls must still be those of a single save.
    world.advance(3.0);
    EXPECT_EQ(world.hostCalls(), galleryCalls()) << "the plain form asks once";
}

}  // namespace
}  // namespace grooming_test
