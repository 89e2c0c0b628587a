/*
 * Builds the home screen as a timed show and handles its two buttons and the back key. init
 * creates the sprites with their delayed actions: the title grows from 1.0 s to 5.5 s, idleEffect
 * takes over at 6.0 s, and the buttons slide in until 7.0 s. Touches go to onPlay or onMore, and
 * leaving_ is shared by Play and the back key so that the first of them to act wins.
 */
#include "shell/MainScreen.h"

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "services/ButtonPress.h"
#include "services/DesignSprite.h"
#include "services/KivoMoreApps.h"
#include "services/SceneChange.h"
#include "services/SceneFactory.h"
#include "services/ScreenSetup.h"
#include "services/TextToSpeechController.h"
#include "shell/LevelScreenNew.h"

using namespace engine;

namespace {

// How the title builds itself: where each piece stands, when it grows, how fast.
struct TitleStep {
    bool isMandala;
    int index;  // 0-based in its array
    Vec2 point;
    float after;
    float growth;
};

// Each of the eight pieces and three mandalas has one row; one without a row would stay at scale
// 0, unseen. The last growth starts at 5.0 s and takes 0.5 s, so the title is complete at 5.5 s.
constexpr TitleStep kTitleSteps[] = {
    {false, 0, {978, 546}, 1.0f, 1.0f},  {true, 0, {981, 585}, 2.0f, 1.0f},   {true, 1, {721, 649}, 2.5f, 1.0f},
    {true, 2, {1249, 613}, 3.0f, 1.0f},  {false, 1, {984, 629}, 3.5f, 1.0f},  {false, 2, {984, 521}, 4.0f, 1.0f},
    {false, 3, {689, 682}, 4.3f, 0.5f},  {false, 4, {713, 588}, 4.5f, 0.5f},  {false, 5, {702, 488}, 5.0f, 0.5f},
    {false, 6, {1236, 703}, 4.3f, 0.5f}, {false, 7, {1279, 500}, 5.0f, 0.5f},
};

}  // namespace

Scene* MainScreen::createScene() { return createSceneWith<MainScreen>(); }

MainScreen* MainScreen::create() { return makeAutoreleased<MainScreen>(); }

bool MainScreen::init() {
    if (!Layer::init()) {
        return false;
    }
    clearRectAds();
    listenForKeys(this);
    // Has to run before anything is placed, because the garden, the buttons and the title all use
    // the scale it sets.
    takeDesignScaleOfWindow(*this);

    // LevelScreenNew reads this flag in layOutPages to choose its slide-in, and clears it there.
    isFromMainScreen = true;
    whichScreenNo = 1;
    isLvlComplete = false;

    GameApplication::sendScreenName("MainScreen");
    GameApplication::GetBannerHeight(this);
    schedule([this](float) { GameApplication::GetBannerHeight(this); }, 0.1f, "banner");

    const float sx = designScaleX;
    const float sy = designScaleY;
    garden = addGardenStage(this, sx, sy);
    backgroundSprite = garden.background;

    characterSprite = Sprite::create("DVT_MS_Bg_Char.png");
    characterSprite->setPosition(334 * sx, 704 * sy);
    characterSprite->setScale(sx, sy);
    // An anchor near the top edge makes the character swing from there like a pendulum, not turn
    // about its middle.
    characterSprite->setAnchorPoint({0.4f, 0.95f});
    addChild(characterSprite);
    characterSprite->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(1.5f, 5.0f), RotateTo::create(1.5f, -5.0f))));
    blinkSprite = Sprite::create("DVT_MS_Bg_Char_Eye.png");
    // Unscaled, because it is a point inside the character's own picture. As a child, the blink
    // sways along with it.
    blinkSprite->setPosition(188, 638);
    characterSprite->addChild(blinkSprite);
    blinkSprite->runAction(RepeatForever::create(
        Sequence::create(Hide::create(), DelayTime::create(5.0f), Show::create(), DelayTime::create(0.3f))));

    buildButtons();

    auto add = [this, sx, sy](const char* file, float x, float y) { return addDesignSprite(this, file, x, y, sx, sy); };
    pots[0] = add("DVT_MS_Pot1.png", 96, 176);
    pots[1] = add("DVT_MS_Pot2.png", 1276, 167);
    garland = add("DVT_MS_Garland.png", 348, 700);

    buildTitle();
    // Half a second after the title is complete, so the idle loops do not compete with the growth
    // for scale and position.
    scheduleOnce([this](float) { idleEffect(); }, 6.0f, "idleEffect");

    // The background serves as a clock for the speech here. Unlike in the level menu, its actions
    // do not block touches.
    backgroundSprite->runAction(Sequence::create(DelayTime::create(4.8f), CallFunc::create([] {
                                                     TextToSpeechController::text_To_Speech("Dovetide", strVocalLang);
                                                 })));

    KivoMoreApps::LoadIconAd(this, {83 * sx, 535 * sy}, 1.0f, 200);

    listenForTouches(this);
    scheduleUpdate();
    return true;
}

void MainScreen::buildButtons() {
    const float sx = designScaleX;
    const float sy = designScaleY;
    auto add = [this, sx, sy](const char* file, Vec2 point) {
        return addDesignSprite(this, file, point.x, point.y, sx, sy);
    };
    // Moves to a design point after a wait. The more-apps button leaves at 5.5 s and arrives at
    // 6.5 s, Play leaves at 6.0 s and arrives at 7.0 s.
    auto arrive = [sx, sy](float after, Vec2 point) {
        return Sequence::create(DelayTime::create(after),
                                EaseBackOut::create(MoveTo::create(1.0f, {point.x * sx, point.y * sy})));
    };

    // Both buttons wait off screen to the right and slide in.
    moreButton = add("MS_Btn_More.png", {827 + 768, 192});
    // This endless pulse means the button always has a running action, so onMore cannot test for
    // an idle button and uses morePressing_ instead.
    moreButton->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(1.0f, 1.1f), ScaleTo::create(1.0f, 1.0f))));
    moreButtonRing = Sprite::create("MS_Btn_More_Back.png");
    const Size moreSize = moreButton->getContentSize();
    moreButtonRing->setPosition(moreSize.width / 2, moreSize.height / 2);
    moreButton->addChild(moreButtonRing, -1);
    moreButtonRing->runAction(RepeatForever::create(RotateBy::create(5.0f, -180.0f)));
    moreShadow = add("MS_PlayShadow.png", {828 + 768, 113});
    moreButton->runAction(arrive(5.5f, {827, 192}));
    moreShadow->runAction(arrive(5.5f, {828, 113}));

    playShadow = add("MS_PlayShadow.png", {1175 + 1000, 159});
    playButton = add("MS_PlayCircle.png", {1037 + 1000, 124});
    const Size playSize = playButton->getContentSize();
    playIcon = Sprite::create("MS_Playbtn.png");
    playIcon->setPosition(playSize.width / 2, playSize.height / 2);
    playButton->addChild(playIcon);
    // The pulse runs on the icon and the spin on the ring, not on playButton itself. That leaves
    // the button without actions once it has arrived, which onTouchesBegan relies on.
    playIcon->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(1.0f, 0.9f), ScaleTo::create(1.0f, 1.0f))));
    playRing = Sprite::create("MS_PlayCircle_Back.png");
    playRing->setPosition(playSize.width / 2, playSize.height / 2);
    playButton->addChild(playRing, -1);
    playRing->runAction(RepeatForever::create(RotateBy::create(5.0f, 180.0f)));
    playButton->runAction(arrive(6.0f, {1034, 239}));
    playShadow->runAction(arrive(6.0f, {1037, 124}));
}

void MainScreen::buildTitle() {
    const float sx = designScaleX;
    const float sy = designScaleY;
    for (int i = 0; i < 8; ++i) {
        titlePieces[i] = Sprite::create("MS_Title" + std::to_string(i + 1) + ".png");
        titlePieces[i]->setScale(0.0f);
        // Depth 0 for the first piece and 1 for the others draws them over it.
        addChild(titlePieces[i], i == 0 ? 0 : 1);
    }
    for (int i = 0; i < 3; ++i) {
        titleMandalas[i] = Sprite::create("MS_Mandala" + std::to_string(i + 1) + ".png");
        titleMandalas[i]->setScale(0.0f);
        addChild(titleMandalas[i]);
    }
    for (const TitleStep& step : kTitleSteps) {
        Sprite* sprite = step.isMandala ? titleMandalas[step.index] : titlePieces[step.index];
        sprite->setPosition(step.point.x * sx, step.point.y * sy);
        sprite->runAction(
            Sequence::create(DelayTime::create(step.after), EaseBackOut::create(ScaleTo::create(step.growth, sx, sy))));
    }
}

void MainScreen::idleEffect() {
    const float sx = designScaleX;
    const float sy = designScaleY;
    // Pulses twice in 0.4 s and rests for the remainder. Both uses wait 4 s in total, 0 + 4 and 1
    // + 3, so their rounds last 4.4 s each and the second piece stays one second behind the first.
    auto doublePulse = [sx, sy](float before, float after) {
        return RepeatForever::create(Sequence::create(
            {DelayTime::create(before), ScaleTo::create(0.1f, 0.8f * sx, 0.8f * sy), ScaleTo::create(0.1f, sx, sy),
             ScaleTo::create(0.1f, 0.8f * sx, 0.8f * sy), ScaleTo::create(0.1f, sx, sy), DelayTime::create(after)}));
    };
    auto rock = [](float degrees) {
        return RepeatForever::create(Sequence::create(DelayTime::create(1.0f), RotateTo::create(0.5f, degrees),
                                                      RotateTo::create(0.5f, 0.0f), DelayTime::create(1.0f)));
    };
    titlePieces[1]->runAction(doublePulse(0.0f, 4.0f));
    titlePieces[2]->runAction(doublePulse(1.0f, 3.0f));
    titlePieces[3]->runAction(rock(-20.0f));
    titlePieces[7]->runAction(rock(20.0f));
    // The piece nudges aside and returns to (1236, 703), its point in kTitleSteps. The two must be
    // changed together, or it would settle away from where it grew.
    titlePieces[6]->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(2.0f), MoveTo::create(0.5f, {1199 * sx, 713 * sy}),
                                               MoveTo::create(0.5f, {1236 * sx, 703 * sy}))));
}

void MainScreen::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (touches.empty() || leaving_) {
        return;
    }
    const Vec2 point = convertToNodeSpace(touches.front()->getLocation());
    // Play answers only once it has arrived and no press runs.
    if (isHit(playButton, point) && playButton->getNumberOfRunningActions() == 0) {
        onPlay();
    } else if (isHit(moreButton, point)) {
        onMore();
    }
}

void MainScreen::onPlay() {
    // Set before the pulse, not in its callback, so that further touches and the back key are
    // ignored while the press is still animating.
    leaving_ = true;
    playButton->runAction(pressPulse(0.5f, 0.9f, [] { replaceWithFade(0.3f, &LevelScreenNew::createScene); }));
}

void MainScreen::onMore() {
    if (morePressing_) {
        return;
    }
    morePressing_ = true;
    // The callback reopens the button when the pulse ends. The list itself is requested at once,
    // without waiting for it.
    moreButton->runAction(pressPulse(0.1f, 0.9f, [this] { morePressing_ = false; }));
    KivoMoreApps::createMoreAppLayout(this, {683, 384}, 1.0f, 200);
}

void MainScreen::onKeyReleased(KeyCode key, Event* event) {
    (void)event;
    if (key != KeyCode::Back || leaving_) {
        return;
    }
    // Set first, so a tap or a second back key that still arrives while the app is ending does
    // nothing.
    leaving_ = true;
    Director::getInstance().end();
}
