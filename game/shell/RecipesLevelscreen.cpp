#include "shell/RecipesLevelscreen.h"

#include <string>

#include "activities/cooking/DumAloo.h"
#include "activities/cooking/PuriMaking.h"
#include "activities/cooking/VegDiwaniHandi.h"
#include "activities/sweets/GulabJamunMaking.h"
#include "activities/sweets/Mohanthalview.h"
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
#include "services/SceneChange.h"
#include "services/SceneFactory.h"
#include "services/ScreenSetup.h"

using namespace engine;

namespace {

void playEffect(const std::string& file) { AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

constexpr const char* kDishTitles[RecipesLevelscreen::kDishes] = {"DIWANI HANDI", "DUM ALOO", "GULAB JAMUN",
                                                                  "MOHAN THAL",   "PURI",     "RASMALAAI"};
constexpr Vec2 kDishSlots[RecipesLevelscreen::kDishes] = {{251, 526},  {546, 527}, {837, 532},
                                                          {1115, 529}, {387, 232}, {679, 232}};
// Dish 6 is coming soon and never answers.
constexpr int kOpenDishes = 5;

}  // namespace

Scene* RecipesLevelscreen::createScene() { return createSceneWith<RecipesLevelscreen>(); }

RecipesLevelscreen* RecipesLevelscreen::create() { return makeAutoreleased<RecipesLevelscreen>(); }

bool RecipesLevelscreen::init() {
    if (!Layer::init()) {
        return false;
    }
    clearRectAds();
    listenForKeys(this);
    takeDesignScaleOfWindow(*this);

    whichDish = 0;
    isExitShow = false;
    AudioEngine::instance().stopAllEffects();
    dishCount = kDishes;
    isLvlComplete = false;

    GameApplication::GetBannerHeight(this);
    schedule([this](float) { GameApplication::GetBannerHeight(this); }, 0.1f, "banner");

    garden = addGardenStage(this, designScaleX, designScaleY);
    backgroundSprite = garden.background;

    buildDishes();
    buildMoreAppsTile();

    backButton = Sprite::create("Setting_Back.png");
    backButton->setPosition(64 * designScaleX, 708 * designScaleY);
    backButton->setScale(designScaleX, designScaleY);
    addChild(backButton, 1);
    moreAppsIcon = Sprite::create("Setting_4.png");
    moreAppsIcon->setPosition(1300 * designScaleX, 708 * designScaleY);
    moreAppsIcon->setScale(designScaleX, designScaleY);
    addChild(moreAppsIcon, 1);

    KivoMoreApps::LoadIconAd(this, {64 * designScaleX, 588 * designScaleY}, 0.75f, 200);

    touchListener_ = RefPtr<EventListenerTouchAllAtOnce>(listenForTouches(this));
    scheduleUpdate();
    return true;
}

void RecipesLevelscreen::buildDishes() {
    for (int dish = 1; dish <= kDishes; ++dish) {
        dishTitles[dish - 1] = kDishTitles[dish - 1];
        dishSlots[dish - 1] = kDishSlots[dish - 1];
        Sprite* tile = Sprite::create("RecipesLS" + std::to_string(dish) + ".png");
        tile->setScale(designScaleX, designScaleY);
        tile->setPosition(dishSlots[dish - 1].x * designScaleX, dishSlots[dish - 1].y * designScaleY);
        addChild(tile);
        const Size size = tile->getContentSize();
        Label* label = Label::createWithTTF(dishTitles[dish - 1], "BIG_BOTTOM_TYPEFACE_NORMAL.TTF", 14.0f, {},
                                            Label::HAlign::Center, Label::VAlign::Center);
        if (label != nullptr) {
            label->setTextColor(Color4B::WHITE);
            label->setLineSpacing(-20.0f);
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

void RecipesLevelscreen::buildMoreAppsTile() {
    moreAppsTile = addMoreAppsTile(this, designScaleX, designScaleY);
    moreAppsTile->setPosition(984 * designScaleX, 258 * designScaleY);
}

void RecipesLevelscreen::setTouchesEnabled(bool on) {
    if (touchListener_) {
        touchListener_->setEnabled(on);
    }
}

bool RecipesLevelscreen::touchesEnabled() const { return touchListener_ && touchListener_->isEnabled(); }

void RecipesLevelscreen::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (touches.empty() || leaving_) {
        return;
    }
    const Vec2 point = convertToNodeSpace(touches.front()->getLocation());
    if (isExitShow) {
        return;
    }
    auto press = [](Sprite* button) { button->runAction(pressPulse(0.3f, 0.8f)); };
    if (isHit(moreAppsIcon, point)) {
        // A second tap while the list is about to open is not a second list.
        if (moreAppsIcon->getNumberOfRunningActions() > 0) {
            return;
        }
        playEffect("tap.mp3");
        setTouchesEnabled(false);
        press(moreAppsIcon);
        scheduleOnce([this](float) { MoreApp(); }, 0.1f, "MoreApp");
        return;
    }
    if (isHit(backButton, point)) {
        playEffect("tap.mp3");
        setTouchesEnabled(false);
        press(backButton);
        leaving_ = true;
        scheduleOnce([this](float) { redirToMain(); }, 0.8f, "redirToMain");
        return;
    }
    onDish(point);
    onMoreAppsTile(point);
}

bool RecipesLevelscreen::onDish(const Vec2& point) {
    for (int dish = 1; dish <= kOpenDishes; ++dish) {
        Sprite* tile = dishTiles[dish - 1];
        if (!isHit(tile, point) || tile->getNumberOfRunningActions() > 0 ||
            backgroundSprite->getNumberOfRunningActions() > 0) {
            continue;
        }
        AudioEngine::instance().stopAllEffects();
        playEffect("buttons.mp3");
        backgroundSprite->runAction(DelayTime::create(0.5f));
        addTileBurst(this, tile);
        tile->runAction(pressPulse(0.1f, 0.9f));
        whichDish = dish;
        scheduleOnce([this](float) { callThisToRedirect(); }, 0.1f, "callThisToRedirect");
        return true;
    }
    return false;
}

void RecipesLevelscreen::onMoreAppsTile(const Vec2& point) {
    tapMoreAppsTile(this, moreAppsTile, backgroundSprite, point, [this] { MoreApp(); });
}

void RecipesLevelscreen::callThisToRedirect() {
    scheduleOnce([this](float) { showFullAds(); }, 0.2f, "showFullAds");
    scheduleOnce([this](float) { redirToLvls(); }, 0.3f, "redirToLvls");
}

RecipesLevelscreen::SceneFactoryFn RecipesLevelscreen::sceneForDish(int dish) {
    switch (dish) {
        case 1: return &VegDiwaniHandi::createScene;
        case 2: return &DumAloo::createScene;
        case 3: return &GulabJamunMaking::createScene;
        case 4: return &Mohanthalview::createScene;
        case 5: return &PuriMaking::createScene;
        default: return nullptr;
    }
}

void RecipesLevelscreen::redirToLvls() {
    setTouchesEnabled(false);
    const SceneFactoryFn factory = sceneForDish(whichDish);
    if (leaving_ || factory == nullptr) {
        return;
    }
    leaving_ = true;
    replaceWithFade(0.3f, factory);
}

void RecipesLevelscreen::redirToMain() {
    leaving_ = true;
    replaceWithFade(0.5f, &LevelScreenNew::createScene);
}

void RecipesLevelscreen::onKeyReleased(KeyCode key, Event* event) {
    (void)event;
    if (!menuTakesBackKey(this, key, leaving_)) {
        return;
    }
    AudioEngine::instance().stopAllEffects();
    unscheduleUpdate();
    unscheduleAllCallbacks();
    redirToMain();
}

void RecipesLevelscreen::MoreApp() {
    setTouchesEnabled(true);
    GameApplication::sendLevelCompleteStatus("MoreClick");
    KivoMoreApps::createMoreAppLayout(this, {683, 384}, 1.0f, 200);
}

void RecipesLevelscreen::showFullAds() { GameApplication::ShowInterstitial(); }
