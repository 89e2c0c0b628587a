/*
 * Provides what a menu screen shares: scale and key setup, garden, more-apps tile, corner buttons
 * and the routing of touches and the back key. A subclass calls the building steps from its init,
 * startMenu first and startListening once the sprites exist, because the touch code uses them
 * unchecked. It steers the rest through takesTouches, onMenuTouch and backScene. Leaving runs
 * through redirToMain for both the back button and the back key.
 */
#include "shell/MenuScreen.h"

#include <string>

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "services/ButtonPress.h"
#include "services/KivoMoreApps.h"
#include "services/ScreenSetup.h"

using namespace engine;

namespace {

void playEffect(const std::string& file) { AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

}  // namespace

void MenuScreen::startMenu() {
    clearRectAds();
    listenForKeys(this);
    takeDesignScaleOfWindow(*this);
}

void MenuScreen::startBannerAdjustment() {
    GameApplication::GetBannerHeight(this);
    schedule([this](float) { GameApplication::GetBannerHeight(this); }, 0.1f, "banner");
}

void MenuScreen::addGarden() {
    garden = addGardenStage(this, designScaleX, designScaleY);
    // Besides being the picture, this sprite is the menu's gate: while an action runs on it, the
    // more-apps tile refuses touches, and a subclass can test it in takesTouches.
    backgroundSprite = garden.background;
}

// Leaves the tile unplaced; the subclass positions it along with its own tiles.
void MenuScreen::addMoreAppsTile() {
    moreAppsTile = Sprite::create("LS_MoreApps.png");
    moreAppsTile->setScale(designScaleX, designScaleY);
    addChild(moreAppsTile);
    const Size size = moreAppsTile->getContentSize();
    Sprite* mandala = Sprite::create("LS_MoreMandala.png");
    mandala->setPosition(size.width / 2 - 3, size.height / 2 - 4);
    moreAppsTile->addChild(mandala, -1);
    Sprite* flower = Sprite::create("LS_MoreFlower.png");
    flower->setPosition(size.width / 2, size.height / 2 - 10);
    moreAppsTile->addChild(flower);
    // The endless spin sits on the flower, so the tile itself counts as idle and can still be
    // tapped.
    flower->runAction(RepeatForever::create(RotateBy::create(5.0f, 180.0f)));
    Sprite* badge = Sprite::create("LS_MoreAD.png");
    badge->setPosition(154, 252);
    moreAppsTile->addChild(badge);
}

void MenuScreen::addMenuButtons() {
    backButton = Sprite::create("Setting_Back.png");
    backButton->setPosition(64 * designScaleX, 708 * designScaleY);
    backButton->setScale(designScaleX, designScaleY);
    addChild(backButton, 1);
    moreAppsIcon = Sprite::create("Setting_4.png");
    moreAppsIcon->setPosition(1300 * designScaleX, 708 * designScaleY);
    moreAppsIcon->setScale(designScaleX, designScaleY);
    addChild(moreAppsIcon, 1);
}

void MenuScreen::startListening() {
    // The listener is kept so that setTouchesEnabled can pause this screen's touches alone. Before
    // this call that method does nothing.
    touchListener_ = RefPtr<EventListenerTouchAllAtOnce>(listenForTouches(this));
    scheduleUpdate();
    // Touches on: the screen before (the shopping street's back button) may
    // have switched the engine's input off as it left.
    Director::getInstance().getEventDispatcher().setEnabled(true);
}

void MenuScreen::setTouchesEnabled(bool on) {
    if (touchListener_) {
        touchListener_->setEnabled(on);
    }
}

bool MenuScreen::touchesEnabled() const { return touchListener_ && touchListener_->isEnabled(); }

void MenuScreen::addTileBurst(Sprite* tile) {
    ParticleSystem* burst = ParticleSystem::create("flowerExplosion.plist");
    burst->setAutoRemoveOnFinish(true);
    // The burst is added to the layer, not to the tile, so the tile's press pulse does not scale
    // it.
    burst->setPosition(tile->getPosition());
    addChild(burst);
}

void MenuScreen::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (touches.empty() || leaving_) {
        return;
    }
    const Vec2 point = convertToNodeSpace(touches.front()->getLocation());
    if (isExitShow || !takesTouches()) {
        return;
    }
    // The corner buttons come first, then the subclass's own items, and the more-apps tile gets
    // what neither of them claimed.
    if (onMenuButtons(point) || onMenuTouch(point)) {
        return;
    }
    onMoreAppsTile(point);
}

bool MenuScreen::onMenuButtons(const Vec2& point) {
    auto press = [](Sprite* button) { button->runAction(pressPulse(0.3f, 0.8f)); };
    if (isHit(moreAppsIcon, point)) {
        // A second tap while the list is about to open is not a second list.
        if (moreAppsIcon->getNumberOfRunningActions() > 0) {
            return true;
        }
        playEffect("tap.mp3");
        // Touches stay off for the 0.1 s until MoreApp switches them on again.
        setTouchesEnabled(false);
        press(moreAppsIcon);
        scheduleOnce([this](float) { MoreApp(); }, 0.1f, "MoreApp");
        return true;
    }
    if (isHit(backButton, point)) {
        playEffect("tap.mp3");
        setTouchesEnabled(false);
        press(backButton);
        // Set at the tap, 0.8 s before the scene changes, so nothing else is accepted during the
        // wait.
        leaving_ = true;
        scheduleOnce([this](float) { redirToMain(); }, 0.8f, "redirToMain");
        return true;
    }
    return false;
}

void MenuScreen::onMoreAppsTile(const Vec2& point) {
    // Not while it or the menu's gate (the background) is busy.
    if (!isHit(moreAppsTile, point) || moreAppsTile->getNumberOfRunningActions() > 0 ||
        backgroundSprite->getNumberOfRunningActions() > 0) {
        return;
    }
    playEffect("buttons.mp3");
    backgroundSprite->runAction(DelayTime::create(0.5f));
    moreAppsTile->runAction(pressPulse(0.1f, 0.9f));
    scheduleOnce([this](float) { MoreApp(); }, 0.05f, "MoreApp");
}

void MenuScreen::redirToMain() {
    // Repeated here because the back key arrives without having passed through the button.
    leaving_ = true;
    replaceWithFade(0.5f, backScene());
}

bool MenuScreen::takesBackKey(KeyCode key) const {
    if (key != KeyCode::Back) {
        return false;
    }
    // A change already started (an entry opening) is not followed by a
    // second one; the back button's own wait is cut short.
    if (sceneChangeUnderway()) {
        return false;
    }
    // With leaving_ set, a pending redirToMain shows that the back button was the cause, and the
    // key may then hurry it along. Any other departure refuses the key.
    return !leaving_ || isScheduled("redirToMain");
}

void MenuScreen::onKeyReleased(KeyCode key, Event* event) {
    (void)event;
    if (!takesBackKey(key)) {
        return;
    }
    AudioEngine::instance().stopAllEffects();
    unscheduleUpdate();
    // Must follow takesBackKey, which looks for the pending redirToMain that this removes. It also
    // drops a level opening still waiting on its timer, so redirToMain below is the one change
    // that happens.
    unscheduleAllCallbacks();
    redirToMain();
}

void MenuScreen::MoreApp() {
    // Undoes the switch-off from the corner icon. Coming from the tile, touches were still on and
    // this changes nothing.
    setTouchesEnabled(true);
    GameApplication::sendLevelCompleteStatus("MoreClick");
    KivoMoreApps::createMoreAppLayout(this, {683, 384}, 1.0f, 200);
}

void MenuScreen::showFullAds() { GameApplication::ShowInterstitial(); }
