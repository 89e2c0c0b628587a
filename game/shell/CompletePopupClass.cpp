/*
 * Runs the popup shown over a finished level. openOn attaches it to a parent, init raises the
 * shared isLvlComplete flag and starts a timed entrance, and a touch then goes to one of three
 * button handlers. Each handler sets busy_ and does its real work in the callback it hands to
 * pressPulse. Level Screen and Play Again get the next scene from the catalogue by whichLevel and
 * whichDish, while More Games leaves the popup standing.
 */
#include "shell/CompletePopupClass.h"

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/ButtonPress.h"
#include "services/DesignSprite.h"
#include "services/KivoMoreApps.h"
#include "services/SceneChange.h"
#include "services/ScreenSetup.h"
#include "shell/LevelCatalogue.h"
#include "shell/LevelScreenNew.h"

using namespace engine;

namespace {

void playEffect(const char* file) { AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

}  // namespace

CompletePopupClass* CompletePopupClass::create() { return makeAutoreleased<CompletePopupClass>(); }

CompletePopupClass* CompletePopupClass::openOn(Node* parent, int z) {
    if (parent == nullptr || sceneIsLeaving(parent)) {
        return nullptr;
    }
    CompletePopupClass* popup = create();
    if (popup != nullptr) {
        // The popup comes autoreleased, so it is the parent's hold on it that keeps it alive past
        // this frame.
        parent->addChild(popup, z);
    }
    return popup;
}

bool CompletePopupClass::init() {
    if (!Layer::init()) {
        return false;
    }
    clearRectAds();
    listenForKeys(this);

    takeDesignScaleOfWindow(*this);
    KivoMoreApps::RemoveIconAd();
    touchEndCount = 1;

    isLvlComplete = true;
    GameApplication::ShowInterstitial();
    GameApplication::sendLevelCompleteStatus("ComPopShow");

    buildPictures();

    listenForTouches(this);
    scheduleUpdate();
    return true;
}

// The entrance is one timeline made of separate delays: the background fades from 0 s, the
// character slides from 1 to 2 s, board and message from 2 to 3 s, then the title and the buttons
// grow. Nothing links these delays, so a change to the board's timing has to be repeated in the
// title, the message and growIn.
void CompletePopupClass::buildPictures() {
    const float sx = designScaleX;
    const float sy = designScaleY;
    auto add = [](Node* parent, const char* file, Vec2 position, float scaleX, float scaleY) {
        return addScaledSprite(parent, file, position, scaleX, scaleY);
    };
    // Builds a fresh action on each call, because a running action belongs to a single node and
    // both the board and the message need one.
    auto arrive = [] { return EaseBackOut::create(MoveBy::create(1.0f, {-1000.0f, 0.0f})); };
    // A button makes the board's move at scale 0, so it is already in place when it grows.
    // growIn(0.2f) starts to grow at 2 + 1 + 0.2 = 3.2 s and is done at 3.7 s; the waits of 0.4
    // and 0.6 follow at steps of 0.2 s.
    auto growIn = [sx, sy](float wait) {
        return Sequence::create(DelayTime::create(2.0f), EaseBackOut::create(MoveBy::create(1.0f, {-1000.0f, 0.0f})),
                                DelayTime::create(wait), EaseBackOut::create(ScaleTo::create(0.5f, sx, sy)));
    };

    // The offsets of 1000 and the character's x are window units.
    background = add(this, "CompletePopup_Bg.png", {683 * sx, 384 * sy}, sx, sy);
    background->setOpacity(0);
    background->runAction(FadeTo::create(1.0f, 255));

    character = add(this, "DVT_MS_Bg_Char.png", {-768.0f, 384 * sy}, sx, sy);
    character->runAction(
        Sequence::create(DelayTime::create(1.0f), EaseBackOut::create(MoveTo::create(1.0f, {232.0f, 384 * sy}))));
    // A child of the character, so it rides along with the slide. It is hidden for 3 s and shown
    // for 0.5 s, a cycle of 3.5 s.
    characterEyes = add(character, "DVT_MS_Bg_Char_Eye.png", {185 * sx, 638 * sy}, sx, sy);
    characterEyes->runAction(RepeatForever::create(
        Sequence::create(Hide::create(), DelayTime::create(3.0f), Show::create(), DelayTime::create(0.5f))));

    board = add(this, "CompletePopup.png", {885 * sx + 1000, 398 * sy}, sx, sy);
    board->runAction(Sequence::create(DelayTime::create(2.0f), arrive()));

    // Stands at its final place from the start, unseen at scale 0. Its wait of 3 s is the board's
    // delay of 2 s plus its move of 1 s.
    titleSprite = add(this, "CompletePopupTitle.png", {885 * sx, 613 * sy}, 0.0f, 0.0f);
    titleSprite->runAction(Sequence::create(DelayTime::create(3.0f), EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)),
                                            CallFunc::create([] { playEffect("appreciation_5.mp3"); })));

    levelScreenButton = add(this, "CP_Level_Screen.png", {729 * sx + 1000, 216 * sy}, 0.0f, 0.0f);
    levelScreenButton->runAction(growIn(0.4f));
    moreGamesButton = add(this, "CP_More_Games.png", {885 * sx + 1000, 290 * sy}, 0.0f, 0.0f);
    moreGamesButton->runAction(growIn(0.2f));
    playAgainButton = add(this, "CP_Play_Again.png", {1048 * sx + 1000, 216 * sy}, 0.0f, 0.0f);
    playAgainButton->runAction(growIn(0.6f));

    messageLabel = Label::createWithTTF("Level Successfully Completed!", "REDRESSED.TTF", 50.0f, {530, 160},
                                        Label::HAlign::Center, Label::VAlign::Center);
    if (messageLabel != nullptr) {
        messageLabel->setOverflow(Label::Overflow::Shrink);
        messageLabel->setTextColor(Color4B::WHITE);
        messageLabel->setPosition(885 * sx + 1000, 433 * sy);
        addChild(messageLabel);
        messageLabel->runAction(Sequence::create(DelayTime::create(2.0f), arrive()));
    }
}

void CompletePopupClass::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    // While the exit popup is up the touch is not for this one, and busy_ keeps a second press
    // from starting a second scene change.
    if (touches.empty() || isExitShow || busy_) {
        return;
    }
    const Vec2 point = convertToNodeSpace(touches.front()->getLocation());
    if (isHit(levelScreenButton, point)) {
        onLevelScreen();
    } else if (isHit(playAgainButton, point)) {
        onPlayAgain();
    } else if (isHit(moreGamesButton, point)) {
        onMoreGames();
    }
}

// busy_ is not given back, since both branches replace the scene. Level 8 with dish 2 returns to
// the food menu; level 5 has no hub and goes to the level menu.
void CompletePopupClass::onLevelScreen() {
    busy_ = true;
    isLvlComplete = false;
    GameApplication::sendLevelCompleteStatus("ComPopLevelScreen");
    playEffect("btnClick.mp3");
    levelScreenButton->runAction(pressPulse(0.5f, 0.9f, [] {
        if (const catalogue::Row* hub = catalogue::hubOf(whichLevel, whichDish)) {
            replaceWithFade(0.5f, hub->scene);
        } else {
            replaceWithFade(0.3f, &LevelScreenNew::createScene);
        }
    }));
}

// Both flags change before it is known whether a scene exists, so the callback has to restore both
// when replayLevel fails.
void CompletePopupClass::onPlayAgain() {
    busy_ = true;
    isLvlComplete = false;
    GameApplication::sendLevelCompleteStatus("ComPopReplay");
    playEffect("btnClick.mp3");
    playAgainButton->runAction(pressPulse(0.5f, 0.9f, [this] {
        if (!replayLevel()) {
            // Nothing to replay: the popup stays up and usable.
            isLvlComplete = true;
            busy_ = false;
        }
    }));
}

// isLvlComplete stays set because the popup remains, and busy_ is released so that its buttons
// answer again afterwards.
void CompletePopupClass::onMoreGames() {
    busy_ = true;
    playEffect("btnClick.mp3");
    moreGamesButton->runAction(pressPulse(0.1f, 0.9f, [this] {
        busy_ = false;
        KivoMoreApps::createMoreAppLayout(this, {683, 384}, 1.0f, 200);
    }));
}

bool CompletePopupClass::replayLevel() {
    // A replay that finds the flag clear only sets it and shows no ad; replays that find it set
    // ask for an interstitial first.
    if (isFirstTimeAds) {
        GameApplication::ShowInterstitial();
    } else {
        isFirstTimeAds = true;
    }
    const SceneFactoryFn factory = catalogue::replay(whichLevel, whichDish);
    if (factory == nullptr) {
        return false;
    }
    replaceWithFade(0.3f, factory);
    return true;
}

void CompletePopupClass::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    (void)touches;
    (void)event;
    ++touchEndCount;
}
