// The invitation card's editing: the order of one touch's tests, the placed
// items dragged and resized, the stickers selected, resized, turned and
// binned, the completion that brings up Done, Save and Share, Share itself,
// the text fields' enabling and the picture of the card.

#include <string>

#include "activities/crafts/InvitationCardView.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/Touch.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/TextField.h"
#include "services/Hint.h"
#include "services/StageSpace.h"

using namespace engine;

namespace {

constexpr float kStep = 0.05f;
// The quote and the title grow while at most this, the stickers too.
constexpr float kGrowsUpTo = 0.8f;
// This lies just under 0.85, the scale one step above 0.8, so rounding in the float sum cannot
// keep the plus button lit there.
constexpr float kPlusDimFrom = 0.84f;
constexpr float kShrinksDownTo = 0.35f;
constexpr float kTurn = 10.0f;
constexpr float kResizeLock = 0.1f;
constexpr int kUsedCategories[] = {InvitationCardView::kCard, InvitationCardView::kQuote, InvitationCardView::kTitle,
                                   InvitationCardView::kSticker, InvitationCardView::kProps};

// The scales the resize buttons read are the x scales: a chosen item is
// scaled unevenly while it pulses.
float ownScale(const Node* node) { return node->getScaleX(); }

}  // namespace

// --- One touch ----------------------------------------------------------------------

bool InvitationCardView::onStepTouchBegan(const Vec2& point) {
    // Share is tested first and ends the touch, so a tap on it cannot also select or drag
    // something below the button.
    if (tapShare(point)) {
        return true;
    }
    // The result is not used: the same point goes on through all the tests below. The category
    // buttons stand at design x 85 and the thumbnails from 1218 on, so opening a category does not
    // also choose one of its items.
    tapCategory(point);
    // The arrow tap changes the page number through the reference; the new page shows only once
    // layoutPage has run.
    if (arrows.tap(point, this, decoration.thumbPage, designScaleX, designScaleY)) {
        layoutPage();
    }
    tapItem(point);
    tapPlacedItem(point);
    tapResize(point);
    tapStickerPage(point);
    // This comes after tapPlacedItem on purpose of order: where a sticker lies over the quote,
    // both methods see the touch and the later one settles it. The sticker becomes the edit
    // target, and its buttons replace the text buttons that were just shown.
    tapPlacedSticker(point);
    tapStickerButtons(point);
    tapDustbin(point);
    return true;
}

void InvitationCardView::onStepTouchMoved(const Vec2& point) {
    // A drag has to be armed by tapPlacedItem or tapPlacedSticker when the touch begins; a touch
    // that began on empty ground moves nothing, even while an earlier item is still the edit
    // target.
    if (!isDragArmed) {
        return;
    }
    Node* item = nullptr;
    switch (editTarget) {
        case kQuote: item = quoteSprite; break;
        case kTitle: item = titleSprite; break;
        case kProps: item = propsSprite; break;
        case kSticker:
            // A sticker follows only while a sticker group's page is open.
            item = selectedStickerGroup != 0 ? stickerWithTag(selectedStickerTag) : nullptr;
            break;
        default: break;
    }
    if (item != nullptr) {
        // No grab offset is kept, so the item's position becomes the touch point itself, wherever
        // on the item the finger came down.
        item->setPosition(point);
    }
}

void InvitationCardView::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    // Every end lets go, under a popup too: a finger lifted under the exit
    // popup must not leave the next touch dragging the item.
    isDragArmed = false;
    ActivityScene::onTouchesEnded(touches, event);
}

// --- Placed items and their sizes -------------------------------------------------------

void InvitationCardView::tapPlacedItem(const Vec2& point) {
    struct Placed {
        Sprite* sprite;
        int target;
        bool textButtons;
    };
    // The order is quote, title, prop, and the first visible one under the point ends the search.
    // Items not yet chosen already stand on the stage with a picture, so without the visibility
    // test they could be picked up unseen.
    for (const Placed& p :
         {Placed{quoteSprite, kQuote, true}, Placed{titleSprite, kTitle, true}, Placed{propsSprite, kProps, false}}) {
        if (!p.sprite->isVisible() || !stage::hits(p.sprite, this, point)) {
            continue;
        }
        if (p.textButtons) {
            showButtons();
        }
        hideHints();
        hideStickerButtons();
        editTarget = p.target;
        isDragArmed = true;
        return;
    }
}

// The item the text buttons act on, found from the open category or the item last touched. Null
// when neither is the quote or the title, for example with the props open and a prop touched last;
// tapResize then changes nothing.
Sprite* InvitationCardView::resizedItem() const {
    const int category = decoration.selectedCategory;
    if (category == kQuote || editTarget == kQuote) {
        return quoteSprite;
    }
    if (category == kTitle || editTarget == kTitle) {
        return titleSprite;
    }
    return nullptr;
}

// Exact float comparison works here because the show methods store this same designScale and the
// hide methods store 0. A button given another scale, say by a pulse, would count as hidden and
// stop answering.
bool InvitationCardView::isShown(const Node* button) const { return button->getScaleX() == designScale; }

void InvitationCardView::tapResize(const Vec2& point) {
    const bool plus = isShown(textPlusButton) && stage::hits(textPlusButton, this, point);
    if (!plus && !(isShown(textMinusButton) && stage::hits(textMinusButton, this, point))) {
        return;
    }
    if (hintLayer != nullptr) {
        hintLayer->HideHandHint();
    }
    Sprite* item = resizedItem();
    if (item == nullptr) {
        return;
    }
    const float scale = ownScale(item);
    // The limits are tested on the scale before the step. Plus works from at most 0.8, so it ends
    // at about 0.85; minus needs more than 0.35. An item at 1.0, where pulseItem leaves it,
    // ignores plus until minus has brought it down to 0.8 or less.
    if (plus ? scale > kGrowsUpTo : scale <= kShrinksDownTo) {
        return;
    }
    TapSound();
    const float resized = plus ? scale + kStep : scale - kStep;
    item->setScale(resized);
    (plus ? textMinusButton : textPlusButton)->setOpacity(255);
    holdGate(kResizeLock);
    // Growing from 0.7 to 0.75 leaves plus lit, growing from 0.8 to 0.85 dims it. The dimming is
    // for the eye: the taps are stopped by the scale test above, which does not look at the
    // opacity.
    if (plus && resized >= kPlusDimFrom) {
        textPlusButton->setOpacity(150);
    } else if (!plus && resized <= kShrinksDownTo) {
        textMinusButton->setOpacity(150);
    }
}

void InvitationCardView::showButtons() {
    for (Sprite* button : {textPlusButton, textMinusButton}) {
        button->setScale(designScale);
        button->setOpacity(255);
    }
    // Every caller hides the hints right after, before this delay ends.
    if (!isButtonsHintShown) {
        // Set before the null test, so the hint is asked for at most once, even when there was no
        // layer to show it.
        isButtonsHintShown = true;
        if (hintLayer != nullptr) {
            hintLayer->pressHint(0.5f, textMinusButton->getPosition());
        }
    }
}

void InvitationCardView::hideTextButtons() {
    textPlusButton->setScale(0.0f);
    textMinusButton->setScale(0.0f);
}

// Dims a button but does not light one again, so it counts on both having been set to 255
// beforehand. An item between the two limits leaves them as they are.
void InvitationCardView::dimTextButtonsFor(const Node* item) {
    if (ownScale(item) >= 1.0f) {
        textPlusButton->setOpacity(150);
    }
    if (ownScale(item) <= kShrinksDownTo) {
        textMinusButton->setOpacity(150);
    }
}

// --- Stickers ------------------------------------------------------------------------------

Sprite* InvitationCardView::stickerWithTag(int tag) const {
    // CreateSticker raises stickerTag by one and adds one entry to placedStickers_ each time, so
    // the tags run without gaps and the distance from the first tag is the index. Tags outside
    // that run, such as a selection made before any sticker exists, give null.
    if (tag < kFirstStickerTag || tag > stickerTag) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(tag - kFirstStickerTag);
    if (index >= placedStickers_.size()) {
        return nullptr;
    }
    // Only the sticker placed under that tag, and only while it is still
    // on the card's scene: another node with the tag is not a sticker.
    Sprite* placed = placedStickers_[index].get();
    return getChildByTag(tag) == placed && placed->getParent() == this ? placed : nullptr;
}

// The dustbin is not among these four: tapPlacedSticker brings it up separately, so a sticker has
// to be touched before one can be thrown away.
void InvitationCardView::showStickerButtons() {
    for (Sprite* button : {stickerPlusButton, stickerMinusButton, rotateLeftButton, rotateRightButton}) {
        button->setScale(designScale);
    }
    stickerPlusButton->setOpacity(255);
    stickerMinusButton->setOpacity(255);
}

void InvitationCardView::hideStickerButtons() {
    for (Sprite* button : {stickerPlusButton, stickerMinusButton, rotateLeftButton, rotateRightButton}) {
        button->setScale(0.0f);
    }
    // The dustbin keeps its scale and is switched by visibility, which is what tapDustbin tests.
    dustbinButton->setVisible(false);
}

void InvitationCardView::tapPlacedSticker(const Vec2& point) {
    // The earliest placed wins, even under a later one.
    for (int tag = kFirstStickerTag; tag <= stickerTag; ++tag) {
        Sprite* sticker = stickerWithTag(tag);
        if (sticker == nullptr || !stage::hits(sticker, this, point)) {
            continue;
        }
        TapSound();
        hideTextButtons();
        showStickerButtons();
        dustbinButton->setVisible(true);
        selectedStickerTag = tag;
        // The target and the tag belong together: onStepTouchMoved looks the dragged sticker up by
        // the tag only when the target is the sticker category.
        editTarget = kSticker;
        isDragArmed = true;
        return;
    }
}

void InvitationCardView::tapStickerButtons(const Vec2& point) {
    Sprite* hit = nullptr;
    for (Sprite* button : {stickerPlusButton, stickerMinusButton, rotateLeftButton, rotateRightButton}) {
        if (isShown(button) && stage::hits(button, this, point)) {
            hit = button;
            break;
        }
    }
    if (hit == nullptr) {
        return;
    }
    Sprite* sticker = stickerWithTag(selectedStickerTag);
    const bool resizes = hit == stickerPlusButton || hit == stickerMinusButton;
    // The resize branch below reads the sticker's scale without a further test, so it must not be
    // reached with null. The rotate branch makes its own test.
    if (resizes && sticker == nullptr) {
        return;
    }
    if (hintLayer != nullptr) {
        hintLayer->HideHandHint();
    }
    if (hit == stickerPlusButton || hit == stickerMinusButton) {
        const float scale = ownScale(sticker);
        const bool plus = hit == stickerPlusButton;
        // With a designScale of 1 a new sticker starts at 0.8, so it can grow once, to 0.85, and
        // then only shrink. A refused step is silent, as the sound is inside the test.
        if (plus ? scale <= kGrowsUpTo : scale > kShrinksDownTo) {
            TapSound();
            sticker->setScale(plus ? scale + kStep : scale - kStep);
        }
        return;
    }
    TapSound();
    if (sticker != nullptr) {
        // The angle adds up from tap to tap with no wrap: three taps to the right and one to the
        // left leave a sticker that started at 0 at 20.
        sticker->setRotation(sticker->getRotation() + (hit == rotateLeftButton ? -kTurn : kTurn));
    }
}

void InvitationCardView::tapDustbin(const Vec2& point) {
    Sprite* thrown = stickerWithTag(selectedStickerTag);
    if (thrown == nullptr || !dustbinButton->isVisible() || !stage::hits(dustbinButton, this, point)) {
        return;
    }
    if (hintLayer != nullptr) {
        hintLayer->HideHandHint();
    }
    // The sticker is moved away but stays a child with its tag and its entry in placedStickers_.
    // Erasing the entry would shift the later ones, and their tags would then lead to the wrong
    // index.
    thrown->setPosition(stage::kParkPosition);
    AudioEngine::instance().playEffect("dustbin.mp3");
    // This counts the stickers still on the card, while stickerTag keeps rising and is not lowered
    // here, so a tag is not given out twice.
    --stickerCount;
    if (stickerCount == 0) {
        hideHints();
        hideStickerButtons();
    }
    // The last one still on the card is selected (none left: the thrown
    // one stays selected).
    for (int tag = kFirstStickerTag; tag <= stickerTag; ++tag) {
        const Sprite* sticker = stickerWithTag(tag);
        if (sticker != nullptr && sticker->getPositionX() <= 1366.0f * designScaleX &&
            sticker->getPositionY() <= 768.0f * designScaleY) {
            // There is no break, so each match replaces the one before and the latest placed
            // sticker ends up selected. This is the reverse of tapPlacedSticker, where the
            // earliest wins.
            selectedStickerTag = tag;
        }
    }
}

// --- Completion and Share -----------------------------------------------------------------

void InvitationCardView::markUsed(int category) {
    // The choose methods and CreateSticker call this for every choice, repeated ones included. A
    // false result leaves the finishing buttons and the Share pulse untouched.
    if (!decoration.markUsed(category, {std::begin(kUsedCategories), std::end(kUsedCategories)})) {
        return;
    }
    offerDoneAndSave();
    // The pulse repeats without end, so an earlier one has to stop first; two running together
    // would both set the button's scale.
    shareButton->stopAllActions();
    shareButton->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.3f, 0.8f * designScale), ScaleTo::create(0.3f, designScale))));
}

bool InvitationCardView::tapShare(const Vec2& point) {
    if (!stage::hits(shareButton, this, point)) {
        return false;
    }
    setShareRequested(true);
    // Ends the endless pulse from markUsed, which would otherwise go on scaling the button against
    // this press.
    shareButton->stopAllActions();
    shareButton->runAction(Sequence::create(ScaleTo::create(0.1f, 0.8f), ScaleTo::create(0.1f, 1.0f)));
    HostBridge::instance().callStaticVoid(AndroidJniPackage, "RequestPermission", "()V");
    // The delay of 0.2 s equals the length of the two 0.1 s scalings above, so the press can play
    // out before the capture.
    scheduleOnce([this](float) { capturePhotoToSave(); }, 0.2f, "shareCapture");
    return true;
}

PhotoSave::Picture InvitationCardView::picture() {
    PhotoSave::Picture card(cardSprite,
                            {cardSprite, quoteSprite, titleSprite, cardTextField, dateTimePanel, dateTextField});
    // The stickers go in by rising tag, the order they were placed in, and the prop is added after
    // them. That matches the stage, where stickers have z 1 and the prop z 10. A binned sticker
    // still has its tag and is listed too, at its parked position.
    for (int tag = kFirstStickerTag; tag <= stickerTag; ++tag) {
        if (Sprite* sticker = stickerWithTag(tag)) {
            card.drawn.push_back(sticker);
        }
    }
    card.drawn.push_back(propsSprite);
    return card;
}

// --- Text fields, the picker, popups and the back key ----------------------------------------

void InvitationCardView::valueChangedCallback(Ref* sender) {
    // The cast gives null for any other sender, which is then ignored. The quote is the one item
    // the picker colours.
    if (auto* picker = dynamic_cast<ui::ColorPicker*>(sender)) {
        quoteSprite->setColor(picker->getColor());
    }
}

void InvitationCardView::setEditingEnabled(bool enabled) {
    for (ui::TextField* field : {cardTextField, dateTextField}) {
        field->setTouchEnabled(enabled);
        field->setEnabled(enabled);
    }
    // The picker is touched like a field: not under a popup either.
    colourPicker->setEnabled(enabled);
}

void InvitationCardView::update(float dt) {
    (void)dt;
    // The state is set anew on every update from the two flags, so code that opens or closes a
    // popup need not tell the fields or the picker.
    setEditingEnabled(!isExitShow && !isLvlComplete);
}
