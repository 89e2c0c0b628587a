/*
 * Lets the player dress up a room by opening a category on the left and tapping one of its items
 * on the right. A touch goes first to the page arrows, then to the category buttons if no arrow
 * took it, and is then tested against the items of the open category. A hit item swaps the picture
 * of that category's sprite and is recorded in decoration, whose markUsed result decides when Done
 * is offered. Categories and items are numbered from 1, and buttons and frames are hidden by
 * scaling them to zero.
 */
#include "activities/crafts/RoomDecorationView.h"

#include <cstdio>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "services/Particle.h"
#include "services/StageSpace.h"
#include "services/TextToSpeechController.h"
#include "services/setting_penal.h"

using namespace engine;

namespace {

// One row per category. The page is compared with decoration.categoryPage; a parked row counts as
// page 0, but its button stands at the park position.
struct RoomCategory {
    int page;       // of the category column; -1: parked
    float buttonY;  // at x 82
    const char* thumbFormat;
    float iconScale;            // of the thumbnails, inside their frames
    const char* elementFormat;  // nullptr: no element changes
};

// Indexed by category minus one, so the order of the rows is the category numbering that
// elementOf, kThumbOrder and kTested rely on.
constexpr RoomCategory kRoom[RoomDecorationView::kCategories] = {
    {0, 558, "RDV_BallonThumb%d.png", 1.0f, "RDV_Ballons%d.png"},
    {0, 467, "RDV_Cake%d.png", 0.6f, "RDV_Cake%d.png"},
    {-1, 0, "RDV_FlowerThumb%d.png", 1.0f, nullptr},
    {0, 373, "RDV_BannerThumb%d.png", 1.0f, "RDV_Banner%d.png"},
    {0, 281, "RDV_CurtainThumb%d.png", 1.0f, "RDV_Curtains%d.png"},
    {0, 186, "RDV_StepsThumb%d.png", 1.0f, "RDV_Steps%d.png"},
    {1, 558, "RDV_Table%d.png", 0.2f, "RDV_Table%d.png"},
    {1, 467, "RDV_WallThumb%d.png", 1.0f, "RDV_Wall%d.png"},
    {1, 373, "RDV_BgThumb%d.png", 1.0f, "RDV_BG%d.png"},
};
// Each item frame holds one thumbnail per category, added in this order.
constexpr int kThumbOrder[RoomDecorationView::kCategories] = {9, 1, 2, 5, 3, 7, 8, 4, 6};
// Completion waits for every category but the flower.
const std::vector<int> kTested = {1, 2, 4, 5, 6, 7, 8, 9};
// Two frames share each row, odd items left and even ones right, so the ninth stands alone in the
// last row.
constexpr float kItemY[RoomDecorationView::kItems] = {570, 570, 468, 468, 362, 362, 263, 263, 166};
constexpr float kFrameScale = 0.7f;
// Frames and category buttons rest at 0.7 and swell to this when tapped, while the arrows rest at
// 1.0 and shrink to it.
constexpr float kPressScale = 0.8f;
constexpr const char* kButtonSound = "Other button.mp3";

// Reads the table without a range check, so the category must already be known to lie in 1 to 9.
const RoomCategory& roomOf(int category) { return kRoom[category - 1]; }

// The result must fit in 47 characters; snprintf cuts off anything longer, which would give a
// wrong file name.
std::string numbered(const char* format, int n) {
    char file[48];
    std::snprintf(file, sizeof file, format, n);
    return file;
}

bool validCategory(int category) { return category >= 1 && category <= RoomDecorationView::kCategories; }

}  // namespace

// Category 0 means none is open: itemCount then gives 0, so tapItem tests no frame, and each
// category button can be tapped.
RoomDecorationView::RoomDecorationView() : ActivityScene(frameOptions()) { decoration.selectedCategory = 0; }

int RoomDecorationView::itemCount(int category) {
    if (!validCategory(category)) {
        return 0;
    }
    return category == 6 ? 8 : kItems;
}

Sprite* RoomDecorationView::elementOf(int category) const {
    switch (category) {
        case 1: return balloonSprite;
        case 2: return cakeSprite;
        case 3: return flowerSprite;
        case 4: return bannerSprite;
        case 5: return curtainSprite;
        case 6: return stepsSprite;
        case 7: return tableSprite;
        case 8: return wallSprite;
        case 9: return backgroundSprite;
        default: return nullptr;
    }
}

void RoomDecorationView::buildStage() {
    wallSprite = addSprite("RDV_Wall1.png", 687, 570);
    curtainSprite = addSprite("RDV_Curtains2.png", 682, 570);
    stepsSprite = addSprite("RDV_Steps1.png", 687, 307);
    tableSprite = addSprite("RDV_Table1.png", 696, 190);
    cakeSprite = addSprite("RDV_Cake1.png", 696, 420, 1);
    bannerSprite = addSprite("RDV_Banner1.png", 689, 552);
    balloonSprite = addSprite("RDV_Ballons1.png", 677, 542);
    flowerSprite = addSprite("RDV_Flower2.png", 683, 527);

    decoration.categoryPanel = addSprite("BigLeftPnl.png", 90, 373);
    for (int c = 1; c <= kCategories; ++c) {
        Sprite* button = addSprite("RGP_RoundThumb.png", 82, roomOf(c).page < 0 ? 0 : roomOf(c).buttonY);
        button->setScale(kFrameScale * designScaleX, kFrameScale * designScaleY);
        // A parked button still gets its sprite and icon, so loops over categoryButtons need no
        // null check.
        if (roomOf(c).page < 0) {
            button->setPosition(stage::kParkPosition);
        }
        const Size inside = button->getContentSize();
        Sprite* icon = Sprite::create(numbered("RDV_MainThumb%d.png", c));
        icon->setPosition(inside.width / 2, inside.height / 2);
        button->addChild(icon);
        categoryButtons[c] = button;
    }
    // These are the buttons of page 1. Hiding them and dimming the previous arrow below matches
    // what showMainThumb sets up for page 0.
    for (int c = 7; c <= 9; ++c) {
        categoryButtons[c]->setScale(0.0f);
    }

    nextPageArrow = addSprite("BigNxtPrev.png", 83, 115);
    nextPageArrow->setFlippedY(true);
    prevPageArrow = addSprite("BigNxtPrev.png", 83, 629);
    prevPageArrow->setOpacity(150);

    decoration.itemPanel = addSprite("BigRightPnl.png", 1260, 374);
    // Thumbnails are created frame by frame but registered category by category, so they are kept
    // here in between. Row and column 0 stay unused.
    std::array<std::array<Sprite*, kItems + 1>, kCategories + 1> made{};
    for (int j = 1; j <= kItems; ++j) {
        // The y of 0 is a placeholder, replaced by the next statement. Item 5, for example, goes
        // to x 1217 and takes its height from the 362 entry.
        Sprite* frame = addSprite("RGP_RoundThumb.png", j % 2 == 1 ? 1217 : 1317, 0);
        // The rows are set off by 5 points that the design scale leaves alone.
        frame->setPositionY(kItemY[j - 1] * designScaleY + 5);
        const Size inside = frame->getContentSize();
        for (int c : kThumbOrder) {
            // The ninth frame gets no thumbnail for category 6, which has eight items.
            if (j > itemCount(c)) {
                continue;
            }
            Sprite* thumb = Sprite::create(numbered(roomOf(c).thumbFormat, j));
            thumb->setPosition(inside.width / 2, inside.height / 2);
            frame->addChild(thumb);
            made[c][j] = thumb;
        }
        itemFrames[j] = frame;
    }
    for (int c = 1; c <= kCategories; ++c) {
        for (int j = 1; j <= itemCount(c); ++j) {
            thumbnails.add(c, made[c][j]);
        }
    }
    hideAllThumb();
}

void RoomDecorationView::startFirstStep() {
    backgroundSprite->runAction(Sequence::create(
        DelayTime::create(1.0f),
        CallFunc::create([] { TextToSpeechController::text_To_Speech("Let's decorate the room", strVocalLang); })));
    Director::getInstance().getEventDispatcher().setEnabled(true);
}

// Both scales are absolute, so up must be the node's resting scale or the node stays at a wrong
// size after the 0.2 s.
void RoomDecorationView::pulse(Sprite* node, float down, float up) {
    node->runAction(Sequence::create(ScaleTo::create(0.1f, down * designScaleX, down * designScaleY),
                                     ScaleTo::create(0.1f, up * designScaleX, up * designScaleY)));
}

void RoomDecorationView::showMainThumb() {
    // A pulse still running must not bring a button of the other page back.
    for (int c = 1; c <= kCategories; ++c) {
        categoryButtons[c]->stopAllActions();
        categoryButtons[c]->setScale(0.0f);
    }
    nextPageArrow->setOpacity(255);
    // Full opacity also marks an arrow as tappable, because tapArrow skips any other value.
    // Dimming one at each end keeps the page at 0 or 1.
    prevPageArrow->setOpacity(255);
    const int page = decoration.categoryPage;
    if (page == 0) {
        prevPageArrow->setOpacity(150);
    } else if (page == 1) {
        nextPageArrow->setOpacity(150);
    }
    for (int c = 1; c <= kCategories; ++c) {
        if (roomOf(c).page == page || (page == 0 && roomOf(c).page < 0)) {
            categoryButtons[c]->setScale(kFrameScale * designScaleX, kFrameScale * designScaleY);
        }
    }
}

void RoomDecorationView::hideAllThumb() {
    // A frame's tap pulse would otherwise bring it back over the next
    // category (the ninth frame over the eight steps).
    for (int j = 1; j <= kItems; ++j) {
        itemFrames[j]->stopAllActions();
        itemFrames[j]->setScale(0.0f);
    }
    thumbnails.hideAll();
}

// Raises the frames the category needs but lowers none, so hideAllThumb must run first. Otherwise
// the ninth frame would remain when category 6 follows a category with nine items.
void RoomDecorationView::showThumbsOf(int category) {
    if (!validCategory(category)) {
        return;
    }
    for (int j = 1; j <= itemCount(category); ++j) {
        itemFrames[j]->setScale(kFrameScale * designScaleX, kFrameScale * designScaleY);
    }
    // The thumbnail's scale multiplies with its frame's: a table at 0.2 inside a 0.7 frame shows
    // at 0.14 of its picture size, before the design scale.
    const float s = roomOf(category).iconScale;
    thumbnails.show(category, s, s);
}

bool RoomDecorationView::onStepTouchBegan(const Vec2& point) {
    // A touch that turned the page is not also tested against the category buttons the turn has
    // just shown.
    if (!tapArrow(point)) {
        tapCategory(point);
    }
    tapItem(point);
    return true;
}

bool RoomDecorationView::tapArrow(const Vec2& point) {
    for (auto [arrow, change] : {std::pair{nextPageArrow, 1}, std::pair{prevPageArrow, -1}}) {
        if (arrow->getOpacity() != 255 || !stage::hits(arrow, this, point)) {
            continue;
        }
        AudioEngine::instance().playEffect(kButtonSound);
        pulse(arrow, kPressScale, 1.0f);
        decoration.categoryPage += change;
        showMainThumb();
        return true;
    }
    return false;
}

bool RoomDecorationView::tapCategory(const Vec2& point) {
    for (int c = 1; c <= kCategories; ++c) {
        Sprite* button = categoryButtons[c];
        // The open category's button is skipped, so tapping it again neither plays the sound nor
        // rebuilds the items.
        if (c == decoration.selectedCategory || button->getOpacity() != 255 || !stage::hits(button, this, point)) {
            continue;
        }
        AudioEngine::instance().playEffect(kButtonSound);
        pulse(button, kPressScale, kFrameScale);
        // Stops and hides the item frames only, so the pulse just started on the category button
        // plays on.
        hideAllThumb();
        decoration.selectedCategory = c;
        showThumbsOf(c);
        return true;
    }
    return false;
}

void RoomDecorationView::tapItem(const Vec2& point) {
    // Only the open category's items: none before one is open, eight steps.
    const int count = itemCount(decoration.selectedCategory);
    for (int j = 1; j <= count; ++j) {
        Sprite* frame = itemFrames[j];
        if (frame->getOpacity() == 255 && stage::hits(frame, this, point)) {
            AudioEngine::instance().playEffect(kButtonSound);
            pulse(frame, kPressScale, kFrameScale);
            apply(decoration.selectedCategory, j);
            return;
        }
    }
}

// Records the use first but acts on completion last, so the room already shows the final choice
// when Done is offered. A category without an element format is still recorded, though no picture
// changes and no particles play.
void RoomDecorationView::apply(int category, int item) {
    const bool complete = decoration.markUsed(category, kTested);
    if (Random::uniformInt(1, 3) == 2) {
        setting_penal::appreciationSound();
    }
    Sprite* element = elementOf(category);
    const char* format = roomOf(category).elementFormat;
    if (element != nullptr && format != nullptr) {
        // The wall and the background burst before their picture changes.
        const bool burstFirst = category == 8 || category == 9;
        if (burstFirst && particleLayer != nullptr) {
            particleLayer->showParticle(element->getPosition(), false, 0.1f);
        }
        element->setTexture(numbered(format, item));
        if (category == 7) {
            // Set as it stands, not scaled.
            const bool raised = item == 3 || item >= 5;
            // Tables 3 and 5 to 9 stand at 214, tables 1, 2 and 4 at 190. The height is set on
            // every change, so going from table 5 to table 4 lowers it again.
            element->setPositionY(raised ? 214.0f : 190.0f);
        }
        // Comes after the table has been moved, so its burst appears at the new height.
        if (!burstFirst && particleLayer != nullptr) {
            particleLayer->showParticle(element->getPosition(), false, 0.1f);
        }
    }
    if (complete) {
        offerDoneAndSave();
    }
}

// Lists the room's sprites in the order buildStage adds them, with the background first. Panels,
// arrows and buttons are left out of the list.
PhotoSave::Picture RoomDecorationView::picture() {
    return PhotoSave::Picture(backgroundSprite, {backgroundSprite, wallSprite, curtainSprite, stepsSprite, tableSprite,
                                                 cakeSprite, bannerSprite, balloonSprite, flowerSprite});
}
