/*
 * Plays a timed splash and then moves on to the main screen. init builds the sprites, starts the
 * looping timer and dot animations, and shifts the layer; these loops are decoration and decide
 * nothing. The progress bar and the one-shot levelRedirect timer run side by side over the same
 * kSplashSeconds, so the bar shows elapsed time and not real loading work.
 */
#include "shell/StartScreen.h"

#include "app/GameApplication.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/render/Animation.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "services/DesignSprite.h"
#include "services/KivoMoreApps.h"
#include "services/SceneChange.h"
#include "services/SceneFactory.h"
#include "services/ScreenSetup.h"
#include "shell/MainScreen.h"

using namespace engine;

namespace {

// Everything but the background stands this much higher.
constexpr float kLift = 80.0f;

}  // namespace

Scene* StartScreen::createScene() { return createSceneWith<StartScreen>(); }

StartScreen* StartScreen::create() { return makeAutoreleased<StartScreen>(); }

bool StartScreen::init() {
    if (!Layer::init()) {
        return false;
    }
    clearRectAds();
    listenForKeys(this);

    winSize = Director::getInstance().getWinSize();
    takeDesignScaleOfWindow(*this);

    GameApplication::GetBannerHeight(this);
    schedule([this](float) { GameApplication::GetBannerHeight(this); }, 0.5f, "banner");

    buildStage();
    startDots();

    setPositionY(kLift);
    // The layer's lift would carry the background along, so it is lowered by the same 80 and stays
    // where it was in the window. This needs the sprite from buildStage.
    backgroundSprite->setPositionY(backgroundSprite->getPositionY() - kLift);

    // Uses the same constant as the timer below, so that the bar is full just when the screen
    // changes; alter both together.
    progressBar->runAction(Sequence::create(DelayTime::create(0.0f), ProgressFromTo::create(kSplashSeconds, 0, 100)));
    scheduleOnce([this](float) { levelRedirect(); }, kSplashSeconds, "levelRedirect");

    listenForTouches(this);
    return true;
}

void StartScreen::buildStage() {
    const float sx = designScaleX;
    const float sy = designScaleY;
    auto add = [this, sx, sy](const char* file, float x, float y) { return addDesignSprite(this, file, x, y, sx, sy); };
    backgroundSprite = add("StartScreen_BG.png", 683, 384);

    timerSprite = add("StartScreen_Timer5.png", 690, 590);
    Animation* ticking = Animation::create(0.3f);
    for (int i = 1; i <= 9; ++i) {
        ticking->addSpriteFrameWithFile("StartScreen_Timer" + std::to_string(i) + ".png");
    }
    // The sprite is created with picture 5, but this loop then runs through pictures 1 to 9
    // without end.
    timerSprite->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.0f), Animate::create(ticking))));

    loadingCaption = add("startscreen_loading.png", 683, 492);
    dotPositions = {Vec2{756, 485}, Vec2{766, 485}, Vec2{774, 485}};
    for (std::size_t i = 0; i < loadingDots.size(); ++i) {
        loadingDots[i] = add("Startscreen_dot.png", dotPositions[i].x, dotPositions[i].y);
        // Scale zero hides the dot until its action in startDots enlarges it.
        loadingDots[i]->setScale(0.0f);
    }
    iconSprite = add("StartScreen_Icon.png", 683, 317);
    progressBack = add("StartScreen_ProgressBack.png", 682, 73);

    progressBar = ProgressTimer::create(Sprite::create("StartScreen_ProgressFront.png"));
    progressBar->setType(ProgressTimer::Type::Bar);
    progressBar->setAnchorPoint({1.0f, 0.0f});
    // The bar changes in width only, and the midpoint's x of 0 makes it grow from the left edge.
    progressBar->setBarChangeRate({1.0f, 0.0f});
    progressBar->setMidpoint({0.0f, 1.0f});
    progressBar->setPercentage(0.0f);
    // Measured inside progressBack. With the anchor at the bottom right corner, 498 is where the
    // bar's right end lies.
    progressBar->setPosition(498.0f, -1.0f);
    progressBack->addChild(progressBar, 3);
}

void StartScreen::startDots() {
    // Dot n appears n seconds into the cycle; all vanish together at 4.1 s.
    constexpr float kAppearAfter[3] = {1.0f, 2.0f, 3.0f};
    constexpr float kCycleEnd = 4.0f;
    for (std::size_t i = 0; i < loadingDots.size(); ++i) {
        Sprite* dot = loadingDots[i];
        // The waits add up to the same round for each dot: for the second, 2 + 0.1 + 2 = 4.1 s.
        // The shrinking is started as a separate action, so it does not lengthen the round; its
        // 0.1 s are over well before the earliest next growth, 1 s into the new round.
        dot->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(kAppearAfter[i]), ScaleTo::create(0.1f, 1.0f),
                             DelayTime::create(kCycleEnd - kAppearAfter[i]),
                             CallFunc::create([dot] { dot->runAction(ScaleTo::create(0.1f, 0.0f)); }))));
    }
}

void StartScreen::levelRedirect() {
    // The method is public and may be called besides the timer; only the first call changes the
    // scene.
    if (redirected_) {
        return;
    }
    redirected_ = true;
    // The home screen's icon ad needs the cross-promotion object.
    KivoMoreApps::getInstance();
    replaceWithFade(0.5f, &MainScreen::createScene);
}
