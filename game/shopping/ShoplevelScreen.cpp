/*
 * Builds the shopping street and sends the player on from it. buildStage() lays out the scene and
 * has to read the street's width before buildDecor() and driveCars() run, because both derive
 * their turning points from it; the clouds and cars then loop by themselves. Touches are split:
 * the two buttons act as the finger goes down, a shop front as it lifts. A front stores its number
 * in WhichShopSelected, which RedirectToLevel() reads to open the shop.
 */
#include "shopping/ShoplevelScreen.h"

#include <string>

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "services/ButtonPress.h"
#include "services/KivoMoreApps.h"
#include "services/SceneChange.h"
#include "shell/LevelScreenNew.h"
#include "shopping/CoinsCollect.h"
#include "shopping/ShopLabel.h"
#include "shopping/ShopRoutes.h"

using namespace engine;

namespace {

constexpr float kLeaveFade = 0.5f;
// Clouds and cars turn back this far beyond either end of the street.
constexpr float kBeyond = 500.0f;
constexpr float kCarTrip = 10.0f;

// Design coordinates with front 1 at index 0, which is why buildStage() looks them up with n - 1.
constexpr Vec2 kFrontSpots[ShoplevelScreen::kFronts] = {{380, 240}, {475, 564}, {1040, 253}, {932, 574}};

void playEffect(const char* file) { AudioEngine::instance().playEffect(file); }

}  // namespace

void ShoplevelScreen::beforeFrameInit() {
    isLvlComplete = false;
    isExitShow = false;
}

void ShoplevelScreen::buildStage() {
    // The street's left edge lies on the screen's; only its first 1366
    // units show.
    streetBackground = backgroundSprite;
    streetWidth = streetBackground->getContentSize().width;
    streetBackground->setPosition(design(streetWidth / 2.0f, 384));

    trees[0] = addSprite("DVT_Shopping_Tree_1.png", 26, 564);
    trees[1] = addSprite("DVT_Shopping_Tree_1.png", 1296, 559);
    buildDecor();

    streetLights = addSprite("DVT_ShoppingLights.png", 713, 208, 2);
    for (int n = 1; n <= kFronts; ++n) {
        const Vec2 spot = kFrontSpots[n - 1];
        // Fronts 1 and 3 stand before the cars, 2 and 4 behind them.
        shopFront[n] =
            addSprite(shopping::withNumber("DVT_Shopping_Shop_", n, ".png"), spot.x, spot.y, n % 2 == 1 ? 2 : 0);
    }
    driveCars();

    backButton = addSprite("Setting_Back.png", 64, 708, 1);
    moreAppsButton = addSprite("Setting_4.png", 1300, 708, 1);
    KivoMoreApps::LoadIconAd(this, Vec2{64 * designScaleX + 110, 708 * designScaleY}, 0.75f, 200);
}

void ShoplevelScreen::buildDecor() {
    // Every path is drawn once: each pass after the first follows it again.
    const float far = streetWidth + kBeyond;
    // The first two clouds drift right, the other two left. Place sets a cloud back to its start
    // while it is past the end of the street, so the jump is out of sight. With a street 1366
    // wide, far is 1866.
    for (std::size_t k = 0; k < clouds.size(); ++k) {
        const bool fromLeft = k < 2;
        const float start = fromLeft ? -kBeyond : far;
        const float end = fromLeft ? far : -kBeyond;
        const int y0 = Random::uniformInt(674, 768);
        const int seconds = Random::uniformInt(40, 80);
        const int y1 = Random::uniformInt(674, 768);
        const int y2 = Random::uniformInt(674, 768);
        clouds[k] = addSprite("DVT_Shopping_Cloud.png", start, static_cast<float>(y0));
        clouds[k]->runAction(RepeatForever::create(
            Sequence::create(MoveTo::create(static_cast<float>(seconds), design(end, static_cast<float>(y1))),
                             Place::create(design(start, static_cast<float>(y2))))));
    }
}

void ShoplevelScreen::driveCars() {
    const float far = streetWidth + kBeyond;
    const struct {
        float from;
        float to;
        float y;
        float facing;
    } trips[2] = {{-kBeyond, far, 395, 1.0f}, {far, -kBeyond, 329, -1.0f}};
    for (std::size_t k = 0; k < cars.size(); ++k) {
        Sprite* car = addSprite("DVT_Shopping_Car.png", trips[k].from, trips[k].y);
        // The negative x scale mirrors the second car so that it faces the other way. The wheels
        // are its children and are mirrored with it, so the same turn rolls forward for both cars.
        car->setScale(trips[k].facing * 0.6f * designScaleX, 0.6f * designScaleY);
        // The wheels stand in the car's own, unscaled space.
        const Vec2 axles[2] = {{133, 50}, {453, 50}};
        for (std::size_t w = 0; w < 2; ++w) {
            Sprite* wheel = Sprite::create("DVT_Shopping_Carwheel.png");
            wheel->setPosition(axles[w]);
            car->addChild(wheel);
            wheel->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)));
            carWheels[k][w] = wheel;
        }
        // The trip takes 10 s whatever the width, so the speed follows the street: a width of 1366
        // gives a run from -500 to 1866, which is 2366 units or about 237 a second.
        car->runAction(RepeatForever::create(Sequence::create(MoveTo::create(kCarTrip, design(trips[k].to, trips[k].y)),
                                                              Place::create(design(trips[k].from, trips[k].y)))));
        cars[k] = car;
    }
}

bool ShoplevelScreen::onStepTouchBegan(const Vec2& point) {
    if (isHit(moreAppsButton, point)) {
        playEffect("buttons.mp3");
        moreAppsButton->runAction(pressPulse(0.1f, 0.8f, [this] {
            GameApplication::sendLevelCompleteStatus("MoreClick");
            KivoMoreApps::createMoreAppLayout(this, Vec2{683, 384}, 1.0f, 200);
        }));
        return true;
    }
    if (isHit(backButton, point)) {
        playEffect("buttons.mp3");
        // No touch or key reaches any scene until the level menu switches
        // input on again.
        Director::getInstance().getEventDispatcher().setEnabled(false);
        backButton->runAction(
            pressPulse(0.3f, 0.8f, [] { replaceWithFade(kLeaveFade, &LevelScreenNew::createScene); }));
        return true;
    }
    return true;
}

void ShoplevelScreen::onStepTouchEnded(const Vec2& point) {
    // Wherever the touch began; fronts may overlap, and only the first
    // one under the finger opens.
    for (int n = 1; n <= kFronts; ++n) {
        if (isHit(shopFront[n], point)) {
            playEffect("put.mp3");
            // Stored before the call because RedirectToLevel() reads it. It keeps its value when
            // the coin game opens first, and the popup's GO SHOPPING button uses it to reach the
            // shop.
            WhichShopSelected = n;
            RedirectToLevel();
            return;
        }
    }
}

// The flag is cleared on the way into the coin game, so later fronts take the second path. There a
// null factory leaves the street as it is.
void ShoplevelScreen::RedirectToLevel() {
    if (isFirstTimeShop) {
        isFirstTimeShop = false;
        replaceWithFade(kLeaveFade, &CoinsCollect::createScene);
        return;
    }
    if (SceneFactoryFn shop = shopping::shopSceneOf(WhichShopSelected)) {
        replaceWithFade(kLeaveFade, shop);
    }
}

void ShoplevelScreen::onOwnBackKey() { replaceWithFade(kLeaveFade, &LevelScreenNew::createScene); }
