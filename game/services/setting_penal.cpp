/*
 * Builds the button overlay and a watch-video popup on one layer, then routes each touch by state:
 * busy marker first, then the open popup, then the exit guard, then the buttons. `isExitShow` is
 * the guard that both popups share, so whoever clears it must first check that no exit popup is
 * still up. A rewarded video is awaited by polling a preference in `update`, which either unlocks
 * levels or moves on to the part after Skip. Building comes before listening in `init`, as the
 * touch handler uses the sprites unchecked.
 */
#include "services/setting_penal.h"

#include <algorithm>
#include <cstdio>

#include "app/GameApplication.h"
#include "app/Globals.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "services/ButtonPress.h"
#include "services/DesignSprite.h"
#include "services/KivoMoreApps.h"
#include "services/SceneChange.h"
#include "services/SceneHooks.h"
#include "services/ScreenSetup.h"
#include "shell/CompletePopupClass.h"
#include "shell/ExitPopoupView.h"
#include "shell/LevelCatalogue.h"

using namespace engine;

namespace {

// Far outside the screen: where hidden sprites wait.
constexpr float kPark = 12345678848.0f;
// One key ties the timer's start, its stop in `closeWatchVideoPopup` and the test in
// `isLevelCycling` together.
constexpr const char* kCycleKey = "levelCycle";

// The levels where Save takes a picture. On another level the button still sounds and asks for the
// permission, but `dispatchSave` stops there.
bool hasPhotoCapture(int level) {
    return level == 1 || level == 2 || level == 5 || level == 11 || level == 12 || level == 15;
}

}  // namespace

setting_penal* setting_penal::create() { return makeAutoreleased<setting_penal>(); }

bool setting_penal::init() {
    if (!Layer::init()) {
        return false;
    }
    // These flags can outlast a scene, so a new panel clears them; a guard left set would make it
    // ignore its buttons and the back key.
    isExitShow = false;
    isLoadingScreen = false;
    isCommonPop = false;

    winSize = Director::getInstance().getWinSize();
    // Must run before the two build calls, which place and size everything by the design scales;
    // until then these hold 1.
    takeDesignScaleOfWindow(*this);

    buildButtons();
    buildWatchVideoPopup();

    listenForKeys(this, [this](KeyCode key, Event* event) { onKeyReleased(key, event); });

    // Only a touch's start is used here.
    auto ignore = [](const std::vector<Touch*>&, Event*) {};
    listenForTouches(
        this, [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); }, ignore, ignore);
    return true;
}

void setting_penal::buildButtons() {
    const float sx = designScaleX;
    const float sy = designScaleY;
    // Never seen: it serves as a timer. While a `DelayTime` runs on it, `onTouchesBegan` drops
    // every touch.
    panelBusyMarker = addScaledSprite(this, "Setting_Back.png", {kPark, kPark}, 0.0f, 0.0f);

    ringSprite = addScaledSprite(this, "Setting_4Rotation_Anim.png", {1300 * sx, 700 * sy}, sx, sy);
    // 720 degrees in 10 seconds is one full turn every 5 seconds. The ring shares the more-apps
    // button's position and is added before it, so it turns behind it.
    ringSprite->runAction(RepeatForever::create(RotateBy::create(10.0f, 720.0f)));
    moreAppsButton = addScaledSprite(this, "Setting_4.png", {1300 * sx, 700 * sy}, sx, sy);
    backButton = addScaledSprite(this, "Setting_Back.png", {70 * sx, 700 * sy}, sx, sy);

    if (showsIconAd(whichLevel)) {
        KivoMoreApps::LoadIconAd(this, {180 * sx, 708 * sy}, 0.75f, 100);
    }

    // These three start at scale 0; the activity scales them up when it wants them. Done and Skip
    // also need opacity 255 to react.
    doneButton = addScaledSprite(this, "Setting_Done.png", {1190 * sx, 700 * sy}, 0.0f, 0.0f);
    saveButton = addScaledSprite(this, "Setting_Save.png", {1090 * sx, 700 * sy}, 0.0f, 0.0f);
    skipButton = addScaledSprite(this, "Setting_Skip.png", {187 * sx, 700 * sy}, 0.0f, 0.0f);
}

void setting_penal::buildWatchVideoPopup() {
    const float sx = designScaleX;
    const float sy = designScaleY;
    watchVideoPopup = Layer::create();
    // Scale is the popup's open state: 0 is closed, exactly 1 is open and taking touches. Its
    // z-order of 99 keeps it under the exit popup's 100.
    watchVideoPopup->setScale(0.0f);
    addChild(watchVideoPopup, 99);

    // Window units as laid out: the two offsets and the centre are not scaled.
    videoDimmer = addScaledSprite(watchVideoPopup, "loading_LandScape_background.png", {683, 384}, 2 * sx, 2 * sy);
    videoFrame = addScaledSprite(watchVideoPopup, "exit_Popup.png", {683, 384}, designScale, designScale);
    // Only the design point is scaled, then shifted by the fixed offset. At scales of 1 the title
    // lands at (1029 - 351, 334 + 52) = (678, 386), close to the centre (683, 384).
    videoTitle = addScaledSprite(watchVideoPopup, "video_title.png", {1029 * sx - 351, 334 * sy + 52}, sx, sy);
    videoLevelPicture = addScaledSprite(watchVideoPopup, "LS_Lvl1.png", {1046 * sx - 351, 524 * sy + 52}, 1, 1);

    videoLevelTitle = Label::createWithTTF(levelTitle(1), "BIG_BOTTOM_TYPEFACE_NORMAL.TTF", 12.0f, {},
                                           Label::HAlign::Center, Label::VAlign::Center);
    // The label may be null, and the popup then works without a title; `cycleLevelPicture` makes
    // the same check.
    if (videoLevelTitle != nullptr) {
        videoLevelTitle->setLineSpacing(-20.0f);
        videoLevelTitle->setTextColor(Color4B::WHITE);
        // The label is a child of the picture, so its position is in the picture's own space: the
        // middle across, and 52 below the middle.
        const Size picture = videoLevelPicture->getContentSize();
        videoLevelTitle->setPosition(picture.width / 2, picture.height / 2 - 52);
        videoLevelPicture->addChild(videoLevelTitle);
    }

    // With both scales at 1, No stands at x 797 and Yes at x 569, both at y 282, so Yes is on the
    // left.
    videoNoButton = addScaledSprite(watchVideoPopup, "exit_no.png", {1148 * sx - 351, 230 * sy + 52}, 1, 1);
    videoYesButton = addScaledSprite(watchVideoPopup, "exit_yes.png", {920 * sx - 351, 230 * sy + 52}, 1, 1);

    // Changes the picture every second after a first second's wait, even while the popup is still
    // at scale 0, until `closeWatchVideoPopup` stops it.
    schedule([this](float) { cycleLevelPicture(); }, 1.0f, REPEAT_FOREVER, 1.0f, kCycleKey);
}

void setting_penal::cycleLevelPicture() {
    const int n = Random::uniformInt(1, totalLevels);
    // Room for any 32-bit number: 6 letters, up to 11 characters for the number, 4 for the ending
    // and the closing zero make 22.
    char file[32];
    std::snprintf(file, sizeof file, "LS_Lvl%d.png", n);
    videoLevelPicture->setTexture(std::string(file));
    if (videoLevelTitle != nullptr) {
        videoLevelTitle->setString(levelTitle(n));
    }
}

bool setting_penal::isLevelCycling() const { return isScheduled(kCycleKey); }

bool setting_penal::showsIconAd(int level) { return level != 1 && level != 2 && level != 7 && level != 15; }

// --- Touches ----------------------------------------------------------------

void setting_penal::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)event;
    if (touches.empty()) {
        return;
    }
    const Vec2 world = touches.front()->getLocation();
    // The panel's buttons are tested in the panel's space. The popup has its own scale, so it gets
    // the world point and converts that itself.
    const Vec2 point = convertToNodeSpace(world);

    if (panelBusyMarker->getNumberOfRunningActions() > 0) {
        return;
    }
    // This has to come before the guard test, because opening the popup sets `isExitShow` too and
    // its own buttons would otherwise be dead. A touch beside Yes and No ends here as well, so
    // nothing under the popup reacts.
    if (watchVideoPopup->getScaleX() == 1.0f && watchVideoPopup->getScaleY() == 1.0f) {
        onWatchVideoPopupTouch(watchVideoPopup->convertToNodeSpace(world));
        return;
    }
    if (isExitShow) {
        return;
    }

    if (isHit(moreAppsButton, point)) {
        PlaySound("buttons.mp3");
        pulse(moreAppsButton);
        scheduleOnce(
            [this](float) {
                GameApplication::sendLevelCompleteStatus("MoreClick");
                KivoMoreApps::createMoreAppLayout(this, {683, 384}, 1.0f, 200);
            },
            0.4f, "openMoreApps");
    } else if (isHit(backButton, point)) {
        GameApplication::sendLevelCompleteStatus("BackBtn");
        PlaySound("buttons.mp3");
        pulse(backButton);
        // The guard can change during these 0.4 seconds, for instance when the back key opens the
        // popup first, so `openExitPopup` tests it again.
        scheduleOnce([this](float) { openExitPopup(); }, 0.4f, "openExitPopup");
    } else if (isFromLevelScreen || isLevelUnlocked(whichLevel)) {
        onUnlockedTouch(point);
    } else {
        // On a locked level, a touch anywhere except on the more-apps and back buttons leads to
        // the video offer.
        openWatchVideoPopup();
    }
}

// True when a button took the touch. Either answer closes the popup; only Yes asks for the video
// and starts the poll.
bool setting_penal::onWatchVideoPopupTouch(const Vec2& point) {
    auto press = [](Sprite* button) {
        button->runAction(Sequence::create(ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.3f, 1.0f)));
    };
    if (isHit(videoYesButton, point)) {
        PlaySound("tap.mp3");
        press(videoYesButton);
        GameApplication::ShowRewardVideo();
        startRewardPoll();
        closeWatchVideoPopup();
        return true;
    }
    if (isHit(videoNoButton, point)) {
        PlaySound("tap.mp3");
        press(videoNoButton);
        closeWatchVideoPopup();
        return true;
    }
    return false;
}

void setting_penal::onUnlockedTouch(const Vec2& point) {
    if (isHit(skipButton, point) && skipButton->getOpacity() == 255) {
        // One video per wait: a second Skip while the reward is awaited is dropped.
        if (isRewardPollRunning()) {
            return;
        }
        PlaySound("buttons.mp3");
        skipButton->runAction(pressPulse(0.3f, 0.95f, designScaleX, designScaleY, [] {
            isSkipLvl = true;
            GameApplication::ShowRewardVideo();
        }));
        // Starts at once, while the video is only asked for from the pulse's callback. A second
        // tap during the pulse therefore already finds the poll running and is dropped.
        startRewardPoll();
    } else if (isHit(doneButton, point) && doneButton->getOpacity() == 255) {
        // 250 looks almost the same as 255 but fails the test above, so Done works once until
        // something sets its opacity back to 255.
        doneButton->setOpacity(250);
        doneButton->stopAllActions();
        PlaySound("buttons.mp3");
        doneButton->runAction(
            pressPulse(0.3f, 0.95f, designScaleX, designScaleY, [this] { CompletePopupClass::openOn(this, 0); }));
    } else if (isHit(saveButton, point)) {
        PlaySound("tap.mp3");
        saveButton->setScale(designScale);
        HostBridge::instance().callStaticVoid(AndroidJniPackage, "RequestPermission", "()V");
        dispatchSave();
    }
}

void setting_penal::dispatchSave() {
    if (!hasPhotoCapture(whichLevel)) {
        return;
    }
    // The panel must be a direct child of the scene that takes the photo; under any other parent
    // the save quietly does nothing.
    auto* scene = dynamic_cast<PhotoCaptureScene*>(getParent());
    if (scene == nullptr) {
        return;
    }
    if (whichLevel == 2) {
        scene->setShareRequested(false);
    }
    scene->capturePhotoToSave();
}

void setting_penal::pulse(Sprite* button) { button->runAction(pressPulse(0.3f, 0.95f, designScaleX, designScaleY)); }

// --- Popups -----------------------------------------------------------------

void setting_penal::openWatchVideoPopup() {
    // The marker's 0.5 seconds outlast the 0.2 seconds of scaling, so no touch arrives while the
    // popup is only partly open.
    panelBusyMarker->runAction(DelayTime::create(0.5f));
    isExitShow = true;
    watchVideoPopup->runAction(ScaleTo::create(0.2f, 1.0f));
}

void setting_penal::closeWatchVideoPopup() {
    panelBusyMarker->runAction(DelayTime::create(0.5f));
    unschedule(kCycleKey);
    // The guard drops when the popup is gone, so the activity under it does
    // not take the Yes or No tap as its own.
    watchVideoPopup->runAction(Sequence::create(ScaleTo::create(0.2f, 0.0f), CallFunc::create([this] {
                                                    if (!hasExitPopup()) {
                                                        isExitShow = false;
                                                    }
                                                })));
}

void setting_penal::openExitPopup() {
    // A popup on a scene going out would go with it and leave the guard set
    // over the scene coming in, which would then ignore every touch.
    if (isExitShow || sceneIsLeaving(this)) {
        return;
    }
    ExitPopoupView* popup = ExitPopoupView::create();
    if (popup == nullptr) {
        return;
    }
    // Set only once the popup exists; a failed creation must not leave the panel locked with
    // nothing to close.
    isExitShow = true;
    addChild(popup, 100);
    Preferences::instance().setBool("rectads", true);
    Preferences::instance().flush();
}

bool setting_penal::hasExitPopup() const {
    const auto& children = getChildren();
    // Looks at the children instead of `isExitShow`, since that flag is also set by the
    // watch-video popup and can't tell which one is up.
    return std::any_of(children.begin(), children.end(),
                       [](Node* child) { return dynamic_cast<ExitPopoupView*>(child) != nullptr; });
}

void setting_penal::onKeyReleased(KeyCode key, Event* event) {
    (void)event;
    if (key == KeyCode::Back && !isExitShow) {
        openExitPopup();
    }
}

// --- Reward poll --------------------------------------------------------------

void setting_penal::startRewardPoll() { scheduleUpdate(); }

void setting_penal::update(float dt) {
    (void)dt;
    Preferences& prefs = Preferences::instance();
    // While the flag is missing or false the poll simply stays scheduled and looks again on the
    // next frame.
    if (!prefs.getBool("AllowApplovin", false)) {
        return;
    }
    if (!isLevelUnlocked(whichLevel)) {
        // The lock state, not the button pressed, decides what the reward does: on a locked level
        // it opens all levels from 1 up. The clamp keeps the loop inside the array: with 21
        // entries and 30 levels, `last` would be 20. Entry 0 is left alone.
        const int last = std::clamp(totalLevels, 0, static_cast<int>(std::size(isVideo)) - 1);
        for (int level = 1; level <= last; ++level) {
            isVideo[level] = true;
        }
    } else {
        // The part after Skip, where the level has one (nullptr changes nothing).
        replaceWithFade(0.5f, catalogue::skip(whichLevel));
    }
    // Clearing the flag keeps one reward from counting twice, and ending the updates lets Skip be
    // used again.
    prefs.setBool("AllowApplovin", false);
    unscheduleUpdate();
    // An exit popup opened meanwhile keeps its guard.
    if (!hasExitPopup()) {
        isExitShow = false;
    }
}

// --- Sounds -----------------------------------------------------------------

void setting_penal::PlaySound(const std::string& path) {
    AudioEngine::instance().playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

unsigned setting_penal::PlaySound(const std::string& path, bool loop) {
    // Only the newest id is kept, so a caller that must stop an earlier effect has to store the
    // returned value.
    lastEffectId_ = AudioEngine::instance().playEffect(path, loop, 1.0f, 0.0f, 1.0f);
    return lastEffectId_;
}

void setting_penal::stopAllSound() { AudioEngine::instance().stopAllEffects(); }

void setting_penal::TapSound() { PlaySound("button_tap_new.mp3"); }

void setting_penal::appreciationSound() {
    char file[32];
    std::snprintf(file, sizeof file, "appreciation_%d.mp3", Random::uniformInt(1, 6));
    PlaySound(std::string(file));
}
