/*
 * Builds the cake and its two panels, then plays the scene from touch-began without a step table.
 * A category tap sets `panels.selectedCategory`, which decides the part an item tap re-textures
 * and the flag it sets in `categoryUsed`. Once the five flags are set, Done appears; pressing it
 * slides the panels out and then arms the stick, whose tap breaks the pinata and finishes the
 * level. Opacity doubles as state here: a button or the stick answers only at exactly 255, so 254,
 * 250 and 0 all mean not tappable.
 */
#include "activities/sweets/CakeDecoration.h"

#include <string>

#include "activities/sweets/CakeStage.h"
#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "services/Hint.h"
#include "services/StageSpace.h"

using namespace engine;
using cake::StageScale;

namespace {

// Design units, scaled by `designScaleX` where used: the item panel at x 1266 ends at 2266, the
// category panel at 90 ends at -910.
constexpr float kPanelsAway = 1000.0f;

}  // namespace

ActivityOptions CakeDecoration::frameOptions() {
    using Part = ActivityOptions::InitPart;
    ActivityOptions o;
    o.screenName = "CakeDecoration";
    o.backgroundPicture = "CakeMaking_Bg.png";
    o.writeRectAds = false;
    o.overlayOrder = ActivityOptions::OverlayOrder::Listed;
    o.initOrder = {Part::Screen, Part::Hint, Part::Panel, Part::Particle};
    // No steps: the free choice is played in touch-began.
    o.firstStep = ActivityOptions::FirstStep::None;
    o.driver = ActivityOptions::Driver::None;
    o.backKey = ActivityOptions::BackKey::Empty;
    return o;
}

// Values outside 1..4 fall back to 1, so the result can go straight into a texture name: 0 gives
// 1, 3 stays 3.
int CakeDecoration::pinataShape() {
    // Left by Skip before a shape was chosen, the run may hold none.
    return var_Pintacaketype >= 1 && var_Pintacaketype <= 4 ? var_Pintacaketype : 1;
}

// --- Init --------------------------------------------------------------------

void CakeDecoration::beforeFrameInit() {
    whichCakePart = 3;
    if (!isSkipLvl) {
        GameApplication::ShowInterstitial();
    }
}

void CakeDecoration::buildStage() {
    const StageScale S = StageScale::mean();
    auto add = [this](const std::string& file, float x, float y, int z, StageScale scale) {
        return cake::addStageSprite(*this, file, x, y, z, scale);
    };
    cakeStand = add("Cakemaking_CakeStand.png", 714, 269, 0, S);
    candles = add("Cake_Candles.png", 707, 291, 6, S);
    pinataInsideBox = add("PinataCake_InsideBox.png", 712, 317, 0, S);
    // Entry 0 is a placeholder, so parts, buttons and items share the 1-based numbers used in the
    // picture names.
    const Vec2 partAt[kParts + 1] = {{}, {712, 372}, {721, 506}, {712, 365}, {709, 336}, {971, 501}};
    // Back to front the parts stack 2, 3, 1, 4, then the stick at 10 above them all.
    const int partZ[kParts + 1] = {0, 5, 1, 3, 6, 10};
    for (int k = 1; k <= kParts; ++k) {
        cakeParts[k] = add(cake::numbered("CakeDecoration_Item_%d_1.png", k), partAt[k].x, partAt[k].y, partZ[k], S);
    }
    // Part 2's 15 is not scaled.
    cakeParts[2]->setPositionY(cakeParts[2]->getPositionY() - 15.0f);
    // Part 3 starts in the shape carried over from the earlier scene; choosing an item in category
    // 3 replaces it.
    cakeParts[3]->setTexture(cake::numbered("CakeDecoration_Item_3_%d.png", pinataShape()));
    // 254 looks opaque but fails the test for 255 in `tapStick`, so the stick can be shown while
    // decorating without breaking the cake.
    cakeParts[kStick]->setOpacity(254);
    cakeParts[kStick]->setVisible(false);

    panels.itemPanel = add("RGP_PanelLeft.png", 1266, 400, 0, S);
    panels.categoryPanel = add("BigLeftPnl.png", 90, 373, 0, S);
    const Vec2 buttonAt[kParts + 1] = {{}, {87, 592}, {87, 491}, {88, 390}, {88, 288}, {88, 184}};
    for (int k = 1; k <= kParts; ++k) {
        Sprite* button = add("RGP_RoundThumb.png", buttonAt[k].x, buttonAt[k].y, 0, StageScale::design());
        button->setScale(0.7f * designScaleX, 0.7f * designScaleY);
        Sprite* icon = Sprite::create(cake::numbered("CakeDecoration_Thumb_%d.png", k));
        const Size size = button->getContentSize();
        icon->setPosition(Vec2{size.width / 2.0f, size.height / 2.0f});
        icon->setScale(designScaleX, designScaleY);
        // As a child the icon moves with its button, so `tapDone` slides only the buttons.
        button->addChild(icon);
        categoryButtons[k] = button;
        categoryIcons[k] = icon;
    }
    const float itemY[kItems + 1] = {0, 557, 452, 347, 242};
    for (int j = 1; j <= kItems; ++j) {
        itemHolders[j] = add("RGP_RoundThumb.png", 1285, itemY[j], 0, StageScale::plain(0.8f));
        itemThumbs[j] =
            add(cake::numbered("CakeDecoration_Thumb_1_%d.png", j), 1285, itemY[j], 0, StageScale::design());
    }
    doneButton = add("Setting_Done.png", 1190, 700, 0, S);
    doneButton->setVisible(false);
    // It pulses for good, back to 1 rather than the design scale.
    doneButton->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, 1.1f * designScale), ScaleTo::create(0.5f, 1.0f))));
}

// Matches the `Thumb_1_` pictures that `buildStage` puts on the item thumbnails.
void CakeDecoration::afterFrameInit() { panels.selectedCategory = 1; }

// Category 3, for example, loads `CakeDecoration_Thumb_3_1.png` to `CakeDecoration_Thumb_3_4.png`.
void CakeDecoration::Func_DisplayThumbItems() {
    for (int j = 1; j <= kItems; ++j) {
        itemThumbs[j]->setTexture(cake::numbered("CakeDecoration_Thumb_%d_%d.png", panels.selectedCategory, j));
    }
}

// --- Touches -------------------------------------------------------------------

bool CakeDecoration::onStepTouchBegan(const Vec2& point) {
    // Done and the stick exclude each other within one touch; the category and item tests run
    // either way.
    if (!tapDone(point)) {
        tapStick(point);
    }
    tapCategory(point);
    tapItem(point);
    return true;
}

bool CakeDecoration::tapDone(const Vec2& point) {
    if (!doneButton->isVisible() || doneButton->getOpacity() != 255 || !stage::hits(doneButton, this, point)) {
        return false;
    }
    AudioEngine::instance().playEffect("Other button.mp3");
    // Pressed once: it is gone.
    doneButton->setOpacity(0);
    // `side` is 1 for right and -1 for left. Holders and thumbnails are separate sprites, so each
    // needs its own move.
    auto away = [this](Node* node, float side) {
        node->runAction(Sequence::create(DelayTime::create(0.1f),
                                         MoveBy::create(0.5f, Vec2{side * kPanelsAway * designScaleX, 0})));
    };
    away(panels.itemPanel, 1.0f);
    for (int j = 1; j <= kItems; ++j) {
        away(itemHolders[j], 1.0f);
        away(itemThumbs[j], 1.0f);
    }
    for (int k = 1; k <= kParts; ++k) {
        away(categoryButtons[k], -1.0f);
    }
    // The stick goes live at 255 only after 0.1 + 0.5 + 0.5 = 1.1 s, half a second after the
    // panels have gone, together with its hint.
    panels.categoryPanel->runAction(
        Sequence::create(DelayTime::create(0.1f), MoveBy::create(0.5f, Vec2{-kPanelsAway * designScaleX, 0}),
                         DelayTime::create(0.5f), CallFunc::create([this] {
                             if (hintLayer != nullptr) {
                                 hintLayer->ShowRoundHint(0.2f, cakeParts[kStick]->getPosition());
                             }
                             cakeParts[kStick]->setOpacity(255);
                         })));
    return true;
}

bool CakeDecoration::tapStick(const Vec2& point) {
    Sprite* stick = cakeParts[kStick];
    if (stick->getOpacity() != 255 || !stage::hits(stick, this, point)) {
        return false;
    }
    // The stick answers one tap: one break, one popup.
    stick->setOpacity(250);
    hideHints();
    // The swing reaches -40 degrees at 0.5 s, the moment `breakPinata` is called below; the stick
    // then swings back and leaves to the right.
    stick->runAction(Sequence::create(RotateTo::create(0.5f, -40.0f), RotateTo::create(0.5f, 0.0f),
                                      DelayTime::create(0.1f),
                                      MoveBy::create(0.5f, Vec2{kPanelsAway * designScaleX, 0})));
    cakeParts[4]->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { breakPinata(); })));
    return true;
}

// Shows a single break frame for 0.2 s on part 3 and then hides it, while parts 4 and 1 vanish at
// once, uncovering the inside box behind them at z 0. Part 2 and the candles stay.
void CakeDecoration::breakPinata() {
    Animation* breaking = Animation::create(0.2f, 1);
    breaking->addSpriteFrameWithFile("Cake_Break_Anim_1.png");
    cakeParts[3]->runAction(Sequence::create(Animate::create(breaking), Hide::create()));
    cakeParts[4]->setVisible(false);
    cakeParts[1]->setVisible(false);
    finishLevel(0.0f);
}

void CakeDecoration::tapCategory(const Vec2& point) {
    for (int k = 1; k <= kParts; ++k) {
        Sprite* button = categoryButtons[k];
        if (button->getOpacity() != 255 || !stage::hits(button, this, point)) {
            continue;
        }
        TapSound();
        // The choice counts from here, while the thumbnails change 0.3 s later, once the button
        // has nearly finished its 0.4 s pulse.
        panels.selectedCategory = k;
        button->runAction(
            Sequence::create(ScaleTo::create(0.2f, 0.8f * designScale), ScaleTo::create(0.2f, 0.7f * designScale)));
        cake::after(this, 0.3f, [this] { Func_DisplayThumbItems(); });
        return;
    }
}

void CakeDecoration::tapItem(const Vec2& point) {
    for (int j = 1; j <= kItems; ++j) {
        Sprite* thumb = itemThumbs[j];
        // Not while it slides out after Done.
        if (thumb->getNumberOfRunningActions() > 0 || !stage::hits(thumb, this, point)) {
            continue;
        }
        const int category = panels.selectedCategory;
        // The stick stays hidden until its first item is chosen. Done needs category 5 used as
        // well, so the stick is visible before it can be armed.
        if (category == kStick) {
            cakeParts[kStick]->setVisible(true);
        }
        putSound();
        cake::burst(*this, cakeParts[category]->getPosition(), 0.2f);
        cakeParts[category]->setTexture(cake::numbered("CakeDecoration_Item_%d_%d.png", category, j));
        // Choosing again in the same category only swaps the picture; the flag is already 1.
        panels.categoryUsed[static_cast<std::size_t>(category)] = 1;
        if (allCategoriesUsed()) {
            // Later item taps may run this again without harm: `Show` affects visibility only, so
            // a pressed Done keeps opacity 0.
            doneButton->runAction(Sequence::create(DelayTime::create(0.5f), Show::create()));
        }
        return;
    }
}

// Reads flags 1 to 5 and stops at the first that is not 1; index 0 is not looked at.
bool CakeDecoration::allCategoriesUsed() const {
    for (int k = 1; k <= kParts; ++k) {
        if (panels.categoryUsed[static_cast<std::size_t>(k)] != 1) {
            return false;
        }
    }
    return true;
}
