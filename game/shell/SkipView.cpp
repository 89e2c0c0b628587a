/*
 * Shows a dimmed popup with a video button and a close button, and acts on the first one accepted.
 * The video button asks for a reward video and starts the per-frame update, which waits for the
 * stored AllowApplovin flag before it fades to the scene given by the catalogue for whichLevel.
 * The close button only removes the popup after its press animation. Both ways end in closeSelf,
 * which lowers the isExitShow flag raised in init.
 */
#include "shell/SkipView.h"

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Sprite.h"
#include "services/ButtonPress.h"
#include "services/SceneChange.h"
#include "services/SceneFactory.h"
#include "services/ScreenSetup.h"
#include "shell/LevelCatalogue.h"

using namespace engine;

namespace {

void playEffect(const char* file) { AudioEngine::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

FiniteTimeAction* press() { return pressPulse(0.2f, 0.9f); }

}  // namespace

Scene* SkipView::createScene() { return createSceneWith<SkipView>(); }

SkipView* SkipView::create() { return makeAutoreleased<SkipView>(); }

bool SkipView::init() {
    if (!Layer::init()) {
        return false;
    }
    clearRectAds();
    listenForKeys(this);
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
    // Black at opacity 180 of 255 covers about 71 percent, so what lies behind stays faintly
    // visible.
    dimBackground->setOpacity(180);
    popupFrame = add("SkipPopup.png", 696, 380);
    popupText = add("SkipPopupText.png", 698, 451);
    popupText->setScale(0.95f, 1.0f);
    videoButton = add("SkipPopupBtn1.png", 568, 314);
    closeButton = add("SkipPopupBtn2.png", 845, 312);

    listenForTouches(this);
    return true;
}

void SkipView::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (touches.empty() || decided_) {
        return;
    }
    const Vec2 point = convertToNodeSpace(touches.front()->getLocation());
    if (isHit(videoButton, point) && videoButton->getNumberOfRunningActions() == 0) {
        decided_ = true;
        playEffect("tap.mp3");
        videoButton->runAction(press());
        GameApplication::ShowRewardVideo();
        // No result comes back from the call above; the answer is read from the preferences, so
        // polling starts here.
        scheduleUpdate();
    } else if (isHit(closeButton, point) && closeButton->getNumberOfRunningActions() == 0) {
        decided_ = true;
        playEffect("tap.mp3");
        // Removal waits for the end of the press, because the button is a child of this layer and
        // would vanish with it.
        closeButton->runAction(Sequence::create(press(), CallFunc::create([this] { closeSelf(); })));
    }
}

void SkipView::update(float dt) {
    (void)dt;
    Preferences& prefs = Preferences::instance();
    // A flag that was never stored reads as false, and the poll simply tries again on the next
    // frame.
    if (!prefs.getBool("AllowApplovin", false)) {
        return;
    }
    // This scene knows no running part: it skips from the level's first.
    replaceWithFade(0.5f, catalogue::skipFromFirstPart(whichLevel));
    // Clearing the flag uses up the reward. Left set, it would let the next poll skip without a
    // new video.
    prefs.setBool("AllowApplovin", false);
    unscheduleUpdate();
    closeSelf();
}

void SkipView::closeSelf() {
    isExitShow = false;
    // Kept last, as leaving the parent can release this object; no member may be used after it.
    removeFromParent();
}
