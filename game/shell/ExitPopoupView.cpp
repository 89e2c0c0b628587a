/*
 * Asks over the running activity whether to leave, and carries out the answer. init sets the
 * shared isExitShow flag, which makes the level-complete popup ignore touches, and puts the
 * pictures on one inner layer. A touch picks one button: Yes replaces the scene, No clears the
 * flag, resumes the activity and removes the popup, and More opens a list while the question
 * stays. decided_ makes Yes and No final, while morePending_ only holds off repeated presses of
 * More.
 */
#include "shell/ExitPopoupView.h"

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "services/ButtonPress.h"
#include "services/KivoMoreApps.h"
#include "services/SceneChange.h"
#include "services/SceneHooks.h"
#include "services/ScreenSetup.h"
#include "shell/LevelCatalogue.h"
#include "shell/LevelScreenNew.h"

using namespace engine;

namespace {}  // namespace

ExitPopoupView* ExitPopoupView::create() { return makeAutoreleased<ExitPopoupView>(); }

bool ExitPopoupView::init() {
    if (!Layer::init()) {
        return false;
    }
    listenForKeys(this);

    isExitShow = true;

    takeDesignScaleOfWindow(*this);

    listenForTouches(this);

    popupLayer = Layer::create();
    addChild(popupLayer, 10);
    const float sx = designScaleX;
    const float sy = designScaleY;
    // Takes positions in design units and scales them to the window. Pictures are added back to
    // front, so the mandala has to come before the thumb and the character that are drawn over it.
    auto add = [this, sx, sy](const char* file, float x, float y) {
        Sprite* sprite = Sprite::create(file);
        sprite->setPosition(x * sx, y * sy);
        popupLayer->addChild(sprite);
        return sprite;
    };
    dimBackground = add("loading_LandScape_background.png", 683, 384);
    dimBackground->setScale(2 * sx, 2 * sy);
    popupFrame = add("exit_Popup.png", 1034, 332);
    popupFrame->setScale(designScale);
    titleSprite = add("exit_title.png", 1029, 384);
    titleSprite->setScale(sx, sy);
    mandalaSprite = add("exit_Mandala.png", 1041, 540);
    // Half a turn in 5 s, repeated without end, gives a full turn every 10 s.
    mandalaSprite->runAction(RepeatForever::create(RotateBy::create(5.0f, 180.0f)));
    thumbSprite = add("exit_thumb.png", 1043, 538);
    charSprite = add("exit_Char.png", 1046, 534);
    noButton = add("exit_no.png", 1148, 289);
    moreAppsButton = add("exit_more.png", 1049, 210);
    yesButton = add("exit_yes.png", 920, 290);

    scheduleUpdate();
    return true;
}

void ExitPopoupView::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (touches.empty() || isLoadingScreen || decided_) {
        return;
    }
    // The buttons are children of popupLayer, so the touch must be in that layer's space to
    // compare with them.
    const Vec2 point = popupLayer->convertToNodeSpace(touches.front()->getLocation());

    if (isHit(moreAppsButton, point)) {
        if (morePending_) {
            return;
        }
        // Held until the two steps of 0.1 s are over, so another press within 0.2 s does nothing.
        // decided_ stays false, which leaves Yes and No open.
        morePending_ = true;
        GameApplication::sendLevelCompleteStatus("ExitPopY");
        clearRectAds();
        GameApplication::sendLevelCompleteStatus("ExitM");
        moreAppsButton->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.1f, 0.8f)),
                                                   EaseBackOut::create(ScaleTo::create(0.1f, 1.0f)),
                                                   CallFunc::create([this] { morePending_ = false; })));
        // A delay of 0 defers the call to the scheduler's next pass, out of the touch handler; it
        // does not wait for the button's animation.
        scheduleOnce([this](float) { more_app(); }, 0.0f, "more_app");
    } else if (isHit(yesButton, point) && isExitShow) {
        decided_ = true;
        leave();
    } else if (isHit(noButton, point) && isExitShow) {
        decided_ = true;
        close();
    }
}

// Reached once at most, as decided_ is set before the call. With level 8 and dish 3 the hub is the
// food menu; with dish 0 there is no hub and the level menu opens.
void ExitPopoupView::leave() {
    isExitYesTap = true;
    GameApplication::sendLevelCompleteStatus("ExitPopY");
    clearRectAds();
    const catalogue::Row* hub = catalogue::hubOf(whichLevel, whichDish);
    replaceWithFade(0.5f, hub != nullptr ? hub->scene : &LevelScreenNew::createScene);
}

void ExitPopoupView::close() {
    GameApplication::sendLevelCompleteStatus("ExitN");
    noButton->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.1f, 0.9f)),
                                         EaseBackOut::create(ScaleTo::create(0.1f, 0.8f))));
    // The wait of 0.2 s matches the button's two steps of 0.1 s. isExitShow falls only after it,
    // so layers that test the flag stay quiet until then. RemoveSelf has to come last, because
    // removing the popup ends its own actions. A top layer that is not BackKeyPausable is simply
    // not resumed.
    runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([] {
                                   isExitShow = false;
                                   // The activity's back key paused it; it goes on now.
                                   Scene* running = Director::getInstance().getRunningScene();
                                   Node* top = running != nullptr ? running->getTopLayer() : nullptr;
                                   if (auto* pausable = dynamic_cast<BackKeyPausable*>(top)) {
                                       pausable->resumeAfterExitPopup();
                                   }
                               }),
                               RemoveSelf::create()));
    isLoadingScreen = false;
    clearRectAds();
}

void ExitPopoupView::more_app() {
    GameApplication::sendLevelCompleteStatus("MoreClick");
    KivoMoreApps::createMoreAppLayout(this, {683, 384}, 1.0f, 200);
}

// Back does not close the popup here. Dropping the callbacks also cancels a more_app call that is
// still waiting for its turn.
void ExitPopoupView::onKeyReleased(KeyCode key, Event* event) {
    (void)event;
    if (key != KeyCode::Back) {
        return;
    }
    AudioEngine::instance().stopAllEffects();
    unscheduleUpdate();
    unscheduleAllCallbacks();
}
