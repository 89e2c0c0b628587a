/*
 * Shows an animated loading picture for a fixed time and then stops its own timers. init builds
 * the scene and starts the looping spinner and dots, the bar and the one-shot callback to
 * levelRedirect, so nothing has to drive it from update. isLoadingScreen is true from init until
 * levelRedirect clears it.
 */
#include "shell/LoadingScreen.h"

#include <string>

#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/Animation.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "services/DesignSprite.h"
#include "services/SceneFactory.h"
#include "services/ScreenSetup.h"

using namespace engine;

namespace {

// This scene's own host class, not the game's class path.
constexpr const char* kAdsClass = "com/pellwick/Quibbleton/AppActivity";

}  // namespace

Scene* LoadingScreen::createScene() { return createSceneWith<LoadingScreen>(); }

LoadingScreen* LoadingScreen::create() { return makeAutoreleased<LoadingScreen>(); }

bool LoadingScreen::init() {
    if (!Layer::init()) {
        return false;
    }
    isLoadingScreen = true;
    takeDesignScaleOfWindow(*this);
    listenForKeys(this);

    const float sx = designScaleX;
    const float sy = designScaleY;
    auto add = [this, sx, sy](const char* file, float x, float y) { return addDesignSprite(this, file, x, y, sx, sy); };
    backgroundSprite = add("loading_LandScape_background.png", 683, 384);

    spinner = add("LoadingAnim1.png", 683, 660);
    Animation* turning = Animation::create(0.1f);
    for (int i = 1; i <= 23; ++i) {
        turning->addSpriteFrameWithFile("LoadingAnim" + std::to_string(i) + ".png");
    }
    // One round takes 23 frames * 0.1 s = 2.3 s plus a half turn of 0.5 s. The zero-length
    // RotateTo snaps the sprite upright, so the next round starts from the same angle.
    spinner->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.0f), Animate::create(turning),
                                               RotateBy::create(0.5f, 180.0f), RotateTo::create(0.0f, 0.0f))));

    loadingCaption = add("Loading_loading.png", 509, 585);
    constexpr float kDotX[3] = {582, 592, 602};
    constexpr float kAppearAfter[3] = {1.0f, 2.0f, 3.0f};
    for (std::size_t i = 0; i < loadingDots.size(); ++i) {
        Sprite* dot = add("Loading_dot_animation.png", kDotX[i], 575);
        dot->setScale(0.0f);
        // The waits before and after the growth add up to 4 s for each dot, so all three repeat
        // every 4.1 s and keep their one-second spacing. The shrink is started as a separate
        // action and adds nothing to that round.
        dot->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(kAppearAfter[i]), ScaleTo::create(0.1f, 1.0f), DelayTime::create(4.0f - kAppearAfter[i]),
            CallFunc::create([dot] { dot->runAction(ScaleTo::create(0.1f, 0.0f)); }))));
        loadingDots[i] = dot;
    }

    progressBack = add("LoadingScreen_ProgressBack.png", 683, 121);
    progressBar = ProgressTimer::create(Sprite::create("LoadingScreen_ProgressFront.png"));
    progressBar->setType(ProgressTimer::Type::Bar);
    progressBar->setAnchorPoint({1.0f, 0.0f});
    // Midpoint x 0 with a change rate along x alone makes the bar fill from left to right at full
    // height.
    progressBar->setMidpoint({0.0f, 1.0f});
    progressBar->setBarChangeRate({1.0f, 0.0f});
    progressBar->setPercentage(0.0f);
    progressBar->setPosition(485.0f, 1.0f);
    progressBack->addChild(progressBar, 3);
    progressBar->runAction(ProgressFromTo::create(kLoadingSeconds, 0.0f, 100.0f));

    // Uses the same duration as the bar, so the two finish together.
    scheduleOnce([this](float) { levelRedirect(); }, kLoadingSeconds, "levelRedirect");
    return true;
}

void LoadingScreen::levelRedirect() {
    unscheduleUpdate();
    unscheduleAllCallbacks();
    isLoadingScreen = false;
}

void LoadingScreen::ads_show() {
    HostBridge& bridge = HostBridge::instance();
    bridge.callStaticVoid(kAdsClass, "showInterstitial", "()V");
    bridge.callStaticVoid(kAdsClass, "cacheInterstitial", "()V");
}

void LoadingScreen::onKeyReleased(KeyCode key, Event* event) {
    (void)event;
    // Back silences the effects but does not leave the scene, and the timer for levelRedirect
    // keeps running.
    if (key == KeyCode::Back) {
        AudioEngine::instance().stopAllEffects();
    }
}
