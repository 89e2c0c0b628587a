#pragma once
// The overlay every activity lays over its stage: back and more-apps
// buttons, the icon ad, the Done / Save / Skip buttons the activity shows
// when it wants them, the level lock with its watch-video popup, the back
// key and the shared sound functions.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"

namespace engine {
class Label;
class Sprite;
class Touch;
}  // namespace engine

class setting_penal : public engine::Layer {
public:
    static setting_penal* create();
    bool init() override;
    // The reward poll: runs each frame while a rewarded video is awaited.
    void update(float dt) override;

    // Sound functions other scenes use through their panel.
    static void PlaySound(const std::string& path);
    // Keeps the id of the effect and returns it.
    unsigned PlaySound(const std::string& path, bool loop);
    static void stopAllSound();
    static void TapSound();
    static void appreciationSound();

    // Whether the panel carries the icon ad on this level.
    static bool showsIconAd(int level);
    bool isRewardPollRunning() const { return isUpdateScheduled(); }
    bool isLevelCycling() const;
    unsigned lastEffectId() const { return lastEffectId_; }

    engine::Sprite* panelBusyMarker = nullptr;
    engine::Sprite* ringSprite = nullptr;
    engine::Sprite* moreAppsButton = nullptr;
    engine::Sprite* backButton = nullptr;
    engine::Sprite* doneButton = nullptr;
    engine::Sprite* saveButton = nullptr;
    engine::Sprite* skipButton = nullptr;

    engine::Size winSize;
    float designScaleX = 1.0f;
    float designScaleY = 1.0f;
    float designScale = 1.0f;

    engine::Layer* watchVideoPopup = nullptr;
    engine::Sprite* videoDimmer = nullptr;
    engine::Sprite* videoFrame = nullptr;
    engine::Sprite* videoTitle = nullptr;
    engine::Sprite* videoLevelPicture = nullptr;
    engine::Label* videoLevelTitle = nullptr;
    engine::Sprite* videoNoButton = nullptr;
    engine::Sprite* videoYesButton = nullptr;

private:
    void buildButtons();
    void buildWatchVideoPopup();
    void cycleLevelPicture();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    bool onWatchVideoPopupTouch(const engine::Vec2& point);
    void onUnlockedTouch(const engine::Vec2& point);
    void closeWatchVideoPopup();
    void openWatchVideoPopup();
    void openExitPopup();
    void startRewardPoll();
    void dispatchSave();
    bool hasExitPopup() const;
    void pulse(engine::Sprite* button);

    unsigned lastEffectId_ = 0;
};
