#include "shell/SkipView.h"

#include "activities/rituals/PanchmasiView_Decoration.h"
#include "activities/sweets/PinataCakeMaking.h"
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

using namespace engine;

namespace {

bool hits(const Node* node, const Vec2& point) {
    if (node == nullptr) {
        return false;
    }
    const Rect box = node->getBoundingBox();
    return box.size.width > 0.0f && box.size.height > 0.0f && box.containsPoint(point);
}

void playEffect(const char* file) { AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

FiniteTimeAction* press() { return Sequence::create(ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.2f, 1.0f)); }

}  // namespace

Scene* SkipView::createScene() {
    Scene* scene = Scene::create();
    if (SkipView* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

SkipView* SkipView::create() { return makeAutoreleased<SkipView>(); }

bool SkipView::init() {
    if (!Layer::init()) {
        return false;
    }
    Preferences::instance().setBool("rectads", false);
    Preferences::instance().flush();
    EventDispatcher& events = Director::getInstance().getEventDispatcher();
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
    events.addEventListenerWithSceneGraphPriority(keys, this);
    AudioEngine::instance().stopAllEffects();
    isExitShow = true;
    // Laid out in window units.
    designScaleX = 1.0f;
    designScaleY = 1.0f;
    designScale = 1.0f;

    auto add = [this](const char* file, float x, float y) {
        Sprite* sprite = Sprite::create(file);
        sprite->setPosition(x, y);
        addChild(sprite);
        return sprite;
    };
    dimBackground = add("DVT_MS_Bg.png", 683, 384);
    dimBackground->setScale(1.0f, 2.0f);
    dimBackground->setColor(Color3B::BLACK);
    dimBackground->setOpacity(180);
    popupFrame = add("SkipPopup.png", 696, 380);
    popupText = add("SkipPopupText.png", 698, 451);
    popupText->setScale(0.95f, 1.0f);
    videoButton = add("SkipPopupBtn1.png", 568, 314);
    closeButton = add("SkipPopupBtn2.png", 845, 312);

    auto* touches = EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
    touches->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
    touches->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
    touches->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
    events.addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}

void SkipView::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (touches.empty() || decided_) {
        return;
    }
    const Vec2 point = convertToNodeSpace(touches.front()->getLocation());
    if (hits(videoButton, point) && videoButton->getNumberOfRunningActions() == 0) {
        decided_ = true;
        playEffect("tap.mp3");
        videoButton->runAction(press());
        GameApplication::ShowRewardVideo();
        scheduleUpdate();
    } else if (hits(closeButton, point) && closeButton->getNumberOfRunningActions() == 0) {
        decided_ = true;
        playEffect("tap.mp3");
        closeButton->runAction(Sequence::create(press(), CallFunc::create([this] { closeSelf(); })));
    }
}

void SkipView::update(float dt) {
    (void)dt;
    Preferences& prefs = Preferences::instance();
    if (!prefs.getBool("AllowApplovin", false)) {
        return;
    }
    Director& director = Director::getInstance();
    const bool canChange = !director.hasPendingScene() && !director.isTransitionRunning();
    if (canChange && whichLevel == 7) {
        director.replaceScene(TransitionFade::create(0.5f, PinataCakeMaking::createScene()));
    } else if (canChange && whichLevel == 1) {
        director.replaceScene(TransitionFade::create(0.5f, PanchmasiView_Decoration::createScene()));
    }
    prefs.setBool("AllowApplovin", false);
    unscheduleUpdate();
    closeSelf();
}

void SkipView::closeSelf() {
    isExitShow = false;
    removeFromParent();
}

void SkipView::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)touches;
    (void)event;
}

void SkipView::onTouchesMoved(const std::vector<Touch*>& touches, Event* event) {
    (void)touches;
    (void)event;
}

void SkipView::onKeyReleased(KeyCode key, Event* event) {
    (void)key;
    (void)event;
}
