// The invitation card's stage, its category buttons, item pages and what
// choosing an item does. Editing, completion, Share and the text fields are
// in InvitationCardEditing.cpp.

#include "activities/crafts/InvitationCardView.h"

#include <algorithm>
#include <cstdio>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/TextField.h"
#include "services/Hint.h"
#include "services/Particle.h"
#include "services/StageSpace.h"
#include "services/TextToSpeechController.h"

using namespace engine;

namespace {

// Design x of the two columns and design y of the six rows, top row first. Card 4 has place 3, so
// column 1 of row 1: {1313, 484}.
constexpr std::array<float, 2> kCardColumns{1218, 1313};
constexpr std::array<float, 6> kCardRows{560, 484, 408, 332, 256, 180};
constexpr std::array<float, 2> kQuoteColumns{1222, 1312};
constexpr std::array<float, 6> kQuoteRows{562, 488, 412, 336, 260, 184};
constexpr std::array<float, 2> kPropsColumns{1222, 1314};
constexpr std::array<float, 6> kPropsRows{563, 485, 412, 338, 258, 174};
// Buttons 1, 2, 4, 5, 6; button 3 is parked.
constexpr Vec2 kCategoryPlaces[InvitationCardView::kCategories] = {{85, 589}, {85, 484}, {0, 0},
                                                                   {85, 379}, {85, 274}, {85, 169}};
constexpr Vec2 kGroupPlaces[InvitationCardView::kStickerGroups] = {{1223, 559}, {1312, 560}, {1223, 469}, {1311, 467},
                                                                   {1224, 380}, {1312, 378}, {1224, 294}};
// The sticker of each group that stands for it.
constexpr int kGroupIcon[InvitationCardView::kStickerGroups] = {7, 2, 4, 1, 1, 5, 1};
// The pictures in each group. buildThumbs asks for the files 1 up to this number, so raising a
// count needs the matching pictures. More than 12 would not fit: gridPlace puts a thirteenth
// thumbnail on top of the first, and a sticker group has no second page.
constexpr int kGroupCounts[InvitationCardView::kStickerGroups] = {12, 12, 8, 7, 7, 7, 12};
constexpr Color4B kQuoteNumberColour{184, 14, 33, 255};

const char* const kDateTexts[InvitationCardView::kDates] = {
    "10th August \n9:00AM ",   "30th September \n9:30AM ", "15th January \n10:00AM ", "20th December \n10:30AM ",
    "9th July \n10:00AM ",     "24th June \n9:30AM ",      "17th October \n10:30AM ", "5th March \n10:00AM ",
    "18th February \n9:00AM ", "13th November \n9:15AM ",  "1st April \n9:30AM ",     "5th December \n10:00AM ",
    "27th May \n10:30AM ",     "31st January \n9:00AM ",   "2nd June \n10:15AM "};
const Color4B kDateColours[InvitationCardView::kDates] = {
    {184, 14, 33, 255}, {13, 71, 161, 255}, {27, 94, 32, 255},  {230, 81, 0, 255},   {74, 20, 140, 255},
    {136, 14, 79, 255}, {0, 96, 100, 255},  {191, 54, 12, 255}, {49, 27, 146, 255},  {130, 119, 23, 255},
    {183, 28, 28, 255}, {1, 87, 155, 255},  {51, 105, 30, 255}, {245, 127, 23, 255}, {62, 39, 35, 255}};

using craft::numbered;

// The thumbnails are kept in containers of Sprite pointers, while PageArrows::layout and
// hideAllThumb work on Node pointers. This copies the pointers only; the nodes stay where they
// are.
std::vector<Node*> nodesOf(const auto& sprites) { return {sprites.begin(), sprites.end()}; }

}  // namespace

InvitationCardView::InvitationCardView()
    : ActivityScene(frameOptions()), PictureScene(PhotoSave::Options{.form = PhotoSave::PollForm::ShareCapable}) {}

// --- Stage -----------------------------------------------------------------------

void InvitationCardView::buildStage() {
    // CreateSticker raises this before using it, so the first sticker gets the tag 101.
    stickerTag = 100;
    cardCount = kCardCount;
    titleCount = kTitleCount;
    propsCount = kPropsCount;
    // This has to happen before buildThumbs, which reads the copied counts to know how many
    // thumbnails each group gets.
    std::copy(std::begin(kGroupCounts), std::end(kGroupCounts), stickerGroupCounts.begin());
    decoration.selectedCategory = 0;

    for (int i = 0; i < kDates; ++i) {
        Label* label = Label::createWithTTF(kDateTexts[i], "Poppins-Regular.ttf", 20.0f);
        if (label != nullptr) {
            label->setLineSpacing(-10.0f);
            label->setTextColor(kDateColours[i]);
            label->setScale(0.0f);
            addChild(label);
        }
        // The entry is stored even when the label could not be made. hideAllThumb later passes
        // such a null on to craft::hideThumb, which skips it.
        dateLabels[i] = label;
    }

    shareButton = addSprite("Setting_Share.png", 180, 701);
    // Hidden by scale, not by visibility, so the pulse started in markUsed is also what makes the
    // button appear.
    shareButton->setScale(0.0f);

    cardSprite = addSprite("IM_Card1.png", 687, 428);
    // The card, title, quote and prop start with their first picture but unseen. The choose
    // methods swap the texture and make them visible, and tapPlacedItem and tapCategory read that
    // visibility as a sign that something was chosen.
    cardSprite->setVisible(false);
    dateTimePanel = addSprite("IM_DateTimePnl.png", 689, 164, 1);
    dateTimePanel->setVisible(false);
    dateTimeLabel = Label::createWithTTF("Date & Time:", "Poppins-Bold.ttf", 20.0f, {}, Label::HAlign::Center,
                                         Label::VAlign::Center);
    if (dateTimeLabel != nullptr) {
        // These are coordinates inside the panel, not design points: the label is its child and so
        // appears and disappears with it.
        dateTimeLabel->setPosition(138, 54);
        dateTimeLabel->setTextColor(Color4B(116, 116, 116, 255));
        dateTimeLabel->setLineSpacing(-7.0f);
        dateTimePanel->addChild(dateTimeLabel);
    }
    titleSprite = addSprite("IM_Title1.png", 673, 579);
    titleSprite->setVisible(false);
    quoteSprite = addSprite("IM_Quotes1.png", 682, 307);
    quoteSprite->setVisible(false);
    quoteSprite->setColor(Color3B{0, 0, 255});
    propsSprite = addSprite("IM_Props1.png", 392, 564, 10);
    propsSprite->setVisible(false);

    // The 50 is added after the scaling, so this shift stays the same at every screen size, while
    // the 645 and 444 follow the screen.
    cardTextField = addTextField(40.0f, {645 * designScaleX + 50.0f, 444 * designScaleY}, 0);
    dateTextField = addTextField(20.0f, design(693, 151), 1);

    categoryPanel = addSprite("BigLeftPnl.png", 90, 373);
    decoration.categoryPanel = categoryPanel;
    for (int k = 1; k <= kCategories; ++k) {
        const Vec2 p = kCategoryPlaces[k - 1];
        Sprite* button = addSprite("PV_RoundThumb.png", p.x, p.y);
        Sprite* icon = addSprite(numbered("IM_MainThumb%d.png", k), p.x, p.y);
        for (Sprite* s : {button, icon}) {
            s->setScale(0.7f * designScaleX, 0.7f * designScaleY);
            // The opacity is also the lock that tapCategory tests. Only the cards are open at
            // first; choosing a card opens the quotes, a quote the titles, a title the stickers,
            // and a placed sticker the props.
            s->setOpacity(k == kCard ? 255 : 150);
            // The third button is still made, then moved away, so that number k stays at index k -
            // 1 for the buttons after it.
            if (k == 3) {
                s->setPosition(stage::kParkPosition);
            }
        }
        categoryButtons[k - 1] = button;
        categoryIcons[k - 1] = icon;
    }

    colourPicker = ui::ColorPicker::create();
    // The negative x is the picker's resting place beyond the left edge. sliderEnter brings it to
    // 296, and isPickerIn tells the two apart.
    colourPicker->setPosition(design(-296, 378));
    colourPicker->setScale(1.0f);
    colourPicker->setColor(Color3B{255, 0, 0});
    // Added after setColor, so setting the starting colour cannot reach valueChangedCallback and
    // recolour the quote.
    colourPicker->addEventListener([this](Ref* sender, ui::ColorPicker::EventType) { valueChangedCallback(sender); });
    addChild(colourPicker, 20);

    itemPanel = addSprite("BigRightPnl.png", 1260, 374);
    decoration.itemPanel = itemPanel;
    arrows.next = addSprite("BigNxtPrev.png", 1267, 124);
    arrows.next->setFlippedY(true);
    arrows.prev = addSprite("BigNxtPrev.png", 1267, 626);
    // No category is open yet. The first call of arrows.layout makes the arrows visible again.
    arrows.hide();

    buildThumbs();
    buildEditingButtons();
}

// Takes a stage point that the caller has already scaled from design units. The field starts at
// scale 0 and stays hidden until chooseCard sets it to 1.
ui::TextField* InvitationCardView::addTextField(float fontSize, Vec2 at, int z) {
    ui::TextField* field = ui::TextField::create("Click here to type", "arial.ttf", fontSize);
    field->setTextHorizontalAlignment(Label::HAlign::Center);
    field->setTextVerticalAlignment(Label::VAlign::Center);
    field->setPosition(at);
    field->setTouchAreaEnabled(true);
    // The touch box has a fixed size, so how easily the field is hit does not depend on the length
    // of its text.
    field->setTouchSize(Size(200, 100));
    field->setCursorEnabled(true);
    field->setTextColor(Color4B(0, 0, 0, 255));
    field->setMaxLengthEnabled(true);
    field->setMaxLength(kTextLength);
    field->setScale(0.0f);
    addChild(field, z);
    return field;
}

void InvitationCardView::buildThumbs() {
    // All thumbnails are made once, here, at scale 0. Opening a page later only changes scales,
    // which is why thumbnails of different pages and categories can share the same places.
    auto thumbAt = [this](const std::string& file, Vec2 p) {
        Sprite* thumb = addSprite(file, p.x, p.y);
        thumb->setScale(0.0f);
        return thumb;
    };
    // Centres the child by the frame's own size, with dy as a shift upwards. As a child it is
    // scaled along with the frame, so hiding or pulsing the frame is enough.
    auto inFrame = [](Sprite* frame, Node* child, float dy = 0.0f) {
        child->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2 + dy);
        frame->addChild(child);
    };
    for (int k = 1; k <= kCardCount; ++k) {
        cardThumbs[k - 1] = thumbAt(numbered("IM_Card%d.png", k), craft::gridPlace(k, kCardColumns, kCardRows));
    }
    for (int k = 1; k <= kQuoteCount; ++k) {
        Sprite* frame = thumbAt("PV_RoundThumb.png", craft::gridPlace(k, kQuoteColumns, kQuoteRows));
        // A quote has no thumbnail picture. Its frame carries the quote's number 10 above the
        // centre and the word Text 25 below it.
        for (const auto& [text, size, dy] :
             {std::tuple{std::to_string(k), 45.0f, 10.0f}, std::tuple{std::string("Text"), 28.0f, -25.0f}}) {
            if (Label* label = Label::createWithTTF(text, "Poppins-Bold.ttf", size, {}, Label::HAlign::Center,
                                                    Label::VAlign::Center)) {
                label->setTextColor(kQuoteNumberColour);
                inFrame(frame, label, dy);
            }
        }
        quoteThumbs[k - 1] = frame;
    }
    for (int k = 1; k <= kTitleCount; ++k) {
        titleThumbs[k - 1] =
            thumbAt(numbered("IM_TitleThumb%d.png", k), craft::gridPlace(k, kQuoteColumns, kQuoteRows));
    }
    for (int k = 1; k <= kPropsCount; ++k) {
        propsThumbs[k - 1] =
            thumbAt(numbered("IM_PropsThumb%d.png", k), craft::gridPlace(k, kPropsColumns, kPropsRows));
    }
    // Each group gets one frame for the group page and a list of frames for its stickers. All of
    // them use the same round picture; the icon inside makes the difference.
    for (int g = 1; g <= kStickerGroups; ++g) {
        Sprite* frame = thumbAt("PV_RoundThumb.png", kGroupPlaces[g - 1]);
        Sprite* icon = Sprite::create(numbered("IM_Sticker%d_%d.png", g, kGroupIcon[g - 1]));
        icon->setScale(0.7f);
        inFrame(frame, icon);
        stickerGroupThumbs[g - 1] = frame;
        for (int k = 1; k <= stickerGroupCounts[g - 1]; ++k) {
            Sprite* thumb = thumbAt("PV_RoundThumb.png", craft::gridPlace(k, kQuoteColumns, kQuoteRows));
            Sprite* sticker = Sprite::create(numbered("IM_Sticker%d_%d.png", g, k));
            sticker->setScale(0.6f);
            inFrame(thumb, sticker);
            // The order of adding matters: the thumbnail at index k - 1 stands for sticker k, and
            // tapStickerPage turns the index back into the number in the file name.
            stickerThumbs[g - 1].push_back(thumb);
        }
    }
}

void InvitationCardView::buildEditingButtons() {
    auto button = [this](const char* file, float offset, bool mirrored) {
        Sprite* b = addSprite(file, 0, 720);
        // Only the starting x follows the screen width. The offsets are added unscaled, so the
        // buttons stay 80 apart.
        b->setPositionX(560 * designScaleX + offset);
        b->setFlippedX(mirrored);
        b->setScale(0.0f);
        return b;
    };
    stickerPlusButton = button("plus.png", 0, false);
    stickerMinusButton = button("minus.png", 80, false);
    rotateLeftButton = button("sticker_rotate.png", 160, true);
    rotateRightButton = button("sticker_rotate.png", 240, false);
    dustbinButton = button("dustbin.png", 320, false);
    // Undoes the scale 0 from the helper, because this button is shown and hidden by its
    // visibility instead.
    dustbinButton->setScale(designScale);
    dustbinButton->setVisible(false);
    // The offsets 80 and 160 are also those of the sticker minus and the left rotation. The text
    // and sticker buttons therefore must not be shown together, and code that shows one set also
    // hides the other.
    textPlusButton = button("plus.png", 80, true);
    textMinusButton = button("minus.png", 160, false);
}

void InvitationCardView::startFirstStep() {
    // The greeting holds the busy gate for its second.
    backgroundSprite->runAction(Sequence::create(
        DelayTime::create(1.0f),
        CallFunc::create([] { TextToSpeechController::text_To_Speech("Let's make invitation card", strVocalLang); })));
}

// --- The category buttons and the pages ------------------------------------------------

bool InvitationCardView::tapCategory(const Vec2& point) {
    for (int k = 1; k <= kCategories; ++k) {
        Sprite* button = categoryButtons[k - 1];
        // Skips the open category, so a second tap does not restart its page, and the locked ones,
        // whose opacity is 150.
        if (k == decoration.selectedCategory || button->getOpacity() != 255 || !stage::hits(button, this, point)) {
            continue;
        }
        AudioEngine::instance().playEffect("Other button.mp3");
        // Ends at 0.7, the resting scale from buildStage; another end value would leave the button
        // at a new size after each tap.
        craft::pulse(button, 0.8f, 0.7f, designScaleX, designScaleY);
        decoration.selectedCategory = k;
        hideTextButtons();
        itemPanel->setTexture(std::string("BigRightPnl.png"));
        // arrows.layout hides just the items it is given, those of the new category. The old
        // category's thumbnails have to be cleared here or they would stay under the new ones.
        hideAllThumb();
        // Must come before the show methods below, which read it. Left at 1, the new category
        // would open on its second page.
        decoration.thumbPage = 0;
        arrows.next->setOpacity(255);
        // Anything but 255 keeps this arrow from answering. Where a show method calls
        // arrows.layout the value is set again; showMainStickerThumb does not call it.
        arrows.prev->setOpacity(250);
        if (isPickerIn()) {
            sliderExit();
        }
        switch (k) {
            case kCard: showCardThumb(); break;
            case kQuote:
                showQuoteThumb();
                // The picker colours the quote, so it comes in only when one is on the card.
                // Before that, chooseQuote brings it in with the first choice.
                if (quoteSprite->isVisible() && !isPickerIn()) {
                    sliderEnter();
                }
                break;
            case kTitle: showTitleThumb(); break;
            case kSticker: showMainStickerThumb(); break;
            case kProps: showPropsThumb(); break;
            default: break;
        }
        return true;
    }
    return false;
}

void InvitationCardView::layoutPage() {
    switch (decoration.selectedCategory) {
        case kCard: showCardThumb(); break;
        case kQuote: showQuoteThumb(); break;
        case kTitle: showTitleThumb(); break;
        // The stickers have two levels: group 0 stands for the page of groups, any other number
        // for that group's stickers.
        case kSticker: selectedStickerGroup != 0 ? showStickersThumb() : showMainStickerThumb(); break;
        case kProps: showPropsThumb(); break;
        default: break;
    }
}

// There is no flag: the place itself tells. At rest the picker is at -296 or 296 in design units,
// and during a slide it counts as in once it has passed 200.
bool InvitationCardView::isPickerIn() const { return colourPicker->getPositionX() > 200.0f * designScaleX; }

void InvitationCardView::sliderEnter() {
    colourPicker->runAction(EaseBackOut::create(MoveTo::create(1.0f, design(296, 378))));
}

void InvitationCardView::sliderExit() {
    // A slide inwards takes a full second and may still be running; both moves would otherwise set
    // the position at the same time.
    colourPicker->stopAllActions();
    colourPicker->runAction(EaseBackIn::create(MoveTo::create(1.0f, design(-296, 378))));
}

void InvitationCardView::hideAllThumb() {
    std::vector<Node*> all;
    for (const std::vector<Node*>& part : {nodesOf(cardThumbs), nodesOf(quoteThumbs), nodesOf(titleThumbs),
                                           nodesOf(propsThumbs), nodesOf(stickerGroupThumbs)}) {
        all.insert(all.end(), part.begin(), part.end());
    }
    for (const auto& group : stickerThumbs) {
        all.insert(all.end(), group.begin(), group.end());
    }
    for (Label* label : dateLabels) {
        all.push_back(label);
    }
    for (Node* node : all) {
        craft::hideThumb(node);
    }
}

// What every page of items does first.
void InvitationCardView::startPage() {
    hideHints();
    hideStickerButtons();
    itemPanel->setOpacity(255);
    // Zero makes tapStickerPage test the groups again, and it also stops placed stickers from
    // following the finger in onStepTouchMoved.
    selectedStickerGroup = 0;
}

void InvitationCardView::showCardThumb() {
    startPage();
    // The thumbnails are the full card pictures, hence the scale 0.1, where titles and props have
    // small pictures of their own and use 0.8.
    arrows.layout(nodesOf(cardThumbs), decoration.thumbPage, 0.1f * designScaleX, 0.1f * designScaleY);
}

void InvitationCardView::showQuoteThumb() {
    startPage();
    arrows.layout(nodesOf(quoteThumbs), decoration.thumbPage, 0.6f * designScaleX, 0.6f * designScaleY);
}

void InvitationCardView::showTitleThumb() {
    startPage();
    arrows.layout(nodesOf(titleThumbs), decoration.thumbPage, 0.8f * designScaleX, 0.8f * designScaleY);
}

void InvitationCardView::showPropsThumb() {
    startPage();
    arrows.layout(nodesOf(propsThumbs), decoration.thumbPage, 0.8f * designScaleX, 0.8f * designScaleY);
}

void InvitationCardView::showMainStickerThumb() {
    startPage();
    // Seven groups fit on one page, so there is nothing for the arrows to lay out; all frames are
    // shown at once.
    for (Sprite* frame : stickerGroupThumbs) {
        frame->setScale(0.6f * designScaleX, 0.6f * designScaleY);
    }
}

void InvitationCardView::showStickersThumb() {
    // startPage is not called here because it would set selectedStickerGroup back to 0, the very
    // number tapStickerPage has just stored and the code below needs.
    itemPanel->setOpacity(255);
    for (const auto& group : stickerThumbs) {
        for (Sprite* thumb : group) {
            craft::hideThumb(thumb);
        }
    }
    arrows.next->setOpacity(150);
    // Guards the index below: group 0 would read the element at -1.
    if (selectedStickerGroup < 1 || selectedStickerGroup > kStickerGroups) {
        return;
    }
    const auto& open = stickerThumbs[selectedStickerGroup - 1];
    for (std::size_t k = 0; k < open.size() && k < static_cast<std::size_t>(kMaxStickersInGroup); ++k) {
        open[k]->setScale(0.6f * designScaleX, 0.6f * designScaleY);
    }
}

// --- Choosing an item ------------------------------------------------------------------

void InvitationCardView::tapItem(const Vec2& point) {
    // The sticker category, and the start with no category open, give an empty list, so the loop
    // does nothing. Stickers are handled by tapStickerPage.
    const std::vector<Node*> thumbs = decoration.selectedCategory == kCard    ? nodesOf(cardThumbs)
                                      : decoration.selectedCategory == kQuote ? nodesOf(quoteThumbs)
                                      : decoration.selectedCategory == kTitle ? nodesOf(titleThumbs)
                                      : decoration.selectedCategory == kProps ? nodesOf(propsThumbs)
                                                                              : std::vector<Node*>{};
    for (std::size_t i = 0; i < thumbs.size(); ++i) {
        // Thumbnails of the other page are still in the list and share these places. They are
        // hidden by scale 0 alone, so the hit test is what has to tell them apart.
        if (!stage::hits(thumbs[i], this, point)) {
            continue;
        }
        const int item = static_cast<int>(i) + 1;
        switch (decoration.selectedCategory) {
            case kCard: chooseCard(item); break;
            case kQuote: chooseQuote(item); break;
            case kTitle: chooseTitle(item); break;
            case kProps: chooseProps(item); break;
            default: break;
        }
        return;
    }
}

void InvitationCardView::burstAt(const Node* node) {
    if (particleLayer != nullptr) {
        particleLayer->showParticle(node->getPosition(), false, 0.0f);
    }
}

void InvitationCardView::pulseItem(Node* item) {
    // Both axes end at 1.0 whatever the scale was before: a quote shrunk to 0.5 is back at full
    // size once another one is chosen.
    item->runAction(Sequence::create(ScaleTo::create(0.1f, 1.05f, 1.0f), ScaleTo::create(0.1f, 1.0f)));
}

void InvitationCardView::unlock(int category) {
    // The button's opacity is what tapCategory tests; the icon follows it so that the two look
    // alike.
    categoryButtons[category - 1]->setOpacity(255);
    categoryIcons[category - 1]->setOpacity(255);
}

void InvitationCardView::chooseCard(int i) {
    TapSound();
    // The burst needs nothing but the sprite's position, so it also works for the first card,
    // while the sprite is still invisible.
    burstAt(cardSprite);
    craft::praiseByChance();
    markUsed(kCard);
    cardSprite->setTexture(numbered("IM_Card%d.png", i));
    cardSprite->setVisible(true);
    pulseItem(cardSprite);
    // The first card is what brings the two text fields up.
    cardTextField->setScale(1.0f);
    dateTextField->setScale(1.0f);
    dateTimePanel->setVisible(true);
    unlock(kQuote);
}

void InvitationCardView::chooseQuote(int i) {
    if (!isPickerIn()) {
        sliderEnter();
    }
    // The order counts: showButtons may ask for the hint and sets both buttons to 255, so
    // hideHints and dimTextButtonsFor have to follow it. The other way round, the hint would stay
    // and the dimming would be lost.
    showButtons();
    hideHints();
    hideStickerButtons();
    dimTextButtonsFor(quoteSprite);
    markUsed(kQuote);
    TapSound();
    burstAt(quoteSprite);
    craft::praiseByChance();
    quoteSprite->setTexture(numbered("IM_Quotes%d.png", i));
    quoteSprite->setVisible(true);
    pulseItem(quoteSprite);
    unlock(kTitle);
}

void InvitationCardView::chooseTitle(int i) {
    showButtons();
    hideHints();
    hideStickerButtons();
    dimTextButtonsFor(titleSprite);
    markUsed(kTitle);
    TapSound();
    burstAt(titleSprite);
    craft::praiseByChance();
    // Ends at 0.8, the scale showTitleThumb gives the thumbnails. If the page changes in the
    // middle, craft::hideThumb stops the pulse first.
    craft::pulse(titleThumbs[i - 1], 0.7f, 0.8f, designScaleX, designScaleY);
    titleSprite->setTexture(numbered("IM_Title%d.png", i));
    titleSprite->setVisible(true);
    unlock(kSticker);
    pulseItem(titleSprite);
}

void InvitationCardView::chooseProps(int i) {
    // Unlike the quote and the title, a prop can be dragged but not resized, so no text buttons
    // are brought up here. It also opens no further category, as the props are the last in the
    // chain.
    hideHints();
    hideStickerButtons();
    markUsed(kProps);
    TapSound();
    burstAt(propsSprite);
    craft::praiseByChance();
    craft::pulse(propsThumbs[i - 1], 0.7f, 0.8f, designScaleX, designScaleY);
    propsSprite->setTexture(numbered("IM_Props%d.png", i));
    propsSprite->setVisible(true);
    pulseItem(propsSprite);
}

void InvitationCardView::tapStickerPage(const Vec2& point) {
    if (selectedStickerGroup == 0) {
        for (int g = 1; g <= kStickerGroups; ++g) {
            if (!stage::hits(stickerGroupThumbs[g - 1], this, point)) {
                continue;
            }
            for (Sprite* frame : stickerGroupThumbs) {
                craft::hideThumb(frame);
            }
            // A hidden arrow does not answer PageArrows::tap, so the page number stays at 0 while
            // a group is open.
            arrows.hide();
            decoration.thumbPage = 0;
            // Has to be set before showStickersThumb, which picks the list of thumbnails by it.
            selectedStickerGroup = g;
            showStickersThumb();
            return;
        }
        // The touch ends here whether or not a group was hit. The stickers just opened lie in the
        // same part of the panel as the groups, so going on could place one with the same tap.
        return;
    }
    const auto& open = stickerThumbs[selectedStickerGroup - 1];
    for (std::size_t k = 0; k < open.size(); ++k) {
        if (!stage::hits(open[k], this, point)) {
            continue;
        }
        // CreateSticker takes no arguments; it builds the picture name from this number and the
        // open group, so group 2 and index 0 give IM_Sticker2_1.png.
        selectedStickerIndex = static_cast<int>(k) + 1;
        CreateSticker();
        unlock(kProps);
        return;
    }
}

void InvitationCardView::CreateSticker() {
    // The tag keeps rising even after stickers are binned, while stickerCount falls again in
    // tapDustbin. After three placed and one binned, the tag is 103 and the count 2.
    ++stickerTag;
    ++stickerCount;
    Sprite* sticker = Sprite::create(numbered("IM_Sticker%d_%d.png", selectedStickerGroup, selectedStickerIndex));
    sticker->setScale(0.8f * designScale);
    sticker->setTag(stickerTag);
    addChild(sticker, 1);
    // One entry for each tag, added at the end. stickerWithTag finds the sticker by this order, so
    // entries must not be removed or moved.
    placedStickers_.emplace_back(sticker);
    // Gives the size, rotate and dustbin taps a sticker to work on before the child has touched
    // one.
    if (!isFirstStickerPlaced) {
        isFirstStickerPlaced = true;
        selectedStickerTag = stickerTag;
    }
    markUsed(kSticker);
    // Either the left or the right side of the card, by an even draw. It is set before burstAt,
    // which reads the sticker's position.
    sticker->setPosition(Random::uniformInt(1, 2) == 2 ? design(406, 588) : design(942, 582));
    burstAt(sticker);
    craft::praiseByChance();
    showStickerButtons();
    hideTextButtons();
}
