// The invitation card: the categories opening one after another and their
// pages, the text fields (typing cut at 25 letters, closed under popups,
// left as they were by the back key), the colour picker tinting the quote,
// the quote and title sizes, stickers placed by tag, selected, dragged,
// resized, turned and binned, tags that name no sticker, and the completion
// that brings up Done, Save and Share.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "crafts/CardWorld.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextInput.h"
#include "services/Particle.h"
#include "services/StageSpace.h"
#include "services/setting_penal.h"
#include "shell/CompletePopupClass.h"

namespace crafts_test {
namespace {

using engine::Sprite;
using engine::Vec2;
using IC = InvitationCardView;

// How often this sound has played is the tests' measure of taps that a button took: a tap that was
// held back or refused leaves the count as it was.
constexpr const char* kClick = "Other button.mp3";
// A drag from here must start on no placed item, or it would arm a new drag and hide one left over
// from an earlier touch.
constexpr Vec2 kEmpty{560, 420};

// gtest builds a new fixture for each test, so each starts with its own world and card. The popup
// flags set in some tests are globals, outside this fixture.
class Card : public ::testing::Test {
protected:
    InvitationCardView* a() const { return world.a(); }
    // Goes by the x scale and not by the visible flag: thumbs, fields and buttons tested with it
    // count as hidden at scale 0. The arrows and the dustbin are checked with isVisible instead.
    bool shown(const engine::Node* node) const { return node->getScaleX() > 0.0f; }

    CardWorld world;
};

TEST_F(Card, OpensWithOnlyTheCardCategoryAndGreetsAfterASecondThatHoldsEveryTouch) {
    ASSERT_NE(a(), nullptr);
    // 0 stands for no open category; the categories themselves count from 1.
    EXPECT_EQ(a()->decoration.selectedCategory, 0);
    // The counter starts one below the first sticker's tag, so the first sticker placed gets 101
    // and the next 102.
    EXPECT_EQ(a()->stickerTag, 100);
    // Categories count from 1 and the vectors from 0, hence k - 1. Full opacity marks a category
    // that can be opened, 150 one that is still locked.
    for (int k = 1; k <= IC::kCategories; ++k) {
        EXPECT_EQ(a()->categoryButtons[static_cast<std::size_t>(k - 1)]->getOpacity(), k == 1 ? 255 : 150) << k;
        EXPECT_EQ(a()->categoryIcons[static_cast<std::size_t>(k - 1)]->getOpacity(), k == 1 ? 255 : 150) << k;
    }
    EXPECT_EQ(a()->categoryButtons[2]->getPosition(), stage::kParkPosition) << "category 3 is never offered";
    EXPECT_FALSE(a()->cardSprite->isVisible());
    EXPECT_EQ(a()->cardTextField->getScaleX(), 0.0f);
    // The picker waits with its centre left of the screen's edge; when it is wanted it moves to x
    // 296 at the same height.
    EXPECT_EQ(a()->colourPicker->getPosition(), (Vec2{-296, 378}));
    EXPECT_EQ(a()->shareButton->getScaleX(), 0.0f);
    EXPECT_FALSE(a()->arrows.next->isVisible());
    EXPECT_EQ(a()->quoteSprite->getColor(), (engine::Color3B{0, 0, 255}));

    // No time has passed since the scene came up, so this tap falls within the greeting's second.
    // The same tap after the second is over opens the category, which shows that time alone made
    // the difference.
    world.tap(world.category(1));
    EXPECT_EQ(world.effects(kClick), 0u) << "the greeting's second holds the touch";
    world.advance(1.0);
    EXPECT_EQ(world.spoken(), std::vector<std::string>{"Let's make invitation card"});
    world.tap(world.category(1));
    EXPECT_EQ(world.effects(kClick), 1u);
    EXPECT_EQ(a()->decoration.selectedCategory, 1);
}

TEST_F(Card, TheCategoriesOpenOneAfterAnotherAndTheOpenOneIsRefused) {
    world.pastGreeting();
    // Category 2 is still dimmed here, and a dimmed category's button must not change the
    // selection.
    world.tap(world.category(2));
    EXPECT_EQ(a()->decoration.selectedCategory, 0) << "the quote waits for a card";

    world.open(IC::kCard);
    // A page holds 12 thumbs: cards 1 to 12 are shown at first and the rest keep scale 0 until the
    // next arrow is tapped.
    for (int i = 1; i <= IC::kCardCount; ++i) {
        EXPECT_EQ(shown(a()->cardThumbs[static_cast<std::size_t>(i - 1)]), i <= 12) << i;
    }
    EXPECT_FLOAT_EQ(a()->cardThumbs[0]->getScaleX(), 0.1f);
    // On the first page the back arrow is dimmed but stays in place.
    EXPECT_EQ(a()->arrows.prev->getOpacity(), 150);
    world.tap(world.at(a()->arrows.next));
    EXPECT_FALSE(shown(a()->cardThumbs[0]));
    EXPECT_TRUE(shown(a()->cardThumbs[23]));
    EXPECT_EQ(world.at(a()->cardThumbs[12]), world.at(a()->cardThumbs[0])) << "card 13 takes card 1's place";
    world.tap(world.at(a()->arrows.prev));
    EXPECT_TRUE(shown(a()->cardThumbs[0]));

    // The open category's button does nothing.
    const std::size_t clicks = world.effects(kClick);
    world.tap(world.category(1));
    EXPECT_EQ(world.effects(kClick), clicks);

    // One link of the chain: choosing an item in category `choose` unlocks category `opens`.
    struct Link {
        int choose, opens;
    };
    // Each pass finds the next category dimmed before the choice and lit after it, so the order of
    // the links matters: every pass needs the category that the one before has unlocked.
    for (Link link : {Link{IC::kCard, IC::kQuote}, Link{IC::kQuote, IC::kTitle}, Link{IC::kTitle, IC::kSticker}}) {
        SCOPED_TRACE(link.choose);
        EXPECT_EQ(a()->categoryButtons[static_cast<std::size_t>(link.opens - 1)]->getOpacity(), 150);
        world.choose(link.choose, 2);
        EXPECT_EQ(a()->categoryButtons[static_cast<std::size_t>(link.opens - 1)]->getOpacity(), 255);
        EXPECT_EQ(a()->categoryIcons[static_cast<std::size_t>(link.opens - 1)]->getOpacity(), 255);
    }
    // Stickers are picked by group and number, so this link stands outside the loop. The first one
    // placed lights category 6, at index 5.
    world.placeSticker(2, 1);
    EXPECT_EQ(a()->categoryButtons[5]->getOpacity(), 255);
    // The quote page has 15 items: 13 to 15 on its second page.
    world.open(IC::kQuote);
    world.tap(world.at(a()->arrows.next));
    EXPECT_TRUE(shown(a()->quoteThumbs[14]));
    EXPECT_FALSE(shown(a()->quoteThumbs[0]));
}

TEST_F(Card, AChosenCardBringsUpTheTextFieldsAndEndsItsPulseAtScaleOne) {
    world.pastGreeting();
    world.open(IC::kCard);
    // The field is still at scale 0, and a tap on its place must not bring up the keyboard.
    world.tap(CardWorld::kCardField);
    EXPECT_EQ(CardWorld::focused(), nullptr) << "no field before a card";
    // Thumb index 4 is card 5, so the card takes the picture numbered 5.
    world.tap(world.at(a()->cardThumbs[4]));
    EXPECT_EQ(a()->cardSprite->getPictureName(), "IM_Card5.png");
    EXPECT_TRUE(a()->cardSprite->isVisible());
    EXPECT_EQ(world.effects("tap.mp3"), 1u);
    EXPECT_EQ(a()->particleLayer->burstPoint(), a()->cardSprite->getPosition());
    EXPECT_FLOAT_EQ(a()->cardTextField->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(a()->dateTextField->getScaleX(), 1.0f);
    EXPECT_TRUE(a()->dateTimePanel->isVisible());
    EXPECT_EQ(a()->cardTextField->getPlaceHolder(), "Click here to type");
    // 0.05 s into the pulse the card is wider than it is high. After 0.25 s in all both scales
    // must be back at exactly 1, or the card would stay stretched.
    world.advance(0.05);
    EXPECT_GT(a()->cardSprite->getScaleX(), a()->cardSprite->getScaleY()) << "the pulse widens it";
    world.advance(0.2);
    EXPECT_FLOAT_EQ(a()->cardSprite->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(a()->cardSprite->getScaleY(), 1.0f);
}

TEST_F(Card, TypingStopsAtTwentyFiveLettersCountedAsLetters) {
    world.pastGreeting();
    world.choose(IC::kCard, 1);
    world.tap(CardWorld::kCardField);
    ASSERT_EQ(CardWorld::focused(), a()->cardTextField);
    EXPECT_TRUE(engine::ui::TextInput::instance().isKeyboardShown());
    // 30 letters of two, three and four bytes.
    std::string text;
    // One round of these six letters takes 2 + 2 + 3 + 3 + 3 + 4 = 17 bytes. A limit counted in
    // bytes would stop at the 25th, in the middle of the tenth letter; counted in letters, the
    // text kept is 70 bytes long.
    const char* letters[] = {"é", "ß", "अ", "ग", "字", "😀"};
    for (int i = 0; i < 30; ++i) {
        text += letters[i % 6];
    }
    // The typing is accepted although the text is too long: the first 25 letters stay and the last
    // five are dropped.
    EXPECT_TRUE(CardWorld::type(text));
    EXPECT_EQ(a()->cardTextField->getStringLength(), IC::kTextLength);
    std::string first;
    // The expected text is four whole rounds of six letters and one more, the first of the fifth
    // round.
    for (int i = 0; i < 25; ++i) {
        first += letters[i % 6];
    }
    EXPECT_EQ(a()->cardTextField->getString(), first);
    // With the field full, a further letter changes nothing; it neither replaces the last letter
    // nor pushes out the first.
    CardWorld::type("x");
    EXPECT_EQ(a()->cardTextField->getString(), first);

    // The date field takes the keyboard over.
    world.tap(CardWorld::kDateField);
    ASSERT_EQ(CardWorld::focused(), a()->dateTextField);
    CardWorld::type("10th May");
    EXPECT_EQ(a()->dateTextField->getString(), "10th May");
    EXPECT_EQ(a()->cardTextField->getString(), first);
}

TEST_F(Card, TheFieldsTakeNoTypingUnderAPopupAndTheBackKeyLeavesThemAsTheyWere) {
    world.pastGreeting();
    world.choose(IC::kCard, 1);
    world.tap(CardWorld::kCardField);
    CardWorld::type("ab");

    // The flag is set by hand, without a popup. The fields follow it once per frame, so a step is
    // needed before the change can be seen.
    isLvlComplete = true;
    world.step();
    EXPECT_FALSE(a()->cardTextField->isEnabled());
    EXPECT_FALSE(a()->colourPicker->isEnabled());
    EXPECT_EQ(CardWorld::focused(), nullptr) << "the keyboard closes";
    world.tap(CardWorld::kCardField);
    // With no field in focus there is nobody to take the text, and type reports false.
    EXPECT_FALSE(CardWorld::type("zz"));
    isLvlComplete = false;
    world.step();
    EXPECT_TRUE(a()->dateTextField->isEnabled());

    world.tap(CardWorld::kCardField);
    ASSERT_EQ(CardWorld::focused(), a()->cardTextField);
    // The back key pauses the per-frame switch: the fields keep the state
    // they had.
    world.back();
    world.step();
    ASSERT_TRUE(isExitShow);
    EXPECT_TRUE(a()->cardTextField->isEnabled());
    EXPECT_TRUE(a()->dateTextField->isEnabled());

    world.advance(0.5);
    world.tap({1148, 289});  // the exit popup's No
    world.advance(0.5);
    ASSERT_FALSE(isExitShow);
    EXPECT_TRUE(a()->cardTextField->isEnabled());
    // The field has lost the keyboard in the meantime and needs a new tap before it takes text.
    world.tap(CardWorld::kCardField);
    ASSERT_EQ(CardWorld::focused(), a()->cardTextField);
    CardWorld::type("cd");
    // The new letters follow the "ab" typed at the start, and the "zz" tried under the popup has
    // left no trace.
    EXPECT_EQ(a()->cardTextField->getString(), "abcd");
}

TEST_F(Card, ThePickerComesWithAQuoteTintsItAndLeavesOnEveryCategoryChange) {
    world.pastGreeting();
    world.choose(IC::kCard, 1);
    world.open(IC::kQuote);
    // The wait gives the picker time to arrive, so finding it still at its resting place means
    // that it was never sent.
    world.advance(1.0);
    EXPECT_EQ(a()->colourPicker->getPosition(), (Vec2{-296, 378})) << "no quote yet";
    world.tap(world.at(a()->quoteThumbs[2]));
    world.advance(1.05);
    ASSERT_EQ(a()->colourPicker->getPosition(), (Vec2{296, 378}));
    EXPECT_EQ(a()->quoteSprite->getPictureName(), "IM_Quotes3.png");

    // A third of the hue bar is green.
    const Vec2 corner = Vec2{296, 378} - Vec2{engine::ui::ColorPicker::kWidth, engine::ui::ColorPicker::kHeight} * 0.5f;
    // `corner` is the picker's lower left, half its size away from its centre. The tap lands a
    // third of the way along the bar and halfway up it. Hue runs over 360 degrees, so a third is
    // 120, which is pure green.
    world.tap(corner + Vec2{engine::ui::ColorPicker::kWidth / 3, engine::ui::ColorPicker::kBarHeight / 2});
    EXPECT_EQ(a()->quoteSprite->getColor(), (engine::Color3B{0, 255, 0}));
    EXPECT_EQ(a()->quoteSprite->getColor(), a()->colourPicker->getColor());
    // The two clicks come from opening the card and quote categories. A third would mean that the
    // scene had taken the picker's touch as well.
    EXPECT_EQ(world.effects(kClick), 2u) << "the picker's touch is not the scene's";

    world.open(IC::kTitle);
    world.advance(1.0);
    EXPECT_EQ(a()->colourPicker->getPosition(), (Vec2{-296, 378}));
    world.open(IC::kQuote);
    world.advance(1.0);
    // The quote chosen earlier is still on the card, so opening its category is enough to bring
    // the picker back without a new choice.
    EXPECT_EQ(a()->colourPicker->getPosition(), (Vec2{296, 378})) << "back for the quote on the card";
    world.tap(world.at(a()->quoteThumbs[5]));
    EXPECT_EQ(a()->quoteSprite->getColor(), (engine::Color3B{0, 255, 0})) << "a new quote keeps the tint";
}

TEST_F(Card, QuoteAndTitleSizesStepByTwentiethsWithinTheirBounds) {
    world.pastGreeting();
    world.choose(IC::kCard, 1);
    world.choose(IC::kQuote, 1);
    Sprite* quote = a()->quoteSprite;
    Sprite* plus = a()->textPlusButton;
    Sprite* minus = a()->textMinusButton;
    ASSERT_FLOAT_EQ(plus->getScaleX(), a()->designScale);
    EXPECT_EQ(plus->getOpacity(), 150) << "a quote at 1.0 cannot grow";
    EXPECT_EQ(minus->getOpacity(), 255);
    // The sound is counted before the tap on the dimmed button, because a refused resize must be
    // silent as well as without effect.
    const std::size_t taps = world.effects("tap.mp3");
    world.tap(world.at(plus));
    EXPECT_EQ(world.effects("tap.mp3"), taps);
    EXPECT_FLOAT_EQ(quote->getScaleX(), 1.0f);

    // Down to the first scale of 0.35 or less; each step locks for 0.1 s.
    world.tap(world.at(minus));
    EXPECT_FLOAT_EQ(quote->getScaleX(), 0.95f);
    EXPECT_EQ(plus->getOpacity(), 255);
    world.tap(world.at(minus));
    EXPECT_FLOAT_EQ(quote->getScaleX(), 0.95f) << "the 0.1 s lock";
    // The first step is already done. The limit of 30 ends the loop if the button never dims;
    // going from 1.0 to 0.35 takes about 13 steps.
    int steps = 1;
    while (minus->getOpacity() == 255 && steps < 30) {
        // 0.15 s outlasts the lock of 0.1 s; without the wait the taps would be swallowed and the
        // scale would stand still.
        world.advance(0.15);
        world.tap(world.at(minus));
        ++steps;
    }
    // Repeated steps of 0.05 are not exact in floating point. A scale a hair above 0.35 takes one
    // more step, to just above 0.30, so the test checks a range and not one value.
    EXPECT_LE(quote->getScaleX(), 0.35f);
    EXPECT_GT(quote->getScaleX(), 0.30f);
    const float smallest = quote->getScaleX();
    world.advance(0.15);
    world.tap(world.at(minus));
    EXPECT_FLOAT_EQ(quote->getScaleX(), smallest) << "even dimmed, the bound holds";

    // Up to the first scale above 0.8.
    while (plus->getOpacity() == 255 && quote->getScaleX() < 1.0f) {
        world.advance(0.15);
        world.tap(world.at(plus));
    }
    EXPECT_NEAR(quote->getScaleX(), 0.85f, 1e-4);
    EXPECT_EQ(plus->getOpacity(), 150);

    // The quote wins when the open category names the title.
    world.advance(0.15);
    world.choose(IC::kTitle, 1);
    // The title category is open, but touching the quote makes it the target of the size buttons,
    // so the next minus tap must shrink the quote and leave the title at 1.0.
    world.tap(world.at(quote));
    EXPECT_EQ(a()->editTarget, IC::kQuote);
    world.advance(0.15);
    world.tap(world.at(minus));
    EXPECT_NEAR(quote->getScaleX(), 0.80f, 1e-4);
    EXPECT_FLOAT_EQ(a()->titleSprite->getScaleX(), 1.0f);
    // A new quote starts again at 1.0.
    world.advance(0.15);
    world.choose(IC::kQuote, 4);
    EXPECT_FLOAT_EQ(quote->getScaleX(), 1.0f);
}

// A title caught mid-pulse is scaled unevenly: the buttons go by its x scale.
TEST_F(Card, AResizeReadsTheXScaleOfAnUnevenlyScaledItem) {
    world.pastGreeting();
    world.chooseCardQuoteAndTitle();
    Sprite* title = a()->titleSprite;
    world.open(IC::kTitle);
    // The button is given its shown size by hand, so the tap can reach it without the title being
    // selected first.
    a()->textPlusButton->setScale(a()->designScale);
    // The two scales lie on either side of the 0.8 bound. By y the title could still grow, by x it
    // could not, and the refusal shows that x decides.
    title->setScale(0.82f, 0.78f);
    world.tap(world.at(a()->textPlusButton));
    EXPECT_FLOAT_EQ(title->getScaleX(), 0.82f) << "0.82 is past growing";
    EXPECT_FLOAT_EQ(title->getScaleY(), 0.78f);
    // Now x is below the bound, and both scales become 0.78 + 0.05 = 0.83. The y scale is set from
    // x as well and not stepped by itself, which would give 0.87.
    title->setScale(0.78f, 0.82f);
    world.tap(world.at(a()->textPlusButton));
    EXPECT_FLOAT_EQ(title->getScaleX(), 0.83f);
    EXPECT_FLOAT_EQ(title->getScaleY(), 0.83f);
}

TEST_F(Card, StickersArePlacedByTagFrom101AndTheEarliestIsSelectedWhereTheyOverlap) {
    world.pastGreeting();
    world.chooseCardQuoteAndTitle();
    world.open(IC::kSticker);
    for (Sprite* group : a()->stickerGroupThumbs) {
        EXPECT_FLOAT_EQ(group->getScaleX(), 0.6f);
    }
    // Index 2 is group 3. Opening it shows its eight stickers and hides those of the other groups;
    // eight fit on one page, so no arrow appears.
    world.tap(world.at(a()->stickerGroupThumbs[2]));
    EXPECT_EQ(a()->selectedStickerGroup, 3);
    ASSERT_EQ(a()->stickerThumbs[2].size(), 8u);
    for (Sprite* thumb : a()->stickerThumbs[2]) {
        EXPECT_TRUE(shown(thumb));
    }
    EXPECT_FALSE(shown(a()->stickerThumbs[0][0]));
    EXPECT_FALSE(a()->arrows.next->isVisible());

    world.tap(world.at(a()->stickerThumbs[2][4]));
    Sprite* first = a()->stickerWithTag(101);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPictureName(), "IM_Sticker3_5.png");
    EXPECT_EQ(first->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(first->getScaleX(), 0.8f * a()->designScale);
    const Vec2 p = first->getPosition();
    // A new sticker may land at either of two places and the test accepts both, so later steps
    // read its position instead of assuming one.
    EXPECT_TRUE(p == (Vec2{406, 588}) || p == (Vec2{942, 582})) << p.x << ", " << p.y;
    EXPECT_EQ(a()->selectedStickerTag, 101);
    EXPECT_EQ(a()->stickerCount, 1);
    // The size buttons come in two sets: with a sticker as the target its own are shown and those
    // of the quote and title stay at scale 0.
    EXPECT_FLOAT_EQ(a()->stickerPlusButton->getScaleX(), a()->designScale);
    EXPECT_EQ(a()->textPlusButton->getScaleX(), 0.0f);
    // The first sticker is selected as it is placed, but the dustbin waits until a sticker has
    // been tapped.
    EXPECT_FALSE(a()->dustbinButton->isVisible());

    Sprite* second = world.placeSticker(3, 6);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getTag(), 102);
    EXPECT_EQ(a()->selectedStickerTag, 101) << "only the first sticker ever is selected on placing";

    // Drawn over the first, the second is still not the one taken.
    second->setPosition(first->getPosition());
    world.tap(first->getPosition());
    EXPECT_EQ(a()->selectedStickerTag, 101);
    EXPECT_EQ(a()->editTarget, IC::kSticker);
    EXPECT_TRUE(a()->dustbinButton->isVisible());
}

TEST_F(Card, PlacedItemsFollowTheFingerAndAStickerOnlyWhileAGroupIsOpen) {
    world.pastGreeting();
    world.chooseCardQuoteAndTitle();
    Sprite* sticker = world.placeSticker(1, 2);
    ASSERT_NE(sticker, nullptr);
    // Choosing from the props leaves the sticker page, so no sticker group is open for the drags
    // that follow.
    world.choose(IC::kProps, 3);

    for (Sprite* item : {a()->quoteSprite, a()->titleSprite, a()->propsSprite}) {
        const Vec2 to = world.at(item) + Vec2{30, -40};
        // The drag starts at the item's centre, so the item must end exactly where the finger
        // does.
        world.dragTo(world.at(item), to, 4);
        EXPECT_EQ(item->getPosition(), to);
    }
    // Props are open: the sticker is selected but stays.
    const Vec2 still = sticker->getPosition();
    world.dragTo(still, still + Vec2{0, -100}, 4);
    EXPECT_EQ(a()->editTarget, IC::kSticker);
    EXPECT_EQ(sticker->getPosition(), still);
    world.open(IC::kSticker);
    // Tapping a group thumb opens the group without placing a sticker. The same drag that had no
    // effect before now moves the sticker.
    world.tap(world.at(a()->stickerGroupThumbs[0]));
    world.dragTo(still, still + Vec2{0, -100}, 4);
    EXPECT_EQ(sticker->getPosition(), (still + Vec2{0, -100}));
}

TEST_F(Card, AFingerLiftedUnderAPopupLeavesNothingToDrag) {
    world.pastGreeting();
    world.choose(IC::kCard, 1);
    world.choose(IC::kQuote, 1);
    const Vec2 quote = a()->quoteSprite->getPosition();
    // The touch on the quote arms the drag before the finger has moved at all.
    world.touchDown(quote);
    world.step();
    ASSERT_TRUE(a()->isDragArmed);
    isExitShow = true;
    // The finger leaves while the popup flag holds touches back. The armed drag must be dropped
    // all the same, or the next drag, wherever it starts, would carry the quote along.
    world.touchUp(quote);
    world.step();
    isExitShow = false;
    world.dragTo(kEmpty, kEmpty + Vec2{50, 50}, 4);
    EXPECT_EQ(a()->quoteSprite->getPosition(), quote);
}

TEST_F(Card, StickerButtonsResizeAndTurnTheSelectedStickerWithoutALock) {
    world.pastGreeting();
    world.chooseCardQuoteAndTitle();
    Sprite* sticker = world.placeSticker(4, 1);
    ASSERT_NE(sticker, nullptr);
    world.tap(world.at(a()->stickerPlusButton));
    EXPECT_FLOAT_EQ(sticker->getScaleX(), 0.85f);
    // This tap follows at once, and the size stays at 0.85 because of the bound: a sticker has no
    // lock that could hide a second step.
    world.tap(world.at(a()->stickerPlusButton));
    EXPECT_FLOAT_EQ(sticker->getScaleX(), 0.85f) << "past 0.8 it grows no more";
    // From 0.85 about ten steps reach the lower bound. The other taps must change nothing, and
    // with no wait between them a lock would show as too large a sticker.
    for (int i = 0; i < 20; ++i) {
        world.tap(world.at(a()->stickerMinusButton));
    }
    EXPECT_LE(sticker->getScaleX(), 0.35f);
    EXPECT_GT(sticker->getScaleX(), 0.30f);
    world.tap(world.at(a()->rotateLeftButton));
    world.tap(world.at(a()->rotateLeftButton));
    // Each tap turns the sticker by 10 degrees, left being negative; two to the left and one to
    // the right leave -10.
    EXPECT_FLOAT_EQ(sticker->getRotation(), -20.0f);
    world.tap(world.at(a()->rotateRightButton));
    EXPECT_FLOAT_EQ(sticker->getRotation(), -10.0f);
}

TEST_F(Card, TheDustbinParksTheStickerAndSelectsTheLastOneStillOnTheCard) {
    world.pastGreeting();
    world.chooseCardQuoteAndTitle();
    Sprite* s101 = world.placeSticker(1, 1);
    Sprite* s102 = world.placeSticker(1, 2);
    Sprite* s103 = world.placeSticker(1, 3);
    ASSERT_TRUE(s101 && s102 && s103);
    // The stickers are set 100 apart, so that a tap meets one of them and not the earliest of
    // several.
    s101->setPosition(500, 500);
    s102->setPosition(600, 500);
    s103->setPosition(700, 500);
    // The bin's place is read once and used again later, also for the tap made after the bin has
    // been hidden.
    const Vec2 bin = world.at(a()->dustbinButton);

    world.tap({600, 500});
    ASSERT_EQ(a()->selectedStickerTag, 102);
    world.tap(bin);
    EXPECT_EQ(s102->getPosition(), stage::kParkPosition);
    EXPECT_EQ(s102->getParent(), a()) << "a thrown sticker stays a child with its tag";
    EXPECT_EQ(world.effects("dustbin.mp3"), 1u);
    EXPECT_EQ(a()->stickerCount, 2);
    // With 102 gone, 101 and 103 are left and the higher tag is selected; the next throw leaves
    // 101.
    EXPECT_EQ(a()->selectedStickerTag, 103);
    world.tap(bin);
    EXPECT_EQ(a()->selectedStickerTag, 101);
    world.tap(bin);
    EXPECT_EQ(a()->stickerCount, 0);
    EXPECT_EQ(a()->selectedStickerTag, 101) << "none left: the thrown one stays selected";
    EXPECT_FALSE(a()->dustbinButton->isVisible());
    EXPECT_EQ(a()->stickerPlusButton->getScaleX(), 0.0f);
    EXPECT_EQ(a()->decoration.categoryUsed[IC::kSticker], 1) << "the stickers stay counted as used";
    // The bin is hidden now. A fourth tap on its place must not throw 101 a second time: the sound
    // stays at three, one for each sticker.
    world.tap(bin);
    EXPECT_EQ(world.effects("dustbin.mp3"), 3u);
}

// A tag that no longer names the sticker placed under it (the sticker left
// the scene, another node carries the tag) is never taken for a sticker.
TEST_F(Card, ATagThatNamesNoStickerIsNeverUsedAsOne) {
    world.pastGreeting();
    world.chooseCardQuoteAndTitle();
    Sprite* kept = world.placeSticker(2, 1);
    Sprite* gone = world.placeSticker(2, 2);
    ASSERT_TRUE(kept && gone);
    kept->setPosition(500, 500);
    gone->setPosition(700, 500);
    world.tap({700, 500});
    ASSERT_EQ(a()->selectedStickerTag, 102);
    const Vec2 bin = world.at(a()->dustbinButton);
    // The sticker leaves the scene without passing through the dustbin, so the selected tag stays
    // 102 and now points at nothing.
    gone->removeFromParent();
    Sprite* impostor = Sprite::create("impostor.png");
    // The impostor has the same tag and place as the lost sticker. A lookup among the children by
    // tag alone would find it and let it be dragged, thrown and drawn.
    impostor->setTag(102);
    impostor->setPosition(700, 500);
    a()->addChild(impostor, 1);

    EXPECT_EQ(a()->stickerWithTag(102), nullptr);
    world.dragTo({700, 500}, {800, 400}, 4);
    EXPECT_EQ(impostor->getPosition(), (Vec2{700, 500})) << "not dragged";
    world.tap(bin);
    EXPECT_EQ(impostor->getPosition(), (Vec2{700, 500})) << "not thrown";
    // The refused throw must not lower the count either: it stays at the two stickers placed.
    EXPECT_EQ(a()->stickerCount, 2);
    const PhotoSave::Picture picture = a()->picture();
    EXPECT_EQ(std::count(picture.drawn.begin(), picture.drawn.end(), impostor), 0) << "not drawn";
    EXPECT_EQ(std::count(picture.drawn.begin(), picture.drawn.end(), kept), 1);
}

TEST_F(Card, ThePictureIsTheCardAndWhatLiesOnItInOrder) {
    world.pastGreeting();
    world.completeCard();
    Sprite* second = world.placeSticker(1, 4);
    const PhotoSave::Picture picture = a()->picture();
    // The card is the frame of the picture, so the saved image takes its size from the card and
    // not from the screen.
    EXPECT_EQ(picture.reference, a()->cardSprite);
    // The order is part of the result. The stickers stand between the date field and the props, by
    // rising tag, and the props come last.
    const std::vector<engine::Node*> drawn{
        a()->cardSprite,    a()->quoteSprite,         a()->titleSprite, a()->cardTextField, a()->dateTimePanel,
        a()->dateTextField, a()->stickerWithTag(101), second,           a()->propsSprite};
    EXPECT_EQ(picture.drawn, drawn);
    EXPECT_TRUE(picture.hidden.empty());
}

TEST_F(Card, EveryCategoryUsedBringsUpDoneSaveAndShareOnceAndDoneEndsTheLevel) {
    world.pastGreeting();
    world.chooseCardQuoteAndTitle();
    world.placeSticker(1, 1);
    // Card, quote, title and sticker are used but the props are not, so Done must not pulse yet.
    EXPECT_EQ(a()->settingPanel->doneButton->getNumberOfRunningActions(), 0u);
    world.choose(IC::kProps, 2);
    EXPECT_TRUE(a()->decoration.isAllCategoriesUsed);
    EXPECT_EQ(a()->settingPanel->doneButton->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(a()->shareButton->getNumberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(a()->settingPanel->saveButton->getScaleX(), a()->designScaleX);
    // A second choice from the props finds the card already complete. Without a guard it would
    // start another pulse on top of the first, and the count would be 2.
    world.choose(IC::kProps, 3);
    EXPECT_EQ(a()->shareButton->getNumberOfRunningActions(), 1u) << "once";

    world.tap({1190, 700});
    // The level does not end at the moment of the tap; 0.7 s gives Done the time to set the flag
    // and bring up its popup.
    world.advance(0.7);
    EXPECT_TRUE(isLvlComplete);
    EXPECT_NE(world.popupOf(a()->settingPanel), nullptr);
    // One more frame lets the per-frame switch see the flag and turn the text fields off.
    world.step();
    EXPECT_FALSE(a()->cardTextField->isEnabled());
}

TEST_F(Card, NoTouchCountsWhileAPopupIsUp) {
    world.pastGreeting();
    // The flag alone must hold the touches back, as no popup is made here. The same tap opens the
    // category as soon as the flag is cleared.
    isExitShow = true;
    world.tap(world.category(1));
    EXPECT_EQ(a()->decoration.selectedCategory, 0);
    isExitShow = false;
    world.tap(world.category(1));
    EXPECT_EQ(a()->decoration.selectedCategory, 1);
}

}  // namespace
}  // namespace crafts_test
