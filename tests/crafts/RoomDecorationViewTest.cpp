// Room decoration: the category column's two pages, each category's items
// and what they change, the steps' eight items, pulses that cannot bring a
// hidden button back, completion once without the flower, and the saved
// picture of the room alone, handed to the gallery.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "activities/crafts/RoomDecorationView.h"
#include "engine/platform/Random.h"
#include "engine/render/Image.h"
#include "services/Particle.h"
#include "services/StageSpace.h"
#include "services/setting_penal.h"
#include "support/ActivityWorld.h"
#include "support/PictureView.h"

namespace crafts_test {
namespace {

using engine::Sprite;
using engine::Vec2;
using testing_support::ActivityReads;
using testing_support::ActivityWorld;
using testing_support::PictureView;

// y grows upwards, so the arrow to the next page stands below the column and the one back above
// it.
constexpr Vec2 kNextPage{83, 115};
constexpr Vec2 kPrevPage{83, 629};
constexpr Vec2 kDone{1190, 700};
constexpr const char* kClick = "Other button.mp3";

// Where category c's button is on its page.
Vec2 categoryAt(int c) {
    // Indexed by category. 7, 8 and 9 repeat the heights of 1, 2 and 4, since they take those
    // places on the second page. Category 3 has no place in the column, so its 0 is a filler and
    // must not be tapped.
    constexpr float y[10] = {0, 558, 467, 0, 373, 281, 186, 558, 467, 373};
    return {82, y[c]};
}
// Where item frame j is.
Vec2 itemAt(int j) {
    // Two columns filled row by row, odd items left and even ones right: item 4 is at (1317, 473).
    // Item 9 stands alone in the last row.
    constexpr float y[10] = {0, 570, 570, 468, 468, 362, 362, 263, 263, 166};
    return {j % 2 == 1 ? 1217.0f : 1317.0f, y[j] + 5};
}
// Categories 1 to 6 belong to page 0 and 7 to 9 to page 1.
int pageOf(int c) { return c >= 7 ? 1 : 0; }

// Tests reach an item through open() and choose(), which turn the page, tap, and wait until the
// 0.2 s pulses are over. Tests about overlapping pulses tap directly instead, because these waits
// would hide what they look for.
class Room : public ::testing::Test {
protected:
    RoomDecorationView* a() const { return world.a(); }
    // Opens category c, turning the column's page first when needed.
    void open(int c) {
        if (a()->decoration.categoryPage != pageOf(c)) {
            world.tap(pageOf(c) == 1 ? kNextPage : kPrevPage);
        }
        world.tap(categoryAt(c));
        world.advance(0.25);
        // A failed ASSERT leaves open() alone; choose() or the test that called it still runs on.
        ASSERT_EQ(a()->decoration.selectedCategory, c);
    }
    void choose(int c, int j) {
        open(c);
        world.tap(itemAt(j));
        world.advance(0.25);
    }
    // Asks for a running action rather than a scale, because the pulse changes the scale all the
    // time.
    bool doneOffered() const { return a()->settingPanel->doneButton->getNumberOfRunningActions() > 0; }

    ActivityWorld<RoomDecorationView> world{5};
};

TEST_F(Room, StartsWithTheRoomTheFirstPageAndNoCategoryOpen) {
    ASSERT_NE(a(), nullptr);
    struct Element {
        Sprite* sprite;
        const char* picture;
        Vec2 at;
    };
    // The starting look is not number 1 throughout: curtains and flower begin with their second
    // picture.
    const Element room[] = {
        {a()->backgroundSprite, "RDV_BG1.png", {683, 384}},    {a()->wallSprite, "RDV_Wall1.png", {687, 570}},
        {a()->curtainSprite, "RDV_Curtains2.png", {682, 570}}, {a()->stepsSprite, "RDV_Steps1.png", {687, 307}},
        {a()->tableSprite, "RDV_Table1.png", {696, 190}},      {a()->cakeSprite, "RDV_Cake1.png", {696, 420}},
        {a()->bannerSprite, "RDV_Banner1.png", {689, 552}},    {a()->balloonSprite, "RDV_Ballons1.png", {677, 542}},
        {a()->flowerSprite, "RDV_Flower2.png", {683, 527}},
    };
    for (const Element& e : room) {
        SCOPED_TRACE(e.picture);
        EXPECT_EQ(e.sprite->getPictureName(), e.picture);
        EXPECT_EQ(e.sprite->getPosition(), e.at);
    }
    EXPECT_EQ(a()->cakeSprite->getLocalZOrder(), 1);
    EXPECT_EQ(a()->decoration.selectedCategory, 0);
    for (int c = 1; c <= 9; ++c) {
        SCOPED_TRACE(c);
        // Button 3 has the same scale as its neighbours, although it is out of the way at the park
        // position. Scale alone therefore does not tell whether a button can be reached.
        EXPECT_FLOAT_EQ(a()->categoryButtons[c]->getScaleX(), c <= 6 ? 0.7f : 0.0f);
        EXPECT_EQ(a()->categoryButtons[c]->getChildren().front()->getPictureName(),
                  "RDV_MainThumb" + std::to_string(c) + ".png");
    }
    EXPECT_EQ(a()->categoryButtons[3]->getPosition(), stage::kParkPosition);
    for (int j = 1; j <= 9; ++j) {
        EXPECT_EQ(a()->itemFrames[j]->getScaleX(), 0.0f);
    }
    EXPECT_EQ(a()->prevPageArrow->getOpacity(), 150);
    EXPECT_EQ(a()->nextPageArrow->getOpacity(), 255);
    EXPECT_TRUE(a()->nextPageArrow->isFlippedY());
    // Brackets the greeting between 0.9 s and 1.1 s.
    world.advance(0.9);
    EXPECT_TRUE(world.spoken().empty());
    world.advance(0.2);
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"Let's decorate the room"});
}

// The rows run in order on one view, each starting from the page that the row before it left open.
TEST_F(Room, ArrowsTurnTheCategoryColumnBetweenItsTwoPages) {
    struct Case {
        Vec2 tap;
        int page;  // after the tap
        bool sounds;
    };
    const Case cases[] = {
        {kPrevPage, 0, false},  // dimmed on the first page
        {kNextPage, 1, true},
        {kNextPage, 1, false},  // dimmed on the last page
        {kPrevPage, 0, true},
    };
    for (const Case& c : cases) {
        // Taken before every tap, so a row is judged by its own sound and not by those of earlier
        // rows.
        const std::size_t clicks = world.effects(kClick);
        world.tap(c.tap);
        world.advance(0.25);
        EXPECT_EQ(a()->decoration.categoryPage, c.page);
        EXPECT_EQ(world.effects(kClick), clicks + (c.sounds ? 1 : 0));
        for (int k = 1; k <= 9; ++k) {
            const bool shown = c.page == 0 ? k <= 6 : k >= 7;
            EXPECT_FLOAT_EQ(a()->categoryButtons[k]->getScaleX(), shown ? 0.7f : 0.0f) << k;
        }
        EXPECT_EQ(a()->prevPageArrow->getOpacity(), c.page == 0 ? 150 : 255);
        EXPECT_EQ(a()->nextPageArrow->getOpacity(), c.page == 1 ? 150 : 255);
    }
    // Page 1's buttons stand where 1, 2 and 4 stood.
    EXPECT_EQ(a()->categoryButtons[7]->getPosition(), a()->categoryButtons[1]->getPosition());
    EXPECT_EQ(a()->categoryButtons[8]->getPosition(), a()->categoryButtons[2]->getPosition());
    EXPECT_EQ(a()->categoryButtons[9]->getPosition(), a()->categoryButtons[4]->getPosition());
}

// Walks every category that has a button, on one view, so counts of clicks and bursts are compared
// with their values just before the tap.
TEST_F(Room, EachItemChangesItsElementAndBurstsThere) {
    struct Case {
        int category;
        int item;
        // A pointer to a member lets the row name the sprite without a view; a()->*c.element reads
        // it later.
        Sprite* RoomDecorationView::*element;
        const char* picture;
        const char* thumb;  // of item 1
        // Cake and table have no thumb pictures of their own: the full picture is shown smaller,
        // at 0.6 and 0.2.
        float thumbScale;
        int frames;
    };
    const Case cases[] = {
        {1, 4, &RoomDecorationView::balloonSprite, "RDV_Ballons4.png", "RDV_BallonThumb1.png", 1.0f, 9},
        {2, 9, &RoomDecorationView::cakeSprite, "RDV_Cake9.png", "RDV_Cake1.png", 0.6f, 9},
        {4, 2, &RoomDecorationView::bannerSprite, "RDV_Banner2.png", "RDV_BannerThumb1.png", 1.0f, 9},
        {5, 7, &RoomDecorationView::curtainSprite, "RDV_Curtains7.png", "RDV_CurtainThumb1.png", 1.0f, 9},
        {6, 8, &RoomDecorationView::stepsSprite, "RDV_Steps8.png", "RDV_StepsThumb1.png", 1.0f, 8},
        {7, 5, &RoomDecorationView::tableSprite, "RDV_Table5.png", "RDV_Table1.png", 0.2f, 9},
        {8, 3, &RoomDecorationView::wallSprite, "RDV_Wall3.png", "RDV_WallThumb1.png", 1.0f, 9},
        {9, 6, &RoomDecorationView::backgroundSprite, "RDV_BG6.png", "RDV_BgThumb1.png", 1.0f, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        open(c.category);
        for (int j = 1; j <= 9; ++j) {
            EXPECT_FLOAT_EQ(a()->itemFrames[j]->getScaleX(), j <= c.frames ? 0.7f : 0.0f) << j;
        }
        Sprite* thumb = a()->thumbnails.thumb(c.category, 1);
        EXPECT_EQ(thumb->getPictureName(), c.thumb);
        // Being a child, the thumb is scaled by its frame as well: a cake at 0.6 in a frame at 0.7
        // appears at 0.42.
        EXPECT_EQ(thumb->getParent(), a()->itemFrames[1]);
        EXPECT_FLOAT_EQ(thumb->getScaleX(), c.thumbScale);
        const std::size_t clicks = world.effects(kClick);
        const std::size_t bursts = ActivityReads::bursts(a()).size();
        world.tap(itemAt(c.item));
        EXPECT_EQ(world.effects(kClick), clicks + 1);
        Sprite* element = a()->*c.element;
        EXPECT_EQ(element->getPictureName(), c.picture);
        EXPECT_EQ(a()->decoration.categoryUsed[c.category], 1);
        world.advance(0.2);
        // Has to be an ASSERT: with no burst at all, back() on the next line would read an empty
        // list.
        ASSERT_EQ(ActivityReads::bursts(a()).size(), bursts + 1);
        EXPECT_EQ(ActivityReads::bursts(a()).back(), element->getPosition());
    }
    // No row covers category 3, and no other choice may touch the flower.
    EXPECT_EQ(a()->flowerSprite->getPictureName(), "RDV_Flower2.png");
}

TEST_F(Room, TableStandsHigherForTablesThreeAndFiveToNine) {
    open(7);
    for (int j = 1; j <= 9; ++j) {
        world.tap(itemAt(j));
        world.advance(0.25);
        // Tables 1, 2 and 4 stand at 190, the others 24 points higher. Going through them in order
        // also checks the way back down, from 3 to 4.
        const bool raised = j == 3 || j >= 5;
        EXPECT_FLOAT_EQ(a()->tableSprite->getPositionY(), raised ? 214.0f : 190.0f) << j;
    }
}

// A second tap on the open category must be ignored entirely: no sound, no pulse, and thumbs that
// keep their scale.
TEST_F(Room, TheOpenCategoryAgainDoesNothing) {
    open(2);
    const std::size_t clicks = world.effects(kClick);
    world.tap(categoryAt(2));
    EXPECT_EQ(world.effects(kClick), clicks);
    EXPECT_EQ(a()->categoryButtons[2]->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(a()->thumbnails.thumb(2, 1)->getScaleX(), 0.6f);
}

TEST_F(Room, NoItemBeforeACategoryIsOpenAndNoNinthStep) {
    world.tap(itemAt(1));
    EXPECT_EQ(world.effects(kClick), 0u);
    // The ninth frame's pulse runs on when the steps open: it must stay hidden.
    choose(1, 9);
    // Starts a fresh pulse on frame 9, and the next tap opens the eight steps while it is running.
    // If the pulse went on to its end, it would scale the hidden frame up again.
    world.tap(itemAt(9));
    world.tap(categoryAt(6));
    world.advance(0.5);
    EXPECT_EQ(a()->itemFrames[9]->getScaleX(), 0.0f);
    const std::size_t clicks = world.effects(kClick);
    world.tap(itemAt(9));
    EXPECT_EQ(world.effects(kClick), clicks);
    EXPECT_EQ(a()->stepsSprite->getPictureName(), "RDV_Steps1.png");
    // Even a ninth frame on screen is no step.
    a()->itemFrames[9]->setScale(0.7f);
    world.tap(itemAt(9));
    EXPECT_EQ(world.effects(kClick), clicks);
    EXPECT_EQ(a()->decoration.categoryUsed[6], 0);
}

TEST_F(Room, APageTurnDuringAButtonPulseKeepsTheButtonHidden) {
    world.tap(categoryAt(5));  // its pulse runs for 0.2 s
    // Turns the page while button 5 is still pulsing; the pulse may not restore the scale that the
    // page turn has set to zero.
    world.tap(kNextPage);
    world.advance(0.5);
    EXPECT_EQ(a()->categoryButtons[5]->getScaleX(), 0.0f);
    // Where button 5 was on page 0 nothing answers on page 1.
    world.tap(categoryAt(5));
    EXPECT_EQ(a()->decoration.selectedCategory, 5);
    world.tap(categoryAt(7));
    world.advance(0.5);
    world.tap(kPrevPage);
    world.advance(0.5);
    EXPECT_EQ(a()->categoryButtons[7]->getScaleX(), 0.0f);
}

TEST_F(Room, PraiseOnADrawOfTwoOnly) {
    std::optional<std::uint32_t> praised, silent;
    // Looks for one seed whose first draw from 1 to 3 is 2 and one whose first draw is not, so the
    // test does not depend on fixed seeds of the generator.
    for (std::uint32_t seed = 1; seed < 100 && (!praised || !silent); ++seed) {
        engine::Random::seed(seed);
        (engine::Random::uniformInt(1, 3) == 2 ? praised : silent) = seed;
    }
    ASSERT_TRUE(praised && silent);
    open(1);
    // Seeded after the category is open and right before the tap, so the praise takes the first
    // draw of this seed.
    engine::Random::seed(*silent);
    world.tap(itemAt(1));
    EXPECT_EQ(world.effectsStartingWith("appreciation_"), 0u);
    world.advance(0.3);
    engine::Random::seed(*praised);
    world.tap(itemAt(1));  // the same item again: sound, pulse, burst and the chance of praise
    EXPECT_EQ(world.effectsStartingWith("appreciation_"), 1u);
    // Tapping the same item again leaves one pulse on the frame, not two on top of each other.
    EXPECT_EQ(a()->itemFrames[1]->getNumberOfRunningActions(), 1u);
}

TEST_F(Room, DoneAndSaveComeOnceEveryCategoryButTheFlowerWasUsed) {
    // Category 3, the flower, is left out, as it has no button and must not hold back completion.
    const int tested[] = {1, 2, 4, 5, 6, 7, 8, 9};
    for (int c : tested) {
        // Checked before every choice, so Done or save after seven of the eight would fail here.
        EXPECT_FALSE(doneOffered()) << c;
        EXPECT_EQ(a()->settingPanel->saveButton->getScaleX(), 0.0f);
        choose(c, 2);
    }
    EXPECT_TRUE(doneOffered());
    EXPECT_TRUE(a()->decoration.isAllCategoriesUsed);
    EXPECT_EQ(a()->decoration.categoryUsed[3], 0);
    EXPECT_FLOAT_EQ(a()->settingPanel->saveButton->getScaleX(), 1.0f);
    // Later choices leave the pulse as it runs.
    world.advance(0.15);
    // One action with a scale that has moved on from this value means the first pulse is still
    // running; a later choice neither stops it nor adds a second.
    const float mid = a()->settingPanel->doneButton->getScaleX();
    choose(9, 3);
    EXPECT_EQ(a()->settingPanel->doneButton->getNumberOfRunningActions(), 1u);
    EXPECT_NE(a()->settingPanel->doneButton->getScaleX(), mid);
    world.advance(1.0);
    world.tap(kDone);
    world.advance(1.0);
    EXPECT_NE(ActivityReads::popupOf(a()->settingPanel), nullptr);
}

TEST_F(Room, PopupsSilenceTheRoom) {
    isExitShow = true;
    world.tap(categoryAt(1));
    world.tap(kNextPage);
    EXPECT_EQ(a()->decoration.selectedCategory, 0);
    EXPECT_EQ(a()->decoration.categoryPage, 0);
    isExitShow = false;
    // The second flag has to block touches by itself, so the first is cleared before it is set.
    // The last tap shows that both were the cause.
    isLvlComplete = true;
    world.tap(categoryAt(1));
    EXPECT_EQ(a()->decoration.selectedCategory, 0);
    isLvlComplete = false;
    world.tap(categoryAt(1));
    EXPECT_EQ(a()->decoration.selectedCategory, 1);
}

TEST_F(Room, PictureIsTheNineRoomElementsInOrder) {
    const PhotoSave::Picture picture = a()->picture();
    // The background is the reference: its box sets the size of the saved picture, as the save
    // test below measures.
    EXPECT_EQ(picture.reference, a()->backgroundSprite);
    const std::vector<engine::Node*> expected = {a()->backgroundSprite, a()->wallSprite,    a()->curtainSprite,
                                                 a()->stepsSprite,      a()->tableSprite,   a()->cakeSprite,
                                                 a()->bannerSprite,     a()->balloonSprite, a()->flowerSprite};
    // The order is part of the check, from the background at the back to the flower in front.
    EXPECT_EQ(picture.drawn, expected);
    EXPECT_TRUE(picture.hidden.empty());
    EXPECT_EQ(a()->photoSave.options().form, PhotoSave::PollForm::Plain);
}

using RoomPicture = testing_support::PictureSceneTest<RoomDecorationView, 5>;

TEST_F(RoomPicture, SaveKeepsTheRoomOnWhiteAndHandsItToTheGallery) {
    RoomDecorationView* a = scene;
    const engine::Image::Pixel red = PictureView::kRed;
    const engine::Image::Pixel white = PictureView::kWhite;
    // A 301.6 x 200 see-through background round (683, 384); the wall a red
    // square at its left edge, the other elements see-through; the item
    // panel, not in the picture, a red square in the middle.
    a->backgroundSprite->setTexture(PictureView::solid(300, 200, PictureView::kClear));
    // 300 * 1.0053 is 301.59, which makes the width check tell dropping the fraction (301) from
    // rounding (302).
    a->backgroundSprite->setScale(1.0053f, 1.0f);
    for (Sprite* s : {a->curtainSprite, a->stepsSprite, a->tableSprite, a->cakeSprite, a->bannerSprite,
                      a->balloonSprite, a->flowerSprite}) {
        s->setTexture(PictureView::solid(8, 8, PictureView::kClear));
    }
    a->wallSprite->setTexture(PictureView::solid(20, 20, red));
    // The background's left edge is at about 532.2, so this 20-wide square covers x 533 to 553,
    // about 1 to 21 in the picture. The pixel read at (5, 100) lies well inside it.
    a->wallSprite->setPosition(543, 384);
    a->decoration.itemPanel->setTexture(PictureView::solid(40, 40, red));
    // Covers the middle of the background, so the pixel at (150, 100) would be red if the panel
    // were drawn too.
    a->decoration.itemPanel->setPosition(683, 384);
    // Saving has to undo this squeeze; left at 0.9, the height would come out as 180 instead of
    // 200.
    a->setScale(1.0f, 0.9f);  // the banner squeeze

    const std::optional<engine::Image> picture = tapSave();
    EXPECT_FLOAT_EQ(a->getScaleY(), 1.0f);
    // Stops here on a wrong path, since the picture checks below would mean nothing without the
    // expected file.
    ASSERT_EQ(a->savedImagePath(), world.writablePath() + "DovetideGame.png");
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), 301) << "the box with its fraction dropped";
    EXPECT_EQ(picture->height(), 200);
    EXPECT_TRUE(PictureView::near(picture->at(5, 100), red));
    EXPECT_TRUE(PictureView::near(picture->at(150, 100), white)) << "the item panel is not in the picture";

    world.advance(1.4);
    EXPECT_EQ(world.hostCalls(), galleryCalls());
}

}  // namespace
}  // namespace crafts_test
