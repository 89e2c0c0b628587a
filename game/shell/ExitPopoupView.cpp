#include "shell/ExitPopoupView.h"

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Sprite.h"
#include "services/KivoMoreApps.h"
#include "services/SceneHooks.h"
#include "shell/LevelScreenNew.h"
#include "shell/RecipesLevelscreen.h"
#include "shopping/ShoplevelScreen.h"

using namespace engine;

namespace {

bool hits(const Node* node, const Vec2& point) {
    if (node == nullptr) {
        return false;
    }
    const Rect box = node->getBoundingBox();
    return box.size.width > 0.0f && box.size.height > 0.0f && box.containsPoint(point);
}

template <class SceneClass>
void replaceWithFade(float duration) {
    Director& director = Director::getInstance();
    if (director.hasPendingScene() || director.isTransitionRunning()) {
        return;
    }
    if (Scene* scene = SceneClass::createScene()) {
        director.replaceScene(TransitionFade::create(duration, scene));
    }
}

void clearRectAds() {
    Preferences::instance().setBool("rectads", false);
    Preferences::instance().flush();
}

}  // namespace

ExitPopoupView* ExitPopoupView::create() { return makeAutoreleased<ExitPopoupView>(); }

bool ExitPopoupView::init() {
    if (!Layer::init()) {
        return false;
    }
    EventDispatcher& events = Director::getInstance().getEventDispatcher();
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
    events.addEventListenerWithSceneGraphPriority(keys, this);

    isExitShow = true;

    const Size win = Director::getInstance().getWinSize();
    designScaleX = win.width / 1366.0f;
    designScaleY = win.height / 768.0f;
    designScale = (designScaleX + designScaleY) / 2.0f;

    auto* touches = EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
    touches->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
    touches->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
    touches->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
    events.addEventListenerWithSceneGraphPriority(touches, this);

    popupLayer = Layer::create();
    addChild(popupLayer, 10);
    const float sx = designScaleX;
    const float sy = designScaleY;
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
    const Vec2 point = popupLayer->convertToNodeSpace(touches.front()->getLocation());

    if (hits(moreAppsButton, point)) {
        if (morePending_) {
            return;
        }
        morePending_ = true;
        GameApplication::sendLevelCompleteStatus("ExitPopY");
        clearRectAds();
        GameApplication::sendLevelCompleteStatus("ExitM");
        moreAppsButton->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.1f, 0.8f)),
                                                   EaseBackOut::create(ScaleTo::create(0.1f, 1.0f)),
                                                   CallFunc::create([this] { morePending_ = false; })));
        scheduleOnce([this](float) { more_app(); }, 0.0f, "more_app");
    } else if (hits(yesButton, point) && isExitShow) {
        decided_ = true;
        leave();
    } else if (hits(noButton, point) && isExitShow) {
        decided_ = true;
        close();
    }
}

void ExitPopoupView::leave() {
    isExitYesTap = true;
    GameApplication::sendLevelCompleteStatus("ExitPopY");
    clearRectAds();
    if (whichLevel == 3) {
        replaceWithFade<ShoplevelScreen>(0.5f);
    } else if (whichLevel == 8 && whichDish != 0) {
        replaceWithFade<RecipesLevelscreen>(0.5f);
    } else {
        replaceWithFade<LevelScreenNew>(0.5f);
    }
}

void ExitPopoupView::close() {
    GameApplication::sendLevelCompleteStatus("ExitN");
    noButton->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.1f, 0.9f)),
                                         EaseBackOut::create(ScaleTo::create(0.1f, 0.8f))));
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

void ExitPopoupView::onTouchesMoved(const std::vector<Touch*>& touches, Event* event) {
    (void)touches;
    (void)event;
}

void ExitPopoupView::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    (void)touches;
    (void)event;
}

void ExitPopoupView::onKeyReleased(KeyCode key, Event* event) {
    (void)event;
    if (key != KeyCode::Back) {
        return;
    }
    AudioEngine::instance().stopAllEffects();
    unscheduleUpdate();
    unscheduleAllCallbacks();
}
