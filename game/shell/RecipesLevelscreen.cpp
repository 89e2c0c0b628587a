/*
 * Builds the dish menu from catalogue rows and turns a tap on a tile into a scene change. The base
 * class supplies the garden, the buttons and the listeners, and hands over a touch that hit
 * neither of its buttons. A hit leaves the dish number in the shared whichDish and starts a chain
 * of named timers, callThisToRedirect and then redirToLvls. The last one looks the number up
 * again, so whichDish must keep its value from the tap to the fade.
 */
#include "shell/RecipesLevelscreen.h"

#include <string>

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/ButtonPress.h"
#include "services/KivoMoreApps.h"
#include "services/SceneFactory.h"
#include "shell/LevelCatalogue.h"
#include "shell/LevelScreenNew.h"

using namespace engine;

namespace {

void playEffect(const std::string& file) { AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

// Indexed by a row's place, not by its dish number, and in design units. A dish with place 4
// stands at (1115, 529) times the two scales.
constexpr Vec2 kDishSlots[RecipesLevelscreen::kDishes] = {{251, 526},  {546, 527}, {837, 532},
                                                          {1115, 529}, {387, 232}, {679, 232}};
constexpr Vec2 kMoreAppsTilePoint{984, 258};

}  // namespace

Scene* RecipesLevelscreen::createScene() { return createSceneWith<RecipesLevelscreen>(); }

RecipesLevelscreen* RecipesLevelscreen::create() { return makeAutoreleased<RecipesLevelscreen>(); }

bool RecipesLevelscreen::init() {
    if (!Layer::init()) {
        return false;
    }
    startMenu();

    whichDish = 0;
    isExitShow = false;
    AudioEngine::instance().stopAllEffects();
    dishCount = kDishes;
    isLvlComplete = false;

    startBannerAdjustment();

    addGarden();

    buildDishes();
    addMoreAppsTile();
    // The tile exists only after addMoreAppsTile, which leaves the placing to this menu.
    moreAppsTile->setPosition(kMoreAppsTilePoint.x * designScaleX, kMoreAppsTilePoint.y * designScaleY);

    addMenuButtons();

    KivoMoreApps::LoadIconAd(this, {64 * designScaleX, 588 * designScaleY}, 0.75f, 200);

    startListening();
    return true;
}

void RecipesLevelscreen::buildDishes() {
    for (int dish = 1; dish <= kDishes; ++dish) {
        // Each dish from 1 to 6 needs a catalogue row with a place from 1 to 6, as neither the
        // pointer nor the slot index is tested.
        const catalogue::Row& row = *catalogue::dishRow(dish);
        dishTitles[dish - 1] = row.title;
        dishSlots[dish - 1] = kDishSlots[row.place - 1];
        Sprite* tile = Sprite::create(row.tile);
        tile->setScale(designScaleX, designScaleY);
        tile->setPosition(dishSlots[dish - 1].x * designScaleX, dishSlots[dish - 1].y * designScaleY);
        addChild(tile);
        const Size size = tile->getContentSize();
        Label* label = Label::createWithTTF(dishTitles[dish - 1], "BIG_BOTTOM_TYPEFACE_NORMAL.TTF", row.titleSize, {},
                                            Label::HAlign::Center, Label::VAlign::Center);
        if (label != nullptr) {
            label->setTextColor(Color4B::WHITE);
            label->setLineSpacing(-20.0f);
            // The label is a child of the tile, so this is in the tile's own units and takes on
            // its scale.
            label->setPosition(size.width / 2, size.height / 2 - 52);
            tile->addChild(label);
        }
        dishTiles[dish - 1] = tile;
        dishLabels[dish - 1] = label;
    }
    comingSoonBadge = Sprite::create("Coming_Soon.png");
    comingSoonBadge->setPosition(73, 242);
    dishTiles[kDishes - 1]->addChild(comingSoonBadge);
}

bool RecipesLevelscreen::onMenuTouch(const Vec2& point) {
    // The result is dropped on purpose of the return below: false lets the base go on to the
    // more-apps tile even after a dish was hit.
    onDish(point);
    return false;
}

bool RecipesLevelscreen::onDish(const Vec2& point) {
    for (int dish = 1; dish <= kDishes; ++dish) {
        // A dish that is coming soon never answers.
        if (catalogue::dishSwitch(dish) == nullptr) {
            continue;
        }
        Sprite* tile = dishTiles[dish - 1];
        if (!isHit(tile, point) || tile->getNumberOfRunningActions() > 0 ||
            backgroundSprite->getNumberOfRunningActions() > 0) {
            continue;
        }
        AudioEngine::instance().stopAllEffects();
        playEffect("buttons.mp3");
        // This empty delay is a lock for all dishes, since the hit test above refuses while the
        // background has an action. Its 0.5 s outlast the 0.4 s from the tap to redirToLvls.
        backgroundSprite->runAction(DelayTime::create(0.5f));
        addTileBurst(tile);
        tile->runAction(pressPulse(0.1f, 0.9f));
        whichDish = dish;
        scheduleOnce([this](float) { callThisToRedirect(); }, 0.1f, "callThisToRedirect");
        return true;
    }
    return false;
}

void RecipesLevelscreen::callThisToRedirect() {
    // Both delays count from this call, which itself comes 0.1 s after the tap: the ad call runs
    // at about 0.3 s and the scene change at 0.4 s.
    scheduleOnce([this](float) { showFullAds(); }, 0.2f, "showFullAds");
    scheduleOnce([this](float) { redirToLvls(); }, 0.3f, "redirToLvls");
}

void RecipesLevelscreen::redirToLvls() {
    setTouchesEnabled(false);
    const SceneFactoryFn factory = catalogue::dishSwitch(whichDish);
    // If another exit has marked the menu as leaving since the tap, the dish is dropped, so two
    // scene changes do not compete.
    if (isLeaving() || factory == nullptr) {
        return;
    }
    markLeaving();
    replaceWithFade(0.3f, factory);
}

SceneFactoryFn RecipesLevelscreen::backScene() const { return &LevelScreenNew::createScene; }
